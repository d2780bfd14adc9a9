/*
 * Runs the live wall view against a fake host and checks what swipes, drops, stacking, zooming and
 * closing leave behind. Qt calls init() and cleanup() around every test and every data row, so
 * each starts from a reset model, two inputs and a new view, held in host and view. Tests act
 * through the fixture's mouse and drop helpers or call the view directly, with open() as the short
 * way to place a window. They then compare the window's WINDOW_CONF record, the pool in
 * listWindowWidget, the open windows in listOpenWindowWidget or the rise of layoutsSent().
 */
#include "cscreenwidget.h"
#include "cwindowwidget.h"
#include "fakewallhost.h"
#include "fhelper.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "wallhost.h"
#include "wallviewfixture.h"

#include <QGraphicsView>
#include <QMimeData>
#include <QtTest>

#include <memory>

using namespace WallViewFixture;

// Opening, placing, stacking, zooming and closing windows on the live wall view. The
// link is not bound here: what goes out is counted by the view's layout counter
// (tst_layoutsend checks the datagrams themselves).
class TestWindowEditing : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void swipe_data();
    void swipe();
    void swipeNeedsAnInput();
    void pressOnWindow();
    void dropOpensInTheCell();
    void dropEdgeAndFullPool();
    void magnet_data();
    void magnet();
    void raiseAndLower();
    void zoom_data();
    void zoom();
    void sourceChange();
    void closeStoresVisibleWindows();

private:
    CWindowWidget *open(int card, const QRect &r);
    WINDOW_CONF rec(CWindowWidget *w) const { return w->getWindowConf(); }
    // Built from width and height, so a full screen compares as 1920 wide although QRect::right()
    // would give 1919.
    static QRect rectOf(const WINDOW_CONF &c) { return QRect(c.nX, c.nY, c.nWidth, c.nHeight); }

    FakeWallHost *host = nullptr;
    MScreenViewWidget *view = nullptr;
};

// A valid input is selected from the start because a swipe does not begin without one;
// swipeNeedsAnInput() takes it away again.
void TestWindowEditing::init()
{
    resetModel();
    host = new FakeWallHost();
    host->selectedInput = 1;
    addInput(1, QStringLiteral("A"), QStringLiteral("192.168.1.10"), true);
    addInput(2, QStringLiteral("B"), QStringLiteral("192.168.1.11"), true);
    view = new MScreenViewWidget();
}

// Qt also calls this after a failed check, so a test may return early without freeing anything.
// The view goes before the host because it reports to it, for example the plays counted in
// swipe().
void TestWindowEditing::cleanup()
{
    delete view;
    view = nullptr;
    delete host;
    host = nullptr;
    resetModel();
}

// Places a pool window at r without mouse or drop handling. It returns null when the pool is used
// up; the tests here open at most three this way.
CWindowWidget *TestWindowEditing::open(int card, const QRect &r)
{
    CWindowWidget *w = view->getFreeWindow();
    if (!w)
        return nullptr;
    // The record is copied, changed and set back, so fields not named here, such as nIndexWindow,
    // keep the window's own values.
    WINDOW_CONF c = w->getWindowConf();
    c.nIndexCard = card;
    c.nX = r.x();
    c.nY = r.y();
    c.nWidth = r.width();
    c.nHeight = r.height();
    w->setWindowConf(c, true);
    // Tests that count layouts read layoutsSent() after their open() calls, so a send caused here
    // would not disturb them.
    view->showWindow(w, false);
    return w;
}

