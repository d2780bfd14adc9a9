/*
 * Exercises how the link turns a node's JSON answer into registry entries, page rows and, after a
 * scan, settings sent back to the nodes. Most tests call the link's handler directly with a
 * made-up answer; those that need real datagrams use fake nodes on loopback addresses and skip
 * themselves outside a private network namespace. The link and the registry are shared by all
 * tests, so their maps, flags and timers are reset around each one. Fake pages record the calls
 * they receive, and the tests compare that record with what an answer should cause. A push leaves
 * a delayed scan end behind, which a test has to wait out before it returns.
 */
#include <QtTest>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include "fakelinkpeers.h"
#include "fakenode.h"
#include "ipv4address.h"
#include "msubcardmanage.h"
#include "screenmodefile.h"
#include "nodediscovery.h"
#include "udpcommunication.h"

namespace {
// Builds one complete answer in compact JSON. The parameters are the fields the tests vary; the
// rest are fixed, so checks can expect constants such as "VK-HW" and "V1.2". An empty or malformed
// ip is written as given, which is how the tests for ignored answers get their bad addresses.
QString answer(const QString &model, const QString &uuid, const QString &ip, bool sync = false,
               const QString &name = QStringLiteral("node"))
{
    // The versions and the mode sit in a nested object, so the parser has to go one level down for
    // them, while uuid and barcode stay at the top level.
    QJsonObject version{{QStringLiteral("software_version"), QStringLiteral("V1.2")},
                        {QStringLiteral("hardware_version"), QStringLiteral("H1")},
                        {QStringLiteral("mode"), QStringLiteral("m")}};
    QJsonObject o{{QStringLiteral("node_model"), model},
                  {QStringLiteral("node_board"), QStringLiteral("board")},
                  {QStringLiteral("hw_name"), QStringLiteral("VK-HW")},
                  {QStringLiteral("tick_module"), QStringLiteral("master")},
                  {QStringLiteral("sync"), sync},
                  {QStringLiteral("node_ip"), ip},
                  {QStringLiteral("node_mac"), QStringLiteral("02:00:00:00:00:01")},
                  {QStringLiteral("node_name"), name},
                  {QStringLiteral("version"), version},
                  {QStringLiteral("uuid"), uuid},
                  {QStringLiteral("barcode"), QStringLiteral("bc")},
                  {QStringLiteral("public"), true}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// An answer as a node sends it: from the address it names.
void hear(const QString &text)
{
    // No socket is involved: the sender address, which the receive path would otherwise supply, is
    // set by hand and the handler is called synchronously. The effects on registry and pages can
    // therefore be checked on the next line, and only timer work is still pending.
    UdpCommunication *link = UdpCommunication::getInstance();
    const QString ip = QJsonDocument::fromJson(text.toUtf8()).object().value(QStringLiteral("node_ip")).toString();
    quint32 address = 0;
    // Text without a parsable node_ip gives a null sender, not the one left over from the previous
    // call, so a test can't pass because of an earlier answer's address.
    link->senderAddress = Ipv4Address::parse(ip, &address) ? QHostAddress(address) : QHostAddress();
    link->setNodeInformation(text);
}

// The expected bytes are spelled out instead of being built with the JSON classes, because the
// comparison is byte for byte: key order and the absence of spaces count. The port is a bare
// number, the group a quoted string.
QByteArray expectedAuMulticast(const QString &group, int port)
{
    return QByteArray(R"({"Function":"setAuMulticast","Type":"System","Value":{"mcast_enable":1,"mcast_ip":")")
           + group.toUtf8() + R"(","mcast_port":)" + QByteArray::number(port) + R"(,"name":"hdmi0"}})";
}

// Requests and settings as they must appear on the wire. An input node gets the encoder query, the
// multicast setting and the encoder setting, in that order; an output node gets only the software
// query.
const QByteArray kGetVenc = R"({"Function":"getSystemMsg","Type":"System","Value":{"get_venc_config":"echo"}})";
const QByteArray kSetVenc =
    R"({"Function":"setVenc","Type":"System","Value":{"channel":"chn0","name":"sub1","profile":2,"sw_color":0,"venc_dstframerate":30,"venc_enable":1,"venc_h":270,"venc_same_as_input":0,"venc_type":96,"venc_w":480}})";
const QByteArray kGetSoftware = R"({"Function":"getSystemMsg","Type":"System","Value":{"get_software_config":"echo"}})";
} // namespace

// Runs without any network for the most part. A new test that sends or receives datagrams needs
// the isolation check at its start, since the link is bound only when that check holds.
class TestDiscovery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void parseNodeInfo();
    void inputNumbering();
    void withoutPeers();
    void scanRows_data();
    void scanRows();
    void outputAnswer();
    void queryFlag();
    void ignoredAnswers_data();
    void ignoredAnswers();
    void numbersStayBelowCustomStreams();
    void saveDebounce();
    void scanDebounce();
    void pushToInputNodes();
    void pushIsNotReentered();
    void pushWithoutConfigurationFlag();
    void pushToOutputNodes();
    void endToEnd();

