/*
 * Plays the video wall side of a fake node: it takes text commands from datagrams, keeps windows,
 * scenes and scene tours per wall id, and answers queries. handle() parses a command, changes the
 * maps and then writes the whole state to a JSON file, from which setStateFile() restores it at
 * the start. A tour is a timer per wall that calls its scenes in turn through the same callScene()
 * a command uses, and tells the sender that started it. serveWall() ties these together and hooks
 * the wall into the node.
 */
#include "fakewall.h"

#include "fakenode.h"
#include "fakenodeconfig.h"
#include "fakestatefile.h"
#include "protocol/protocolconstants.h"
#include "protocol/wallcommands.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QTimer>

#include <cstdio>

#include <climits>

namespace {
// Scene numbers a wall stores.
constexpr int kFirstScene = 1;
constexpr int kLastScene = 128;

// "{Name;..." -> "Name"; empty for anything that is not a wall command (JSON
// commands start with "{" too, but a quote follows).
QString commandName(const QString &text)
{
    if (!text.startsWith(QLatin1Char('{')))
        return QString();
    int end = 1;
    while (end < text.size() && text.at(end).isLetter())
        ++end;
    // The name must be closed by ";" or "}": "{GetWindows;1}" gives "GetWindows", while a cut-off
    // "{GetWindows" gives nothing.
    if (end == 1 || end >= text.size() || (text.at(end) != QLatin1Char(';') && text.at(end) != QLatin1Char('}')))
        return QString();
    return text.mid(1, end - 1);
}

// The ";" fields after the name, braces removed.
QStringList fieldsOf(const QString &text)
{
    QString body = text;
    body.remove(QLatin1Char('{'));
    body.remove(QLatin1Char('}'));
    // Empty parts are kept so that later fields hold their positions: "{SetScenesPolling;2;;1,3}"
    // gives "2", "" and "1,3". The split yields at least one part, so removeFirst() has the name
    // to remove.
    QStringList fields = body.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    fields.removeFirst();
    return fields;
}

QJsonArray windowsToJson(const QList<FakeWall::Window> &list)
{
    QJsonArray array;
    for (const FakeWall::Window &w : list) {
        array.append(QJsonObject{{QStringLiteral("source"), w.sourceIp},
                                 {QStringLiteral("stream"), w.stream},
                                 {QStringLiteral("x"), w.x},
                                 {QStringLiteral("y"), w.y},
                                 {QStringLiteral("width"), w.width},
                                 {QStringLiteral("height"), w.height}});
    }
    return array;
}

// Entries that are not objects are passed over; missing fields read as empty or 0.
QList<FakeWall::Window> windowsFromJson(const QJsonValue &value)
{
    QList<FakeWall::Window> list;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &entry : array) {
        if (!entry.isObject())
            continue;
        const QJsonObject o = entry.toObject();
        list.append(FakeWall::Window{o.value(QLatin1String("source")).toString(),
                                     o.value(QLatin1String("stream")).toString(), o.value(QLatin1String("x")).toInt(),
                                     o.value(QLatin1String("y")).toInt(), o.value(QLatin1String("width")).toInt(),
                                     o.value(QLatin1String("height")).toInt()});
    }
    return list;
}

// A wall id or scene number used as a JSON key; false for anything else.
bool keyNumber(const QString &key, int *number)
{
    // toInt() gives 0 for a key that is no number, so callers must go by the return value and not
    // by number.
    bool ok = false;
    *number = key.toInt(&ok);
    return ok;
}

QList<int> numbersOf(const QString &list)
{
    QList<int> numbers;
    // Empty and non-numeric parts are left out without failing the rest: "1, 3,,x,5" gives 1, 3
    // and 5. Order and duplicates stay, so a tour can call a scene more than once per round.
    for (const QString &part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (ok)
            numbers.append(n);
    }
    return numbers;
}
} // namespace