void TestWindowEditing::swipe_data()
{
    QTest::addColumn<QList<QPointF>>("path");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QRect>("result");

    // One 800x500 screen shown at scale 1, split "1x1": an opened window is zoomed to
    // the whole screen.
    QTest::newRow("99x300: nothing") << QList<QPointF>{{100, 100}, {150, 250}, {199, 400}} << false << QRect();
    // Exactly 100 on both axes at the release is enough. The row above fails on its width of 99
    // although it is 300 high.
    QTest::newRow("100x100: a window") << QList<QPointF>{{100, 100}, {150, 150}, {200, 200}} << true
                                       << QRect(0, 0, 800, 500);
    // The size is measured from the first point, not the previous one: 200,200 gives 0x0, then
    // 450,450 gives 150x150, which opens.
    QTest::newRow("up-left shrinks to 0, back grows again")
        << QList<QPointF>{{300, 300}, {200, 200}, {450, 450}} << true << QRect(0, 0, 800, 500);
    QTest::newRow("up-left only: nothing") << QList<QPointF>{{300, 300}, {250, 250}, {100, 100}} << false << QRect();
    // Already on the grid: the automatic size changes nothing, the swipe sends itself.
    QTest::newRow("whole screen") << QList<QPointF>{{0, 0}, {400, 250}, {800, 500}} << true << QRect(0, 0, 800, 500);
}

void TestWindowEditing::swipe()
{
    QFETCH(QList<QPointF>, path);
    QFETCH(bool, opens);
    QFETCH(QRect, result);
    setGrid(1, 1, 1, 800, 500);
    view->screenLayout();
    showView(view, QSize(800, 500));
    // The path and the expected window sizes are in the same units only at scale 1.
    QCOMPARE(view->fScaleValueMin, 1.0);

    const int sent = view->layoutsSent();
    press(view, path.first());
    QVERIFY(view->bSwiping);
    // Kept in a local because a swipe that opens nothing clears pWinCurrent, and the window still
    // has to be examined after the release.
    CWindowWidget *w = view->pWinCurrent;
    QVERIFY(w);
    for (int i = 1; i < path.size(); ++i) {
        dragTo(view, path.at(i));
        const QPointF d = path.at(i) - path.first();
        // One negative distance collapses both axes: a move of -50,100 expects 0x0, not 0x100.
        const QSizeF expected = (d.x() < 0 || d.y() < 0) ? QSizeF(0, 0) : QSizeF(d.x(), d.y());
        QCOMPARE(w->size(), expected);
    }
    release(view, path.last());
    QVERIFY(!view->bSwiping);
    QCOMPARE(w->isVisible(), opens);
    QCOMPARE(view->listOpenWindowWidget.contains(w), opens);
    if (opens) {
        QCOMPARE(rectOf(rec(w)), result);
        QCOMPARE(rec(w).nIndexCard, 1);
        // The automatic size and the opening share one send; a rise of 2 would mean the same
        // window went out twice.
        QCOMPARE(view->layoutsSent(), sent + 1);
        QCOMPARE(host->plays.size(), 1);
    } else {
        QCOMPARE(view->layoutsSent(), sent);
        // The window is free for reuse, so its wall id is back at -1 and the view no longer points
        // at it.
        QCOMPARE(rec(w).nScreenConf.nSpliceUuid, -1);
        QCOMPARE(view->pWinCurrent, nullptr);
    }
}

// Without a selected input, or in matrix mode, the press must take no window, so the release 300
// px further on has nothing to open.
void TestWindowEditing::swipeNeedsAnInput()
{
    setGrid(1, 1, 1, 800, 500);
    view->screenLayout();
    showView(view, QSize(800, 500));
    host->selectedInput = -1;
    press(view, QPointF(100, 100));
    QVERIFY(!view->bSwiping);
    QCOMPARE(view->pWinCurrent, nullptr);
    release(view, QPointF(400, 400));
    QVERIFY(view->listOpenWindowWidget.isEmpty());
    // The open list alone would miss a window that was shown but not listed, so the whole pool is
    // checked.
    for (CWindowWidget *w : view->listWindowWidget)
        QVERIFY(!w->isVisible());

    // Matrix mode opens nothing by swiping either.
    host->selectedInput = 1;
    bMatrixMode = true;
    press(view, QPointF(100, 100));
    QVERIFY(!view->bSwiping);
    release(view, QPointF(400, 400));
}