private:
    // Lets the event loop run until the scan flag clears. On a timeout the failure is recorded,
    // but the macro returns only from this helper, so the calling test carries on.
    void waitForScanEnd();

    // A member, so the directory outlives every test and is removed with the test object.
    QTemporaryDir m_dir;
    // The link and the registry are process-wide instances that the test doesn't own. The peers
    // are owned: init() makes a fresh set with an empty call record and cleanup() deletes it.
    UdpCommunication *link = nullptr;
    MSubCardManage *reg = nullptr;
    FakeLinkPeers *peers = nullptr;
};

void TestDiscovery::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The working directory moves before the two instances are fetched, so a file opened by
    // relative path lands in the temporary directory and not in the one the test was started from.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    link = UdpCommunication::getInstance();
    reg = MSubCardManage::getInstance();
    // Outside a private namespace the link stays unbound and the tests that feed answers by hand
    // still run.
    if (FakeNetwork::isIsolated()) {
        link->udpBind(QStringLiteral("127.0.0.1"));
        QVERIFY(link->isBound());
    }
}

void TestDiscovery::init()
{
    // Everything an earlier test may have left is cleared, including the map from uuid to number.
    // Without that a node named "A" would come back with its old number, and the tests that expect
    // numbering to start at 1 would depend on their order.
    reg->clearInputCards();
    reg->clearOutputCards();
    reg->outputUuids.clear();
    reg->otherCardMap.clear();
    reg->inputSourceMap.clear();
    reg->hiddenOutputUuids.clear();
    link->nInputCount = 0;
    link->bScan = false;
    link->bQuery = false;
    link->bInput = false;
    link->isInputConfigurationButClicked = false;
    link->isOutputConfigurationButClicked = false;
    peers = new FakeLinkPeers;
}

void TestDiscovery::cleanup()
{
    // The timers stop before the peers go, so neither the 700 ms push nor the 500 ms save armed by
    // this test can fire in the next one. The delayed end of a scan isn't stopped here; tests that
    // run a push wait for it themselves.
    link->refreshTimer.stop();
    link->saveLocalInputSourceMapTimer.stop();
    delete peers;
    peers = nullptr;
}

void TestDiscovery::waitForScanEnd()
{
    // The generous limit only matters on a loaded machine; the wait ends as soon as the flag
    // clears.
    QTRY_VERIFY_WITH_TIMEOUT(!link->bScan, 30000);
}

void TestDiscovery::parseNodeInfo()
{
    NODE_INFO info;
    // Starts as false so that the final check proves the parser wrote it. The pointer may be left
    // out, as the later calls do.
    bool isPublic = false;
    QVERIFY(NodeDiscovery::parseNodeInfo(
        answer(QStringLiteral("input"), QStringLiteral("u"), QStringLiteral("1.2.3.4"), true).toUtf8(), &info,
        &isPublic));
    QCOMPARE(info.node_model, QStringLiteral("input"));
    QCOMPARE(info.node_board, QStringLiteral("board"));
    QCOMPARE(info.hw_name, QStringLiteral("VK-HW"));
    QCOMPARE(info.tick_module, QStringLiteral("master"));
    QCOMPARE(info.sync, true);
    QCOMPARE(info.node_ip, QStringLiteral("1.2.3.4"));
    QCOMPARE(info.node_mac, QStringLiteral("02:00:00:00:00:01"));
    QCOMPARE(info.node_name, QStringLiteral("node"));
    QCOMPARE(info.software_version, QStringLiteral("V1.2"));
    QCOMPARE(info.hardware_version, QStringLiteral("H1"));
    QCOMPARE(info.mode, QStringLiteral("m"));
    QCOMPARE(info.uuid, QStringLiteral("u"));
    QCOMPARE(info.barcode, QStringLiteral("bc"));
    QVERIFY(isPublic);

    // Wrong types and missing keys read as empty or false.
    QVERIFY(NodeDiscovery::parseNodeInfo(R"({"node_model":"input","sync":"true","uuid":5})", &info));
    // The same struct is used again and still held sync = true and uuid "u", so these checks also
    // show that a parse overwrites old values. The string "true" isn't taken for a boolean, nor
    // the number 5 for a uuid.
    QCOMPARE(info.sync, false);
    QCOMPARE(info.uuid, QString());
    QCOMPARE(info.node_ip, QString());

    // Valid JSON that isn't an object, an object cut short, empty input and INI text all make the
    // parser return false.
    QVERIFY(!NodeDiscovery::parseNodeInfo("[1,2]", &info));
    QVERIFY(!NodeDiscovery::parseNodeInfo("{\"a\":1", &info));
    QVERIFY(!NodeDiscovery::parseNodeInfo("", &info));
    QVERIFY(!NodeDiscovery::parseNodeInfo("[net]\nkEth0Ip=1", &info));
}

