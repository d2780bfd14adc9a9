// Page host: page order, page selection and its bounds, the output-node search of
// page 3, the home page's first-show discovery, the preview start, the registrations
// of the pages with the layers below, and the wall-view snapshot.
#include "busyoverlayguard.h"
#include "waiting_interface.h"
#include "cusermanage.h"
#include "fakenode.h"
#include "faketime.h"
#include "homepagewidget.h"
#include "inputconfigurationwidget.h"
#include "linkpeers.h"
#include "mcentermainwindow.h"
#include "mpreviewlistwidget.h"
#include "mscreenviewwidget.h"
#include "outputconfigurationwidget.h"
#include "outputgroupwidget.h"
#include "preview/previewlistpeer.h"
#include "screengroupmanagementwidget.h"
#include "sendrecorder.h"
#include "udpcommunication.h"
#include "wallhost.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsView>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

// Drives the client's one main window, with the page singletons inside it, and compares page,
// group, network and file results with expected values. The logged-in account decides which pages
// open, so rebuildHost sets the account, deletes the window and builds a new one under it. The
// tests share that window, the current folder and the UDP socket, and run in the order the slots
// are declared. Searches are checked at fake nodes and, with stepped time, in a recorder of sent
// texts; snapshots are checked through the files they leave.
Q_DECLARE_METATYPE(User_Info)

namespace {
// Group 0 gets all four pages even with every flag false, as the administrator row below shows.
// For groups 1 and 2 the flags decide.
User_Info account(qint32 group, bool home, bool input, bool output, bool wall)
{
    User_Info user;
    user.nUserId = 7;
    user.nGroup = group;
    user.bHomePage = home;
    user.bInputConfiguration = input;
    user.bOutputConfiguration = output;
    user.bScreenGroupManagement = wall;
    return user;
}

// Only datagrams that are exactly the search text count, so other traffic on the same port does
// not change the result.
int discoveryCount(const FakeNode &node, quint16 port)
{
    int n = 0;
    for (const FakeDatagram &d : node.receivedOnPort(port))
        n += d.bytes == "FIND_NODE_UNI" ? 1 : 0;
    return n;
}
} // namespace

// A test starts with the window as the one before left it. One that changes the account, the
// configuration file or the set of pages must therefore end with a rebuild as administrator.
class TestPageHost : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pagesInOrder();
    void registrations();
    void changeIndex_data();
    void changeIndex();
    void pageThreeSearchesEachTime();
    void firstShowDiscovery();
    void previewsStarted();
    void snapshotWhenShown();
    void noSnapshotWhenHidden();
    void noSnapshotWhenPageGoesMeanwhile();
    void groupNamesReachTheHomePage();
    void ordinaryAccountPages_data();
    void ordinaryAccountPages();

private:
    // Asks for the window at each use instead of keeping a pointer, which would dangle after
    // rebuildHost.
    MCenterMainWindow *host() { return MCenterMainWindow::getInstance(); }
    void rebuildHost(const User_Info &user);

    QTemporaryDir m_dir;
};

void TestPageHost::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The snapshot and configuration paths below are relative, so this must come before the first
    // host is built and keeps their files in the temporary folder.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    if (FakeNetwork::isIsolated()) {
        UdpCommunication::getInstance()->udpBind(QStringLiteral("127.0.0.1"));
        QVERIFY(UdpCommunication::getInstance()->isBound());
    }
    rebuildHost(account(0, false, false, false, false));
}

void TestPageHost::cleanupTestCase()
{
    delete MCenterMainWindow::getInstance();
}

void TestPageHost::rebuildHost(const User_Info &user)
{
    // The account goes in first, so that the new host starts on a page this account may open.
    CUserManage::getInstance()->setLoggedInUser(user);
    // The host owns the pages: deleting it lets the next getInstance build all anew.
    delete MCenterMainWindow::getInstance();
    // This call builds the new window, so the page singletons exist again when rebuildHost
    // returns.
    host()->resize(1200, 700);
}

void TestPageHost::pagesInOrder()
{
    QStackedWidget *stack = host()->stackedWidget();
    QCOMPARE(stack->objectName(), QStringLiteral("mainStackedWidget"));
    QCOMPARE(host()->objectName(), QStringLiteral("MCenterMainWindow"));
    QCOMPARE(stack->count(), 4);
    // QCOMPARE needs both sides of one type, hence the casts. Pointers are compared, so a second
    // instance of a page would fail even at the right position.
    QCOMPARE(stack->widget(0), static_cast<QWidget *>(HomePageWidget::getInstance()));
    QCOMPARE(stack->widget(1), static_cast<QWidget *>(InputConfigurationWidget::getInstance()));
    QCOMPARE(stack->widget(2), static_cast<QWidget *>(OutputConfigurationWidget::getInstance()));
    QCOMPARE(stack->widget(3), static_cast<QWidget *>(ScreenGroupManagementWidget::getInstance()));
    QCOMPARE(stack->currentIndex(), 0);
    for (int i = 0; i < 4; ++i)
        QVERIFY(host()->isAncestorOf(stack->widget(i)));
    // The home page hosts the live wall view and the output-group bar.
    HomePageWidget *home = HomePageWidget::getInstance();
    QVERIFY(home->isAncestorOf(home->screenViewWidget()));
    QVERIFY(home->isAncestorOf(home->outputGroupWidget()));
    QCOMPARE(home->curGroupIndex, 1);
}

