/*
 * Runs the real link against two fake nodes over UDP on loopback addresses and compares, byte for
 * byte, the commands the fakes collected. A test edits the streams a fake will report, query()
 * asks for them through the link, and the checks then read the fake's command list, the peers'
 * call log and the card registry. The link, the registry and both nodes live for the whole run, so
 * init() puts the reported streams back on plan and empties the received lists before each test or
 * data row.
 */
#include <QtTest>
#include <QApplication>

#include "fakelinkpeers.h"
#include "fakenode.h"
#include "msubcardmanage.h"
#include "nodediscovery.h"
#include "udpcommunication.h"

// The link holds the encoders it knows to the stream plan: a "[venc]" reply whose
// main, sub0 or sub1 stream strays makes it send "setMulticast" for exactly those
// streams. Fake encoders on 127.0.0.2 (plan 224.168.0.2, ports 30008..30011) and
// 127.0.0.3 (not registered).
class TestStreamPlanEnforcement : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls init() and cleanup() around each test function and around each data row, so
    // corrections() starts afresh for each of its six rows.
    void init();
    void cleanup();
    void corrections_data();
    void corrections();
    void unknownSenderGetsNothing();

private:
    void query(FakeNode *node);

    UdpCommunication *link = nullptr;
    // Created in init() and deleted in cleanup(), so its log counts start at zero for each row.
    FakeLinkPeers *peers = nullptr;
    FakeNode *encoder = nullptr;
    FakeNode *stranger = nullptr;
    // Shared with the fake node through serveEncoderStreams(): the test changes here what the node
    // reports, and reads here the commands it took.
    std::shared_ptr<FakeEncoderStreams> encoderStreams;
    std::shared_ptr<FakeEncoderStreams> strangerStreams;
};

namespace {
FakeEncoderStreams::Stream stream(const QString &ip, int port)
{
    FakeEncoderStreams::Stream s;
    s.ip = ip;
    s.port = port;
    return s;
}

// Ports run from base to base + 3, and the snapshot stream has its own 224.169 group. The base
// must fit the address: 30000 + 4 * (256 * c + d), so 0.2 gives 30008 and 0.3 gives 30012.
void setOnPlan(FakeEncoderStreams *streams, const QString &c, const QString &d, int base)
{
    const QString group = QStringLiteral("224.168.%1.%2").arg(c, d);
    streams->streams = {{QStringLiteral("main"), stream(group, base)},
                        {QStringLiteral("sub0"), stream(group, base + 1)},
                        {QStringLiteral("sub1"), stream(group, base + 2)},
                        {QStringLiteral("snap"), stream(QStringLiteral("224.169.%1.%2").arg(c, d), base + 3)}};
    streams->setMulticast.clear();
}

// Builds the exact text the link must send, because the lists are compared as raw bytes: key order
// and missing spaces count. Each arg() fills the lowest marker left, so the calls must stay in the
// order address, port, name.
QByteArray command(const char *name, const char *ip, int port)
{
    return QStringLiteral(
               R"({"Function":"setMulticast","Type":"System","Value":{"channel":"chn0","mcast_enable":1,"mcast_ip":"%1","mcast_port":%2,"name":"%3"}})")
        .arg(QLatin1String(ip))
        .arg(port)
        .arg(QLatin1String(name))
        .toUtf8();
}
} // namespace

