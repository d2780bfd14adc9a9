#include <QtTest>
#include <QUdpSocket>
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "fakenode.h"
#include "mscreengroupmanage.h"
#include "msubcardmanage.h"
#include "preview/previewsource.h"
#include "udpcommunication.h"
#include "walllayout.h"
#include "wallviewlinkpeer.h"

// What any host on the LAN can send the client, from fake senders on 127.0.0.x to the
// link bound to 127.0.0.1: window reports that must not pile up in the wall model,
// discovery answers that name another host's address, floods of new output nodes,
// and addresses written with leading zeros.
class TestHostileSenders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void reportsReplaceTheDecodersEarlierReport();
    void reportHoldsAtMostThePool();
    void answerCountsFromItsOwnAddressOnly_data();
    void answerCountsFromItsOwnAddressOnly();
    void outputNodesAreBounded();
    void leadingZerosNeverLeaveTheProgram();

private:
    // Sends text from host (127.0.0.x) to the link and waits until the link handled
    // that many datagrams in all.
    void sendAndWait(FakeNode *host, const QByteArray &text);
    QList<WINDOW_CONF> reported(int group) const;

    QTemporaryDir m_dir;
    UdpCommunication *link = nullptr;
    WallViewLinkPeer *wall = nullptr;
    QList<FakeNode *> hosts;
    int handled = 0;
    int expected = 0;
};

namespace {
QByteArray report(int wallId, int windows, int salt = 0)
{
    QByteArray text = "{GetWindows;" + QByteArray::number(wallId);
    for (int i = 0; i < windows; ++i)
        text += ";192.168.1." + QByteArray::number(10 + (i + salt) % 200) + "-0,udp://224.168.1.10:31064,"
                + QByteArray::number(i) + "," + QByteArray::number(salt) + ",960,540";
    return text + "}";
}

QByteArray answer(const QString &model, const QString &uuid, const QString &ip)
{
    const QJsonObject o{{QStringLiteral("node_model"), model},
                        {QStringLiteral("node_ip"), ip},
                        {QStringLiteral("node_name"), QStringLiteral("n")},
                        {QStringLiteral("uuid"), uuid}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
} // namespace

void TestHostileSenders::initTestCase()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
    link = UdpCommunication::getInstance();
    link->udpBind(QStringLiteral("127.0.0.1"));
    QVERIFY(link->isBound());
    link->setDispatchTrace([this](const char *handler, const QString &) {
        if (qstrcmp(handler, "setNodeInformation") == 0)
            ++handled; // reached once by every datagram
    });
    // 127.0.0.10 is local in the namespace (all of 127/8 is) and its last part reads
    // 8 in octal when written "010".
    for (const char *ip : {"127.0.0.4", "127.0.0.5", "127.0.0.6", "127.0.0.10"}) {
        auto *host = new FakeNode(FakeNode::Output, QString::fromLatin1(ip), QStringLiteral("127.0.0.1"), this);
        host->answersDiscovery = false;
        QVERIFY2(host->start(), qPrintable(host->errorString()));
        hosts << host;
    }
}

void TestHostileSenders::init()
{
    // The wall model's own peer, without a view: reports land in the real model.
    wall = new WallViewLinkPeer(nullptr);
    MScreenGroupManage::getInstance()->clearWindows(1);
    MSubCardManage *registry = MSubCardManage::getInstance();
    registry->clearInputCards();
    registry->clearOutputCards();
    registry->inputSourceMap.clear();
    link->nInputCount = 0;
    link->bScan = false;
    for (FakeNode *host : qAsConst(hosts))
        host->clearReceived();
}

void TestHostileSenders::cleanup()
{
    link->refreshWindowTimer.stop();
    link->saveLocalInputSourceMapTimer.stop();
    delete wall;
    wall = nullptr;
}

void TestHostileSenders::sendAndWait(FakeNode *host, const QByteArray &text)
{
    ++expected;
    QVERIFY(host->sendFrom(41234, QHostAddress(QStringLiteral("127.0.0.1")), 41234, text));
    QTRY_COMPARE_WITH_TIMEOUT(handled, expected, 30000);
}

QList<WINDOW_CONF> TestHostileSenders::reported(int group) const
{
    QList<WINDOW_CONF> unnumbered;
    for (const WINDOW_CONF &w : MScreenGroupManage::getInstance()->getWindowList(group)) {
        if (w.nIndexWindow == -1)
            unnumbered << w;
    }
    return unnumbered;
}

// A decoder that repeats its report replaces what it reported before; another
// decoder's report and the windows the view numbered stay.
void TestHostileSenders::reportsReplaceTheDecodersEarlierReport()
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    WINDOW_CONF drawn;
    drawn.nIndexWindow = 5;
    drawn.nIndexCard = 1;
    model->insertWindow(1, drawn);

    FakeNode *a = hosts.at(0);
    FakeNode *b = hosts.at(1);
    for (int i = 0; i < 20; ++i)
        sendAndWait(a, report(600001, 3, i));
    QCOMPARE(reported(1).size(), 3);
    // The last report is the one kept.
    QCOMPARE(reported(1).first().nY, 19);
    QCOMPARE(reported(1).first().nScreenConf.nBindIp, a->ip());

