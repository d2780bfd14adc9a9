// A host on the LAN that forges what decoders and nodes say: scene-name replies
// and scene reports with a wall decoder's address, discovery answers with made-up
// uuids. Real datagrams from 127.0.0.x to the link bound at 127.0.0.1; the pages
// are recording stand-ins, so the counts are the calls the link makes.
#include <QtTest>
#include <QApplication>
#include <QUdpSocket>

#include "fakelinkpeers.h"
#include "fakenode.h"
#include "msubcardmanage.h"
#include "udpcommunication.h"

namespace {

const char kDecoder[] = "127.0.0.3";
const char kFlooder[] = "127.0.0.4";
const char kNeighbour[] = "127.0.0.5";

QStringList g_warnings;
QtMessageHandler g_previous = nullptr;
void keepWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
    if (g_previous && type != QtDebugMsg)
        g_previous(type, context, text);
}

int warningsWith(const QString &part)
{
    int n = 0;
    for (const QString &w : qAsConst(g_warnings))
        n += w.contains(part) ? 1 : 0;
    return n;
}

// The scene list answers the row of scene n as n, so every other report of a tour
// names a new row.
class RowPerSceneConsole : public FakeConsolePeer
{
public:
    using FakeConsolePeer::FakeConsolePeer;
    int selectSceneRow(int id) override
    {
        FakeConsolePeer::selectSceneRow(id);
        return id;
    }
};

QByteArray answer(const QString &model, const QString &ip, const QString &uuid)
{
    return QStringLiteral(R"({"node_model":"%1","node_ip":"%2","node_name":"n","uuid":"%3"})")
        .arg(model, ip, uuid)
        .toUtf8();
}

} // namespace

class TestHostileLan : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sceneNamesReply_data();
    void sceneNamesReply();
    void sceneReportFlood();
    void oneEntryPerAddress_data();
    void oneEntryPerAddress();
    void uuidKeepsItsAddress_data();
    void uuidKeepsItsAddress();

private:
    // Sends each datagram from address and waits until the link handled them all.
    void sendAll(const char *address, const QList<QByteArray> &datagrams);
    void wallOfDecoder();

    QTemporaryDir m_dir;
    UdpCommunication *link = nullptr;
    FakeLinkPeers *peers = nullptr;
    int m_handled = 0;
};

void TestHostileLan::initTestCase()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    // The input numbering is saved 500 ms after an answer: into a folder of the test's own.
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
    link = UdpCommunication::getInstance();
    link->udpBind(QStringLiteral("127.0.0.1"));
    QVERIFY(link->isBound());
    link->setDispatchTrace([this](const char *handler, const QString &) {
        if (qstrcmp(handler, "checkAckReply") == 0)
            ++m_handled;
    });
    g_previous = qInstallMessageHandler(keepWarnings);
}

void TestHostileLan::init()
{
    MSubCardManage::resetInstance();
    link->nInputCount = 0;
    link->bScan = false;
    link->bRoundBusy = false;
    link->nLastSceneRow = -1;
    // No query left outstanding by an earlier case (no page is registered here).
    link->onWindowQueryTimeout();
    peers = new FakeLinkPeers;
    g_warnings.clear();
}

void TestHostileLan::cleanup()
{
    link->refreshWindowTimer.stop();
    link->refreshTimer.stop();
    link->saveLocalInputSourceMapTimer.stop();
    delete peers;
    peers = nullptr;
}

void TestHostileLan::sendAll(const char *address, const QList<QByteArray> &datagrams)
{
    QUdpSocket sender;
    QVERIFY(sender.bind(QHostAddress(QLatin1String(address)), 0));
    const int target = m_handled + datagrams.size();
    for (int i = 0; i < datagrams.size(); ++i) {
        QCOMPARE(sender.writeDatagram(datagrams.at(i), QHostAddress(QStringLiteral("127.0.0.1")), 41234),
                 qint64(datagrams.at(i).size()));
        if (i % 32 == 31)
            QCoreApplication::processEvents();
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_handled, target, 60000);
}

