/*
 * Checks how wall decoder replies are parsed and what the link does with them. Parser cases call
 * the WallReplies functions on raw text; handler cases pass such text to the link's dispatch and
 * read the outcome from fake peers, which log calls and keep the windows they get. The link and
 * the card registry are singletons shared by the whole run, so source cards are registered once,
 * while the link's sender, flags and timer are set back before each case. Window reports land in
 * the group on show; scene replies must also come from that group's wall.
 */
#include <QtTest>
#include <QThread>
#include <QApplication>

#include "fakelinkpeers.h"
#include "msubcardmanage.h"
#include "protocol/wallreplies.h"
#include "udpcommunication.h"

class TestWallReplies : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test runs init and cleanup around each data row as well, so a row never sees windows, log
    // entries or a waiting timer from the row before it.
    void init();
    void cleanup();

    void windowReport_data();
    void windowReport();
    void streamKind_data();
    void streamKind();
    void sceneReport_data();
    void sceneReport();
    void sceneNames_data();
    void sceneNames();

    // The cases from here on go through dispatch and depend on the link's state; the ones above
    // need no peers.
    void windowReportHandler();
    void burstRedrawsOnce();
    void lateReportLandsInShownGroup();
    void sceneReportHandler_data();
    void sceneReportHandler();
    void sceneReportSameRowTwice();
    void sceneNamesHandler();
    void sceneDatagramsFromElsewhere_data();
    void sceneDatagramsFromElsewhere();
    void sceneNamesOutOfRange();

private:
    // The singleton is fetched once and not deleted here; the cases set its members directly.
    UdpCommunication *link = nullptr;
    // Made anew in init and deleted in cleanup, so the log and the window list start empty.
    FakeLinkPeers *peers = nullptr;
};

void TestWallReplies::initTestCase()
{
    link = UdpCommunication::getInstance(); // never bound: nothing leaves
    MSubCardManage *registry = MSubCardManage::getInstance();
    // Card 7 has no stream URLs of its own. Its streams are recognised by the multicast plan
    // worked out from node_ip.
    SUB_CARD_CONF encoder;
    encoder.node_model = QStringLiteral("input");
    encoder.nIndexCard = 7;
    encoder.node_ip = QStringLiteral("192.168.1.10");
    registry->setInputCardConf(encoder);
    // Card 101 brings its own stream URLs, so main and sub are told apart by the URL and not by a
    // port.
    SUB_CARD_CONF camera;
    camera.node_model = QStringLiteral("input");
    camera.nIndexCard = 101;
    camera.node_ip = QStringLiteral("10.0.0.9");
    camera.mainStream = QStringLiteral("rtsp://10.0.0.9/0");
    camera.subStream = QStringLiteral("rtsp://10.0.0.9/1");
    registry->setInputCardConf(camera);
    // Typed with leading zeros: the layouts name it plainly, the decoders echo that.
    SUB_CARD_CONF zeros = camera;
    // The copy keeps the model name of camera; number, address and both URLs must be replaced, or
    // the two cards would collide.
    zeros.nIndexCard = 102;
    zeros.node_ip = QStringLiteral("10.0.0.010");
    zeros.mainStream = QStringLiteral("rtsp://10.0.0.010/0");
    zeros.subStream = QStringLiteral("rtsp://10.0.0.010/1");
    registry->setInputCardConf(zeros);
}

