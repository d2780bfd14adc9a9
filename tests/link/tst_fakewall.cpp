#include <QtTest>
#include <QApplication>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QTemporaryDir>
#include <QUdpSocket>

#include "fakenode.h"
#include "fakenodeconfig.h"
#include "fakewall.h"
#include "protocol/configreplies.h"
#include "protocol/protocolconstants.h"
#include "protocol/wallcommands.h"
#include "protocol/wallreplies.h"

// The fake output nodes keep what a wall keeps: the client's own wall commands change
// what their reports say, read back with the client's own readers. Two decoders of one
// wall on 127.0.0.3 and .4; the test plays the client on 127.0.0.1, port 41234.
class TestFakeWall : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void windowsKeptPerWall();
    void scenesStoredCalledAndDeleted();
    void tourReportsEachCalledScene();
    void otherTextsPassOn();
    void restartKeepsWhatWasSet();

private:
    void send(const QString &command, const QString &to) { sendBytes(command.toUtf8(), to); }
    void sendBytes(const QByteArray &bytes, const QString &to);
    void layout(int wallId, const QStringList &entries) { send(WallCommands::setWindows(wallId, entries), group); }
    // Sends a query to a decoder and returns its answer (empty after 20 s without one).
    QByteArray ask(const QString &command, FakeNode *node);
    QList<WallReplies::WindowReportEntry> windowsOf(int wallId, FakeNode *node);
    QList<WallReplies::SceneName> sceneNamesOf(int wallId, FakeNode *node);
    QList<QNetworkDatagram> drain();
    // Waits until each node heard everything sent to it, so that it takes the commands
    // in the order they left: a node reads its unicast and group sockets in turn.
    void settle();
    QList<FakeNode *> nodes() const;

    const QString group = Protocol::wallGroup();
    QUdpSocket client;
    FakeNode *a = nullptr;
    FakeNode *b = nullptr;
    FakeNode *c = nullptr; // a decoder with a state folder, started and stopped by its test
    std::shared_ptr<FakeNodeConfig> configA;
    std::shared_ptr<FakeNodeConfig> configB;
    std::shared_ptr<FakeWall> wallA;
    std::shared_ptr<FakeWall> wallB;
    QMap<FakeNode *, int> sent;
};

namespace {
const int kWall = 600001;
const int kOtherWall = 600002;

// Three windows: two multicast streams and a custom stream's URL.
const QStringList kFirst = {WallCommands::windowSourceEntry("10.0.0.10", "224.168.0.10", 30040, 0, 0, 1920, 1080),
                            WallCommands::windowSourceEntry("10.0.0.11", "224.168.0.11", 30045, 960, 0, 1920, 1080)};
const QStringList kSecond = {
    WallCommands::windowSourceUrlEntry("10.0.0.12", "rtsp://10.0.0.12:8554/live", 100, 200, 640, 360)};

QStringList entriesOf(const QList<WallReplies::WindowReportEntry> &list)
{
    QStringList out;
    for (const auto &e : list)
        out << WallCommands::windowSourceUrlEntry(e.sourceIp, e.stream, e.x, e.y, e.width, e.height);
    return out;
}
} // namespace

void TestFakeWall::initTestCase()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    QVERIFY(client.bind(QHostAddress(QStringLiteral("127.0.0.1")), Protocol::kWallPort));
    client.setMulticastInterface(QNetworkInterface::interfaceFromName(QStringLiteral("lo")));
    a = new FakeNode(FakeNode::Output, QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.1"), this);
    b = new FakeNode(FakeNode::Output, QStringLiteral("127.0.0.4"), QStringLiteral("127.0.0.1"), this);
    configA = serveNodeConfiguration(*a);
    wallA = serveWall(*a, configA);
    configB = serveNodeConfiguration(*b);
    wallB = serveWall(*b);
    QVERIFY2(a->start(), qPrintable(a->errorString()));
    QVERIFY2(b->start(), qPrintable(b->errorString()));
}

void TestFakeWall::init()
{
    // Both decoders make up one wall of two screens side by side.
    send(WallCommands::setVideoWall(kWall, 3840, 1080, 0, 0, 1920, 1080), a->ip());
    send(WallCommands::setVideoWall(kWall, 3840, 1080, 1920, 0, 1920, 1080), b->ip());
    drain();
}