void TestHostileLan::wallOfDecoder()
{
    SCREEN_MAP_CONF wall;
    wall.nSpliceUuid = 600001;
    wall.nBindIp = QLatin1String(kDecoder);
    wall.bindIpList = QStringList{QLatin1String(kDecoder)};
    peers->wall.walls.insert(1, wall);
    peers->console.groupIndex = 1;
}

// The preset file is read once per reply, whatever the reply holds; a reply stops
// at the 128 scenes a wall can have, the rest dropped with one warning.
void TestHostileLan::sceneNamesReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("reads");
    QTest::addColumn<int>("warnings");

    QByteArray repeated = "{GetSceneNames;600001";
    while (repeated.size() < 64000)
        repeated += ";1,lobby";
    QTest::newRow("64 KB repeating one scene") << repeated + "}" << 128 << 1 << 1;
    QByteArray full = "{GetSceneNames;600001";
    for (int n = 1; n <= 128; ++n)
        full += ";" + QByteArray::number(n) + ",s" + QByteArray::number(n);
    QTest::newRow("a full wall") << full + "}" << 128 << 1 << 0;
    QTest::newRow("past a full wall") << full + ";5,again}" << 128 << 1 << 1;
    QTest::newRow("no usable number") << QByteArray("{GetSceneNames;600001;0,a;129,b;-1,c}") << 0 << 0 << 0;
}

void TestHostileLan::sceneNamesReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, items);
    QFETCH(int, reads);
    QFETCH(int, warnings);
    wallOfDecoder();
    sendAll(kDecoder, {reply});
    QCOMPARE(peers->log.count(QStringLiteral("console.addSceneItem")), items);
    QCOMPARE(peers->log.count(QStringLiteral("wall.setDeviceSceneId")), items);
    QCOMPARE(peers->log.count(QStringLiteral("wall.readPreviewSceneConfig")), reads);
    QCOMPARE(peers->log.count(QStringLiteral("console.sceneNamesReceived")), 1);
    QCOMPARE(warningsWith(QStringLiteral("setSceneData")), warnings);
    // The file is read after the scenes are stored, so its items land on them.
    if (reads)
        QCOMPARE(peers->log.names().indexOf(QStringLiteral("wall.readPreviewSceneConfig")),
                 peers->log.names().lastIndexOf(QStringLiteral("wall.setDeviceSceneId")) + 1);
}

// Scene reports of a touring wall, one after the other as fast as a host can send
// them: one window query goes out, the reports that come meanwhile fold into one
// more once it is answered (or given up).
void TestHostileLan::sceneReportFlood()
{
    wallOfDecoder();
    RowPerSceneConsole console(&peers->log);
    console.groupIndex = 1;
    Peers<LinkConsolePeer>::set(&console);
    peers->wall.sceneGroups.insert(5, 1);
    peers->wall.sceneGroups.insert(6, 1);
    // The wait for an answer is checked by its interval; the test ends it itself, so
    // a slow machine cannot let it run out while the flood is still being handled.
    QCOMPARE(link->windowQueryTimer.interval(), UdpCommunication::kWindowQueryTimeoutMs);
    link->windowQueryTimer.setInterval(3600 * 1000);
    struct RestoreInterval
    {
        QTimer &timer;
        ~RestoreInterval() { timer.setInterval(UdpCommunication::kWindowQueryTimeoutMs); }
    } restore{link->windowQueryTimer};

    QList<QByteArray> reports;
    for (int i = 0; i < 1000; ++i)
        reports << (i % 2 ? QByteArray("{CallScene;600001;6}") : QByteArray("{CallScene;600001;5}"));
    sendAll(kDecoder, reports);
    QCOMPARE(peers->log.count(QStringLiteral("console.selectSceneRow")), 1000);
    QCOMPARE(peers->log.count(QStringLiteral("wall.getWindows")), 1);
    QCOMPARE(peers->log.count(QStringLiteral("wall.clearWindow")), 1);
    QVERIFY(link->windowQueryTimer.isActive());

    // The decoders' reports are drawn: the folded reports get their one query.
    link->refreshWindowTimerTimeout();
    QCOMPARE(peers->log.count(QStringLiteral("wall.getWindows")), 2);
    // Nothing came while that one was out: its redraw asks nothing more.
    link->refreshWindowTimerTimeout();
    QCOMPARE(peers->log.count(QStringLiteral("wall.getWindows")), 2);
    QVERIFY(!link->windowQueryTimer.isActive());

    // Nobody answers: the wait ends, and a report that came meanwhile is asked for.
    sendAll(kDecoder, {"{CallScene;600001;5}"});
    QCOMPARE(peers->log.count(QStringLiteral("wall.getWindows")), 3);
    sendAll(kDecoder, {"{CallScene;600001;6}"});
    QCOMPARE(peers->log.count(QStringLiteral("wall.getWindows")), 3);
    link->onWindowQueryTimeout();
    QCOMPARE(peers->log.count(QStringLiteral("wall.getWindows")), 4);
    link->onWindowQueryTimeout();
    QCOMPARE(peers->log.count(QStringLiteral("wall.getWindows")), 4);

    // A report that folded while the operator moved to another group asks nothing.
    sendAll(kDecoder, {"{CallScene;600001;5}"});
    QCOMPARE(peers->log.count(QStringLiteral("wall.getWindows")), 5);
    sendAll(kDecoder, {"{CallScene;600001;6}"});
    console.groupIndex = 2;
    link->refreshWindowTimerTimeout();
    QCOMPARE(peers->log.count(QStringLiteral("wall.getWindows")), 5);
    Peers<LinkConsolePeer>::remove(&console);
}