void TestWallReplies::init()
{
    // No window query left outstanding by an earlier case (no page registered yet).
    link->onWindowQueryTimeout();
    peers = new FakeLinkPeers;
    // Groups 1 and 2 show wall 600001, driven by decoders .50 (bound) and .51.
    SCREEN_MAP_CONF wall;
    // Scene replies have to name this id. Groups other than 1 and 2 have no wall in this setup.
    wall.nSpliceUuid = 600001;
    wall.nBindIp = QStringLiteral("224.168.1.1");
    wall.bindIpList = QStringList{"192.168.1.50", "192.168.1.51"};
    peers->wall.walls.insert(1, wall);
    peers->wall.walls.insert(2, wall);
    // The decoder that is not bound is the default sender, so scene cases that leave it alone also
    // show that a reply need not come from nBindIp.
    link->senderAddress = QHostAddress(QStringLiteral("192.168.1.51"));
    link->bRoundBusy = false;
    // -1 equals no list row, so a first report for row 0 still counts as a change.
    link->nLastSceneRow = -1;
    link->refreshWindowTimer.stop();
}

void TestWallReplies::cleanup()
{
    // Stopped before the peers go, so a redraw still waiting from this case cannot fire during the
    // next one.
    link->refreshWindowTimer.stop();
    delete peers;
    peers = nullptr;
}

void TestWallReplies::windowReport_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("wallId");
    QTest::addColumn<QStringList>("entries"); // "ip|stream|x,y,w,h"

    // An entry has six elements: address, stream, x, y, width and height. The -0 behind the
    // address is cut off.
    QTest::newRow("one window") << "{GetWindows;600001;192.168.1.10-0,udp://224.168.1.10:31064,0,0,960,540}" << true
                                << 600001 << QStringList{"192.168.1.10|udp://224.168.1.10:31064|0,0,960,540"};
    QTest::newRow("two windows, URL form")
        << "{GetWindows;5;192.168.1.10-0,udp://224.168.1.10:31065,1,2,3,4;10.0.0.9-0,rtsp://10.0.0.9/1,5,6,7,8}" << true
        << 5 << QStringList{"192.168.1.10|udp://224.168.1.10:31065|1,2,3,4", "10.0.0.9|rtsp://10.0.0.9/1|5,6,7,8"};
    QTest::newRow("only the wall id") << "{GetWindows;600001;}" << true << 600001 << QStringList();
    // The first entry has five elements, one too few, and is dropped alone; the entry after it is
    // still read.
    QTest::newRow("short entry skipped") << "{GetWindows;1;192.168.1.10-0,udp://x:1,0,0,960;192.168.1.11-0,u,1,2,3,4}"
                                         << true << 1 << QStringList{"192.168.1.11|u|1,2,3,4"};
    // A seventh element is ignored, and an address without the suffix is taken whole.
    QTest::newRow("address without -0") << "{GetWindows;1;192.168.1.10,u,1,2,3,4,extra}" << true << 1
                                        << QStringList{"192.168.1.10|u|1,2,3,4"};
    QTest::newRow("cut at the first -0") << "{GetWindows;1;10.0.0.1-0-0,u,1,2,3,4}" << true << 1
                                         << QStringList{"10.0.0.1|u|1,2,3,4"};
    // A number that does not parse becomes 0 and the entry stays: x, the empty element and
    // 9999999999, which exceeds the int limit of 2147483647, all give 0, while -3 is kept. The
    // wall id text also gives 0 and the report is still valid.
    QTest::newRow("numbers that do not parse")
        << "{GetWindows;id;a-0,u,x,,-3,9999999999}" << true << 0 << QStringList{"a|u|0,0,-3,0"};
    // Without a second part the report is invalid, unlike the row with only the wall id, which is
    // valid and has no entries.
    QTest::newRow("name alone") << "{GetWindows}" << false << 0 << QStringList();
    // Only the outer braces go. {7 and {4 keep theirs, fail to parse and become 0; scene reports
    // treat inner braces differently.
    QTest::newRow("{ stays in the parts")
        << "{GetWindows;{7;a-0,u,1,2,3,{4}" << true << 0 << QStringList{"a|u|1,2,3,0"};
}