void TestFakeWall::sendBytes(const QByteArray &bytes, const QString &to)
{
    QCOMPARE(client.writeDatagram(bytes, QHostAddress(to), Protocol::kWallPort), qint64(bytes.size()));
    for (FakeNode *node : nodes()) {
        if (to == group || to == node->ip())
            ++sent[node];
    }
    settle();
}

void TestFakeWall::settle()
{
    for (FakeNode *node : nodes())
        QTRY_VERIFY_WITH_TIMEOUT(node->received().size() >= sent.value(node), 20000);
}

QList<FakeNode *> TestFakeWall::nodes() const
{
    QList<FakeNode *> list{a, b};
    if (c)
        list << c;
    return list;
}

QList<QNetworkDatagram> TestFakeWall::drain()
{
    QCoreApplication::processEvents();
    QList<QNetworkDatagram> list;
    while (client.hasPendingDatagrams())
        list << client.receiveDatagram();
    return list;
}

QByteArray TestFakeWall::ask(const QString &command, FakeNode *node)
{
    send(command, node->ip());
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        for (const QNetworkDatagram &d : drain()) {
            if (d.senderAddress() == QHostAddress(node->ip()))
                return d.data();
        }
        QTest::qWait(5);
    }
    return QByteArray();
}

QList<WallReplies::WindowReportEntry> TestFakeWall::windowsOf(int wallId, FakeNode *node)
{
    const WallReplies::WindowReport report = WallReplies::parseWindowReport(
        QString::fromUtf8(ask(WallCommands::getWindows(wallId), node)));
    if (!report.valid || report.wallId != wallId)
        return {WallReplies::WindowReportEntry{QStringLiteral("no valid report"), {}, -1, -1, -1, -1}};
    return report.entries;
}

QList<WallReplies::SceneName> TestFakeWall::sceneNamesOf(int wallId, FakeNode *node)
{
    const QByteArray reply = ask(WallCommands::getSceneNames(wallId), node);
    if (!reply.contains(Protocol::kGetSceneNamesReport))
        return {WallReplies::SceneName{-1, QStringLiteral("no reply")}};
    return WallReplies::parseSceneNames(QString::fromUtf8(reply));
}

namespace WallReplies {
bool operator==(const SceneName &x, const SceneName &y)
{
    return x.id == y.id && x.name == y.name;
}

char *toString(const SceneName &s)
{
    return QTest::toString(QStringLiteral("%1,%2").arg(s.id).arg(s.name));
}
} // namespace WallReplies

void TestFakeWall::windowsKeptPerWall()
{
    // Both decoders of the wall follow its layout on the group; another wall's layout
    // there is not theirs, unless sent to one of them directly.
    layout(kWall, kFirst);
    layout(kOtherWall, kSecond);
    QCOMPARE(entriesOf(windowsOf(kWall, a)), kFirst);
    QCOMPARE(entriesOf(windowsOf(kWall, b)), kFirst);
    QVERIFY(windowsOf(kOtherWall, b).isEmpty());
    send(WallCommands::setWindows(kOtherWall, kSecond), a->ip());
    QCOMPARE(entriesOf(windowsOf(kOtherWall, a)), kSecond);
    QCOMPARE(entriesOf(windowsOf(kWall, a)), kFirst);
    QVERIFY(windowsOf(12345, a).isEmpty());
    // Each decoder keeps its part of the wall and reports the wall it belongs to.
    QCOMPARE(wallA->wallId, kWall);
    QCOMPARE(wallB->part, QRect(1920, 0, 1920, 1080));
    QCOMPARE(wallB->wallSize, QSize(3840, 1080));
    QCOMPARE(ConfigReplies::parseMediaScode(QString::fromUtf8(configA->mediaReply())).wallId, QString::number(kWall));

    // A report reads back as the windows the client placed: source, stream kind, place.
    const QList<WallReplies::WindowReportEntry> reported = windowsOf(kWall, a);
    QCOMPARE(reported.size(), 2);
    QCOMPARE(reported.at(1).sourceIp, QStringLiteral("10.0.0.11"));
    QCOMPARE(reported.at(1).stream, QStringLiteral("udp://224.168.0.11:30045"));
    QCOMPARE(QRect(reported.at(1).x, reported.at(1).y, reported.at(1).width, reported.at(1).height),
             QRect(960, 0, 1920, 1080));

    // An empty layout empties that wall only; the release takes the decoder out of it.
    layout(kWall, {});
    QVERIFY(windowsOf(kWall, a).isEmpty());
    QCOMPARE(entriesOf(windowsOf(kOtherWall, a)), kSecond);
    send(WallCommands::releaseVideoWall(), a->ip());
    send(WallCommands::releaseWindows(), a->ip());
    QVERIFY(windowsOf(-1, a).isEmpty());
    QCOMPARE(wallA->wallId, -1);
    QCOMPARE(ConfigReplies::parseMediaScode(QString::fromUtf8(configA->mediaReply())).wallId, QStringLiteral("-1"));
    // Out of the wall, it no longer follows the wall's layout on the group.
    layout(kWall, kSecond);
    QCOMPARE(entriesOf(windowsOf(kWall, b)), kSecond);
    QVERIFY(windowsOf(kWall, a).isEmpty());
}