void TestDiscovery::inputNumbering()
{
    hear(answer(QStringLiteral("input"), QStringLiteral("A"), QStringLiteral("10.0.0.1")));
    // At the next scan the node answers from its new address: it keeps its number.
    link->sendDiscovery(Protocol::NodeSide::Input);
    hear(answer(QStringLiteral("input"), QStringLiteral("A"), QStringLiteral("10.0.0.9"), false,
                QStringLiteral("renamed")));
    hear(answer(QStringLiteral("input"), QStringLiteral("B"), QStringLiteral("10.0.0.2")));
    QCOMPARE(link->nInputCount, 2);
    // One entry per node although A was heard twice: a repeated uuid must not add a second card.
    QCOMPARE(reg->inputCardNumbers, (QList<int>{1, 2}));
    QCOMPARE(reg->getInputSourceIndex(QStringLiteral("A")), 1);
    QCOMPARE(reg->getInputSourceIndex(QStringLiteral("B")), 2);
    const SUB_CARD_CONF a = reg->getCardConf(1);
    QCOMPARE(a.uuid, QStringLiteral("A"));
    QCOMPARE(a.node_ip, QStringLiteral("10.0.0.9"));
    QCOMPARE(a.strName, QStringLiteral("renamed"));
    QCOMPARE(a.hw_name, QStringLiteral("VK-HW"));
    QCOMPARE(a.tick_module, QStringLiteral("master"));
    QCOMPARE(a.software_version, QStringLiteral("V1.2"));
    QCOMPARE(a.node_model, QStringLiteral("input"));
    QVERIFY(a.online);
    QVERIFY(a.node_mac.isEmpty()); // not kept from discovery

    // After a restart the numbers come back from the saved map, nInputCount from its largest entry.
    reg->saveInputSourceMap();
    // Stands in for a restart: the map and the cards are emptied in memory after the save, then
    // the count is taken from what reading the file returns.
    reg->inputSourceMap.clear();
    reg->clearInputCards();
    link->nInputCount = reg->readInputSourceMap();
    QCOMPARE(link->nInputCount, 2);
    // C is new and answers first, yet it must not take a number that belongs to an absent node:
    // with the count at 2 it gets 3, and B gets its saved 2 back. The card list follows the order
    // of the answers, hence 3 before 2.
    hear(answer(QStringLiteral("input"), QStringLiteral("C"), QStringLiteral("10.0.0.3")));
    hear(answer(QStringLiteral("input"), QStringLiteral("B"), QStringLiteral("10.0.0.2")));
    QCOMPARE(reg->getInputSourceIndex(QStringLiteral("C")), 3);
    QCOMPARE(reg->inputCardNumbers, (QList<int>{3, 2}));
}

void TestDiscovery::withoutPeers()
{
    // Before the pages exist (or after they are gone) the link's calls do nothing.
    delete peers;
    // Cleared at once, because a failed check returns early and cleanup() would otherwise delete
    // the same object again.
    peers = nullptr;
    QVERIFY(!Peers<LinkConsolePeer>::get() && !Peers<LinkInputPagePeer>::get() && !Peers<LinkOutputPagePeer>::get()
            && !Peers<LinkWallEditorPeer>::get() && !Peers<LinkWallPeer>::get());
    // Both flags are set so that the answers take the branches that would call a page. The timer
    // handlers are called directly for the same reason, without waiting for their timers.
    link->bScan = true;
    link->bQuery = true;
    hear(answer(QStringLiteral("input"), QStringLiteral("I"), QStringLiteral("10.0.0.1")));
    hear(answer(QStringLiteral("output"), QStringLiteral("O"), QStringLiteral("10.0.1.1")));
    link->onSaveLocalInputSourceMapTimerTimeout();
    link->refreshWindowTimerTimeout();
    QVERIFY(!link->checkAckReply(QStringLiteral("ACK setVenc")));
    // Missing pages must not cost data: both nodes are in the registry all the same.
    QCOMPARE(reg->getInputCardConfList().size(), 1);
    QCOMPARE(reg->getOutputCardConfList().size(), 1);

    // Withdrawing a peer that is not the registered one leaves the registered one.
    FakeLinkPeers first;
    {
        // A second input page with its own record, never the registered one when it is withdrawn.
        // It goes out of scope before the check, so the registered pointer must be the one
        // belonging to the first set.
        FakePeerLog log;
        FakeInputPagePeer other(&log);
        Peers<LinkInputPagePeer>::remove(&other);
    }
    QCOMPARE(Peers<LinkInputPagePeer>::get(), static_cast<LinkInputPagePeer *>(&first.inputPage));
    // With pages present again the same handler does reach one, which shows that its silence above
    // came from the missing peers.
    link->refreshWindowTimerTimeout();
    QCOMPARE(first.log.names(), QStringList{QStringLiteral("wall.openWindows2")});
    // The new set is created while the local one is still alive. The local set is destroyed when
    // the function returns, before cleanup() deletes this one.
    peers = new FakeLinkPeers;
}