    sendAndWait(b, report(600002, 2));
    QCOMPARE(reported(1).size(), 5);
    QCOMPARE(model->getWindowList(1).size(), 6);

    // An empty report: that decoder shows no window any more.
    sendAndWait(a, "{GetWindows;600001;}");
    QCOMPARE(reported(1).size(), 2);
    for (const WINDOW_CONF &w : reported(1))
        QCOMPARE(w.nScreenConf.nBindIp, b->ip());
    QCOMPARE(model->getWindowList(1).size(), 3);
    QCOMPARE(model->getWindowList(1).first().nIndexWindow, 5);
}

// A report can never hold more windows than the view can show: the rest is dropped
// with one log line, also when other decoders' windows already take room.
void TestHostileSenders::reportHoldsAtMostThePool()
{
    FakeNode *a = hosts.at(0);
    FakeNode *b = hosts.at(1);
    sendAndWait(b, report(600002, 10));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("getOpenWindows---kept 290 of 400 windows reported by "
                                                           "\"127.0.0.4\".*rest dropped")));
    sendAndWait(a, report(600001, 400));
    QCOMPARE(reported(1).size(), kWallWindowPoolSize);
    int fromA = 0;
    for (const WINDOW_CONF &w : reported(1))
        fromA += w.nScreenConf.nBindIp == a->ip() ? 1 : 0;
    QCOMPARE(fromA, 290);
    // The kept windows are the first of the report, in its order.
    QCOMPARE(reported(1).last().nX, 289);
    // The same flood again changes nothing.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("kept 290 of 400")));
    sendAndWait(a, report(600001, 400));
    QCOMPARE(MScreenGroupManage::getInstance()->getWindowList(1).size(), kWallWindowPoolSize);
}

void TestHostileSenders::answerCountsFromItsOwnAddressOnly_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("nodeIp");
    QTest::addColumn<QString>("stored"); // empty: the answer does not count
    QTest::newRow("input from its own address") << "input"
                                                << "127.0.0.6"
                                                << "127.0.0.6";
    QTest::newRow("own address with leading zeros") << "input"
                                                    << "127.000.000.006"
                                                    << "127.0.0.6";
    QTest::newRow("input naming a made-up address") << "input"
                                                    << "10.99.0.77"
                                                    << "";
    QTest::newRow("input naming a neighbour") << "input"
                                              << "127.0.0.5"
                                              << "";
    QTest::newRow("output naming a made-up address") << "output"
                                                     << "10.99.0.78"
                                                     << "";
    QTest::newRow("output from its own address") << "output"
                                                 << "127.0.0.6"
                                                 << "127.0.0.6";
}

// An answer counts only when its sender is the node it describes: one host can no
// longer take input numbers (kept for good) or rows for other addresses.
void TestHostileSenders::answerCountsFromItsOwnAddressOnly()
{
    QFETCH(QString, model);
    QFETCH(QString, nodeIp);
    QFETCH(QString, stored);
    MSubCardManage *registry = MSubCardManage::getInstance();
    FakeNode *host = hosts.at(2);
    if (stored.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ignored answer with node_ip")));
    sendAndWait(host, answer(model, QStringLiteral("uuid-1"), nodeIp));
    const SUB_CARD_CONF card = model == QLatin1String("input") ? registry->getCardConf(1)
                                                               : registry->getOutputCardConf(QStringLiteral("uuid-1"));
    QCOMPARE(card.node_ip, stored);
    QCOMPARE(registry->inputSourceMap.size(), stored.isEmpty() || model != QLatin1String("input") ? 0 : 1);
}

// Decoders announced from ever new addresses (one address holds one entry) fill the
// registry only up to its bound, with one warning; known decoders still update.
void TestHostileSenders::outputNodesAreBounded()
{
    MSubCardManage *registry = MSubCardManage::getInstance();
    const int total = MSubCardManage::kMaxOutputNodes + 20;
    // Every 127.x.y.z is the loopback's own: each decoder answers from its address.
    auto addressOf = [](int i) { return QStringLiteral("127.0.%1.%2").arg(1 + i / 200).arg(10 + i % 200); };
    auto sendFromItself = [&](int i, const QByteArray &text) {
        QUdpSocket socket;
        QVERIFY(socket.bind(QHostAddress(addressOf(i)), 0));
        QCOMPARE(socket.writeDatagram(text, QHostAddress(QStringLiteral("127.0.0.1")), 41234), qint64(text.size()));
    };
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("output nodes known; further new output "
                                                                         "nodes are ignored")));
    // In batches the receive buffer holds.
    for (int i = 0; i < total;) {
        const int batch = qMin(100, total - i);
        for (int k = 0; k < batch; ++k, ++i)
            sendFromItself(i, answer(QStringLiteral("output"), QStringLiteral("fake-%1").arg(i), addressOf(i)));
        expected += batch;
        QTRY_COMPARE_WITH_TIMEOUT(handled, expected, 30000);
    }
    QCOMPARE(registry->getOutputCardConfList().size(), MSubCardManage::kMaxOutputNodes);
    QVERIFY(!registry->isOutputUuid(QStringLiteral("fake-%1").arg(total - 1)));
    // A decoder already known is still updated.
    QJsonObject renamed =
        QJsonDocument::fromJson(answer(QStringLiteral("output"), QStringLiteral("fake-0"), addressOf(0))).object();
    renamed.insert(QStringLiteral("node_name"), QStringLiteral("renamed"));
    sendFromItself(0, QJsonDocument(renamed).toJson(QJsonDocument::Compact));
    ++expected;
    QTRY_COMPARE_WITH_TIMEOUT(handled, expected, 10000);
    QCOMPARE(registry->getOutputCardConf(QStringLiteral("fake-0")).strName, QStringLiteral("renamed"));
    FakeNode *host = hosts.at(2);
    // A new search starts from an empty output list.
    registry->clearOutputCards();
    sendAndWait(host, answer(QStringLiteral("output"), QStringLiteral("real"), host->ip()));
    QVERIFY(registry->isOutputUuid(QStringLiteral("real")));
}