void TestFakeWall::scenesStoredCalledAndDeleted()
{
    using Name = WallReplies::SceneName;
    QVERIFY(sceneNamesOf(kWall, a).isEmpty());

    // A scene keeps the wall's windows at the time of saving, under its name.
    layout(kWall, kFirst);
    send(WallCommands::saveScene(kWall, 1, QStringLiteral("Lobby, left")), a->ip());
    layout(kWall, kSecond);
    send(WallCommands::saveScene(kWall, 2, QStringLiteral("大厅")), a->ip());
    send(WallCommands::saveScene(kWall, 129, QStringLiteral("beyond the store")), a->ip());
    send(WallCommands::setWindows(kOtherWall, kSecond), a->ip());
    send(WallCommands::saveScene(kOtherWall, 1, QStringLiteral("Other")), a->ip());
    QCOMPARE(sceneNamesOf(kWall, a), QList<Name>({{1, QStringLiteral("Lobby， left")}, {2, QStringLiteral("大厅")}}));
    // Scenes live on the decoder they were sent to.
    QVERIFY(sceneNamesOf(kWall, b).isEmpty());

    // Calling a scene puts its windows on the wall; an unknown number changes nothing.
    send(WallCommands::callScene(kWall, 1), a->ip());
    QCOMPARE(entriesOf(windowsOf(kWall, a)), kFirst);
    send(WallCommands::callScene(kWall, 7), a->ip());
    QCOMPARE(entriesOf(windowsOf(kWall, a)), kFirst);
    send(WallCommands::callScene(kWall, 2), a->ip());
    QCOMPARE(entriesOf(windowsOf(kWall, a)), kSecond);

    // A rename is a save under the same number.
    send(WallCommands::saveScene(kWall, 2, QStringLiteral("Hall")), a->ip());
    QCOMPARE(sceneNamesOf(kWall, a), QList<Name>({{1, QStringLiteral("Lobby， left")}, {2, QStringLiteral("Hall")}}));

    send(WallCommands::deleteScene(kWall, 1), a->ip());
    QCOMPARE(sceneNamesOf(kWall, a), QList<Name>({{2, QStringLiteral("Hall")}}));
    send(WallCommands::clearScenes(kWall), a->ip());
    QVERIFY(sceneNamesOf(kWall, a).isEmpty());
    QCOMPARE(sceneNamesOf(kOtherWall, a), QList<Name>({{1, QStringLiteral("Other")}}));
    send(WallCommands::clearScenes(kOtherWall), a->ip());
    QVERIFY(sceneNamesOf(kOtherWall, a).isEmpty());

    // The scene commands of a wall applied by the wall editor go to the group: every
    // decoder of the wall follows them.
    layout(kWall, kFirst);
    send(WallCommands::saveScene(kWall, 5, QStringLiteral("Group")), group);
    layout(kWall, kSecond);
    send(WallCommands::callScene(kWall, 5), group);
    for (FakeNode *node : {a, b}) {
        QCOMPARE(sceneNamesOf(kWall, node), QList<Name>({{5, QStringLiteral("Group")}}));
        QCOMPARE(entriesOf(windowsOf(kWall, node)), kFirst);
    }
    send(WallCommands::clearScenes(kWall), group);
    QVERIFY(sceneNamesOf(kWall, b).isEmpty());
}