void TestDiscovery::scanRows_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("sync");
    QTest::newRow("input synchronised") << "input" << true;
    QTest::newRow("input free-running") << "input" << false;
    QTest::newRow("output synchronised") << "output" << true;
    QTest::newRow("output free-running") << "output" << false;
}

void TestDiscovery::scanRows()
{
    QFETCH(QString, model);
    QFETCH(bool, sync);
    // Page rows are filled only during a scan. With the flag clear, an output answer reaches the
    // registry and the wall editor but not the output page.
    link->bScan = true;
    hear(answer(model, QStringLiteral("U1"), QStringLiteral("10.0.0.7"), sync, QStringLiteral("Hall")));
    const QString page = model == QLatin1String("input") ? QStringLiteral("input") : QStringLiteral("output");
    const QString refresh = page
                            + (page == QLatin1String("input") ? QStringLiteral(".refreshInputNodeInfo")
                                                              : QStringLiteral(".refreshOutputNodeInfo"));
    // An output answer also adds a row to the wall editor, whatever the scan flag says. That call
    // is taken out so that one expected list serves both models; for inputs nothing is removed.
    QStringList names = peers->log.names();
    names.removeAll(QStringLiteral("editor.setOutputNodeRow"));
    QCOMPARE(names, (QStringList{refresh, page + QStringLiteral(".checkRepeatIp")}));
    const QStringList row = peers->log.named(refresh).first().args.first().toStringList();
    // The row has six columns in a fixed order: name, address, sync as text, tick module, uuid and
    // software version. The name carries three leading spaces, so "Hall" becomes "   Hall".
    QCOMPARE(row, (QStringList{QStringLiteral("   Hall"), QStringLiteral("10.0.0.7"),
                               sync ? QStringLiteral("true") : QStringLiteral("false"), QStringLiteral("master"),
                               QStringLiteral("U1"), QStringLiteral("V1.2")}));
    // The last scan answer's model decides which side the push will serve when the timer fires.
    QCOMPARE(link->bInput, model == QLatin1String("input"));
    QVERIFY(link->refreshTimer.isActive());
    QCOMPARE(link->refreshTimer.interval(), 700);
}

void TestDiscovery::outputAnswer()
{
    // Hidden uuids are matched with case: "HIDDEN" is left out of the wall editor while "hidden"
    // gets its row. Hiding affects only the display, so all three answers are registered.
    reg->hiddenOutputUuids = QStringList{QStringLiteral("HIDDEN")};
    // Set to the opposite of what an output answer would write, so that an unwanted write shows up
    // below.
    link->bInput = true;
    hear(answer(QStringLiteral("output"), QStringLiteral("O1"), QStringLiteral("10.0.1.1"), false,
                QStringLiteral("Dec 1")));
    hear(answer(QStringLiteral("output"), QStringLiteral("HIDDEN"), QStringLiteral("10.0.1.2")));
    hear(answer(QStringLiteral("output"), QStringLiteral("hidden"), QStringLiteral("10.0.1.3")));

    // Without a scan: the registry and the wall editor, but not the output page.
    QCOMPARE(reg->getOutputCardConfList().size(), 3);
    const SUB_CARD_CONF o = reg->getOutputCardConf(QStringLiteral("O1"));
    QCOMPARE(o.node_ip, QStringLiteral("10.0.1.1"));
    QCOMPARE(o.strName, QStringLiteral("Dec 1"));
    QVERIFY(o.online);
    // Output nodes take no input number, so the index stays at -1 and the input count at 0.
    QCOMPARE(o.nIndexCard, -1);
    QVERIFY(reg->isOutputUuid(QStringLiteral("HIDDEN")));
    QCOMPARE(peers->log.names(), (QStringList{"editor.setOutputNodeRow", "editor.setOutputNodeRow"}));
    // The wall editor's row has three columns, and its name isn't padded as on the node pages.
    QCOMPARE(peers->log.calls.at(0).args.first().toStringList(),
             (QStringList{QStringLiteral("Dec 1"), QStringLiteral("10.0.1.1"), QStringLiteral("O1")}));
    QCOMPARE(peers->log.calls.at(1).args.first().toStringList().last(), QStringLiteral("hidden"));
    QVERIFY(link->bInput); // only a scan answer changes it
    QVERIFY(!link->refreshTimer.isActive());
    QVERIFY(!link->saveLocalInputSourceMapTimer.isActive());
    QCOMPARE(link->nInputCount, 0);
}

