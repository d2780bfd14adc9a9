#include <QtTest>
#include <QApplication>

#include "fakenode.h"
#include "linkreset.h"
#include "msubcardmanage.h"
#include "sendrecorder.h"
#include "udpcommunication.h"

// The link's entry points for scans and queries, and its send trace: pages start
// and end searches through these and check their sends without a socket.
using Protocol::NodeSide;

class TestLinkEntryPoints : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void protocolPorts_data();
    void protocolPorts();
    void scanSendsTheRequestOfItsMode_data();
    void scanSendsTheRequestOfItsMode();
    void scanFollowUpFlags();
    void queryEntryPoints();
    void traceSeesSendsOfABoundLink();
    void resetGivesAFreshLink();
};

void TestLinkEntryPoints::init()
{
    resetLinkSingletons();
}

void TestLinkEntryPoints::cleanup()
{
    resetLinkSingletons();
}

void TestLinkEntryPoints::protocolPorts_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("request");

    QTest::newRow("input, normal") << true << 1 << 11 << "FIND_NODE_UNI";
    QTest::newRow("input, cross-network") << true << 2 << 3701 << "FIND_NODE_MULTICAST:41234";
    QTest::newRow("output, normal") << false << 1 << 3700 << "FIND_NODE_UNI";
    QTest::newRow("output, cross-network") << false << 2 << 3700 << "FIND_NODE_MULTICAST:41234";
    QTest::newRow("input, unknown mode") << true << 0 << 0 << "";
    QTest::newRow("output, unknown mode") << false << 3 << 0 << "";
}

// The values the whole program takes from the one home of the protocol's constants.
void TestLinkEntryPoints::protocolPorts()
{
    QFETCH(bool, input);
    QFETCH(int, mode);
    QFETCH(int, port);
    QFETCH(QString, request);
    const NodeSide side = input ? NodeSide::Input : NodeSide::Output;
    QCOMPARE(int(Protocol::findPort(side, mode)), port);
    QCOMPARE(Protocol::findRequest(mode), request);

    QCOMPARE(int(Protocol::configPort(NodeSide::Input)), 12345);
    QCOMPARE(int(Protocol::configPort(NodeSide::Output)), 41234);
    QCOMPARE(int(Protocol::kLinkPort), 41234);
    QCOMPARE(Protocol::wallGroup(), QStringLiteral("224.168.1.1"));
    QCOMPARE(Protocol::discoveryGroup(), QStringLiteral("239.255.255.250"));
    QCOMPARE(Protocol::crossNetworkReplyAddress(), QStringLiteral("224.168.1.1@41234"));
    const QList<int> services{Protocol::kPeripheralServicePort,
                              Protocol::kLcdServicePort,
                              Protocol::kKvmServicePort,
                              Protocol::kOsdServicePort,
                              Protocol::kRs232PassPort,
                              Protocol::kIrPassPort,
                              Protocol::kIoPassPort};
    QCOMPARE(services, (QList<int>{16123, 16124, 41302, 41237, 16232, 16457, 16458}));
}

void TestLinkEntryPoints::scanSendsTheRequestOfItsMode_data()
{
    protocolPorts_data();
}

// An unbound link sends nothing, yet the trace records what the page asked for: the
// multicast discovery to its group, on port 11 among others.
void TestLinkEntryPoints::scanSendsTheRequestOfItsMode()
{
    QFETCH(bool, input);
    QFETCH(int, mode);
    QFETCH(int, port);
    QFETCH(QString, request);
    UdpCommunication *link = UdpCommunication::getInstance();
    SendRecorder sent;
    QVERIFY(!link->startScan(input ? NodeSide::Input : NodeSide::Output, mode));
    QVERIFY(link->bScan);
    if (port == 0) {
        QVERIFY(sent.records.isEmpty());
        return;
    }
    QCOMPARE(sent.records.size(), 1);
    QCOMPARE(sent.records.first().address, QStringLiteral("239.255.255.250"));
    QCOMPARE(int(sent.records.first().port), port);
    QCOMPARE(sent.records.first().text, request);
}