// The config is locked at each use, so the wall does not keep it alive; without it, commands still
// work and just the wall id is not passed on.
FakeWall::FakeWall(FakeNode &node, const std::shared_ptr<FakeNodeConfig> &config)
    : m_node(&node)
    , m_config(config)
{
}

FakeWall::~FakeWall()
{
    for (const Tour &tour : qAsConst(m_tours))
        delete tour.timer;
}

void FakeWall::setStateFile(const QString &path)
{
    // The path is kept even when loading fails, so the next change writes a new state there. A
    // file that does not exist yet is an ordinary first start and gives no message.
    m_stateFile = path;
    if (!path.isEmpty() && QFileInfo::exists(path) && !loadState())
        std::fprintf(stderr, "fakenodes: %s cannot be read; this node starts without walls\n", qPrintable(path));
}

bool FakeWall::loadState()
{
    QJsonObject o;
    if (!FakeStateFile::read(m_stateFile, &o))
        return false;
    const QJsonArray size = o.value(QLatin1String("wall_size")).toArray();
    const QJsonArray rect = o.value(QLatin1String("part")).toArray();
    // A file without the id gives -1 instead of 0, so a group command for wall 0 is not taken for
    // this node's own.
    wallId = o.value(QLatin1String("wall_id")).toInt(-1);
    wallSize = QSize(size.at(0).toInt(), size.at(1).toInt());
    part = QRect(rect.at(0).toInt(), rect.at(1).toInt(), rect.at(2).toInt(), rect.at(3).toInt());

    const QJsonObject walls = o.value(QLatin1String("windows")).toObject();
    for (auto it = walls.begin(); it != walls.end(); ++it) {
        int id = 0;
        if (keyNumber(it.key(), &id))
            windows.insert(id, windowsFromJson(it.value()));
    }
    const QJsonObject stored = o.value(QLatin1String("scenes")).toObject();
    for (auto wall = stored.begin(); wall != stored.end(); ++wall) {
        int id = 0;
        if (!keyNumber(wall.key(), &id))
            continue;
        const QJsonObject list = wall.value().toObject();
        for (auto it = list.begin(); it != list.end(); ++it) {
            int number = 0;
            // The same range SaveScene accepts, so a file edited by hand cannot bring in scene 0
            // or 129.
            if (!keyNumber(it.key(), &number) || number < kFirstScene || number > kLastScene)
                continue;
            const QJsonObject scene = it.value().toObject();
            scenes[id].insert(number, Scene{scene.value(QLatin1String("name")).toString(),
                                            windowsFromJson(scene.value(QLatin1String("windows")))});
        }
    }
    const QJsonObject tours = o.value(QLatin1String("tours")).toObject();
    for (auto it = tours.begin(); it != tours.end(); ++it) {
        int id = 0;
        const QJsonObject t = it.value().toObject();
        Tour tour;
        for (const QJsonValue &n : t.value(QLatin1String("scenes")).toArray()) {
            if (n.isDouble())
                tour.scenes.append(n.toInt());
        }
        tour.intervalSeconds = t.value(QLatin1String("interval")).toInt();
        tour.to = QHostAddress(t.value(QLatin1String("to")).toString());
        tour.port = quint16(qBound(0, t.value(QLatin1String("port")).toInt(), 65535));
        // The empty list has to be ruled out before the next line, where size() - 1 would be -1
        // and the range upside down.
        if (!keyNumber(it.key(), &id) || tour.scenes.isEmpty() || tour.intervalSeconds <= 0)
            continue;
        // tourStep() indexes the list with this value unchecked, so it is brought into range here:
        // with three scenes a stored 7 becomes 2.
        tour.next = qBound(0, t.value(QLatin1String("next")).toInt(), tour.scenes.size() - 1);
        // Unlike startTour() this calls no scene at once: the windows just loaded stay up for one
        // full period, then the stored next scene follows.
        runTour(id, tour);
    }
    return true;
}

