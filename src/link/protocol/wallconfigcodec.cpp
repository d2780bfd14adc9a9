/*
 * Translates between the wall editor's delimited texts and plain structs, and derives node
 * commands from a stored wall. parseNodeConfig keeps field 8 twice: as the windows that strict
 * reading accepts and as raw text. Formatting works from the former; the window count and
 * reprogramming work from the latter. Reprogramming lets a wall through recordProblem first, then
 * filters its windows by address. The functions share no state, so the arguments alone decide the
 * result.
 */
#include "wallconfigcodec.h"

#include "ipv4address.h"
#include "wallcommands.h"
#include "wallrecords.h"

#include <algorithm>

namespace WallConfigCodec {

qint64 NodeConfig::totalWidth() const
{
    // The cast sits on the first factor so the product is formed in 64 bits. A size that does not
    // read counts as 0 and makes the total 0; "1920" with 4 columns gives 7680.
    return qint64(screenWidth.trimmed().toInt()) * columns;
}

qint64 NodeConfig::totalHeight() const
{
    return qint64(screenHeight.trimmed().toInt()) * rows;
}

// Splitting an empty field still yields one empty part, so a wall without windows gives an empty
// list when strict and one window with an empty address otherwise.
QList<WallWindow> readWindows(const QString &field, bool strict)
{
    QList<WallWindow> windows;
    const QStringList parts = field.split(QLatin1Char(','));
    for (const QString &part : parts) {
        const QStringList f = part.split(QLatin1Char('#'));
        if (strict && f.size() < 5)
            continue;
        WallWindow w;
        // value() gives an empty string past the end where at() would assert, which is what lets
        // loose reading take short parts.
        w.bindIp = f.value(0);
        w.x = f.value(1).toInt();
        w.y = f.value(2).toInt();
        w.width = f.value(3).toInt();
        w.height = f.value(4).toInt();
        windows.append(w);
    }
    return windows;
}

bool parseNodeConfig(const QString &text, NodeConfig *out)
{
    const QStringList f = text.split(QLatin1Char(';'));
    // Longer texts pass as well; whatever follows the ninth field is ignored.
    if (f.size() < kNodeConfigFields || !out)
        return false;
    NodeConfig c;
    c.group = f.at(0).toInt();
    c.screenNumber = f.at(1).toInt();
    c.name = f.at(2);
    c.rows = f.at(3).toInt();
    c.columns = f.at(4).toInt();
    c.screenWidth = f.at(5);
    c.screenHeight = f.at(6);
    c.wallId = f.at(7).trimmed().toInt();
    // Kept beside the parsed list because strict reading drops short parts, while windowCount and
    // reprogramming count and read each part.
    c.windowsText = f.at(8);
    c.windows = readWindows(c.windowsText, true);
    *out = c;
    return true;
}

// Writes the windows from the list and ignores windowsText: parts skipped by strict parsing are
// gone after a round trip, and a change made to windowsText alone is not stored.
QString formatNodeConfig(const NodeConfig &c)
{
    QString text;
    text += QString::number(c.group) + QLatin1Char(';');
    text += QString::number(c.screenNumber) + QLatin1Char(';');
    text += c.name + QLatin1Char(';');
    text += QString::number(c.rows) + QLatin1Char(';');
    text += QString::number(c.columns) + QLatin1Char(';');
    text += c.screenWidth + QLatin1Char(';');
    text += c.screenHeight + QLatin1Char(';');
    text += QString::number(c.wallId) + QLatin1Char(';');
    QStringList windows;
    for (const WallWindow &w : c.windows) {
        windows.append(w.bindIp + QLatin1Char('#') + QString::number(w.x) + QLatin1Char('#') + QString::number(w.y)
                       + QLatin1Char('#') + QString::number(w.width) + QLatin1Char('#') + QString::number(w.height));
    }
    text += windows.join(QLatin1Char(','));
    return text;
}

QString forbiddenNameCharacters()
{
    return QStringLiteral(";,#$");
}

bool isStorableName(const QString &name)
{
    const QString forbidden = forbiddenNameCharacters();
    // An empty name passes, since no character of it can be forbidden.
    return std::none_of(name.cbegin(), name.cend(), [&](QChar c) { return forbidden.contains(c); });
}

QString formatRowData(const QStringList &cells, const QString &uuid)
{
    QString text;
    // The loop variable is a copy because replace() edits in place; the caller's cells keep their
    // ";".
    for (QString cell : cells)
        text += cell.replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(';');
    QString id = uuid;
    return text + id.replace(QLatin1Char(';'), QLatin1Char(' '));
}

// split() returns at least one part, so takeLast() always has something to take: "a;b;u" gives
// cells a and b with uuid u, an empty text gives no cells and an empty uuid.
RowData parseRowData(const QString &text)
{
    RowData row;
    row.cells = text.split(QLatin1Char(';'));
    row.uuid = row.cells.takeLast();
    return row;
}

// Walks the sorted identifiers and stops at the first gap. With 600001, 600001, 600002 and 600004
// used, the candidate moves to 600002, the duplicate falls below it and is skipped, 600002 moves
// it to 600003, and 600004 ends the search there.
int proposeWallId(const QList<int> &used, int current)
{
    QList<int> sorted = used;
    std::sort(sorted.begin(), sorted.end());
    int candidate = kFirstWallId;
    for (int id : qAsConst(sorted)) {
        if (id < candidate)
            continue;
        if (id > candidate)
            break;
        ++candidate;
    }
    return candidate < kLastWallId ? candidate : current;
}

QString setVideoWall(int wallId, qint64 wallWidth, qint64 wallHeight, const WallWindow &w)
{
    return QStringLiteral("{SetVideoWall;%1;%2,%3;%4,%5,%6,%7}")
        .arg(QString::number(wallId), QString::number(wallWidth), QString::number(wallHeight), QString::number(w.x),
             QString::number(w.y), QString::number(w.width), QString::number(w.height));
}

static_assert(kMaxWindows == kWallWindowPoolSize, "a wall holds no more windows than the view can show");

namespace {
// A whole decimal number lo..hi, blanks around it allowed.
bool inRange(const QString &text, int lo, int hi)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    return ok && v >= lo && v <= hi;
}
} // namespace