void TestFakeWall::tourReportsEachCalledScene()
{
    // One tour "second" lasts 20 ms here; the order of the reports is what counts.
    wallA->msecPerTourSecond = 20;
    layout(kWall, kFirst);
    send(WallCommands::saveScene(kWall, 3, QStringLiteral("three")), a->ip());
    layout(kWall, kSecond);
    send(WallCommands::saveScene(kWall, 1, QStringLiteral("one")), a->ip());
    QCOMPARE(sceneNamesOf(kWall, a).size(), 2);

    // Scene 9 does not exist and is passed over.
    send(WallCommands::setScenesPolling(kWall, QStringLiteral("1"), {"3", "9", "1"}), a->ip());
    QList<int> called;
    QElapsedTimer timer;
    timer.start();
    while (called.size() < 5 && timer.elapsed() < 30000) {
        for (const QNetworkDatagram &d : drain()) {
            const WallReplies::SceneReport report = WallReplies::parseSceneReport(QString::fromUtf8(d.data()));
            QVERIFY(d.data().contains(Protocol::kCallSceneReport));
            QVERIFY(report.valid);
            QCOMPARE(report.wallIdText, QString::number(kWall));
            called << report.sceneId;
        }
        QTest::qWait(5);
    }
    QVERIFY(called.size() >= 5);
    QCOMPARE(called.mid(0, 5), QList<int>({3, 1, 3, 1, 3}));
    QVERIFY(wallA->touring(kWall));

    // Stopped: no report follows, and the wall keeps the scene called last.
    send(WallCommands::stopScenesPolling(kWall), a->ip());
    QTRY_VERIFY_WITH_TIMEOUT(!wallA->touring(kWall), 20000);
    for (const QNetworkDatagram &d : drain())
        called << WallReplies::parseSceneReport(QString::fromUtf8(d.data())).sceneId;
    QCOMPARE(entriesOf(windowsOf(kWall, a)), called.last() == 3 ? kFirst : kSecond);
    QTest::qWait(200);
    QVERIFY(drain().isEmpty());

    // A period beyond the timer's range calls the first scene and then waits.
    drain();
    send(WallCommands::setScenesPolling(kWall, QStringLiteral("3000000"), {"1", "3"}), a->ip());
    QVERIFY(wallA->touring(kWall));
    QTRY_VERIFY_WITH_TIMEOUT(client.hasPendingDatagrams(), 20000);
    QCOMPARE(WallReplies::parseSceneReport(QString::fromUtf8(client.receiveDatagram().data())).sceneId, 1);
    QTest::qWait(200);
    QVERIFY(drain().isEmpty());

    // A tour without scenes or without a period is no tour.
    send(WallCommands::setScenesPolling(kWall, QStringLiteral("0"), {"1"}), a->ip());
    send(WallCommands::setScenesPolling(kWall, QStringLiteral("5"), {}), a->ip());
    QVERIFY(windowsOf(kWall, a).size() > 0);
    QVERIFY(!wallA->touring(kWall));
    send(WallCommands::clearScenes(kWall), a->ip());
    wallA->msecPerTourSecond = 1000;
}

void TestFakeWall::otherTextsPassOn()
{
    // Texts that only look like wall commands are not taken and do no harm; the
    // configuration queries on the same port are still answered.
    const QList<QByteArray> junk = {"",
                                    "{",
                                    "{}",
                                    "{;}",
                                    "{GetWindows",
                                    "{SetWindows;x;a,b,c}",
                                    "{SetVideoWall;7}",
                                    "{SaveScene;1;}",
                                    "{CallScene}",
                                    "{SetScenesPolling;1;abc;;}",
                                    QByteArray(3000, '{'),
                                    QByteArray("{SetWindows;1;\xff\xfe,1,2,3,4,5}")};
    for (const QByteArray &bytes : junk)
        sendBytes(bytes, b->ip());
    const QByteArray software = ask(QStringLiteral("{\"Function\":\"get_software_config\"}"), b);
    QVERIFY(ConfigReplies::parseSoftware(QString::fromUtf8(software)).valid);
    QVERIFY(!wallB->touring(1));
    const QByteArray media = ask(QStringLiteral("{\"Function\":\"get_media_message\"}"), b);
    QVERIFY(ConfigReplies::parseMediaScode(QString::fromUtf8(media)).valid);
}