bool FakeWall::saveState() const
{
    // Without a state file everything lives in memory only, which counts as success.
    if (m_stateFile.isEmpty())
        return true;
    QJsonObject walls;
    for (auto it = windows.cbegin(); it != windows.cend(); ++it)
        walls.insert(QString::number(it.key()), windowsToJson(it.value()));
    QJsonObject stored;
    for (auto wall = scenes.cbegin(); wall != scenes.cend(); ++wall) {
        QJsonObject list;
        for (auto it = wall->cbegin(); it != wall->cend(); ++it) {
            list.insert(QString::number(it.key()),
                        QJsonObject{{QStringLiteral("name"), it->name},
                                    {QStringLiteral("windows"), windowsToJson(it->windows)}});
        }
        stored.insert(QString::number(wall.key()), list);
    }
    QJsonObject tours;
    for (auto it = m_tours.cbegin(); it != m_tours.cend(); ++it) {
        QJsonArray ids;
        for (int n : it->scenes)
            ids.append(n);
        tours.insert(QString::number(it.key()), QJsonObject{{QStringLiteral("interval"), it->intervalSeconds},
                                                            {QStringLiteral("scenes"), ids},
                                                            {QStringLiteral("next"), it->next},
                                                            {QStringLiteral("to"), it->to.toString()},
                                                            {QStringLiteral("port"), int(it->port)}});
    }
    const QJsonObject o{{QStringLiteral("wall_id"), wallId},
                        {QStringLiteral("wall_size"), QJsonArray{wallSize.width(), wallSize.height()}},
                        {QStringLiteral("part"), QJsonArray{part.x(), part.y(), part.width(), part.height()}},
                        {QStringLiteral("windows"), walls},
                        {QStringLiteral("scenes"), stored},
                        {QStringLiteral("tours"), tours}};
    return FakeStateFile::write(m_stateFile, o);
}

QByteArray FakeWall::windowReport(int id) const
{
    const QList<Window> list = windows.value(id);
    // A wall without windows is answered with the text WallCommands::getWindows() builds, not with
    // a report that has no entries.
    if (list.isEmpty())
        return WallCommands::getWindows(id).toUtf8();
    QString text = QLatin1Char('{') + QLatin1String(Protocol::kGetWindowsReport) + QLatin1Char(';')
                   + QString::number(id);
    for (const Window &w : list)
        text += WallCommands::windowSourceUrlEntry(w.sourceIp, w.stream, w.x, w.y, w.width, w.height);
    return (text + QLatin1Char('}')).toUtf8();
}

QByteArray FakeWall::sceneNamesReport(int id) const
{
    const QMap<int, Scene> stored = scenes.value(id);
    if (stored.isEmpty())
        return WallCommands::getSceneNames(id).toUtf8();
    // Scenes follow in rising order of number, as the map keeps them, each as ";number,name";
    // scene 3 adds ";3," and its name in the form freeText() gives it.
    QString text = QLatin1Char('{') + QLatin1String(Protocol::kGetSceneNamesReport) + QLatin1Char(';')
                   + QString::number(id);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        text += QLatin1Char(';') + QString::number(it.key()) + QLatin1Char(',') + WallCommands::freeText(it->name);
    return (text + QLatin1Char('}')).toUtf8();
}