void TestLinkEntryPoints::scanFollowUpFlags()
{
    UdpCommunication *link = UdpCommunication::getInstance();
    SendRecorder sent;

    // An input follow-up once asked for stays for the run.
    link->startScan(NodeSide::Input, Protocol::kScanNormal, true);
    QVERIFY(link->isInputConfigurationButClicked);
    link->startScan(NodeSide::Input);
    QVERIFY(link->isInputConfigurationButClicked);

    // The output follow-up is set and dropped by each output scan.
    link->startScan(NodeSide::Output, Protocol::kScanCrossNetwork, true);
    QVERIFY(link->isOutputConfigurationButClicked);
    link->startScan(NodeSide::Output);
    QVERIFY(!link->isOutputConfigurationButClicked);

    link->endScan();
    QVERIFY(!link->bScan);
    // A search outside a scan leaves the flags alone.
    QVERIFY(!link->sendDiscovery(NodeSide::Output));
    QVERIFY(!link->bScan);
    QCOMPARE(sent.texts(QStringLiteral("239.255.255.250"), 3700).size(), 3);
    QCOMPARE(sent.texts(QString(), 11), (QStringList{"FIND_NODE_UNI", "FIND_NODE_UNI"}));
}

void TestLinkEntryPoints::queryEntryPoints()
{
    UdpCommunication *link = UdpCommunication::getInstance();
    link->bScan = true;
    link->startQuery(QStringLiteral("10.0.0.5"), NodeSide::Input);
    QVERIFY(link->bQuery);
    QVERIFY(link->bInputAdvancedQuery);
    // A query leaves a running scan window open.
    QVERIFY(link->bScan);
    QCOMPARE(link->queryNodeIp, QStringLiteral("10.0.0.5"));
    link->senderAddress = QHostAddress(QStringLiteral("10.0.0.5"));
    QVERIFY(link->isQueriedSender());

    link->startQuery(QStringLiteral("10.0.0.6"), NodeSide::Output);
    QVERIFY(!link->bInputAdvancedQuery);
    QVERIFY(!link->isQueriedSender());

    link->endQuery();
    QVERIFY(!link->bQuery);
    QVERIFY(link->queryNodeIp.isEmpty());
}

// With a bound link the trace records every send in order, with a monotonic time,
// including sends to a multicast group and to a node's port 11.
void TestLinkEntryPoints::traceSeesSendsOfABoundLink()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    UdpCommunication *link = UdpCommunication::getInstance();
    link->udpBind(QStringLiteral("127.0.0.1"));
    QVERIFY(link->isBound());
    FakeNode node(FakeNode::Input, QStringLiteral("127.0.0.2"));
    QVERIFY2(node.start(), qPrintable(node.errorString()));

    SendRecorder sent;
    QVERIFY(link->startScan(NodeSide::Input));
    QTest::qWait(5);
    QVERIFY(link->send(node.ip(), Protocol::kInputFindPort, Protocol::findRequest()));
    // A text cut at a NUL byte is recorded as it goes out.
    QVERIFY(link->send(node.ip(), Protocol::kEncoderConfigPort, QStringLiteral("abc") + QChar(0) + "def"));

    QCOMPARE(sent.records.size(), 3);
    QCOMPARE(sent.records.at(0).address, QStringLiteral("239.255.255.250"));
    QCOMPARE(int(sent.records.at(0).port), 11);
    QCOMPARE(sent.records.at(1).address, QStringLiteral("127.0.0.2"));
    QCOMPARE(int(sent.records.at(1).port), 11);
    QCOMPARE(sent.records.at(1).text, QStringLiteral("FIND_NODE_UNI"));
    QCOMPARE(sent.records.at(2).text, QStringLiteral("abc"));
    QVERIFY(sent.records.at(1).msecs - sent.records.at(0).msecs >= 5);
    QVERIFY(sent.records.at(2).msecs >= sent.records.at(1).msecs);
    // The node heard both: the group's copy and its own.
    QVERIFY(node.waitForDatagrams(2, 30000, 11));
}

void TestLinkEntryPoints::resetGivesAFreshLink()
{
    UdpCommunication *link = UdpCommunication::getInstance();
    link->bScan = true;
    link->nInputCount = 7;
    MSubCardManage::getInstance()->outputUuids << QStringLiteral("u");
    resetLinkSingletons();
    link = UdpCommunication::getInstance();
    QVERIFY(!link->bScan);
    QCOMPARE(link->nInputCount, 0);
    QVERIFY(MSubCardManage::getInstance()->outputUuids.isEmpty());
    // The old trace went with the old link.
    SendRecorder sent;
    link->send(QStringLiteral("127.0.0.9"), 1, QStringLiteral("x"));
    QCOMPARE(sent.records.size(), 1);
}

VELKORA_ISOLATED_TEST_MAIN(TestLinkEntryPoints)
#include "tst_linkentrypoints.moc"