void TestPageHost::registrations()
{
    HomePageWidget *home = HomePageWidget::getInstance();
    // The cast goes to the registered interface because that base may lie at another address than
    // the page object itself.
    QCOMPARE(Peers<LinkConsolePeer>::get(), static_cast<LinkConsolePeer *>(home));
    QCOMPARE(Peers<LinkInputPagePeer>::get(),
             static_cast<LinkInputPagePeer *>(InputConfigurationWidget::getInstance()));
    QCOMPARE(Peers<LinkOutputPagePeer>::get(),
             static_cast<LinkOutputPagePeer *>(OutputConfigurationWidget::getInstance()));
    QCOMPARE(Peers<LinkWallEditorPeer>::get(),
             static_cast<LinkWallEditorPeer *>(ScreenGroupManagementWidget::getInstance()));
    QCOMPARE(BusyOverlayGuard::overlayTarget(), static_cast<QWidget *>(home));
    QCOMPARE(Peers<PreviewListPeer>::get(), static_cast<PreviewListPeer *>(home));

    // The wall view follows the home page's group.
    home->switchScreenGroup(5);
    QCOMPARE(WallHost::instance()->curGroupIndex(), 5);
    QCOMPARE(home->screenViewWidget()->m_curGroupIndex, 5);
    home->switchScreenGroup(35); // outside 1..34: kept
    QCOMPARE(home->curGroupIndex, 5);
    // 0 lies just below the lowest group as 35 lies just above the highest, so both ends of the
    // range are covered.
    home->switchScreenGroup(0);
    QCOMPARE(home->curGroupIndex, 5);
    // Group 1 is the lowest valid number, so this switch does take effect, and the peer used by
    // the layers below must report it too.
    home->switchScreenGroup(1);
    QCOMPARE(Peers<LinkConsolePeer>::get()->currentGroupIndex(), 1);
}

void TestPageHost::changeIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");
    // Rejected indexes expect 2 because changeIndex selects page 2 beforehand. With pages 0 to 3,
    // index 4 is the first one past the end. Page 3 is left to pageThreeSearchesEachTime.
    QTest::newRow("below") << -1 << 2;
    QTest::newRow("past the last") << 4 << 2;
    QTest::newRow("far past") << 1000 << 2;
    QTest::newRow("home") << 0 << 0;
    QTest::newRow("input") << 1 << 1;
    QTest::newRow("output") << 2 << 2;
}

void TestPageHost::changeIndex()
{
    QFETCH(int, index);
    QFETCH(int, expected);
    // A known starting page makes an ignored index visible: after -1 the stack must still show 2.
    host()->getChangeIndex(2);
    host()->getChangeIndex(index);
    QCOMPARE(host()->stackedWidget()->currentIndex(), expected);
}

void TestPageHost::pageThreeSearchesEachTime()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs the private test network");
    FakeNode node(FakeNode::Output, QStringLiteral("127.0.0.3"));
    // The node records the searches but does not answer them.
    node.answersDiscovery = false;
    QVERIFY2(node.start(), qPrintable(node.errorString()));

    host()->getChangeIndex(3);
    QCOMPARE(host()->stackedWidget()->currentIndex(), 3);
    QVERIFY(node.waitForDatagrams(1, 30000, 3700));
    // Page 3 is already current here. QStackedWidget signals only a real change of page, so a
    // search hung on that signal would not be repeated.
    host()->getChangeIndex(3);
    QVERIFY(node.waitForDatagrams(2, 30000, 3700));
    QCOMPARE(discoveryCount(node, 3700), 2);

    // Pages other than 3 search nothing.
    node.clearReceived();
    host()->getChangeIndex(1);
    host()->getChangeIndex(-1);
    // There is no event to wait for when nothing should arrive, so a wrongly sent search gets 200
    // ms to show up.
    QTest::qWait(200);
    QCOMPARE(discoveryCount(node, 3700), 0);
}

