/*
 * Assembles the text of each wall command from numbers and strings and returns it; nothing is sent
 * or stored here. A semicolon opens a new field and commas part the values inside one. Strings
 * pass through freeText() one by one before they are joined, because cleaning a finished piece
 * would also replace its own separators. Window entries are made first and then handed to
 * setWindows(), which wraps them in one command.
 */
#include "wallcommands.h"

// Every text is built by concatenation in one pass: QString::arg chained over a
// subtitle or a URL would substitute again inside it ("%1" in a text, "%3A" in a URL).

namespace {
QString num(int n)
{
    return QString::number(n);
}

// Adds only the separator; free text must already have been through freeText().
QString field(const QString &text)
{
    return QLatin1Char(';') + text;
}
} // namespace

QString WallCommands::freeText(const QString &text)
{
    QString out = text;
    // The reference writes into the copy, so the caller's string stays as it was. Each replacement
    // is one character for one, so the length stays too.
    for (QChar &c : out) {
        switch (c.unicode()) {
        case ';':
            c = QChar(0xFF1B);
            break;
        case ',':
            c = QChar(0xFF0C);
            break;
        case '{':
            c = QChar(0xFF5B);
            break;
        case '}':
            c = QChar(0xFF5D);
            break;
        default:
            break;
        }
    }
    return out;
}

QString WallCommands::windowSourceEntry(const QString &sourceIp, const QString &mcastIp, int mcastPort, int x, int y,
                                        int width, int height)
{
    return QLatin1Char(';') + freeText(sourceIp) + QLatin1String("-0,udp://") + freeText(mcastIp) + QLatin1Char(':')
           + num(mcastPort) + QLatin1Char(',') + num(x) + QLatin1Char(',') + num(y) + QLatin1Char(',') + num(width)
           + QLatin1Char(',') + num(height);
}

QString WallCommands::windowSourceUrlEntry(const QString &sourceIp, const QString &url, int x, int y, int width,
                                           int height)
{
    return QLatin1Char(';') + freeText(sourceIp) + QLatin1String("-0,") + freeText(url) + QLatin1Char(',') + num(x)
           + QLatin1Char(',') + num(y) + QLatin1Char(',') + num(width) + QLatin1Char(',') + num(height);
}

QString WallCommands::setWindows(int wallId, const QStringList &entries)
{
    if (entries.isEmpty())
        return clearWindows(wallId);
    QString text = QLatin1String("{SetWindows;") + num(wallId);
    // Entries bring their own leading semicolon and are appended as they are, so they must come
    // from the two entry builders above.
    for (const QString &entry : entries)
        text += entry;
    return text + QLatin1Char('}');
}

QString WallCommands::clearWindows(int wallId)
{
    return QLatin1String("{SetWindows;") + num(wallId) + QLatin1String(";}");
}

QString WallCommands::setAudiosNone(int wallId)
{
    return QLatin1String("{SetAudios;") + num(wallId) + QLatin1Char('}');
}

QString WallCommands::setAudios(int wallId, const QString &mcastIp, int mcastPort)
{
    return QLatin1String("{SetAudios;") + num(wallId) + QLatin1String(";0|udp://") + freeText(mcastIp)
           + QLatin1Char(':') + num(mcastPort) + QLatin1Char('}');
}

QString WallCommands::getWindows(int wallId)
{
    return QLatin1String("{GetWindows;") + num(wallId) + QLatin1String(";}");
}

QString WallCommands::setVideoWall(int wallId, int wallWidth, int wallHeight, int x, int y, int width, int height)
{
    // The lower right quarter of a 3840 by 2160 wall with id 3 gives
    // {SetVideoWall;3;3840,2160;1920,1080,1920,1080}.
    return QLatin1String("{SetVideoWall;") + num(wallId) + field(num(wallWidth)) + QLatin1Char(',') + num(wallHeight)
           + field(num(x)) + QLatin1Char(',') + num(y) + QLatin1Char(',') + num(width) + QLatin1Char(',') + num(height)
           + QLatin1Char('}');
}

QString WallCommands::subtitleOsd(const SubtitleOsd &osd)
{
    // Three fields follow the wall id: position and height; transparency as 1 or 0, background,
    // scroll time and direction; text, colour and font size. A plain comma left in the text would
    // push the colour and size out of place.
    return QLatin1String("{SubtitleOsd;") + num(osd.wallId) + field(num(osd.x)) + QLatin1Char(',') + num(osd.y)
           + QLatin1Char(',') + num(osd.height) + field(num(osd.transparent ? 1 : 0)) + QLatin1Char(',')
           + freeText(osd.backgroundColour) + QLatin1Char(',') + num(osd.scrollTime) + QLatin1Char(',')
           + freeText(osd.direction) + field(freeText(osd.text)) + QLatin1Char(',') + freeText(osd.textColour)
           + QLatin1Char(',') + num(osd.fontSize) + QLatin1Char('}');
}

QString WallCommands::callScene(int wallId, int sceneId)
{
    return QLatin1String("{CallScene;") + num(wallId) + field(num(sceneId)) + QLatin1Char('}');
}

QString WallCommands::saveScene(int wallId, int sceneId, const QString &name)
{
    return QLatin1String("{SaveScene;") + num(wallId) + field(num(sceneId)) + QLatin1String(",\"") + freeText(name)
           + QLatin1String("\"}");
}

QString WallCommands::deleteScene(int wallId, int sceneId)
{
    return QLatin1String("{DeleteScene;") + num(wallId) + field(num(sceneId)) + QLatin1Char('}');
}

QString WallCommands::clearScenes(int wallId)
{
    return QLatin1String("{ClearScenes;") + num(wallId) + QLatin1Char('}');
}

QString WallCommands::getSceneNames(int wallId)
{
    return QLatin1String("{GetSceneNames;") + num(wallId) + QLatin1String(";}");
}

QString WallCommands::setScenesPolling(int wallId, const QString &interval, const QStringList &sceneIds)
{
    QStringList ids;
    ids.reserve(sceneIds.size());
    // Each id is cleaned before the join, which keeps the joining commas: interval 30 with scenes
    // 1 and 2 on wall 3 gives {SetScenesPolling;3;30;1,2}.
    for (const QString &id : sceneIds)
        ids << freeText(id);
    return QLatin1String("{SetScenesPolling;") + num(wallId) + field(freeText(interval))
           + field(ids.join(QLatin1Char(','))) + QLatin1Char('}');
}

QString WallCommands::stopScenesPolling(int wallId)
{
    // The same command name as the start, with 0 where the interval stands and no scene field
    // after it.
    return QLatin1String("{SetScenesPolling;") + num(wallId) + QLatin1String(";0}");
}

QString WallCommands::releaseVideoWall()
{
    // Gives {SetVideoWall;-1;1920,1080;0,0,1920,1080}: the part is as large as the wall and starts
    // at its origin, so one screen covers it all.
    return setVideoWall(-1, 1920, 1080, 0, 0, 1920, 1080);
}

QString WallCommands::releaseWindows()
{
    return clearWindows(-1);
}