// Returns true when the datagram was a wall command, even if it was for another wall or is merely
// recorded, and false when it is not for the wall at all. Queries and unhandled commands return
// early; commands that may change state fall through to saveState() at the end, so a new branch
// that changes something must not return before it.
bool FakeWall::handle(const FakeDatagram &d)
{
    if (d.localPort != Protocol::kWallPort || !m_node)
        return false;
    const QString text = QString::fromUtf8(d.bytes);
    const QString name = commandName(text);
    if (name.isEmpty())
        return false;
    const QStringList fields = fieldsOf(text);
    const int id = fields.value(0).toInt();
    // Recorded ahead of the group check, so commands also lists those meant for other walls.
    commands.append(d.bytes);
    // The group carries the commands of every wall: a decoder follows those of its own
    // wall only. What is sent to it directly it always takes.
    if (d.destination.isMulticast() && id != wallId)
        return true;

    if (name == QLatin1String("SetVideoWall")) {
        // "{SetVideoWall;2;3840,2160;1920,0,1920,1080}" makes this wall 2, sized 3840 by 2160,
        // with this node's part starting at x 1920. value() gives an empty string for a missing
        // field and toInt() then 0, so a short command sets zeros instead of reading past the
        // list.
        const QStringList size = fields.value(1).split(QLatin1Char(','));
        const QStringList rect = fields.value(2).split(QLatin1Char(','));
        wallId = id;
        wallSize = QSize(size.value(0).toInt(), size.value(1).toInt());
        part = QRect(rect.value(0).toInt(), rect.value(1).toInt(), rect.value(2).toInt(), rect.value(3).toInt());
        // The id is also a value of the node's config, which has its own saved state; both must
        // change together or the two would disagree after a restart.
        if (const std::shared_ptr<FakeNodeConfig> config = m_config.lock()) {
            config->values.insert(QStringLiteral("wall_id"), QString::number(id));
            config->saveState();
        }
    } else if (name == QLatin1String("SetWindows")) {
        windows.insert(id, WallReplies::parseWindowReport(text).entries);
    } else if (name == QLatin1String("GetWindows")) {
        m_node->reply(d, windowReport(id));
        return true;
    } else if (name == QLatin1String("SaveScene")) {
        // "{SaveScene;<wall>;<n>,"<name>"}": the wall's windows as they are now.
        const QList<WallReplies::SceneName> saved = WallReplies::parseSceneNames(text);
        // A number outside 1 to 128 stores nothing.
        if (!saved.isEmpty() && saved.first().id >= kFirstScene && saved.first().id <= kLastScene) {
            QString sceneName = saved.first().name;
            // One pair of quotes is taken off: "Lobby" with its quotes has 7 characters, and
            // mid(1, 5) leaves the 5 inside. The size test keeps a lone quote mark, which both
            // starts and ends the text, from being cut.
            if (sceneName.size() >= 2 && sceneName.startsWith(QLatin1Char('"')) && sceneName.endsWith(QLatin1Char('"')))
                sceneName = sceneName.mid(1, sceneName.size() - 2);
            // The scene gets its own copy of the list, so a later SetWindows leaves it as it was
            // saved.
            scenes[id].insert(saved.first().id, Scene{sceneName, windows.value(id)});
        }
    } else if (name == QLatin1String("CallScene")) {
        callScene(id, WallReplies::parseSceneReport(text).sceneId);
    } else if (name == QLatin1String("DeleteScene")) {
        scenes[id].remove(WallReplies::parseSceneReport(text).sceneId);
    } else if (name == QLatin1String("ClearScenes")) {
        // A running tour is not stopped by this; its steps find no scene to call until one of its
        // numbers is saved again.
        scenes.remove(id);
    } else if (name == QLatin1String("GetSceneNames")) {
        m_node->reply(d, sceneNamesReport(id));
        return true;
    } else if (name == QLatin1String("SetScenesPolling")) {
        // "{SetScenesPolling;<wall>;0}" stops; so does a tour without a period or scenes.
        const int interval = fields.value(1).trimmed().toInt();
        // "{SetScenesPolling;2;10;1,3,5}" starts a tour of scenes 1, 3 and 5 on wall 2 with a
        // period of 10.
        const QList<int> ids = numbersOf(fields.value(2));
        if (interval <= 0 || ids.isEmpty())
            stopTour(id);
        else
            startTour(id, interval, ids, d);
    } else {
        // "SetAudios", "SubtitleOsd" and the rest are taken and kept in commands only.
        return true;
    }
    // The result is not used: a failed write has already been reported on stderr, and the command
    // still took effect in memory.
    saveState();
    return true;
}