void TestPageHost::firstShowDiscovery()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs the private test network");
    // The search belongs to the first show, so the test needs a host that has not been shown yet.
    rebuildHost(account(0, false, false, false, false));
    FakeNode output(FakeNode::Output, QStringLiteral("127.0.0.3"));
    FakeNode input(FakeNode::Input, QStringLiteral("127.0.0.4"));
    output.answersDiscovery = false;
    input.answersDiscovery = false;
    QVERIFY2(output.start(), qPrintable(output.errorString()));
    QVERIFY2(input.start(), qPrintable(input.errorString()));

    HomePageWidget *home = HomePageWidget::getInstance();
    // Any group other than 1 would do: it makes the later selection of group 1 visible as a change
    // from 4 to 1.
    home->curGroupIndex = 4;
    // Clock and recorder must exist before show(), so that the delays it starts can be stepped and
    // its sends are recorded.
    FakeTime time;
    SendRecorder sent;
    const QString find = QStringLiteral("FIND_NODE_UNI");
    host()->show();
    QVERIFY(QTest::qWaitForWindowExposed(host()));
    // The search starts one second after the first show.
    time.advance(999);
    QVERIFY(!sent.texts(QString(), 3700).contains(find));
    // 999 + 1 ms completes the second; the check before it proves that the search does not start
    // early.
    time.advance(1);
    QVERIFY(sent.texts(QString(), 3700).contains(find));
    QVERIFY(UdpCommunication::getInstance()->bScan);
    QVERIFY(!UdpCommunication::getInstance()->isOutputConfigurationButClicked);
    QVERIFY(output.waitForDatagrams(1, 30000, 3700));
    QVERIFY(input.waitForDatagrams(1, 30000, 11));
    // One search reaches both kinds of node, outputs on port 3700 and inputs on port 11, and each
    // gets it once.
    QCOMPARE(discoveryCount(output, 3700), 1);
    QCOMPARE(discoveryCount(input, 11), 1);

    // Group 1 is selected two seconds after the search.
    time.advance(1999);
    QCOMPARE(home->curGroupIndex, 4);
    // 1999 + 1 ms after the search, which is 3000 ms after the show.
    time.advance(1);
    QTRY_COMPARE_WITH_TIMEOUT(home->curGroupIndex, 1, 30000);
    QVERIFY(home->outputGroupWidget()->butList.at(0)->isChecked());

    // A second show searches no more.
    sent.clear();
    host()->hide();
    host()->show();
    // Ten seconds is well past the 1 s and 2 s delays of a first show, so a repeated search would
    // have been sent by now.
    time.advance(10000);
    QVERIFY(!sent.texts(QString(), 3700).contains(find));
    host()->hide();
}

void TestPageHost::previewsStarted()
{
    // The players start here (FFmpeg with RTSP support is installed): the row shows its first page.
    QVERIFY(host()->previewsStarted());
    MPreviewListWidget *row = HomePageWidget::getInstance()->previewListWidget();
    QVERIFY(!row->upButton()->isEnabled());
    // An enabled down button means there are more tiles than fit on one page.
    QVERIFY(row->downButton()->isEnabled());
    // The host is hidden at this point, so isVisible() would be false for every tile.
    // isVisibleTo(row) tells whether a tile would show once the row does.
    for (int i = 0; i < row->tiles().size(); ++i)
        QCOMPARE(row->tiles().at(i)->isVisibleTo(row), i < MPreviewListWidget::TilesPerPage);
}

void TestPageHost::snapshotWhenShown()
{
    host()->getChangeIndex(0);
    host()->show();
    QVERIFY(QTest::qWaitForWindowExposed(host()));
    MScreenViewWidget *wall = HomePageWidget::getInstance()->screenViewWidget();
    QGraphicsView *view = wall->graphicsView();
    QRect expected = view->mapFromScene(wall->backgroundItem()->geometry()).boundingRect();
    // The bounding rectangle of a polygon includes its last pixel: corners at 0 and 400 give a
    // width of 401. Taking one off the right and the bottom gives the 400 expected of the picture.
    expected.adjust(0, 0, -1, -1);
    QVERIFY(expected.width() > 10 && expected.height() > 10);

    // A file left from before must not pass for the new snapshot.
    QFile::remove("data/snaps/12.jpg");
    host()->snap(12, 50);
    QImage image("data/snaps/12.jpg");
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), expected.size());
    QVERIFY(!image.hasAlphaChannel());
    host()->hide();
}

void TestPageHost::noSnapshotWhenHidden()
{
    host()->hide();
    QFile::remove("data/snaps/13.jpg");
    host()->snap(13, 0);
    QVERIFY(!QFileInfo::exists("data/snaps/13.jpg"));

    // Shown but minimised: no snapshot either.
    host()->showMinimized();
    host()->snap(13, 0);
    QVERIFY(!QFileInfo::exists("data/snaps/13.jpg"));
    host()->hide();
}