void TestFakeWall::restartKeepsWhatWasSet()
{
    using Name = WallReplies::SceneName;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ip = QStringLiteral("127.0.0.5");
    std::shared_ptr<FakeNodeConfig> config;
    std::shared_ptr<FakeWall> wall;
    auto startNode = [&](const QString &folder) {
        c = new FakeNode(FakeNode::Output, ip, QStringLiteral("127.0.0.1"), this);
        config = serveNodeConfiguration(*c, folder);
        wall = serveWall(*c, config, folder);
        QVERIFY2(c->start(), qPrintable(c->errorString()));
    };
    auto stopNode = [&] {
        sent.remove(c);
        delete c;
        c = nullptr;
        wall.reset();
        config.reset();
    };

    // The client programs the decoder: its part of the wall, two walls' windows, two
    // scenes, a tour (the first scene is called at once, the next in an hour) and a name.
    startNode(dir.path());
    send(WallCommands::setVideoWall(kWall, 3840, 1080, 1920, 0, 1920, 1080), ip);
    send(WallCommands::setWindows(kWall, kFirst), ip);
    send(WallCommands::saveScene(kWall, 1, QStringLiteral("Lobby")), ip);
    send(WallCommands::setWindows(kWall, kSecond), ip);
    send(WallCommands::saveScene(kWall, 2, QStringLiteral("大厅")), ip);
    send(WallCommands::setWindows(kOtherWall, kSecond), ip);
    // Each answers the client: the tour with the report of scene 1, the name with an ACK.
    for (const QString &command :
         {WallCommands::setScenesPolling(kWall, QStringLiteral("3600"), {"1", "2"}),
          QStringLiteral(R"({"Function":"setBasicConfig","Value":{"node_name":"Wall right"}})")}) {
        send(command, ip);
        QTRY_VERIFY_WITH_TIMEOUT(client.hasPendingDatagrams(), 20000);
        drain();
    }
    QCOMPARE(entriesOf(windowsOf(kWall, c)), kFirst);
    stopNode();
    drain();

    // Started again, it answers the client's queries as it was left.
    startNode(dir.path());
    QCOMPARE(wall->wallId, kWall);
    QCOMPARE(wall->wallSize, QSize(3840, 1080));
    QCOMPARE(wall->part, QRect(1920, 0, 1920, 1080));
    QCOMPARE(entriesOf(windowsOf(kWall, c)), kFirst);
    QCOMPARE(entriesOf(windowsOf(kOtherWall, c)), kSecond);
    QCOMPARE(sceneNamesOf(kWall, c), QList<Name>({{1, QStringLiteral("Lobby")}, {2, QStringLiteral("大厅")}}));
    const QByteArray media = ask(QStringLiteral("{\"Function\":\"get_media_message\"}"), c);
    QCOMPARE(ConfigReplies::parseMediaScode(QString::fromUtf8(media)).wallId, QString::number(kWall));
    QCOMPARE(c->description().value(QLatin1String("node_name")).toString(), QStringLiteral("Wall right"));
    QVERIFY(wall->touring(kWall));
    QCOMPARE(wall->tourScenes(kWall), QList<int>({1, 2}));
    // The scenes kept their windows: recalling one after the restart shows them.
    send(WallCommands::callScene(kWall, 2), ip);
    QCOMPARE(entriesOf(windowsOf(kWall, c)), kSecond);
    // A stopped tour stays stopped.
    send(WallCommands::stopScenesPolling(kWall), ip);
    stopNode();
    startNode(dir.path());
    QVERIFY(!wall->touring(kWall));
    QCOMPARE(entriesOf(windowsOf(kWall, c)), kSecond);
    stopNode();

    // Without a state folder a decoder starts with nothing.
    startNode(QString());
    QCOMPARE(wall->wallId, -1);
    QVERIFY(windowsOf(kWall, c).isEmpty());
    QVERIFY(sceneNamesOf(kWall, c).isEmpty());
    stopNode();
    drain();
}

VELKORA_ISOLATED_TEST_MAIN(TestFakeWall)
#include "tst_fakewall.moc"