int windowCount(const NodeConfig &c)
{
    // Counted without building the records: a hostile field may hold millions.
    return c.windowsText.count(QLatin1Char(',')) + 1;
}

// The checks run in order and the first one that fails gives the text. A wall that passes is at
// most 14 * 16384 = 229376 pixels wide and 8 * 16384 = 131072 high.
QString recordProblem(const NodeConfig &c)
{
    if (c.rows < 1 || c.rows > kMaxRows)
        return QStringLiteral("rows %1 outside 1..%2").arg(c.rows).arg(kMaxRows);
    if (c.columns < 1 || c.columns > kMaxColumns)
        return QStringLiteral("columns %1 outside 1..%2").arg(c.columns).arg(kMaxColumns);
    if (!inRange(c.screenWidth, 1, kMaxScreenSide) || !inRange(c.screenHeight, 1, kMaxScreenSide))
        return QStringLiteral("screen size outside 1..%1").arg(kMaxScreenSide);
    const int windows = windowCount(c);
    if (windows > kMaxWindows)
        return QStringLiteral("%1 windows, more than %2").arg(windows).arg(kMaxWindows);
    return QString();
}

bool isUnicastNodeAddress(const QString &address, const QList<Subnet> &localSubnets)
{
    quint32 value = 0;
    if (!Ipv4Address::isNodeAddress(address) || !Ipv4Address::parse(address, &value))
        return false;
    for (const Subnet &s : localSubnets) {
        // /31 and /32 have no network or broadcast address.
        if ((s.mask & 0x3u) != 0)
            continue;
        if ((value & s.mask) != (s.network & s.mask))
            continue;
        // Under a /24 mask the host part is the last byte, so 0 and 255 are refused. A zero mask
        // matches every address and refuses only the all-zeros and all-ones ones.
        const quint32 host = value & ~s.mask;
        if (host == 0 || host == ~s.mask)
            return false;
    }
    return true;
}

QList<Programming> reprogramming(const NodeConfig &config, const QList<Subnet> &localSubnets, QStringList *refused)
{
    QList<Programming> out;
    // Checked before the windows are read, so no more than kMaxWindows records are ever built
    // below.
    if (!recordProblem(config).isEmpty())
        return out;
    const QList<WallWindow> windows = readWindows(config.windowsText, false);
    for (const WallWindow &w : windows) {
        if (!isUnicastNodeAddress(w.bindIp, localSubnets)) {
            // An empty address means a window without an output, which is nothing to report as
            // refused.
            if (refused && !w.bindIp.isEmpty())
                refused->append(w.bindIp);
            continue;
        }
        out.append({w.bindIp, setVideoWall(config.wallId, config.totalWidth(), config.totalHeight(), w),
                    WallCommands::clearWindows(config.wallId)});
    }
    return out;
}

} // namespace WallConfigCodec
