// The wall editor against crafted files and floods: the re-programming after an
// import reaches only unicast node addresses of walls the editor could have made and
// stops at a close request; the readers stop at what the client can use; the output
// list keeps a row per registered output node; a huge stored screen size never
// reaches the grid; a save that fails names its file to the operator.
#include "closerequest.h"
#include "fhelper.h"
#include "fakenode.h"
#include "messagecatcher.h"
#include "mscreengroupmanage.h"
#include "mscreenmapviewwidget.h"
#include "msubcardmanage.h"
#include "pagepeers.h"
#include "scansetup.h"
#include "screengroupmanagementwidget.h"
#include "sendrecorder.h"
#include "splicingscreentreewidget.h"
#include "udpcommunication.h"
#include "testfixture.h"
#include "walleditorreset.h"
#include "wallgroupsfile.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>

namespace {
const auto &kLayout = WallGroupsFile::kPath;
const char kList[] = "config/inputOutput_Config.dat";

// A wall of one row of columns screens with the given window addresses, 100 px apart.
QString wall(int id, const QStringList &addresses, int columns = 1, const QString &width = "1920")
{
    QStringList windows;
    for (int i = 0; i < addresses.size(); ++i)
        windows << QStringLiteral("%1#%2#0#100#100").arg(addresses.at(i)).arg(i % 10 * 100);
    return QStringLiteral("1;1;W%1;1;%2;%3;1080;%1;").arg(id).arg(columns).arg(width) + windows.join(',');
}

QStringList addressesOf(const SendRecorder &rec)
{
    QStringList out;
    for (const UdpCommunication::SendRecord &r : rec.records)
        out << r.address;
    return out;
}
} // namespace

class TestWallEditorLimits : public TestFixture
{
    Q_OBJECT
public:
    TestWallEditorLimits()
        : TestFixture({resetWallEditorSingletons})
    {
    }

private slots:
    void init();
    void cleanup();

    void reprogrammingSendsOnlyToUnicastNodes();
    void oversizedWallIsKeptButNotProgrammed();
    void closeRequestEndsReprogramming();
    void readersStopAtTheModelsLimits();
    void outputListFollowsTheRegistry();
    void hugeScreenSizeNeverReachesTheGrid_data();
    void hugeScreenSizeNeverReachesTheGrid();
    void failedSavesAreNamed_data();
    void failedSavesAreNamed();

private:
    ScreenGroupManagementWidget *page = nullptr;
};

void TestWallEditorLimits::init()
{
    TestFixture::init();
    WallGroupsFile::write();
    QFile::remove(kList);
    CloseRequest::clear();
    MScreenGroupManage::resetInstance();
    MSubCardManage::resetInstance();
    page = ScreenGroupManagementWidget::getInstance();
    page->resize(1600, 900);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
}

void TestWallEditorLimits::cleanup()
{
    TestFixture::cleanup();
    CloseRequest::clear();
    page = nullptr;
    QDir(kLayout).removeRecursively();
    QDir(kList).removeRecursively();
}

// A restored wall whose windows name broadcast, multicast, network and unspecified
// addresses once made the import send to all of them; only the two decoders hear
// their wall now, and the refusal is one log line.
void TestWallEditorLimits::reprogrammingSendsOnlyToUnicastNodes()
{
    const QStringList addresses = {"127.0.0.3",       "255.255.255.255", "224.168.1.1",
                                   "239.255.255.250", "127.255.255.255", "127.0.0.0",
                                   "0.0.0.0",         "decoder-7",       "",
                                   "127.0.0.4"};
    WallGroupsFile::write({{1, {wall(600001, addresses, 10)}}});
    SendRecorder rec;
    LogCatcher log;
    page->refreshTreeListRight(true);
    QCOMPARE(addressesOf(rec), (QStringList{"127.0.0.3", "127.0.0.3", "127.0.0.4", "127.0.0.4"}));
    QCOMPARE(rec.texts("127.0.0.4"),
             (QStringList{"{SetVideoWall;600001;19200,1080;900,0,100,100}", "{SetWindows;600001;}"}));
    QCOMPARE(log.warningsWith("no unicast node address"), 1);
}