// The home page may go during the snapshot's pause: no page is built in its place
// and nothing is written.
void TestPageHost::noSnapshotWhenPageGoesMeanwhile()
{
    host()->getChangeIndex(0);
    // The test before left the window minimised, and a plain show() would keep that state.
    host()->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(host()));
    QPointer<HomePageWidget> page(HomePageWidget::getInstance());
    QFile::remove("data/snaps/14.jpg");
    // A zero timer fires only once events are processed. Nothing does so before snap() pauses, so
    // the page is deleted in the middle of the snapshot.
    QTimer::singleShot(0, [] { HomePageWidget::resetInstance(); });
    host()->snap(14, 50);
    // Proves that the deletion really happened during snap(), without which the checks below would
    // say nothing.
    QVERIFY(!page);
    int pages = 0;
    // Counts the existing widgets because HomePageWidget::getInstance() would itself build the
    // missing page.
    for (QWidget *w : QApplication::allWidgets())
        pages += qobject_cast<HomePageWidget *>(w) ? 1 : 0;
    QCOMPARE(pages, 0);
    QVERIFY(!QFileInfo::exists("data/snaps/14.jpg"));
    host()->hide();
    // The stack has lost its home page, so later tests need a whole new host.
    rebuildHost(account(0, false, false, false, false));
}

void TestPageHost::groupNamesReachTheHomePage()
{
    QDir().mkpath("config");
    {
        // QSettings writes its file at the latest when destroyed, so the inner block must close
        // before the host is rebuilt and reads the names.
        QSettings s("config/ScreenGroupManagement_Config.dat", QSettings::IniFormat);
        s.beginWriteArray("Order");
        for (int i = 0; i < 8; ++i) {
            s.setArrayIndex(i);
            s.setValue("groupIndex", i + 1);
        }
        s.endArray();
        for (int i = 1; i <= 8; ++i) {
            // Only group 2 gets a name of its own. The others keep the default "Output Group n",
            // which the buttons show translated, while the custom name must appear unchanged.
            s.setValue(QString("OutputGroup%1/Name").arg(i),
                       i == 2 ? QStringLiteral("大厅组") : QString("Output Group %1").arg(i));
            s.setValue(QString("OutputGroup%1/Index").arg(i), i);
        }
    }
    rebuildHost(account(0, false, false, false, false));
    const QList<QPushButton *> buttons = HomePageWidget::getInstance()->outputGroupWidget()->butList;
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("输出分组1"));
    QCOMPARE(buttons.at(1)->text(), QStringLiteral("大厅组"));
    QCOMPARE(buttons.at(2)->text(), QStringLiteral("输出分组3"));
    // The file goes before the rebuild, or the custom name would carry over into the following
    // tests.
    QFile::remove("config/ScreenGroupManagement_Config.dat");
    rebuildHost(account(0, false, false, false, false));
}

void TestPageHost::ordinaryAccountPages_data()
{
    QTest::addColumn<User_Info>("user");
    QTest::addColumn<int>("first");
    QTest::addColumn<QList<int>>("allowed");
    QTest::newRow("administrator") << account(0, false, false, false, false) << 0 << QList<int>{0, 1, 2, 3};
    QTest::newRow("home only") << account(1, true, false, false, false) << 0 << QList<int>{0};
    // The start page is the lowest allowed one, here 2, not always the home page.
    QTest::newRow("output and wall") << account(2, false, false, true, true) << 2 << QList<int>{2, 3};
    QTest::newRow("input only") << account(1, false, true, false, false) << 1 << QList<int>{1};
    // With no page allowed the stack stays at 0 but is disabled, which is what sets this row apart
    // from "home only".
    QTest::newRow("no page") << account(1, false, false, false, false) << 0 << QList<int>{};
    QTest::newRow("nobody logged in") << User_Info() << 0 << QList<int>{};
}

void TestPageHost::ordinaryAccountPages()
{
    QFETCH(User_Info, user);
    QFETCH(int, first);
    QFETCH(QList<int>, allowed);
    rebuildHost(user);
    QStackedWidget *stack = host()->stackedWidget();
    QCOMPARE(stack->currentIndex(), first);
    QCOMPARE(stack->isEnabled(), !allowed.isEmpty());
    for (int page = 0; page < 4; ++page) {
        const int before = stack->currentIndex();
        host()->getChangeIndex(page);
        // A refused page leaves the current one in place. For "output and wall" the start is 2:
        // pages 0 and 1 are refused and keep 2, page 2 stays, and page 3 moves to 3.
        QCOMPARE(stack->currentIndex(), allowed.contains(page) ? page : before);
    }
    rebuildHost(account(0, false, false, false, false));
}

VELKORA_ISOLATED_TEST_MAIN(TestPageHost)
#include "tst_pagehost.moc"