// One address holds one registry entry per side. A host answering with many uuids
// keeps one entry and one number; within the same scan the others are dropped with
// one warning; in a later scan a new uuid takes the entry (and, on the input side,
// its number) of the one that did not answer again.
void TestHostileLan::oneEntryPerAddress_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("uuids");
    QTest::newRow("input") << true << 120;
    QTest::newRow("output") << false << 1005;
}

void TestHostileLan::oneEntryPerAddress()
{
    QFETCH(bool, input);
    QFETCH(int, uuids);
    const QString model = input ? QStringLiteral("input") : QStringLiteral("output");
    const Protocol::NodeSide side = input ? Protocol::NodeSide::Input : Protocol::NodeSide::Output;
    MSubCardManage *registry = MSubCardManage::getInstance();
    auto entries = [&] { return input ? registry->inputCardMap.size() : registry->outputCardMap.size(); };

    link->sendDiscovery(side);
    QList<QByteArray> flood;
    for (int i = 0; i < uuids; ++i)
        flood << answer(model, QLatin1String(kFlooder), QStringLiteral("forged-%1").arg(i));
    sendAll(kFlooder, flood);
    // A real node elsewhere is still taken, and so is the flooder's first uuid again.
    sendAll(kNeighbour, {answer(model, QLatin1String(kNeighbour), QStringLiteral("real"))});
    sendAll(kFlooder, {answer(model, QLatin1String(kFlooder), QStringLiteral("forged-0"))});
    QCOMPARE(entries(), 2);
    QCOMPARE(warningsWith(QLatin1String(kFlooder)), 1);
    if (input) {
        QCOMPARE(registry->inputSourceMap.size(), 2);
        QCOMPARE(registry->getInputSourceIndex(QStringLiteral("forged-0")), 1);
        QCOMPARE(registry->getInputSourceIndex(QStringLiteral("real")), 2);
        QCOMPARE(registry->inputCardNumbers, (QList<int>{1, 2}));
    } else {
        QVERIFY(registry->outputCardMap.contains(QStringLiteral("forged-0")));
        QVERIFY(registry->outputCardMap.contains(QStringLiteral("real")));
    }

    // The next scan: the flooder's new uuid comes first, the old one has not
    // answered yet, so the entry changes hands; nothing grows.
    link->sendDiscovery(side);
    sendAll(kFlooder, {answer(model, QLatin1String(kFlooder), QStringLiteral("forged-new")),
                       answer(model, QLatin1String(kFlooder), QStringLiteral("forged-0")),
                       answer(model, QLatin1String(kFlooder), QStringLiteral("forged-other"))});
    QCOMPARE(entries(), 2);
    QCOMPARE(warningsWith(QLatin1String(kFlooder)), 2);
    if (input) {
        QCOMPARE(registry->inputSourceMap.size(), 2);
        QCOMPARE(registry->getInputSourceIndex(QStringLiteral("forged-new")), 1);
        QCOMPARE(registry->getInputSourceIndex(QStringLiteral("forged-0")), -1);
        QCOMPARE(registry->getCardConf(1).uuid, QStringLiteral("forged-new"));
        QCOMPARE(registry->inputCardNumbers, (QList<int>{1, 2}));
        QCOMPARE(link->nInputCount, 2);
    } else {
        QVERIFY(registry->outputCardMap.contains(QStringLiteral("forged-new")));
        QVERIFY(!registry->outputCardMap.contains(QStringLiteral("forged-0")));
        QCOMPARE(registry->outputUuids.count(QStringLiteral("forged-0")), 0);
    }
}