// 5000 bound windows in one restored wall once meant 10,000 commands and a page
// blocked for most of a minute. A wall with more windows than the wall view holds
// stays in the tree and the file, but neither the model nor a node gets it; the
// ordinary wall beside it is programmed.
void TestWallEditorLimits::oversizedWallIsKeptButNotProgrammed()
{
    QStringList many;
    for (int i = 0; i < 5000; ++i)
        many << QStringLiteral("127.0.%1.%2").arg(1 + i / 250).arg(1 + i % 250);
    const QString crafted = wall(600001, many);
    WallGroupsFile::write(
        {{1, {crafted}}, {2, {QStringLiteral("2;1;Hall;1;1;1920;1080;600002;127.0.0.3#0#0#1920#1080")}}});
    SendRecorder rec;
    LogCatcher log;
    page->refreshTreeListRight(true);
    QCOMPARE(addressesOf(rec), (QStringList{"127.0.0.3", "127.0.0.3"}));
    QCOMPARE(log.warningsWith("were not loaded"), 1);
    QCOMPARE(page->treeWidget()->topLevelItem(0)->childCount(), 1);
    QVERIFY(MScreenGroupManage::getInstance()->getGroupSpliceWallConf(1).nWinConfList.isEmpty());
    QCOMPARE(MScreenGroupManage::getInstance()->getIpList(), QStringList{"127.0.0.3"});
    QVERIFY(page->saveOutputGroupConfig().isEmpty());
    QSettings s(kLayout, QSettings::IniFormat);
    QCOMPARE(s.value("OutputGroup1/1/NodeConfig").toString(), crafted);
}

// A close request (or a signal, which makes one) that arrives in a pause of the
// re-programming ends it there, instead of after its last datagram.
void TestWallEditorLimits::closeRequestEndsReprogramming()
{
    QStringList addresses;
    for (int i = 0; i < 200; ++i)
        addresses << QStringLiteral("127.0.0.%1").arg(2 + i);
    WallGroupsFile::write({{1, {wall(600001, addresses, 14)}}});
    SendRecorder rec;
    QTimer::singleShot(0, [] { CloseRequest::set(); });
    page->refreshTreeListRight(true);
    QCOMPARE(rec.texts(), QStringList{"{SetVideoWall;600001;26880,1080;0,0,100,100}"});
    QVERIFY(!page->isCommandRunning());
}

// 16,000 stored walls once took 80 s to start and the day's log, sorting and logging
// the whole identifier list for every wall. The reader takes the 34 groups the wall
// model numbers and 576 walls a group, says so in one line, and logs a bounded
// amount per wall.
void TestWallEditorLimits::readersStopAtTheModelsLimits()
{
    QStringList walls;
    for (int i = 0; i < 2000; ++i)
        walls << QStringLiteral("1;%1;W%1;1;1;1920;1080;%2;127.0.%3.%4#0#0#1920#1080")
                     .arg(1 + i % 576)
                     .arg(600001 + i)
                     .arg(1 + i / 250)
                     .arg(1 + i % 250);
    WallGroupsFile::write({{1, walls}}, 40);
    LogCatcher log;
    page->refreshTreeListRight(false);
    QCOMPARE(page->treeWidget()->topLevelItemCount(), 34);
    QCOMPARE(page->treeWidget()->topLevelItem(0)->childCount(), 576);
    const QList<int> ids = page->usedUuidList();
    QCOMPARE(ids.size(), 576);
    QVERIFY(std::is_sorted(ids.cbegin(), ids.cend()));
    QCOMPARE(log.warningsWith("holds more than the client can use"), 1);
    QVERIFY2(log.bytes < 576 * 200, qPrintable(QString::number(log.bytes)));
}

// Every search empties the registry, so each flood of new uuids would add another
// full registry of rows, all saved. The list keeps a row per registered output node,
// never more than the registry's cap, also when another page's search empties the
// registry; a stored list of more rows is read up to that cap.
void TestWallEditorLimits::outputListFollowsTheRegistry()
{
    page->hide(); // thousands of rows: no view layout needed here
    MSubCardManage *registry = MSubCardManage::getInstance();
    QTableWidget *table = page->outputListTable();
    auto answer = [&](const QString &uuid, int i) {
        SUB_CARD_CONF conf;
        conf.node_model = QStringLiteral("output");
        conf.uuid = uuid;
        conf.node_ip = QStringLiteral("10.%1.%2.%3").arg(i / 62500).arg(i / 250 % 250).arg(1 + i % 250);
        if (registry->setOutputCardConf(conf)) // what the link does with a discovery answer
            page->setOutputNodeRow({uuid, conf.node_ip, uuid});
    };
    auto checkRows = [&] {
        QVERIFY(table->rowCount() <= MSubCardManage::kMaxOutputNodes);
        QSet<QString> rows;
        for (int r = 0; r < table->rowCount(); ++r)
            rows.insert(table->item(r, 0)->data(Qt::UserRole).toString());
        for (auto it = registry->outputCardMap.cbegin(); it != registry->outputCardMap.cend(); ++it)
            QVERIFY2(rows.contains(it.key()), qPrintable(it.key()));
    };
    for (int round = 0; round < 2; ++round) {
        page->getOutputNodeList();
        QVERIFY(registry->outputCardMap.isEmpty());
        for (int i = 0; i < 1100; ++i)
            answer(QStringLiteral("flood-%1-%2").arg(round).arg(i), round * 1100 + i);
        checkRows();
    }
    QCOMPARE(registry->outputCardMap.size(), MSubCardManage::kMaxOutputNodes);
    // The output node page's search empties the registry; the list follows it.
    registry->clearOutputCards();
    for (int i = 0; i < 300; ++i)
        answer(QStringLiteral("real-%1").arg(i), 5000 + i);
    checkRows();
    QCOMPARE(table->rowCount(), MSubCardManage::kMaxOutputNodes);

    QVERIFY(page->saveOutputGroupConfig().isEmpty());
    {
        QSettings s(kList, QSettings::IniFormat);
        QCOMPARE(s.value("OutputGroupList/size").toInt(), MSubCardManage::kMaxOutputNodes);
        for (int i = 0; i < 500; ++i)
            s.setValue(QStringLiteral("OutputGroupList/%1/RowData").arg(1001 + i),
                       QStringLiteral("1;extra;10.9.9.9;;x-%1").arg(i));
        s.setValue("OutputGroupList/size", 1500);
    }
    LogCatcher log;
    page->readOutputGroupList();
    QCOMPARE(table->rowCount(), MSubCardManage::kMaxOutputNodes);
    QCOMPARE(log.warningsWith("output rows beyond"), 1);
}