// A press on an unlocked window belongs to that window and starts no swipe. With bLock set, the
// same press reaches the screen below and starts a swipe with another pool window.
void TestWindowEditing::pressOnWindow()
{
    setGrid(1, 1, 1, 800, 500);
    view->screenLayout();
    showView(view, QSize(800, 500));
    CWindowWidget *w = open(1, QRect(0, 0, 400, 400));
    press(view, QPointF(200, 200));
    QVERIFY(!view->bSwiping);
    release(view, QPointF(200, 200));

    WINDOW_CONF c = rec(w);
    c.bLock = true;
    w->setWindowConf(c, true);
    press(view, QPointF(200, 200));
    QVERIFY(view->bSwiping);
    QVERIFY(view->pWinCurrent != w);
    // 10x10 is too small to open, so the second window is given up and w stays the only open one.
    release(view, QPointF(210, 210));
    QCOMPARE(view->listOpenWindowWidget, QList<CWindowWidget *>{w});
}

// Two screens make the wall 3840 wide, so 768 px show it at 0.2. The drop point is 80,600 within
// the second screen, whose 2x2 cells are 960x540. That is column 0, row 1, so the window starts at
// 1920,540.
void TestWindowEditing::dropOpensInTheCell()
{
    setGrid(1, 1, 2);
    MScreenGroupManage::getInstance()->setSplitWindowMode(1, 1, QStringLiteral("2x2"));
    view->screenLayout();
    showView(view, QSize(768, 216));
    QCOMPARE(view->fScaleValueMin, 0.2);

    // The kind comes from the host and ends up in nCardType, while the input's number comes from
    // the mime data.
    host->selectedKind = 3;
    QVERIFY(dropAt(view, QPointF(2000, 600), inputMime("2", true)));
    QCOMPARE(view->listOpenWindowWidget.size(), 1);
    CWindowWidget *w = view->listOpenWindowWidget.first();
    QCOMPARE(rectOf(rec(w)), QRect(1920, 540, 960, 540));
    QCOMPARE(rec(w).nIndexCard, 2);
    QCOMPARE(rec(w).nCardType, 3);
    QCOMPARE(w->pScreenWidget, view->listScreenWidget.at(1));
    QCOMPARE(view->layoutsSent(), 1);

    // A drop relayed by a window lands on the screen below it.
    view->dropOnScreen(w, 1, QPointF(2100, 100));
    // The point counts in wall coordinates although a window is passed: 2100,100 is in the cell
    // above w. A second window opens there and w stays open.
    QCOMPARE(view->listOpenWindowWidget.size(), 2);
    QCOMPARE(rectOf(rec(view->listOpenWindowWidget.last())), QRect(1920, 0, 960, 540));
}

void TestWindowEditing::dropEdgeAndFullPool()
{
    setGrid(1, 1, 2);
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    model->setSplitWindowMode(1, 1, QStringLiteral("2x2"));
    // A spliced screen gives the window its wall, bound to the wall group.
    SCREEN_CONF s = model->getScreenConf(1, 1);
    s.nScreenConf.screenGroupType = VWP::SPLICESCREEN;
    model->setScreenConf(1, 1, s);
    SCREEN_MAP_CONF wall;
    wall.nSpliceUuid = 600001;
    model->setSpliceWallConf(1, wall);
    view->screenLayout();

    CScreenWidget *target = view->listScreenWidget.at(1);
    // 540 is exactly the line between the two rows. It belongs to the upper cell, so the window
    // starts at y 0.
    view->dropOnScreen(target, 1, QPointF(2000, 540));
    CWindowWidget *w = view->listOpenWindowWidget.first();
    QCOMPARE(rectOf(rec(w)), QRect(1920, 0, 960, 540));
    QCOMPARE(rec(w).nScreenConf.nBindIp, QStringLiteral("224.168.1.1"));
    QCOMPARE(rec(w).nScreenConf.nSpliceUuid, 600001);

    // All 300 open: a drop does nothing.
    while (CWindowWidget *free = view->getFreeWindow())
        view->listOpenWindowWidget.append(free);
    // The loop above ends because getFreeWindow() skips windows in the open list and returns null
    // once none is left.
    const int sent = view->layoutsSent();
    view->dropOnScreen(target, 1, QPointF(2000, 100));
    QCOMPARE(view->layoutsSent(), sent);
    QCOMPARE(view->listOpenWindowWidget.size(), MScreenViewWidget::WindowPoolSize);
}

