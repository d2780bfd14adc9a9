/*
 * Lays out wall operations as ordered CommandPlan steps: commands to an address, pauses, and
 * updates named by the constants below. Nothing is sent here; whoever runs the plan has to keep
 * the order, because the pauses and updates belong between particular commands. The command texts
 * come from WallConfigCodec and WallCommands, and reprogrammed turns a step count of a reprogram
 * plan back into outputs.
 */
#include "wallplans.h"

#include "wallcommands.h"

namespace WallPlans {

const QString kBind = QStringLiteral("bind");
const QString kRelease = QStringLiteral("release");
const QString kMarks = QStringLiteral("marks");
const QString kRecord = QStringLiteral("record");

namespace {
// The decoder takes a new wall only after it dropped its windows.
constexpr int kClearPauseMs = 100;
// The wall's decoders settle before the live view follows.
constexpr int kSettlePauseMs = 200;
// One output's two commands of a reprogramming.
constexpr int kReprogramPauseMs = 5;
// Has to match the number of steps reprogram adds for each program (command, pause, command), or
// reprogrammed miscounts.
constexpr int kReprogramSteps = 3;
} // namespace

Apply apply(int wallId, qint64 totalWidth, qint64 totalHeight, const QList<MapWindow> &windows,
            const QStringList &stored, const QStringList &unbound, const QString &wallGroup)
{
    Apply a;
    for (const MapWindow &m : windows) {
        const WallConfigCodec::WallWindow &w = m.window;
        if (w.bindIp.isEmpty()) {
            // The placeholder keeps allBound at the same indexes as windows.
            a.allBound.append(QStringLiteral("-1"));
            continue;
        }
        // This clear names the wall the output has shown until now; the commands after it name the
        // new wall.
        a.steps << CommandStep::toAddress(w.bindIp, Protocol::kWallPort, WallCommands::clearWindows(m.shownWallId))
                << CommandStep::pause(kClearPauseMs) << CommandStep::update(kBind, w.bindIp)
                << CommandStep::toAddress(w.bindIp, Protocol::kWallPort,
                                          WallConfigCodec::setVideoWall(wallId, totalWidth, totalHeight, w));
        a.bound.append(w.bindIp);
        a.allBound.append(w.bindIp);
    }
    a.steps << CommandStep::update(kMarks);

    QStringList release = unbound;
    for (const QString &ip : stored) {
        if (!a.bound.contains(ip))
            release.append(ip);
    }
    // An output can be both unbound by the operator and missing from the new wall; it is released
    // once. With A and B bound, A and C stored, B and C unbound, the list becomes B, C; B is
    // skipped below as bound again, and C is released.
    release.removeDuplicates();
    for (const QString &ip : qAsConst(release)) {
        if (a.bound.contains(ip))
            continue;
        a.steps << CommandStep::update(kRelease, ip);
        // An empty address still gets its release update, but there is no node to send a command
        // to.
        if (!ip.isEmpty())
            a.steps << CommandStep::toAddress(ip, Protocol::kWallPort, WallCommands::clearWindows(wallId));
    }
    a.steps << CommandStep::update(kMarks);
    // Otherwise a wall with no output at all would leave a list of "-1" entries.
    if (!a.anyBound())
        a.allBound.clear();

    a.steps << CommandStep::update(kRecord);
    if (a.anyBound())
        a.steps << CommandStep::toAddress(wallGroup, Protocol::kWallPort, WallCommands::clearWindows(wallId));
    a.steps << CommandStep::pause(kSettlePauseMs);
    return a;
}

CommandPlan deleteWall(int wallId, const QStringList &outputs)
{
    CommandPlan steps;
    for (const QString &ip : outputs)
        steps << CommandStep::update(kRelease, ip)
              << CommandStep::toAddress(ip, Protocol::kWallPort, WallCommands::clearWindows(wallId));
    return steps;
}

CommandPlan reprogram(const QList<WallConfigCodec::Programming> &programs)
{
    CommandPlan steps;
    for (const WallConfigCodec::Programming &p : programs)
        steps << CommandStep::toAddress(p.address, Protocol::kWallPort, p.setVideoWall)
              << CommandStep::pause(kReprogramPauseMs)
              << CommandStep::toAddress(p.address, Protocol::kWallPort, p.setWindows);
    return steps;
}

int reprogrammed(int steps)
{
    // Integer division leaves out an output still under way: 7 steps count as 2 outputs, the third
    // having only its first command.
    return steps / kReprogramSteps;
}

} // namespace WallPlans