void TestStreamPlanEnforcement::initTestCase()
{
    // A skip in initTestCase() also skips the tests that follow.
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    link = UdpCommunication::getInstance();
    link->udpBind(QStringLiteral("127.0.0.1"));
    QVERIFY(link->isBound());

    encoder = new FakeNode(FakeNode::Input, QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.1"), this);
    stranger = new FakeNode(FakeNode::Input, QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.1"), this);
    QVERIFY2(encoder->start(), qPrintable(encoder->errorString()));
    QVERIFY2(stranger->start(), qPrintable(stranger->errorString()));
    encoderStreams = std::make_shared<FakeEncoderStreams>();
    strangerStreams = std::make_shared<FakeEncoderStreams>();
    encoder->serveEncoderStreams(encoderStreams);
    stranger->serveEncoderStreams(strangerStreams);

    // Registers the encoder alone, which is what makes it known and leaves the stranger unknown.
    // Number 1 is the one corrections() reads back at its end.
    SUB_CARD_CONF card;
    card.node_model = QStringLiteral("input");
    card.nIndexCard = 1;
    card.node_ip = QStringLiteral("127.0.0.2");
    card.uuid = encoder->uuid();
    MSubCardManage::getInstance()->setInputCardConf(card);
}

void TestStreamPlanEnforcement::init()
{
    peers = new FakeLinkPeers;
    // With no query running, corrections() can expect the encode info tables to stay untouched.
    link->bQuery = false;
    setOnPlan(encoderStreams.get(), QStringLiteral("0"), QStringLiteral("2"), 30008);
    setOnPlan(strangerStreams.get(), QStringLiteral("0"), QStringLiteral("3"), 30012);
    // corrections() counts datagrams from zero, so those of the previous row must be gone.
    encoder->clearReceived();
    stranger->clearReceived();
}

void TestStreamPlanEnforcement::cleanup()
{
    // Lets pending events run while peers still exists.
    QTest::qWait(50);
    delete peers;
    peers = nullptr;
}

// Asks the node for its streams and waits until the link has handled the reply and
// whatever it sent in return has arrived.
void TestStreamPlanEnforcement::query(FakeNode *node)
{
    // Counted relative to the start because corrections() calls query() twice; the second call
    // waits for a count of 2.
    const int before = peers->log.count(QStringLiteral("input.setInputNodeState"));
    QVERIFY(link->send(node->ip(), Protocol::kEncoderConfigPort, NodeDiscovery::getVencConfigText()));
    QTRY_COMPARE_WITH_TIMEOUT(peers->log.count(QStringLiteral("input.setInputNodeState")), before + 1, 30000);
    // The log entry proves that the reply was handled, not that commands have arrived. The extra
    // wait covers their trip and gives a surplus command time to show up.
    QTest::qWait(200);
}

void TestStreamPlanEnforcement::corrections_data()
{
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("port");
    QTest::addColumn<QList<QByteArray>>("expected");

    QTest::newRow("on plan") << "main"
                             << "224.168.0.2" << 30008 << QList<QByteArray>();
    QTest::newRow("main port") << "main"
                               << "224.168.0.2" << 30000 << QList<QByteArray>{command("main", "224.168.0.2", 30008)};
    QTest::newRow("sub0 address") << "sub0"
                                  << "224.168.1.1" << 30009 << QList<QByteArray>{command("sub0", "224.168.0.2", 30009)};
    QTest::newRow("sub1 both") << "sub1"
                               << "239.1.1.1" << 5000 << QList<QByteArray>{command("sub1", "224.168.0.2", 30010)};
    QTest::newRow("snapshot is not corrected") << "snap"
                                               << "224.169.9.9" << 1 << QList<QByteArray>();
    // A port of -1 is a mark for the test: corrections() then takes the stream out of the reply
    // altogether. A missing stream must be corrected like a wrong one.
    QTest::newRow("main missing from the reply")
        << "main"
        << "" << -1 << QList<QByteArray>{command("main", "224.168.0.2", 30008)};
}

void TestStreamPlanEnforcement::corrections()
{
    QFETCH(QString, stream);
    QFETCH(QString, ip);
    QFETCH(int, port);
    QFETCH(QList<QByteArray>, expected);
    if (port < 0)
        encoderStreams->streams.remove(stream);
    else
        encoderStreams->streams[stream] = ::stream(ip, port);

    query(encoder);
    QCOMPARE(encoderStreams->setMulticast, expected);
    // Commands go to the encoder's configuration port, nothing else is sent to it.
    QCOMPARE(encoder->receivedOnPort(12345).size(), 1 + expected.size());
    QCOMPARE(peers->log.named(QStringLiteral("input.setInputNodeState")).first().args,
             (QVariantList{QStringLiteral("127.0.0.2"), QStringLiteral("1920x1080@60P")}));
    // No query runs: the parameter tables stay as they are.
    QCOMPARE(peers->log.count(QStringLiteral("input.setInputEncodeInfo")), 0);

    // The encoder took the commands: the next reply is on plan and costs nothing.
    encoderStreams->setMulticast.clear();
    query(encoder);
    QCOMPARE(encoderStreams->setMulticast, QList<QByteArray>());
    // The registry's record now carries the plan as well: sub1 is the main port plus two, 30008 +
    // 2 = 30010.
    const SUB_CARD_CONF card = MSubCardManage::getInstance()->getCardConf(1);
    QCOMPARE(card.node_mMcastIp, QStringLiteral("224.168.0.2"));
    QCOMPARE(card.node_s1McastPort, quint16(30010));
}

// A "[venc]" datagram from an address that is not a known input node must not make
// the client send anything anywhere.
void TestStreamPlanEnforcement::unknownSenderGetsNothing()
{
    // An empty reply strays from the plan in each stream, so a registered encoder would get
    // commands for it.
    strangerStreams->streams.clear();
    query(stranger);
    QCOMPARE(strangerStreams->setMulticast, QList<QByteArray>());
    QCOMPARE(stranger->receivedOnPort(12345).size(), 1);
    QCOMPARE(encoder->received().size(), 0);
    // Answering a query must not register the sender either.
    QVERIFY(MSubCardManage::getInstance()->getInputCardConfByIp(QStringLiteral("127.0.0.3")).node_ip.isEmpty());
}

VELKORA_ISOLATED_TEST_MAIN(TestStreamPlanEnforcement)
#include "tst_streamplanenforcement.moc"