void TestDiscovery::queryFlag()
{
    link->startQuery(QStringLiteral("10.0.0.1"));
    link->senderAddress = QHostAddress(QStringLiteral("10.0.1.1"));
    hear(answer(QStringLiteral("output"), QStringLiteral("O"), QStringLiteral("10.0.1.1")));
    QVERIFY(link->bQuery);
    link->senderAddress = QHostAddress(QStringLiteral("10.0.0.1"));
    hear(answer(QStringLiteral("input"), QStringLiteral("I"), QStringLiteral("10.0.0.1")));
    QVERIFY(!link->bQuery);
    QCOMPARE(peers->inputPage.advanced.size(), 1);
    QCOMPARE(peers->inputPage.advanced.first().second, 6);
    const NODE_PARAM_CONF shown = peers->inputPage.advanced.first().first;
    QCOMPARE(shown.hwName, QStringLiteral("VK-HW"));
    // The answer has no such field, so the value is empty and not left over from another node.
    QCOMPARE(shown.osdName, QString());
    // A second answer with the flag clear shows nothing.
    hear(answer(QStringLiteral("input"), QStringLiteral("I"), QStringLiteral("10.0.0.1")));
    QCOMPARE(peers->inputPage.advanced.size(), 1);
    // Another input node answering during a query does not fill the queried node's table.
    link->startQuery(QStringLiteral("10.0.0.1"));
    link->senderAddress = QHostAddress(QStringLiteral("10.0.0.2"));
    hear(answer(QStringLiteral("input"), QStringLiteral("J"), QStringLiteral("10.0.0.2")));
    QCOMPARE(peers->inputPage.advanced.size(), 1);
}

void TestDiscovery::ignoredAnswers_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("not JSON") << "[venc]\nkA=1\n";
    QTest::newRow("JSON array") << "[{\"node_model\":\"input\"}]";
    // The first 40 characters of a good answer: the object is never closed, so nothing can be
    // taken from it.
    QTest::newRow("truncated")
        << answer(QStringLiteral("input"), QStringLiteral("U"), QStringLiteral("10.0.0.1")).left(40);
    QTest::newRow("other model") << answer(QStringLiteral("matrix"), QStringLiteral("U"), QStringLiteral("10.0.0.1"));
    // The model is compared with case, so "Input" isn't an input node.
    QTest::newRow("model case") << answer(QStringLiteral("Input"), QStringLiteral("U"), QStringLiteral("10.0.0.1"));
    QTest::newRow("no address") << answer(QStringLiteral("input"), QStringLiteral("U"), QString());
    QTest::newRow("any address") << answer(QStringLiteral("input"), QStringLiteral("U"), QStringLiteral("0.0.0.0"));
    QTest::newRow("multicast address") << answer(QStringLiteral("output"), QStringLiteral("U"),
                                                 QStringLiteral("224.168.1.1"));
    QTest::newRow("broadcast address") << answer(QStringLiteral("input"), QStringLiteral("U"),
                                                 QStringLiteral("255.255.255.255"));
    QTest::newRow("out of range") << answer(QStringLiteral("input"), QStringLiteral("U"), QStringLiteral("10.0.0.256"));
    QTest::newRow("extra text") << answer(QStringLiteral("input"), QStringLiteral("U"), QStringLiteral("10.0.0.1/x"));
}

void TestDiscovery::ignoredAnswers()
{
    QFETCH(QString, text);
    // Scan and query are both on, the state in which an accepted answer has the most visible
    // effects. The checks below then cover the registry, the number map, the pages, the timer and
    // the still open query.
    link->bScan = true;
    link->bQuery = true;
    // The handler is called directly with a fixed, valid sender. Going through hear() would give a
    // null sender for the rows without a parsable address, and the answer's own text would no
    // longer be what is tested.
    link->senderAddress = QHostAddress(QStringLiteral("10.0.0.1"));
    link->setNodeInformation(text);
    QVERIFY(reg->getInputCardConfList().isEmpty());
    QVERIFY(reg->getOutputCardConfList().isEmpty());
    QVERIFY(reg->inputSourceMap.isEmpty());
    QCOMPARE(link->nInputCount, 0);
    QVERIFY(peers->log.calls.isEmpty());
    QVERIFY(link->bQuery);
    QVERIFY(!link->refreshTimer.isActive());
}

void TestDiscovery::numbersStayBelowCustomStreams()
{
    // Input numbers run from 1 to 99. The map is filled with 1 to 98 except 40, which leaves
    // exactly two free: 99 at the end and a gap in the middle.
    for (int n = 1; n <= 98; ++n) {
        if (n == 40)
            continue;
        SUB_CARD_CONF c;
        c.uuid = QStringLiteral("u%1").arg(n);
        c.nIndexCard = n;
        reg->setInputSourceMap(c);
    }
    link->nInputCount = 98;
    // X gets the number after the count, 99. For Y that would be 100, which is out of range, so
    // the search falls back to the gap at 40.
    hear(answer(QStringLiteral("input"), QStringLiteral("X"), QStringLiteral("10.0.0.1")));
    QCOMPARE(reg->getInputSourceIndex(QStringLiteral("X")), 99);
    hear(answer(QStringLiteral("input"), QStringLiteral("Y"), QStringLiteral("10.0.0.2")));
    QCOMPARE(reg->getInputSourceIndex(QStringLiteral("Y")), 40);
    QCOMPARE(reg->getCardConf(40).uuid, QStringLiteral("Y"));

    // Announced before the answer that triggers it; the test fails if the warning doesn't appear.
    // With all 99 numbers taken, Z gets none and isn't added to the input cards.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no input number left")));
    hear(answer(QStringLiteral("input"), QStringLiteral("Z"), QStringLiteral("10.0.0.3")));
    QCOMPARE(reg->getInputSourceIndex(QStringLiteral("Z")), -1);
    QCOMPARE(reg->getInputCardConfByIp(QStringLiteral("10.0.0.3")).nIndexCard, -1);
    QCOMPARE(reg->inputCardNumbers, (QList<int>{99, 40}));
    for (int n : reg->inputSourceMap)
        QVERIFY(n >= 1 && n < 100);
}

