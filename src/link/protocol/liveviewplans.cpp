/*
 * Arranges wall commands into plans for windows and sound, all sent to the wall port. Window
 * commands come before the group's sound command, with a short pause between them. The functions
 * only return steps; running them is left to the caller.
 */
#include "liveviewplans.h"

#include "protocolconstants.h"
#include "wallcommands.h"

namespace LiveViewPlans {

namespace {
// The decoders open (or drop) the windows before they take the sound.
constexpr int kAudioPauseMs = 10;
} // namespace

CommandPlan layout(const QString &group, int wallId, const QStringList &entries, bool clearFirst,
                   const QString &audioMcastIp, int audioMcastPort, bool audioFollows)
{
    CommandPlan steps;
    // The clear has to precede the new windows, because sent afterwards it would remove them
    // again.
    if (clearFirst)
        steps << CommandStep::toAddress(group, Protocol::kWallPort, WallCommands::clearWindows(wallId));
    steps << CommandStep::toAddress(group, Protocol::kWallPort, WallCommands::setWindows(wallId, entries));
    if (audioFollows)
        steps << CommandStep::pause(kAudioPauseMs)
              << CommandStep::toAddress(group, Protocol::kWallPort,
                                        WallCommands::setAudios(wallId, audioMcastIp, audioMcastPort));
    return steps;
}

CommandPlan emptyLayout(const QString &group, int wallId)
{
    // The group serves as the bound address too, so both commands go to the same place.
    return closeAll(group, group, wallId);
}

CommandPlan closeAll(const QString &bound, const QString &group, int wallId)
{
    return {CommandStep::toAddress(bound, Protocol::kWallPort, WallCommands::clearWindows(wallId)),
            CommandStep::pause(kAudioPauseMs),
            CommandStep::toAddress(group, Protocol::kWallPort, WallCommands::setAudiosNone(wallId))};
}

// Keeps the order of the list and adds no pauses; an empty list gives an empty plan.
CommandPlan matrixAudio(const QList<ScreenSound> &sounds)
{
    CommandPlan steps;
    for (const ScreenSound &s : sounds)
        steps << CommandStep::toAddress(s.decoder, Protocol::kWallPort,
                                        WallCommands::setAudios(s.wallId, s.mcastIp, s.mcastPort));
    return steps;
}

} // namespace LiveViewPlans