void TestWallReplies::windowReport()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, wallId);
    QFETCH(QStringList, entries);
    const WallReplies::WindowReport report = WallReplies::parseWindowReport(text);
    QCOMPARE(report.valid, valid);
    QCOMPARE(report.wallId, wallId);
    // Turning each entry into one string lets a single comparison cover the count, the order and
    // all six fields.
    QStringList got;
    for (const WallReplies::WindowReportEntry &e : report.entries)
        got << QStringLiteral("%1|%2|%3,%4,%5,%6")
                   .arg(e.sourceIp, e.stream)
                   .arg(e.x)
                   .arg(e.y)
                   .arg(e.width)
                   .arg(e.height);
    QCOMPARE(got, entries);
}

void TestWallReplies::streamKind_data()
{
    QTest::addColumn<QString>("stream");
    QTest::addColumn<int>("card");
    QTest::addColumn<bool>("main");
    // For card 7 the plan puts the main stream on port 31064 and the first sub stream on 31065.
    // Only a match with that sub stream gives false.
    QTest::newRow("main port") << "udp://224.168.1.10:31064" << 7 << true;
    QTest::newRow("sub0 port") << "udp://224.168.1.10:31065" << 7 << false;
    QTest::newRow("sub1 port keeps main") << "udp://224.168.1.10:31066" << 7 << true;
    // The leading zeros leave the value at 31065, yet the result is main: port text of this length
    // is not read as that number.
    QTest::newRow("port text too long") << "udp://224.168.1.10:000000000000000000031065" << 7 << true;
    QTest::newRow("main URL") << "rtsp://10.0.0.9/0" << 101 << true;
    QTest::newRow("sub URL") << "rtsp://10.0.0.9/1" << 101 << false;
    // The URL matches neither stream of card 101, and main is the answer when nothing matches.
    QTest::newRow("other URL") << "rtsp://10.0.0.9/7" << 101 << true;
    QTest::newRow("sub URL echoed plainly") << "rtsp://10.0.0.10/1" << 102 << false;
    QTest::newRow("main URL echoed plainly") << "rtsp://10.0.0.10/0" << 102 << true;
    QTest::newRow("sub URL as typed") << "rtsp://10.0.0.010/1" << 102 << false;
    // No card -1 is registered, so even port 31065 falls back to main.
    QTest::newRow("unknown source, udp") << "udp://224.168.9.9:31065" << -1 << true;
}

void TestWallReplies::streamKind()
{
    QFETCH(QString, stream);
    QFETCH(int, card);
    QFETCH(bool, main);
    MSubCardManage *registry = MSubCardManage::getInstance();
    const SUB_CARD_CONF source = registry->getCardConf(card);
    // The plan comes from the source's own address. Both are passed because URL sources are
    // matched by their stored streams and the others by the ports of the plan.
    const SUB_CARD_CONF plan = registry->calculateMulticastData(source.node_ip);
    QCOMPARE(WallReplies::isMainStream(stream, source, plan), main);
}

void TestWallReplies::sceneReport_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("scene");
    QTest::newRow("plain") << "{CallScene;600001;5}" << true << 5;
    // Two parts are too few, so the report is invalid and the scene stays 0.
    QTest::newRow("no scene") << "{CallScene;600001}" << false << 0;
    // Braces are removed wherever they stand here, so 1}2 is read as 12.
    QTest::newRow("braces anywhere") << "{CallScene;6{00001;1}2}" << true << 12;
    // A scene number that does not parse leaves the report valid with scene 0.
    QTest::newRow("not a number") << "{CallScene;1;x}" << true << 0;
}

void TestWallReplies::sceneReport()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, scene);
    const WallReplies::SceneReport report = WallReplies::parseSceneReport(text);
    QCOMPARE(report.valid, valid);
    QCOMPARE(report.sceneId, scene);
}