void TestDiscovery::saveDebounce()
{
    // Five answers 80 ms apart, each well inside the 500 ms delay and each restarting it. The
    // pages must hear nothing during the loop and exactly one refresh afterwards.
    for (int i = 1; i <= 5; ++i) {
        hear(answer(QStringLiteral("input"), QStringLiteral("U%1").arg(i), QStringLiteral("10.0.0.%1").arg(i)));
        QVERIFY(link->saveLocalInputSourceMapTimer.isActive());
        QCOMPARE(link->saveLocalInputSourceMapTimer.interval(), 500);
        QCOMPARE(peers->log.count(QStringLiteral("input.setInputNodeListOrder")), 0);
        QTest::qWait(80);
    }
    QTRY_COMPARE_WITH_TIMEOUT(peers->log.count(QStringLiteral("console.refreshInputTree")), 1, 30000);
    QCOMPARE(peers->log.names(), (QStringList{"input.setInputNodeListOrder", "console.refreshInputTree"}));
    QVERIFY(!link->saveLocalInputSourceMapTimer.isActive());
    // Read back from the file, not from memory. Each entry is the uuid and its number joined by a
    // comma, so the fifth node is stored as "U5,5".
    QSettings s(ScreenModeFile::path(), QSettings::IniFormat);
    QCOMPARE(s.value(QStringLiteral("InputSourceMap/size")).toInt(), 5);
    QCOMPARE(s.value(QStringLiteral("InputSourceMap/5/InputSourceMapData")).toString(), QStringLiteral("U5,5"));
    // Longer than the 500 ms delay, so a timer that repeated would have produced a second refresh
    // by now.
    QTest::qWait(700);
    QCOMPARE(peers->log.count(QStringLiteral("console.refreshInputTree")), 1);
}

void TestDiscovery::scanDebounce()
{
    // Without a scan the push is not armed; during one every answer restarts it.
    hear(answer(QStringLiteral("output"), QStringLiteral("O"), QStringLiteral("10.0.1.1")));
    QVERIFY(!link->refreshTimer.isActive());
    link->bScan = true;
    hear(answer(QStringLiteral("output"), QStringLiteral("O"), QStringLiteral("10.0.1.1")));
    QVERIFY(link->refreshTimer.isActive());
    const int first = link->refreshTimer.remainingTime();
    QTest::qWait(150);
    hear(answer(QStringLiteral("input"), QStringLiteral("I"), QStringLiteral("10.0.0.1")));
    // Without a restart at most first - 150 ms would be left, for example 550 of 700. More than
    // that proves that the second answer started the delay again, even though it came from the
    // other kind of node.
    QVERIFY(link->refreshTimer.remainingTime() > first - 150);
    QCOMPARE(link->refreshTimer.interval(), 700);
    QVERIFY(link->bInput);
}

void TestDiscovery::pushToInputNodes()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    FakeNodeSet nodes;
    QVERIFY2(nodes.start(3, 0, 2), qPrintable(nodes.errorString()));
    hear(answer(QStringLiteral("input"), QStringLiteral("A"), QStringLiteral("127.0.0.3")));
    hear(answer(QStringLiteral("input"), QStringLiteral("B"), QStringLiteral("127.0.0.2")));
    // A custom stream (a third-party camera) among the inputs gets nothing.
    SUB_CARD_CONF camera;
    // Above 99, the range of custom streams. Its address is that of the third fake node, which can
    // therefore show that nothing is sent there.
    camera.nIndexCard = 150;
    camera.node_model = QStringLiteral("input");
    camera.node_ip = QStringLiteral("127.0.0.4");
    reg->setInputCardConf(camera);

    link->bInput = true;
    link->isInputConfigurationButClicked = true;
    // Called directly instead of waiting 700 ms for the timer. The push itself sets the scan flag,
    // which init() had cleared.
    link->refreshTimerTimeout();
    QVERIFY(link->bScan);

    FakeNode *a = nodes.inputs().at(1);
    FakeNode *b = nodes.inputs().at(0);
    QVERIFY(a->waitForDatagrams(3, 30000, 12345));
    QVERIFY(b->waitForDatagrams(3, 30000, 12345));
    // 127.0.0.3: third part "0", fourth 3 -> 224.168.0.3 port 30012.
    const QList<QByteArray> expectA = {kGetVenc, expectedAuMulticast(QStringLiteral("224.168.0.3"), 30012), kSetVenc};
    // Both groups keep the last two parts of the node's address. The ports fit 30000 plus four
    // times the last part: 30008 for 2 and 30012 for 3.
    const QList<QByteArray> expectB = {kGetVenc, expectedAuMulticast(QStringLiteral("224.168.0.2"), 30008), kSetVenc};
    QList<QByteArray> gotA, gotB;
    for (const FakeDatagram &d : a->receivedOnPort(12345))
        gotA << d.bytes;
    for (const FakeDatagram &d : b->receivedOnPort(12345))
        gotB << d.bytes;
    QCOMPARE(gotA, expectA);
    QCOMPARE(gotB, expectB);
    // Ascending number order: A (number 1) before B (number 2).
    QVERIFY(a->receivedOnPort(12345).last().msecsSinceEpoch <= b->receivedOnPort(12345).first().msecsSinceEpoch);
    // The settings leave from port 41234, although they are addressed to port 12345.
    QCOMPARE(a->received().first().senderPort, quint16(41234));
    QVERIFY(!nodes.inputs().at(2)->waitForDatagrams(1, 300));

    waitForScanEnd();
}

