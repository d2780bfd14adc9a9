/*
 * Splits the decoders' reply texts at ";" and "," into structs, and turns a window report entry
 * into a WINDOW_CONF. The parsers go by position and do not check the command name in part 0, so
 * the caller has to pick the parser that fits the text. A report with too few parts comes back
 * with valid false and its defaults. Entries from parseWindowReport go on to windowFromEntry,
 * which asks isMainStream for the stream kind.
 */
#include "wallreplies.h"

#include "ipv4address.h"

#include <QStringList>

namespace {
int toNumber(const QString &text)
{
    return text.toInt(); // 0 when it does not parse
}

QString withoutBraces(QString text)
{
    text.remove(QLatin1Char('{'));
    text.remove(QLatin1Char('}'));
    return text;
}
} // namespace

WallReplies::WindowReport WallReplies::parseWindowReport(const QString &text)
{
    WindowReport report;
    QString body = text;
    body.remove(QLatin1Char('}'));
    const QStringList parts = body.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    if (parts.size() < 2)
        return report;
    // A report with a wall id and no entries is valid too: it describes a wall without windows.
    report.valid = true;
    // The text is kept beside the number because an id that does not parse reads as 0.
    report.wallIdText = parts.at(1);
    report.wallId = toNumber(report.wallIdText);
    for (int i = 2; i < parts.size(); ++i) {
        const QStringList elements = parts.at(i).split(QLatin1Char(','), Qt::KeepEmptyParts);
        if (elements.size() < 6)
            continue;
        WindowReportEntry entry;
        const QString &source = elements.at(0);
        const int cut = source.indexOf(QLatin1String("-0"));
        // "node-01" becomes "node"; an element without "-0" is taken whole.
        entry.sourceIp = cut < 0 ? source : source.left(cut);
        entry.stream = elements.at(1);
        entry.x = toNumber(elements.at(2));
        entry.y = toNumber(elements.at(3));
        entry.width = toNumber(elements.at(4));
        entry.height = toNumber(elements.at(5));
        report.entries.append(entry);
    }
    return report;
}

bool WallReplies::isMainStream(const QString &stream, const SUB_CARD_CONF &source, const SUB_CARD_CONF &plan)
{
    bool main = true;
    if (stream.contains(QLatin1String("udp://"))) {
        const int port = stream.mid(stream.lastIndexOf(QLatin1Char(':')) + 1).left(20).toInt();
        if (port == plan.node_mMcastPort)
            main = true;
        else if (port == plan.node_s0McastPort)
            main = false;
        return main;
    }
    // The URLs went out with their hosts written plainly (Ipv4Address::canonicalUrl).
    const QString plain = Ipv4Address::canonicalUrl(stream);
    if (stream == source.mainStream || plain == Ipv4Address::canonicalUrl(source.mainStream))
        main = true;
    // Tested after the main URL, so a source whose two URLs are the same reports the sub stream.
    if (stream == source.subStream || plain == Ipv4Address::canonicalUrl(source.subStream))
        main = false;
    return main;
}

// The source supplies the input number and custom URLs, the plan only the ports for isMainStream.
// Fields not set here keep what WINDOW_CONF starts with.
WINDOW_CONF WallReplies::windowFromEntry(const WindowReportEntry &entry, int wallId, const SUB_CARD_CONF &source,
                                         const SUB_CARD_CONF &plan, const QString &sender)
{
    WINDOW_CONF window;
    window.nWallUuid = wallId;
    window.nX = entry.x;
    window.nY = entry.y;
    window.nWidth = entry.width;
    window.nHeight = entry.height;
    window.nIndexCard = source.nIndexCard;
    window.nScreenConf.nBindIp = sender;
    window.bMainStream = isMainStream(entry.stream, source, plan);
    return window;
}

WallReplies::SceneReport WallReplies::parseSceneReport(const QString &text)
{
    SceneReport report;
    const QStringList parts = withoutBraces(text).split(QLatin1Char(';'), Qt::KeepEmptyParts);
    if (parts.size() < 3)
        return report;
    report.valid = true;
    report.wallIdText = parts.at(1);
    report.sceneId = toNumber(parts.at(2));
    return report;
}

QList<WallReplies::SceneName> WallReplies::parseSceneNames(const QString &text)
{
    QList<SceneName> names;
    const QStringList parts = withoutBraces(text).split(QLatin1Char(';'), Qt::KeepEmptyParts);
    // Parts 0 and 1 are the name and wall id; a text with nothing after them gives an empty list.
    // "3,a,b" gives id 3 with the name "a".
    for (int i = 2; i < parts.size(); ++i) {
        const QStringList elements = parts.at(i).split(QLatin1Char(','), Qt::KeepEmptyParts);
        if (elements.size() < 2 || elements.at(1).isEmpty())
            continue;
        names.append({toNumber(elements.at(0)), elements.at(1)});
    }
    return names;
}