void TestWallReplies::sceneNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("scenes"); // "n:name"
    QTest::newRow("two") << "{GetSceneNames;600001;1,大厅;2,会议}" << QStringList{"1:大厅", "2:会议"};
    // The empty name drops scene 4 without affecting scene 5 behind it.
    QTest::newRow("empty name skipped") << "{GetSceneNames;600001;4,;5,x}" << QStringList{"5:x"};
    QTest::newRow("three elements use the second") << "{GetSceneNames;1;3,a,b}" << QStringList{"3:a"};
    // The lone 3 has no name element and is skipped; reading goes on with 4.
    QTest::newRow("one element skipped") << "{GetSceneNames;1;3;4,d}" << QStringList{"4:d"};
    // The parser keeps such a scene as number 0. Numbers out of range are sorted out later, in the
    // handler.
    QTest::newRow("number that does not parse") << "{GetSceneNames;1;x,e}" << QStringList{"0:e"};
    QTest::newRow("no scenes") << "{GetSceneNames;600001;}" << QStringList();
    // Text without braces or a wall id gives an empty list as well.
    QTest::newRow("name alone") << "GetSceneNames" << QStringList();
}

void TestWallReplies::sceneNames()
{
    QFETCH(QString, text);
    QFETCH(QStringList, scenes);
    QStringList got;
    for (const WallReplies::SceneName &s : WallReplies::parseSceneNames(text))
        got << QStringLiteral("%1:%2").arg(s.id).arg(s.name);
    QCOMPARE(got, scenes);
}

void TestWallReplies::windowReportHandler()
{
    // Group 3 has no wall here and the report is still taken, because window reports are not
    // checked against the wall of the group.
    peers->console.groupIndex = 3;
    link->senderAddress = QHostAddress(QStringLiteral("192.168.1.50"));
    link->dispatch(QStringLiteral("{GetWindows;600001;192.168.1.10-0,udp://224.168.1.10:31064,0,0,960,540;"
                                  "192.168.1.99-0,udp://224.168.1.99:31065,960,0,960,540;short,1}"));
    // Three entries came in; short,1 has two elements and is skipped.
    QCOMPARE(peers->wall.windows.size(), 2);
    const WINDOW_CONF first = peers->wall.windows.at(0).second;
    QCOMPARE(peers->wall.windows.at(0).first, 3);
    QCOMPARE(first.nWallUuid, 600001);
    // The report carries no window index, so the field holds -1.
    QCOMPARE(first.nIndexWindow, -1);
    QCOMPARE(first.nIndexCard, 7);
    QCOMPARE(first.bMainStream, true);
    // This address comes from the sender of the datagram, as the text does not contain it.
    QCOMPARE(first.nScreenConf.nBindIp, QStringLiteral("192.168.1.50"));
    QCOMPARE(QRect(first.nX, first.nY, first.nWidth, first.nHeight), QRect(0, 0, 960, 540));
    // An unknown source still enters the model, without a card number.
    const WINDOW_CONF second = peers->wall.windows.at(1).second;
    QCOMPARE(second.nIndexCard, -1);
    QCOMPARE(second.nX, 960);
    QVERIFY(link->refreshWindowTimer.isActive());
    // The event loop has not run yet, so a redraw in the log now could only come from dispatch
    // calling it directly instead of waiting for the timer.
    QCOMPARE(peers->log.count(QStringLiteral("wall.openWindows2")), 0);

    // The report with the wall id alone adds nothing but still ends in a redraw.
    peers->log.clear();
    // Stopping the timer here makes sure that the redraw awaited below is caused by the second
    // report.
    link->refreshWindowTimer.stop();
    link->dispatch(QStringLiteral("{GetWindows;600001;}"));
    // The arguments are the shown group, the sender and 0, for a report without windows.
    QCOMPARE(peers->log.named(QStringLiteral("wall.replaceReportedWindows")).value(0).args,
             (QVariantList{3, QStringLiteral("192.168.1.50"), 0}));
    QTRY_COMPARE_WITH_TIMEOUT(peers->log.count(QStringLiteral("wall.openWindows2")), 1, 30000);
}