void TestDiscovery::pushIsNotReentered()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    FakeNodeSet nodes;
    QVERIFY2(nodes.start(2, 0, 2), qPrintable(nodes.errorString()));
    hear(answer(QStringLiteral("input"), QStringLiteral("A"), QStringLiteral("127.0.0.2")));
    hear(answer(QStringLiteral("input"), QStringLiteral("B"), QStringLiteral("127.0.0.3")));
    // The first node's answer arrives during the push's pauses and fires the push again.
    bool fired = false;
    // The handler runs inside the push, whose pauses let the event loop deliver the node's
    // datagram. The flag limits it to one extra call; without it every datagram would ask for
    // another push.
    nodes.inputs().first()->addHandler([this, &fired](FakeNode &, const FakeDatagram &) {
        if (!fired) {
            fired = true;
            link->refreshTimerTimeout();
        }
        return true;
    });
    link->bInput = true;
    link->isInputConfigurationButClicked = true;
    link->refreshTimerTimeout();
    QVERIFY(fired);
    // The push ran once, in order; the second one waits for the timer.
    QVERIFY(nodes.inputs().at(1)->waitForDatagrams(3, 30000, 12345));
    // Still three each: a nested push would already have added to the first node's count before
    // the second node had its three.
    QCOMPARE(nodes.inputs().at(0)->receivedOnPort(12345).size(), 3);
    QCOMPARE(nodes.inputs().at(1)->receivedOnPort(12345).size(), 3);
    QVERIFY(link->refreshTimer.isActive());
    // The postponed push is not lost. The timer runs it later in full, which brings each node to
    // six datagrams.
    QVERIFY(nodes.inputs().at(1)->waitForDatagrams(6, 30000, 12345));
    QCOMPARE(nodes.inputs().at(0)->receivedOnPort(12345).size(), 6);
    // Each push arms its own scan end; let the second one pass before the next test
    // (4000 ms after it; a starved loop may still owe the timer's event, so try on).
    QTest::qWait(4500);
    // Waiting for the flag alone wouldn't do: the first push's scan end can clear it while the
    // second's is still pending, and that one would then end a scan in the next test.
    QTRY_VERIFY_WITH_TIMEOUT(!link->bScan, 30000);
}

void TestDiscovery::pushWithoutConfigurationFlag()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    FakeNodeSet nodes;
    QVERIFY2(nodes.start(1, 0, 2), qPrintable(nodes.errorString()));
    hear(answer(QStringLiteral("input"), QStringLiteral("A"), QStringLiteral("127.0.0.2")));
    // The configuration flag stays clear, as init() left it. The push then sends nothing, but the
    // scan must still be ended, or the flag would stay set for good.
    link->bInput = true;
    link->bScan = true;
    QElapsedTimer timer;
    timer.start();
    link->refreshTimerTimeout();
    QVERIFY(link->bScan);
    waitForScanEnd();
    // The single shot is a coarse timer: it may fire a little early.
    QVERIFY(timer.elapsed() >= 3000);
    // Checked after the scan has ended and on every port, so a late datagram would be noticed too.
    QVERIFY(nodes.inputs().first()->received().isEmpty());
}