void TestWindowEditing::magnet_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("aligned");
    // Only the near edge moves. The right edge stays at 3 + 501 = 504, so the width grows to 504.
    QTest::newRow("left edge 3 px in: snaps") << QRect(3, 100, 501, 300) << QRect(0, 100, 504, 300);
    QTest::newRow("left edge 5 px in: stays") << QRect(5, 100, 500, 300) << QRect(5, 100, 500, 300);
    // 1000 + 916 = 1916, which is 4 short of 1920 and still snaps.
    QTest::newRow("right edge 4 px short: snaps") << QRect(1000, 100, 916, 300) << QRect(1000, 100, 920, 300);
    // Snapping can also shrink a window: 500 + 582 = 1082 is pulled back to 1080, leaving a height
    // of 580.
    QTest::newRow("bottom 2 px below: snaps") << QRect(100, 500, 400, 582) << QRect(100, 500, 400, 580);
}

void TestWindowEditing::magnet()
{
    QFETCH(QRect, window);
    QFETCH(QRect, aligned);
    setGrid(1, 1, 1);
    view->screenLayout();
    CWindowWidget *w = open(1, QRect(0, 0, 100, 100));
    // The item's own rectangle, odd values included, as after a drag.
    w->setGeometry(window);
    w->setWindowConf(rec(w), false);
    // The unaligned rectangle is confirmed first, so the change checked below can only come from
    // alignWindowToScreen().
    QCOMPARE(rectOf(rec(w)), window);
    view->alignWindowToScreen(w);
    QCOMPARE(rectOf(rec(w)), aligned);
}

// The place in listWindowWidget is the stacking order, and the z value and nLayer follow it, while
// nIndexWindow stays with the window. Raising a moves it from place 0 to 299 and shifts b and c
// down to 0 and 1; lowering c then puts it at 0, below b.
void TestWindowEditing::raiseAndLower()
{
    setGrid(1, 1, 1);
    view->screenLayout();
    CWindowWidget *a = open(1, QRect(0, 0, 400, 400));
    CWindowWidget *b = open(1, QRect(100, 100, 400, 400));
    CWindowWidget *c = open(2, QRect(200, 200, 400, 400));
    const int sent = view->layoutsSent();

    // The last pool window is already on top and a is already at the bottom, so neither call has
    // anything to send.
    view->windowWidgetTopWindow(view->listWindowWidget.last());
    view->windowWidgetBottomWindow(a);
    QCOMPARE(view->layoutsSent(), sent);

    view->windowWidgetTopWindow(a);
    QCOMPARE(view->layoutsSent(), sent + 1);
    QCOMPARE(view->listWindowWidget.last(), a);
    QCOMPARE(view->listWindowWidget.indexOf(b), 0);
    QCOMPARE(int(a->zValue()), 299);
    QCOMPARE(rec(a).nLayer, 299);
    QCOMPARE(rec(a).nIndexWindow, 0);
    // Only open windows are listed, bottom first; the 297 unused ones between c and a are left
    // out.
    QCOMPARE(view->layoutWindows(), (QList<CWindowWidget *>{b, c, a}));

    view->windowWidgetBottomWindow(c);
    QCOMPARE(view->listWindowWidget.first(), c);
    QCOMPARE(int(c->zValue()), 0);
    QCOMPARE(rec(c).nIndexWindow, 2);
    QCOMPARE(view->layoutWindows(), (QList<CWindowWidget *>{c, b, a}));
    QCOMPARE(view->layoutsSent(), sent + 2);
    QVERIFY(rec(c).bLayerChanged == false);
}