// One redraw 800 ms after the last report of a burst.
void TestWallReplies::burstRedrawsOnce()
{
    link->senderAddress = QHostAddress(QStringLiteral("192.168.1.50"));
    // No events run between the reports, so the wait cannot end in between; the time
    // left grows back with each report: each one restarted the wait.
    int left = 0;
    for (int i = 0; i < 4; ++i) {
        // The first pass only starts the timer; there is no earlier wait to compare with.
        if (i) {
            QThread::msleep(300);
            // The limit works out as 800 + 40 - 300 = 540 ms. A restart brings the remaining time
            // back to about 800, well above this value.
            left = link->refreshWindowTimer.remainingTime();
            // At least 300 ms went by; a coarse timer may be due up to 5 % late.
            QVERIFY2(left <= 800 + 800 / 20 - 300, qPrintable(QString::number(left)));
        }
        link->dispatch(QStringLiteral("{GetWindows;1;192.168.1.10-0,udp://224.168.1.10:31064,0,0,10,10}"));
        QVERIFY(link->refreshWindowTimer.isActive());
        QCOMPARE(link->refreshWindowTimer.interval(), 800);
        if (i)
            QVERIFY(link->refreshWindowTimer.remainingTime() > left);
    }
    QCOMPARE(peers->log.count(QStringLiteral("wall.openWindows2")), 0);
    // The long limit is only an upper bound; the wait ends as soon as the count reaches 1.
    QTRY_COMPARE_WITH_TIMEOUT(peers->log.count(QStringLiteral("wall.openWindows2")), 1, 30000);
    // This is longer than the 800 ms interval, so a second redraw would have shown up by the next
    // check.
    QTest::qWait(1000);
    QCOMPARE(peers->log.count(QStringLiteral("wall.openWindows2")), 1);
    // Merging the redraws loses no data: each of the four reports has added its window.
    QCOMPARE(peers->wall.windows.size(), 4);
}

// Kept as it is: a report that arrives after the operator switched groups fills the
// group shown at that moment.
void TestWallReplies::lateReportLandsInShownGroup()
{
    link->senderAddress = QHostAddress(QStringLiteral("192.168.1.50"));
    peers->console.groupIndex = 1;
    // Both reports name wall 1 although the groups show wall 600001. Only the group index at the
    // moment of dispatch decides where a window goes.
    link->dispatch(QStringLiteral("{GetWindows;1;192.168.1.10-0,udp://224.168.1.10:31064,0,0,10,10}"));
    peers->console.groupIndex = 2;
    link->dispatch(QStringLiteral("{GetWindows;1;192.168.1.10-0,udp://224.168.1.10:31064,0,0,20,20}"));
    QCOMPARE(peers->wall.windows.size(), 2);
    QCOMPARE(peers->wall.windows.at(0).first, 1);
    QCOMPARE(peers->wall.windows.at(1).first, 2);
}

void TestWallReplies::sceneReportHandler_data()
{
    QTest::addColumn<bool>("roundBusy");
    QTest::addColumn<int>("sceneGroup");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("polling");
    QTest::addColumn<QStringList>("calls");

    // The order is part of the check: the row is selected first, then the controls are locked, and
    // the old windows are cleared before the new ones are asked for.
    const QStringList tour{"console.selectSceneRow",
                           "wall.setGroupPolling",
                           "console.setSceneControlsDisabled",
                           "console.setTopToolbarEnabled",
                           "wall.setWallViewEnabled",
                           "wall.clearWindow",
                           "wall.getWindows"};
    QTest::newRow("scene of the shown group") << false << 2 << 4 << true << tour;
    // This differs from the row above only in the busy flag, which stops everything, even the row
    // selection.
    QTest::newRow("operator just called a scene") << true << 2 << 4 << true << QStringList();
    QTest::newRow("scene of another group") << false << 3 << 4 << true << QStringList();
    QTest::newRow("scene in no group") << false << 0 << 4 << true << QStringList();
    // The selection is tried, but with row -1 nothing after it happens, so the controls stay
    // usable and the windows stay.
    QTest::newRow("scene not in the list") << false << 2 << -1 << true << QStringList{"console.selectSceneRow"};
}