// Copies a stored scene's windows over the wall's current ones. For an unknown scene the windows
// stay and false is returned, which tells tourStep() to try the next one.
bool FakeWall::callScene(int id, int sceneId)
{
    const QMap<int, Scene> stored = scenes.value(id);
    if (!stored.contains(sceneId))
        return false;
    windows.insert(id, stored.value(sceneId).windows);
    return true;
}

// Remembers the sender's address and port, since later steps run from a timer with no datagram to
// reply to.
void FakeWall::startTour(int id, int intervalSeconds, const QList<int> &sceneIds, const FakeDatagram &from)
{
    Tour tour;
    tour.scenes = sceneIds;
    tour.intervalSeconds = intervalSeconds;
    tour.to = from.sender;
    tour.port = from.senderPort;
    runTour(id, tour);
    // The first scene at once, then one per period.
    tourStep(id);
}

// Puts the tour in place with a running timer, for new and restored tours alike. A wall has one
// tour at most, so the old one goes first; otherwise its timer would keep firing and step the new
// tour as well. The product is worked out in 64 bits, as a long period would overflow int before
// qBound() could cut it, and the lower bound of 1 avoids a zero interval, which would fire without
// pause.
void FakeWall::runTour(int id, Tour tour)
{
    stopTour(id);
    tour.timer = new QTimer(this);
    // Periods beyond the timer's range are cut to its longest (about 24 days).
    tour.timer->setInterval(int(qBound<qint64>(1, qint64(tour.intervalSeconds) * msecPerTourSecond, INT_MAX)));
    // The id is captured, not the tour, because the map holds a copy whose next moves on with
    // every step. Saving after the step lets a restart go on from the right scene.
    connect(tour.timer, &QTimer::timeout, this, [this, id] {
        tourStep(id);
        saveState();
    });
    // The timer must be set before this, as stopTour() and the destructor delete the one held in
    // the map's copy.
    m_tours.insert(id, tour);
    tour.timer->start();
}

void FakeWall::stopTour(int id)
{
    // take() removes the entry first, so m_tours does not hold a deleted timer; a wall without a
    // tour yields a default Tour.
    const Tour tour = m_tours.take(id);
    delete tour.timer;
}

// Calls the tour's next stored scene on this node and sends the matching command to whoever
// started the tour, so that side can follow.
void FakeWall::tourStep(int id)
{
    auto it = m_tours.find(id);
    if (it == m_tours.end() || !m_node)
        return;
    // Scenes deleted meanwhile are passed over; a tour of none calls nothing.
    for (int tries = 0; tries < it->scenes.size(); ++tries) {
        // next moves on before the scene is tried, so a deleted one is not met again at once. With
        // scenes 1, 3, 5, next at 1 and scene 3 deleted, the loop skips 3, calls 5 and leaves next
        // at 0. If none exists, a full round brings next back to where it began.
        const int sceneId = it->scenes.at(it->next);
        it->next = (it->next + 1) % it->scenes.size();
        if (callScene(id, sceneId)) {
            m_node->sendFrom(Protocol::kWallPort, it->to, it->port, WallCommands::callScene(id, sceneId).toUtf8());
            return;
        }
    }
}

std::shared_ptr<FakeWall> serveWall(FakeNode &node, const std::shared_ptr<FakeNodeConfig> &config,
                                    const QString &stateFolder)
{
    auto wall = std::make_shared<FakeWall>(node, config);
    // Done before the handler is added, so that the first command meets the restored state and is
    // not overwritten by it.
    if (!stateFolder.isEmpty())
        wall->setStateFile(QDir(stateFolder).filePath(QStringLiteral("wall.json")));
    // The handler holds the wall weakly, so the caller must keep the returned pointer: once it is
    // dropped the wall is gone, and the handler answers false for every datagram.
    const std::weak_ptr<FakeWall> weak = wall;
    node.addHandler([weak](FakeNode &, const FakeDatagram &d) {
        const std::shared_ptr<FakeWall> w = weak.lock();
        return w && w->handle(d);
    });
    return wall;
}