// A window grows to cover the cells it touches. In 4x4 a cell is 480x270, so 500,300 to 600,400
// lies in column 1, row 1. In 2x2 the lines are at 960 and 540; 900 to 1100 and 500 to 600 cross
// both, so four cells make the whole screen.
void TestWindowEditing::zoom_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("zoomed");
    QTest::addColumn<int>("fontSize");
    QTest::newRow("2x2") << "2x2" << QRect(100, 100, 200, 200) << QRect(0, 0, 960, 540) << 10;
    QTest::newRow("4x4 inside one cell") << "4x4" << QRect(500, 300, 100, 100) << QRect(480, 270, 480, 270) << 7;
    QTest::newRow("across a line") << "2x2" << QRect(900, 500, 200, 100) << QRect(0, 0, 1920, 1080) << 10;
}

void TestWindowEditing::zoom()
{
    QFETCH(QString, mode);
    QFETCH(QRect, window);
    QFETCH(QRect, zoomed);
    QFETCH(int, fontSize);
    setGrid(1, 1, 1);
    MScreenGroupManage::getInstance()->setSplitWindowMode(1, 1, mode);
    view->screenLayout();
    CWindowWidget *w = open(1, window);
    const int sent = view->layoutsSent();
    view->windowWidgetZoomInWindow(w);
    QCOMPARE(rectOf(rec(w)), zoomed);
    QVERIFY(w->bZoomIn);
    QCOMPARE(w->nBaseFontSize, fontSize);
    QCOMPARE(view->layoutsSent(), sent + 1);
    // On the grid lines now: nothing more is sent.
    view->windowWidgetZoomInWindow(w);
    QCOMPARE(view->layoutsSent(), sent + 1);
}

void TestWindowEditing::sourceChange()
{
    setGrid(1, 1, 1);
    view->screenLayout();
    CWindowWidget *w = open(1, QRect(0, 0, 960, 540));
    open(2, QRect(960, 0, 960, 540));
    const int sent = view->layoutsSent();

    // The window's own signal, as a drop of an input on it gives it.
    std::unique_ptr<QMimeData> same(inputMime("1", true));
    // The drop is accepted although the window already shows this input, but nothing is sent. The
    // stored list is still empty because open() does not write it.
    QVERIFY(w->takeInputDrop(same.get(), nullptr, QPointF(10, 10)));
    QCOMPARE(view->layoutsSent(), sent);
    QVERIFY(MScreenGroupManage::getInstance()->getWindowList(1).isEmpty());

    std::unique_ptr<QMimeData> other(inputMime("2", true));
    QVERIFY(w->takeInputDrop(other.get(), nullptr, QPointF(10, 10)));
    QCOMPARE(view->layoutsSent(), sent + 1);
    const QList<WINDOW_CONF> stored = MScreenGroupManage::getInstance()->getWindowList(1);
    // Both visible windows are stored, not just the one whose input changed.
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored.first().nIndexWindow, 0);
    QCOMPARE(stored.first().nIndexCard, 2);
}

void TestWindowEditing::closeStoresVisibleWindows()
{
    setGrid(1, 1, 2);
    view->screenLayout();
    // The window spans 1800 to 2200, across the line between the two screens at 1920.
    CWindowWidget *a = open(1, QRect(1800, 0, 400, 400));
    CWindowWidget *b = open(2, QRect(0, 0, 400, 400));
    view->getcloseCWindowWidget(a);
    QVERIFY(!a->isVisible());
    QCOMPARE(view->listOpenWindowWidget, QList<CWindowWidget *>{b});
    QList<WINDOW_CONF> stored = MScreenGroupManage::getInstance()->getWindowList(1);
    QCOMPARE(stored.size(), 1);
    // nIndexWindow identifies the survivor, so this fails if the closed window were stored instead
    // of b.
    QCOMPARE(stored.first().nIndexWindow, rec(b).nIndexWindow);

    // The next window takes the freed slot, below b.
    QCOMPARE(view->getFreeWindow(), a);
    QCOMPARE(int(a->zValue()), 0);

    // removeWindow drops b from the open list but leaves it shown and stored.
    view->removeWindow(b);
    QVERIFY(view->listOpenWindowWidget.isEmpty());
    QVERIFY(b->isVisible());
    QCOMPARE(MScreenGroupManage::getInstance()->getWindowList(1).size(), 1);
}

QTEST_MAIN(TestWindowEditing)
#include "tst_windowediting.moc"