void TestWallReplies::sceneReportHandler()
{
    QFETCH(bool, roundBusy);
    QFETCH(int, sceneGroup);
    QFETCH(int, row);
    QFETCH(QStringList, calls);
    peers->console.groupIndex = 2;
    peers->console.sceneRow = row;
    // Scene 9 is the one named in the report; its group is compared with the shown group 2.
    peers->wall.sceneGroups.insert(9, sceneGroup);
    link->bRoundBusy = roundBusy;
    link->dispatch(QStringLiteral("{CallScene;600001;9}"));
    // Comparing the whole list of names also catches extra, missing and swapped calls.
    QCOMPARE(peers->log.names(), calls);
    // The arguments can be looked at only where the full sequence ran; first() on an empty list
    // would be invalid.
    if (!calls.isEmpty() && row >= 0) {
        QCOMPARE(link->nLastSceneRow, row);
        QCOMPARE(peers->log.named(QStringLiteral("wall.setGroupPolling")).first().args, (QVariantList{2, true}));
        QCOMPARE(peers->log.named(QStringLiteral("console.setSceneControlsDisabled")).first().args,
                 (QVariantList{true}));
        QCOMPARE(peers->log.named(QStringLiteral("wall.setWallViewEnabled")).first().args, (QVariantList{false}));
    }
}

void TestWallReplies::sceneReportSameRowTwice()
{
    peers->console.groupIndex = 1;
    peers->console.sceneRow = 0;
    peers->wall.sceneGroups.insert(5, 1);
    // The last row goes from -1 to 0, so this report clears the windows and asks for new ones.
    link->dispatch(QStringLiteral("{CallScene;600001;5}"));
    QCOMPARE(peers->log.count(QStringLiteral("wall.clearWindow")), 1);
    // The row is the same as before, so a repeated report must not clear the view or send another
    // query.
    link->dispatch(QStringLiteral("{CallScene;600001;5}"));
    QCOMPARE(peers->log.count(QStringLiteral("wall.clearWindow")), 1);
    QCOMPARE(peers->log.count(QStringLiteral("wall.getWindows")), 1);
}

void TestWallReplies::sceneNamesHandler()
{
    peers->console.groupIndex = 2;
    peers->wall.sceneGroups.insert(1, 0); // new
    peers->wall.sceneGroups.insert(2, 2); // this group
    peers->wall.sceneGroups.insert(3, 5); // another group: skipped
    SENCE_CONF known;
    known.CheckStatus = Qt::Checked;
    known.pollInterval = 30;
    peers->wall.planScenes.insert(2, known);
    // Two of the four scenes get through: scene 3 belongs to group 5, and scene 4 has no name, so
    // the parser drops it.
    link->dispatch(QStringLiteral("{GetSceneNames;600001;1,大厅;2,会议;3,走廊;4,}"));
    // The preset file is read once, after the scenes of the reply are stored.
    QCOMPARE(peers->log.names(),
             (QStringList{"wall.setPlanScene", "wall.setScene", "console.addSceneItem", "wall.setDeviceSceneId",
                          "wall.setPlanScene", "wall.setScene", "console.addSceneItem", "wall.setDeviceSceneId",
                          "wall.readPreviewSceneConfig", "console.sceneNamesReceived"}));
    const QList<PeerCall> items = peers->log.named(QStringLiteral("console.addSceneItem"));
    QCOMPARE(items.at(0).args, (QVariantList{1, QStringLiteral("大厅")}));
    QCOMPARE(items.at(1).args, (QVariantList{2, QStringLiteral("会议")}));
    QCOMPARE(peers->log.named(QStringLiteral("wall.setPlanScene")).at(1).args,
             (QVariantList{2, 2, QStringLiteral("会议")}));
    // Scene 1 had no group before; its entry is now stored with the shown group 2.
    QCOMPARE(peers->log.named(QStringLiteral("wall.setDeviceSceneId")).at(0).args, (QVariantList{2, 1}));
}

