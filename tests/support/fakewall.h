#ifndef FAKEWALL_H
#define FAKEWALL_H

#include "protocol/wallreplies.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class FakeNode;
class QTimer;
struct FakeDatagram;
struct FakeNodeConfig;

// What an output node keeps of the walls, served on its wall port by serveWall:
// its own part of a wall ("SetVideoWall"), the window layout per wall ("SetWindows",
// reported back by "GetWindows"), the scenes it stores per wall ("SaveScene",
// "CallScene", "DeleteScene", "ClearScenes", "GetSceneNames") and its scene tour
// ("SetScenesPolling"), which calls the listed scenes in turn and reports each call
// with a "CallScene" datagram to whoever started the tour. Commands sent to the wall
// group are followed only for the node's own wall, those sent to the node always.
// Everything lasts as long as the object, or across restarts with a state file.
class FakeWall : public QObject
{
    Q_OBJECT
public:
    using Window = WallReplies::WindowReportEntry;
    struct Scene
    {
        QString name;
        QList<Window> windows;
    };

    explicit FakeWall(FakeNode &node, const std::shared_ptr<FakeNodeConfig> &config = {});
    ~FakeWall() override;

    // The last "SetVideoWall": the wall this node belongs to, the whole wall's size
    // and the node's part of it.
    int wallId = -1;
    QSize wallSize;
    QRect part;
    QMap<int, QList<Window>> windows;   // wall id -> windows, bottom first
    QMap<int, QMap<int, Scene>> scenes; // wall id -> scene number -> scene
    QList<QByteArray> commands;         // every wall command taken, in order
    // Milliseconds a tour takes for one second of its interval; tests shorten it.
    int msecPerTourSecond = 1000;

    bool touring(int wallId) const { return m_tours.contains(wallId); }
    QList<int> tourScenes(int wallId) const { return m_tours.value(wallId).scenes; }

    // With a state file, what the node keeps is read from it now (a tour that was
    // running goes on where it was) and written to it whole after every change, as a
    // decoder keeps its wall across a restart. An empty path keeps nothing. A file that
    // cannot be read is passed over: the node starts empty and says so on stderr.
    void setStateFile(const QString &path);
    QString stateFile() const { return m_stateFile; }
    bool saveState() const;

    // The datagrams the node answers "GetWindows" and "GetSceneNames" with.
    QByteArray windowReport(int wallId) const;
    QByteArray sceneNamesReport(int wallId) const;

    // Takes a wall command arriving on the wall port; false for anything else.
    bool handle(const FakeDatagram &datagram);

private:
    struct Tour
    {
        QList<int> scenes;
        int intervalSeconds = 0;
        int next = 0;
        QHostAddress to;
        quint16 port = 0;
        QTimer *timer = nullptr;
    };
    bool callScene(int wallId, int sceneId);
    void startTour(int wallId, int intervalSeconds, const QList<int> &sceneIds, const FakeDatagram &from);
    void runTour(int wallId, Tour tour);
    void stopTour(int wallId);
    void tourStep(int wallId);
    bool loadState();

    QPointer<FakeNode> m_node;
    std::weak_ptr<FakeNodeConfig> m_config;
    QMap<int, Tour> m_tours;
    QString m_stateFile;
};

// Installs the wall handler on an output node (started or not) and returns what it
// keeps. With config, "SetVideoWall" also changes the wall id the node reports in its
// "[media.scode]" reply. With stateFolder, the node keeps its walls in "wall.json" there.
std::shared_ptr<FakeWall> serveWall(FakeNode &node, const std::shared_ptr<FakeNodeConfig> &config = {},
                                    const QString &stateFolder = QString());

#endif // FAKEWALL_H
