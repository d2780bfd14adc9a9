#ifndef WALLCOMMANDS_H
#define WALLCOMMANDS_H

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "protocolconstants.h"

// Texts of the wall commands the decoders understand: "{" name, each field after a
// ";", "}", one command per datagram to port 41234. The protocol has no escaping, so
// every text field goes through freeText(): a ";", ",", "{" or "}" typed by the
// operator (a subtitle, a scene name, a stream URL) becomes its full-width form and
// can no longer split a field or end the command. Numbers are written in decimal.
namespace WallCommands {

// ";" "," "{" "}" -> "；" "，" "｛" "｝"; everything else unchanged.
QString freeText(const QString &text);

// One window of a layout, multicast form: ";<ip>-0,udp://<group>:<port>,x,y,w,h".
QString windowSourceEntry(const QString &sourceIp, const QString &mcastIp, int mcastPort, int x, int y, int width,
                          int height);
// One window of a layout showing a custom stream's URL: ";<ip>-0,<url>,x,y,w,h".
QString windowSourceUrlEntry(const QString &sourceIp, const QString &url, int x, int y, int width, int height);

// The whole window layout of a wall, entries bottom first as made above. Without
// entries it is the empty layout clearWindows() gives.
QString setWindows(int wallId, const QStringList &entries);
// "{SetWindows;<id>;}": the wall shows no window.
QString clearWindows(int wallId);
// "{SetAudios;<id>}": no audio source.
QString setAudiosNone(int wallId);
// "{SetAudios;<id>;0|udp://<group>:<port>}".
QString setAudios(int wallId, const QString &mcastIp, int mcastPort);
// "{GetWindows;<id>;}".
QString getWindows(int wallId);
// "{SetVideoWall;<id>;<wall w>,<wall h>;<x>,<y>,<w>,<h>}": the receiving decoder's
// part of the wall.
QString setVideoWall(int wallId, int wallWidth, int wallHeight, int x, int y, int width, int height);

// "{SubtitleOsd;...}" for every decoder of a wall.
struct SubtitleOsd
{
    int wallId = -1;
    int x = 0;
    int y = 0;
    int height = 0; // 0 switches the subtitle off
    bool transparent = false;
    QString backgroundColour;
    int scrollTime = 0;
    QString direction; // "left" or "right"
    QString text;
    QString textColour;
    int fontSize = -1;
};
QString subtitleOsd(const SubtitleOsd &osd);

// Scene commands, to the wall's bound decoder.
QString callScene(int wallId, int sceneId);
QString saveScene(int wallId, int sceneId, const QString &name); // name in double quotes
QString deleteScene(int wallId, int sceneId);
QString clearScenes(int wallId);
QString getSceneNames(int wallId);
// Start the decoder's own scene tour: interval text, then the scene numbers joined by ",".
QString setScenesPolling(int wallId, const QString &interval, const QStringList &sceneIds);
QString stopScenesPolling(int wallId);

// The pair that takes a decoder out of every wall: a single full-HD screen of wall
// -1, then no windows on it.
QString releaseVideoWall();
QString releaseWindows();

} // namespace WallCommands

#endif // WALLCOMMANDS_H
