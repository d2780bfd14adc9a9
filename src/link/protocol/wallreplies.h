#ifndef WALLREPLIES_H
#define WALLREPLIES_H

#include "subcardconf.h"
#include "wallrecords.h"

#include <QList>
#include <QString>

// Readers of the wall datagrams the decoders send back: the window report answering
// "GetWindows", the scene report of a decoder's own scene tour ("CallScene") and the
// stored scene list answering "GetSceneNames". They take any text; what does not fit
// the grammar is skipped part by part, numbers that do not parse read as 0.
namespace WallReplies {

struct WindowReportEntry
{
    QString sourceIp; // element 0 up to its first "-0"
    QString stream;   // "udp://group:port" or a stream URL
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct WindowReport
{
    bool valid = false; // at least the name and the wall id
    QString wallIdText;
    int wallId = 0;
    QList<WindowReportEntry> entries; // entries with fewer than six elements are left out
};

// "{GetWindows;<wall id>;<entry>;<entry>...}", only "}" removed.
WindowReport parseWindowReport(const QString &text);

// Whether a reported window shows its source's main stream. A "udp://" stream is told
// by its port against the source's plan (the sub-stream 0 port means the sub stream,
// any other port keeps the main stream); a URL by the source's custom stream URLs.
bool isMainStream(const QString &stream, const SUB_CARD_CONF &source, const SUB_CARD_CONF &plan);

// The window record a report entry stands for: wall id, rectangle, source number
// (-1 for an unknown source), stream kind and the reporting decoder as bound address.
WINDOW_CONF windowFromEntry(const WindowReportEntry &entry, int wallId, const SUB_CARD_CONF &source,
                            const SUB_CARD_CONF &plan, const QString &sender);

struct SceneReport
{
    bool valid = false; // name, wall id and scene number present
    QString wallIdText;
    int sceneId = 0;
};

// "{CallScene;<wall id>;<scene number>}".
SceneReport parseSceneReport(const QString &text);

struct SceneName
{
    int id = 0;
    QString name;
};

// "{GetSceneNames;<wall id>;<n>,<name>;<n>,<name>...}": entries with fewer than two
// elements or an empty name are left out; a name ends at its first ",".
QList<SceneName> parseSceneNames(const QString &text);

} // namespace WallReplies

#endif // WALLREPLIES_H