// Scene reports and scene names count only from the shown group's wall: its id,
// sent by one of its decoders. Anything else changes nothing.
void TestWallReplies::sceneDatagramsFromElsewhere_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("wallId");
    QTest::addColumn<bool>("counts");
    QTest::newRow("bound decoder") << "192.168.1.50"
                                   << "600001" << true;
    QTest::newRow("other decoder of the wall") << "192.168.1.51"
                                               << "600001" << true;
    // The wall id is compared as a number, so 0600001 equals 600001.
    QTest::newRow("leading zeros") << "192.168.1.51"
                                   << "0600001" << true;
    QTest::newRow("any host") << "10.1.2.3"
                              << "600001" << false;
    QTest::newRow("another wall") << "192.168.1.50"
                                  << "7" << false;
    QTest::newRow("wall id not a number") << "192.168.1.50"
                                          << "600001x" << false;
    // The text becomes {GetSceneNames;;7,x}: the wall part is empty but keeps its place, so the
    // scene is not mistaken for the wall id.
    QTest::newRow("no wall id") << "192.168.1.50"
                                << "" << false;
}

void TestWallReplies::sceneDatagramsFromElsewhere()
{
    QFETCH(QString, sender);
    QFETCH(QString, wallId);
    QFETCH(bool, counts);
    peers->console.groupIndex = 2;
    peers->console.sceneRow = 0;
    // Scene 7 belongs to the shown group and has a valid row, which leaves the sender and the wall
    // id as the only things that can decide.
    peers->wall.sceneGroups.insert(7, 2);
    link->senderAddress = QHostAddress(sender);

    link->dispatch(QStringLiteral("{GetSceneNames;%1;7,x}").arg(wallId));
    QCOMPARE(peers->log.count(QStringLiteral("console.addSceneItem")), counts ? 1 : 0);
    QCOMPARE(peers->log.count(QStringLiteral("console.sceneNamesReceived")), counts ? 1 : 0);
    // The scene report has to pass the same check on its own, whatever became of the names before
    // it.
    link->dispatch(QStringLiteral("{CallScene;%1;7}").arg(wallId));
    QCOMPARE(peers->log.count(QStringLiteral("console.setSceneControlsDisabled")), counts ? 1 : 0);
    QCOMPARE(peers->log.count(QStringLiteral("console.setTopToolbarEnabled")), counts ? 1 : 0);
    QCOMPARE(peers->log.count(QStringLiteral("wall.setWallViewEnabled")), counts ? 1 : 0);
}

// A reply naming thousands of scenes adds only the numbers a decoder can store.
void TestWallReplies::sceneNamesOutOfRange()
{
    peers->console.groupIndex = 1;
    QString text = QStringLiteral("{GetSceneNames;600001");
    // This gives 5001 scenes, of which 1 to 128 pass: 0 lies just below the range and 129 just
    // above it.
    for (int n = 0; n <= 5000; ++n)
        text += QStringLiteral(";%1,s").arg(n);
    text += QLatin1Char('}');
    link->dispatch(text);
    const QList<PeerCall> items = peers->log.named(QStringLiteral("console.addSceneItem"));
    QCOMPARE(items.size(), 128);
    QCOMPARE(items.first().args.first().toInt(), 1);
    QCOMPARE(items.last().args.first().toInt(), 128);
    // Each added item has one matching device entry, so the two lists stay the same length.
    QCOMPARE(peers->log.count(QStringLiteral("wall.setDeviceSceneId")), 128);
}

// Supplies main with an application object, which the timer and the waits above need to process
// events.
QTEST_MAIN(TestWallReplies)
#include "tst_wallreplies.moc"