// A stored single-screen size of two thousand million pixels, three columns, once
// wrapped the tile positions of the grid (an int overflow). Records outside
// 1..16384 a screen are refused with one log line; the largest wall is laid out.
void TestWallEditorLimits::hugeScreenSizeNeverReachesTheGrid_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("laidOut");
    QTest::newRow("2000000000 x 3") << "2000000000" << 3 << false;
    QTest::newRow("16385") << "16385" << 2 << false;
    QTest::newRow("0") << "0" << 2 << false;
    QTest::newRow("-1920") << "-1920" << 2 << false;
    QTest::newRow("16384 x 14") << "16384" << 14 << true;
}

void TestWallEditorLimits::hugeScreenSizeNeverReachesTheGrid()
{
    QFETCH(QString, width);
    QFETCH(int, columns);
    QFETCH(bool, laidOut);
    WallGroupsFile::write({{1, {wall(600001, {}, columns, width)}}});
    page->refreshTreeListRight(false);
    LogCatcher log;
    page->onTreeItemClicked(page->treeWidget()->topLevelItem(0)->child(0), 0);
    const QMap<int, SCREEN_CONF> tiles = MScreenGroupManage::getInstance()->getGroupConf(1).screenPageMap.value(1);
    if (laidOut) {
        QCOMPARE(tiles.size(), columns);
        QCOMPARE(tiles.last().nX, (columns - 1) * width.toInt());
        QCOMPARE(log.warningsWith("buildScreenGrid"), 0);
    } else {
        QVERIFY(tiles.isEmpty());
        QVERIFY(page->mapView()->shownScreens().isEmpty());
        QCOMPARE(log.warningsWith("buildScreenGrid"), 1);
    }
}

// "确定", deleting a wall and renaming a group tell the operator which of the two
// wall files could not be written (a folder stands where the file should be).
void TestWallEditorLimits::failedSavesAreNamed_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("blocked"); // "" writes both
    for (const char *command : {"ok", "delete", "rename"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, written").arg(command))) << command << QString();
        QTest::newRow(qPrintable(QStringLiteral("%1, layout file").arg(command))) << command << kLayout;
        QTest::newRow(qPrintable(QStringLiteral("%1, output list").arg(command))) << command << kList;
    }
}

void TestWallEditorLimits::failedSavesAreNamed()
{
    QFETCH(QString, command);
    QFETCH(QString, blocked);
    WallGroupsFile::write({{1, {QStringLiteral("1;1;Hall;1;1;1920;1080;600001;")}}});
    page->refreshTreeListRight(false);
    page->onTreeItemClicked(page->treeWidget()->topLevelItem(0)->child(0), 0);
    if (!blocked.isEmpty()) {
        QFile::remove(blocked);
        QVERIFY(QDir().mkpath(blocked));
    }
    takeNotices(); // what the set-up told is not the point here
    if (command == "ok") {
        page->findChild<QPushButton *>("okBut")->click();
    } else if (command == "delete") {
        page->findChild<QPushButton *>("m_deleteScreenGroupBtn")->click();
    } else {
        QTimer::singleShot(100, [] {
            auto *dialog = qobject_cast<scanSetup *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->m_pNameEdit->setText(QStringLiteral("大厅"));
            dialog->okButton()->click();
        });
        page->findChild<QPushButton *>("m_ModifyGroupName")->click();
    }
    const QStringList errors = takeNoticeTexts(FHelper::ErrorNotice);
    if (blocked.isEmpty()) {
        QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0)));
    } else {
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(blocked), qPrintable(errors.first()));
    }
}

VELKORA_ISOLATED_TEST_MAIN(TestWallEditorLimits)
#include "tst_walleditorlimits.moc"