// One uuid holds one address: a host replaying a node's answer with its own address
// in the scan the node answered in gets nothing (no move, so no command follows it),
// with one warning for the uuid. A node whose address really changed moves at the
// next scan, where its old address is silent, and keeps its number.
void TestHostileLan::uuidKeepsItsAddress_data()
{
    QTest::addColumn<bool>("input");
    QTest::newRow("input") << true;
    QTest::newRow("output") << false;
}

void TestHostileLan::uuidKeepsItsAddress()
{
    QFETCH(bool, input);
    const QString model = input ? QStringLiteral("input") : QStringLiteral("output");
    const Protocol::NodeSide side = input ? Protocol::NodeSide::Input : Protocol::NodeSide::Output;
    const QString uuid = QStringLiteral("node-1");
    MSubCardManage *registry = MSubCardManage::getInstance();
    auto addressOf = [&] {
        return input ? registry->getCardConf(registry->getInputSourceIndex(uuid)).node_ip
                     : registry->getOutputCardConf(uuid).node_ip;
    };
    auto entries = [&] { return input ? registry->inputCardMap.size() : registry->outputCardMap.size(); };

    link->sendDiscovery(side);
    sendAll(kNeighbour, {answer(model, QLatin1String(kNeighbour), uuid)});
    QCOMPARE(addressOf(), QLatin1String(kNeighbour));
    const QByteArray replay = answer(model, QLatin1String(kFlooder), uuid);
    sendAll(kFlooder, {replay, replay, replay});
    QCOMPARE(addressOf(), QLatin1String(kNeighbour));
    QCOMPARE(entries(), 1);
    QCOMPARE(warningsWith(uuid), 1);
    QVERIFY(!registry->isOutputNodeAddress(QLatin1String(kFlooder)));
    // The node itself answering again is no replay.
    sendAll(kNeighbour, {answer(model, QLatin1String(kNeighbour), uuid)});
    QCOMPARE(addressOf(), QLatin1String(kNeighbour));
    QCOMPARE(warningsWith(uuid), 1);

    // Next scan: the node answers from its new address first, and moves.
    link->sendDiscovery(side);
    sendAll(kFlooder, {replay});
    QCOMPARE(addressOf(), QLatin1String(kFlooder));
    QCOMPARE(entries(), 1);
    if (input) {
        QCOMPARE(registry->getInputSourceIndex(uuid), 1);
        QCOMPARE(registry->inputCardNumbers, (QList<int>{1}));
    } else {
        QVERIFY(registry->isOutputNodeAddress(QLatin1String(kFlooder)));
        QVERIFY(!registry->isOutputNodeAddress(QLatin1String(kNeighbour)));
    }
    // Now the old address is the copy: dropped, one more warning for this scan.
    sendAll(kNeighbour,
            {answer(model, QLatin1String(kNeighbour), uuid), answer(model, QLatin1String(kNeighbour), uuid)});
    QCOMPARE(addressOf(), QLatin1String(kFlooder));
    QCOMPARE(warningsWith(uuid), 2);
}

VELKORA_ISOLATED_TEST_MAIN(TestHostileLan)
#include "tst_hostilelan.moc"