// An encoder that writes its address "127.0.0.010" is 127.0.0.10: its preview URL,
// its stream groups, the source named in a layout and the commands sent to it all
// use "127.0.0.10", never the octal reading 127.0.0.8.
void TestHostileSenders::leadingZerosNeverLeaveTheProgram()
{
    FakeNode *encoder = hosts.at(3);
    sendAndWait(encoder, answer(QStringLiteral("input"), QStringLiteral("enc-010"), QStringLiteral("127.0.0.010")));
    MSubCardManage *registry = MSubCardManage::getInstance();
    const SUB_CARD_CONF card = registry->getCardConf(1);
    QCOMPARE(card.node_ip, QStringLiteral("127.0.0.10"));
    QCOMPARE(previewStreamUrl({card.node_ip, card.mainStream, card.subStream}), QStringLiteral("rtsp://127.0.0.10/2"));

    const SUB_CARD_CONF plan = registry->calculateMulticastData(card.node_ip);
    QCOMPARE(plan.node_mMcastIp, QStringLiteral("224.168.0.10"));
    QCOMPARE(int(plan.node_mMcastPort), 30000 + 4 * 10);
    QCOMPARE(WallLayout::windowEntry(card, plan, true, QRect(0, 0, 960, 540)),
             QStringLiteral(";127.0.0.10-0,udp://224.168.0.10:30040,0,0,960,540"));

    // A record written before (a saved table, a typed custom stream address) still
    // goes out plain.
    SUB_CARD_CONF old;
    old.node_model = QStringLiteral("input");
    old.nIndexCard = 2;
    old.node_ip = QStringLiteral("127.0.0.010");
    registry->setInputCardConf(old);
    QCOMPARE(previewStreamUrl({old.node_ip, QString(), QString()}), QStringLiteral("rtsp://127.0.0.10/2"));
    const SUB_CARD_CONF oldPlan = registry->calculateMulticastData(old.node_ip);
    QCOMPARE(oldPlan.nIndexCard, 2);
    QCOMPARE(oldPlan.node_ip, QStringLiteral("127.0.0.10"));
    QCOMPARE(oldPlan.node_mMcastIp, QStringLiteral("224.168.0.10"));
    QCOMPARE(WallLayout::windowEntry(old, oldPlan, true, QRect(0, 0, 960, 540)),
             QStringLiteral(";127.0.0.10-0,udp://224.168.0.10:30040,0,0,960,540"));

    // A custom stream typed with leading zeros plays and is named plainly too.
    SUB_CARD_CONF camera;
    camera.node_model = QStringLiteral("input");
    camera.nIndexCard = 101;
    camera.node_ip = QStringLiteral("127.0.0.010");
    camera.mainStream = QStringLiteral("rtsp://127.0.0.010:8554/main");
    camera.subStream = QStringLiteral("rtsp://127.0.0.010:8554/sub");
    registry->setInputCardConf(camera);
    QCOMPARE(previewStreamUrl({camera.node_ip, camera.mainStream, camera.subStream}),
             QStringLiteral("rtsp://127.0.0.10:8554/sub"));
    const SUB_CARD_CONF cameraPlan = registry->calculateMulticastData(camera.node_ip);
    QCOMPARE(WallLayout::windowEntry(camera, cameraPlan, true, QRect(0, 0, 960, 540)),
             QStringLiteral(";127.0.0.10-0,rtsp://127.0.0.10:8554/main,0,0,960,540"));

    // A command to the written form reaches the node itself.
    QVERIFY(link->send(QStringLiteral("127.0.0.010"), 41234, QStringLiteral("{GetWindows;1;}")));
    QVERIFY(encoder->waitForDatagrams(1, 30000, 41234));
    QCOMPARE(encoder->texts(41234), QList<QByteArray>{"{GetWindows;1;}"});
}

VELKORA_ISOLATED_TEST_MAIN(TestHostileSenders)
#include "tst_hostilesenders.moc"