void TestDiscovery::pushToOutputNodes()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    FakeNodeSet nodes;
    QVERIFY2(nodes.start(0, 2, 5), qPrintable(nodes.errorString()));
    hear(answer(QStringLiteral("output"), QStringLiteral("O1"), QStringLiteral("127.0.0.5")));
    hear(answer(QStringLiteral("output"), QStringLiteral("O2"), QStringLiteral("127.0.0.6")));
    // This flag picks the side. Both configuration flags are set on purpose: the input one must
    // have no effect while the last answers came from outputs.
    link->bInput = false;
    link->isOutputConfigurationButClicked = true;
    link->isInputConfigurationButClicked = true;
    link->refreshTimerTimeout();
    for (FakeNode *node : nodes.outputs()) {
        QVERIFY(node->waitForDatagrams(1, 30000, 41234));
        // Output nodes are only asked for their software configuration; no multicast or encoder
        // settings go to them.
        QCOMPARE(node->receivedOnPort(41234).size(), 1);
        QCOMPARE(node->receivedOnPort(41234).first().bytes, kGetSoftware);
    }
    waitForScanEnd();
}

void TestDiscovery::endToEnd()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    FakeNodeSet nodes;
    QVERIFY2(nodes.start(3, 2, 2), qPrintable(nodes.errorString()));
    // Set before the scan, because the value travels in the node's answer. It is looked up by uuid
    // later, as the numbers depend on who answers first.
    nodes.inputs().at(1)->setField(QStringLiteral("sync"), true);

    // The input node page's scan: every input answers and is numbered.
    link->bQuery = false;
    // Here nothing is fed by hand: the request goes to the multicast group, and the nodes' own
    // answers set the side, arm both timers and start the push.
    link->bScan = true;
    link->isInputConfigurationButClicked = true;
    QVERIFY(link->send(Protocol::discoveryGroup(), Protocol::kInputFindPort, Protocol::findRequest()));
    QTRY_COMPARE_WITH_TIMEOUT(reg->getInputCardConfList().size(), 3, 30000);
    for (FakeNode *node : nodes.inputs()) {
        const int n = reg->getInputSourceIndex(node->uuid());
        // The answers arrive in no fixed order, so only the range is certain.
        QVERIFY(n >= 1 && n <= 3);
        const SUB_CARD_CONF conf = reg->getCardConf(n);
        QCOMPARE(conf.node_ip, node->ip());
        QCOMPARE(conf.strName, node->description().value(QStringLiteral("node_name")).toString());
        QVERIFY(conf.online);
        QCOMPARE(node->receivedOnPort(11).first().bytes, QByteArray("FIND_NODE_UNI"));
        QCOMPARE(node->receivedOnPort(11).first().destination, QHostAddress(QStringLiteral("239.255.255.250")));
    }
    QVERIFY(reg->getCardConf(reg->getInputSourceIndex(nodes.inputs().at(1)->uuid())).sync);
    QCOMPARE(peers->log.count(QStringLiteral("input.refreshInputNodeInfo")), 3);

    // 700 ms after the last answer the standard settings reach every input node.
    for (FakeNode *node : nodes.inputs()) {
        QVERIFY(node->waitForDatagrams(3, 30000, 12345));
        // The multicast setting is the second of the three datagrams. Its expected values come
        // from the registry's own calculation, so this checks that the right node gets them; the
        // literal numbers are checked in pushToInputNodes().
        QCOMPARE(node->receivedOnPort(12345).at(1).bytes,
                 expectedAuMulticast(reg->calculateMulticastData(node->ip()).node_mMcastIp,
                                     reg->calculateMulticastData(node->ip()).node_mMcastPort));
    }
    waitForScanEnd();
    // Three answers lead to one save and one refresh of the tree, since each answer restarts the
    // save delay.
    QTRY_COMPARE_WITH_TIMEOUT(peers->log.count(QStringLiteral("console.refreshInputTree")), 1, 30000);

    // The wall editor's decoder list: outputs answer on their own port.
    QVERIFY(link->send(Protocol::discoveryGroup(), Protocol::kOutputFindPort, Protocol::findRequest()));
    // The scan is over by now, so the decoders go to the registry and the wall editor without
    // arming another push.
    QTRY_COMPARE_WITH_TIMEOUT(reg->getOutputCardConfList().size(), 2, 30000);
    QCOMPARE(peers->log.count(QStringLiteral("editor.setOutputNodeRow")), 2);
    for (FakeNode *node : nodes.outputs())
        QCOMPARE(reg->getOutputCardConf(node->uuid()).node_ip, node->ip());
    QVERIFY(nodes.inputs().first()->receivedOnPort(3700).isEmpty());

    // Cross-network mode: inputs answer to the discovery group on the port named.
    reg->clearInputCards();
    QVERIFY(link->send(Protocol::discoveryGroup(), Protocol::kInputCrossNetworkFindPort,
                       Protocol::findRequestCrossNetwork()));
    QTRY_COMPARE_WITH_TIMEOUT(reg->getInputCardConfList().size(), 3, 30000);
    QCOMPARE(link->nInputCount, 3);
    for (FakeNode *node : nodes.inputs())
        QCOMPARE(node->receivedOnPort(3701).first().bytes, QByteArray("FIND_NODE_MULTICAST:41234"));
}

VELKORA_ISOLATED_TEST_MAIN(TestDiscovery)
#include "tst_discovery.moc"
