/*
 * Drives one wall window inside a live view and checks its record, its geometry and its signals
 * together. openWindow takes a window from the view's pool and gives it an input and a rectangle;
 * the tests then act on it by mouse, menu, drop or direct call, with points given in wall pixels.
 * Time comes from a fake clock, so the double-click guard is tested to the millisecond, and video
 * comes from a fake host that records play and stop calls and hands out pictures. Clock, host and
 * view are created in that order and destroyed in reverse.
 */
#include "cscreenwidget.h"
#include "cwindowwidget.h"
#include "faketime.h"
#include "fakewallhost.h"
#include "fhelper.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "preview/previewrenderer.h"
#include "wallviewfixture.h"

#include <QAction>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QWindow>
#include <QTreeWidget>
#include <QtTest>

using namespace WallViewFixture;

// A 1920 x 1080 wall (one screen) in a 1200 x 540 view: scale 0.5, margins of 120
// pixels left and right, so pointer positions outside the wall stay on the viewport.
class TestCWindowWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void applyGeometryNormalises_data();
    void applyGeometryNormalises();
    void setWindowConfRefusesForeignNumbers();
    void dragByMouse_data();
    void dragByMouse();
    void leavingTheWallCloses_data();
    void leavingTheWallCloses();
    void zeroLengthDragChangesNothing();
    void doubleClickGuard();
    void doubleClickOnTitleMaximises();
    void matrixModeRefusesEditing();
    void fullScreenMode();
    void zoomWithoutPrecondition();
    void buttonsFollowSizeAndScale();
    void titleButtonsByMouse();
    void contextMenu();
    void drops_data();
    void drops();
    void dropFromInputTree();
    void showKeepsStreamHideResets();
    void previewPaintedFromLatestFrame();
    void repaintOnlyForNewPictures();
    void previewCropWhileHovered();
    void stackingMovesRenderer();
    void titleAndTooltip();

private:
    CWindowWidget *openWindow(const QRect &r);
    // Moves the test's clock past the double-click guard.
    static constexpr int kGuardMs = 200;
    void waitGuard() { m_time->advance(kGuardMs); }

    FakeTime *m_time = nullptr;
    FakeWallHost *m_host = nullptr;
    MScreenViewWidget *m_view = nullptr;
};

// Shared state is cleared first and the view is built last, against the clock, host and grid as
// they then stand. FHelper::bFullScreenMode is static and would carry over from another test, so
// it is set here as well as in cleanup.
void TestCWindowWidget::init()
{
    resetModel();
    FHelper::bFullScreenMode = false;
    // Before the view: its windows start their click clocks when built.
    m_time = new FakeTime;
    m_host = new FakeWallHost();
    addInput(1, QStringLiteral("A"), QStringLiteral("192.168.1.10"), true);
    addInput(5, QStringLiteral("E"), QStringLiteral("192.168.1.15"), true);
    addInput(12, QStringLiteral("L"), QStringLiteral("192.168.1.22"), true);
    addInput(13, QStringLiteral("M"), QStringLiteral("192.168.1.23"), true);
    setGrid(1, 1, 1);
    MScreenGroupManage::getInstance()->setScreenConf(1, 0, screen(0, 0, 0, 1920, 1080, "192.168.1.21"));
    m_view = new MScreenViewWidget();
    showView(m_view, QSize(1200, 540));
    // The smaller of 1200 / 1920 = 0.625 and 540 / 1080 = 0.5. The edge and button positions used
    // in the tests are worked out for this scale.
    QCOMPARE(m_view->fScaleValueMin, 0.5);
}

// The view goes before the host and the clock, which its windows use while they exist, as when a
// hidden window stops its renderer.
void TestCWindowWidget::cleanup()
{
    delete m_view;
    m_view = nullptr;
    delete m_host;
    m_host = nullptr;
    delete m_time;
    m_time = nullptr;
    resetModel();
    FHelper::bFullScreenMode = false;
}

// Starts from the window's own record so that its number stays, since setWindowConf refuses a
// foreign one. show() changes flags in the record, so the wanted record is written after it.
CWindowWidget *TestCWindowWidget::openWindow(const QRect &r)
{
    CWindowWidget *w = m_view->getFreeWindow();
    WINDOW_CONF rec = w->getWindowConf();
    // A known input: the view sends each change and refuses windows without a source.
    rec.nIndexCard = 1;
    rec.nX = r.x();
    rec.nY = r.y();
    rec.nWidth = r.width();
    rec.nHeight = r.height();
    w->show();
    w->setWindowConf(rec, true);
    m_view->listOpenWindowWidget << w;
    return w;
}

// x is held at -4096 or above and rounded up to an even number, so 7 becomes 8 and -7 becomes -6;
// an odd width grows by one. y is left alone, even when odd as 51 is, except that -91 becomes -90.
// The item is 0.1 narrower than its record.
void TestCWindowWidget::applyGeometryNormalises_data()
{
    QTest::addColumn<QRect>("in");
    QTest::addColumn<QRect>("out");
    QTest::addColumn<double>("itemWidth");

    QTest::newRow("far left, -91, odd width") << QRect(-5000, -91, 301, 200) << QRect(-4096, -90, 302, 200) << 301.9;
    QTest::newRow("odd x rounds up") << QRect(7, 0, 400, 200) << QRect(8, 0, 400, 200) << 399.9;
    QTest::newRow("odd negative x rounds up") << QRect(-7, 10, 400, 200) << QRect(-6, 10, 400, 200) << 399.9;
    QTest::newRow("limit and -92 kept") << QRect(-4096, -92, 300, 150) << QRect(-4096, -92, 300, 150) << 299.9;
    QTest::newRow("even unchanged") << QRect(100, 51, 640, 361) << QRect(100, 51, 640, 361) << 639.9;
}

void TestCWindowWidget::applyGeometryNormalises()
{
    QFETCH(QRect, in);
    QFETCH(QRect, out);
    QFETCH(double, itemWidth);

    CWindowWidget *w = openWindow(in);
    const WINDOW_CONF rec = w->getWindowConf();
    QCOMPARE(QRect(rec.nX, rec.nY, rec.nWidth, rec.nHeight), out);
    QCOMPARE(w->geometry().x(), double(out.x()));
    QCOMPARE(w->geometry().y(), double(out.y()));
    QVERIFY(qAbs(w->geometry().width() - itemWidth) < 1e-9);
    QCOMPARE(w->geometry().height(), double(out.height()));

    // Storing takes the item's rectangle back unchanged.
    w->applyGeometry(false);
    // The 0.1 is given back on the way: an item 301.9 wide is stored as 302, so repeated storing
    // does not shrink the window.
    const WINDOW_CONF stored = w->getWindowConf();
    QCOMPARE(QRect(stored.nX, stored.nY, stored.nWidth, stored.nHeight), out);
}

// A record whose number is not acceptable is refused as a whole: neither its new x nor its new
// input gets through. The special number 9999 is accepted, its neighbours 9998 and 10000 are not.
void TestCWindowWidget::setWindowConfRefusesForeignNumbers()
{
    CWindowWidget *w = openWindow(QRect(100, 100, 400, 300));
    const int number = w->getWindowConf().nIndexWindow;
    for (int bad : {-1, 300, 9998, 10000}) {
        WINDOW_CONF rec = w->getWindowConf();
        rec.nIndexWindow = bad;
        rec.nX = 900;
        rec.nIndexCard = 12;
        w->setWindowConf(rec, true);
        QCOMPARE(w->getWindowConf().nIndexWindow, number);
        QCOMPARE(w->getWindowConf().nX, 100);
        QCOMPARE(w->getWindowConf().nIndexCard, 1);
    }
    WINDOW_CONF line = w->getWindowConf();
    line.nIndexWindow = 9999;
    w->setWindowConf(line, true);
    QCOMPARE(w->getWindowConf().nIndexWindow, 9999);
}

// Press and release points with the rectangle expected afterwards. No side gets shorter than 100:
// dragging the left edge from 206 to 756 would leave 50 pixels, so the edge stops at 700 and the
// right edge stays at 800.
void TestCWindowWidget::dragByMouse_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QRect>("expected");

    // The window: 200, 100, 600 x 400; the band is 20 wall pixels at scale 0.5.
    QTest::newRow("move") << QPointF(500, 300) << QPointF(700, 400) << QRect(400, 200, 600, 400);
    QTest::newRow("left edge past minimum keeps right edge")
        << QPointF(206, 300) << QPointF(756, 300) << QRect(700, 100, 100, 400);
    QTest::newRow("right edge grows") << QPointF(794, 300) << QPointF(994, 300) << QRect(200, 100, 800, 400);
    QTest::newRow("top edge") << QPointF(500, 106) << QPointF(500, 206) << QRect(200, 200, 600, 300);
    // Both sides hit the minimum at once, and the top-left corner, opposite the one being dragged,
    // does not move.
    QTest::newRow("bottom-right corner inwards past size")
        << QPointF(794, 494) << QPointF(150, 150) << QRect(200, 100, 100, 100);
    QTest::newRow("top-left corner") << QPointF(206, 106) << QPointF(306, 206) << QRect(300, 200, 500, 300);
}

void TestCWindowWidget::dragByMouse()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QRect, expected);

    CWindowWidget *w = openWindow(QRect(200, 100, 600, 400));
    QSignalSpy geometry(w, &CWindowWidget::signalWindowWidgetGeometryChange);
    QSignalSpy closed(w, &CWindowWidget::closeCWindowWidget);

    press(m_view, from);
    // Going by way of the midpoint shows that several moves end at the same rectangle as a single
    // one would.
    dragTo(m_view, (from + to) / 2);
    dragTo(m_view, to);
    // While the button is held the record follows the item.
    const WINDOW_CONF during = w->getWindowConf();
    QCOMPARE(QRect(during.nX, during.nY, during.nWidth, during.nHeight), expected);
    release(m_view, to);

    const WINDOW_CONF rec = w->getWindowConf();
    QCOMPARE(QRect(rec.nX, rec.nY, rec.nWidth, rec.nHeight), expected);
    QCOMPARE(w->geometry().left(), double(expected.left()));
    QVERIFY(qAbs(w->geometry().width() - (expected.width() - 0.1)) < 1e-9);
    QCOMPARE(geometry.size(), 1);
    QCOMPARE(geometry.first().at(0).value<CWindowWidget *>(), w);
    QCOMPARE(geometry.first().at(1).toBool(), true);
    QCOMPARE(closed.size(), 0);
    QVERIFY(w->isVisible());
}

// The window moves by the pointer's path: going to x 250 puts its left edge at -50, to x 1900 its
// right edge at 2200 of 1920, and to y 1000 its bottom at 1200 of 1080. In these three the pointer
// itself is still on the wall.
void TestCWindowWidget::leavingTheWallCloses_data()
{
    QTest::addColumn<QPointF>("to");

    // From the body point 500, 300 of the window 200, 100, 600 x 400.
    QTest::newRow("release point outside the wall") << QPointF(-100, 300);
    QTest::newRow("top-left corner leaves") << QPointF(250, 300);
    QTest::newRow("bottom-right corner leaves") << QPointF(1900, 300);
    QTest::newRow("bottom edge leaves") << QPointF(500, 1000);
}

void TestCWindowWidget::leavingTheWallCloses()
{
    QFETCH(QPointF, to);

    CWindowWidget *w = openWindow(QRect(200, 100, 600, 400));
    QSignalSpy geometry(w, &CWindowWidget::signalWindowWidgetGeometryChange);
    QSignalSpy closed(w, &CWindowWidget::closeCWindowWidget);
    drag(m_view, QPointF(500, 300), to);

    QCOMPARE(closed.size(), 1);
    QCOMPARE(geometry.size(), 0);
    // Closing hides the pool item; it stays in the pool.
    QVERIFY(!w->isVisible());
    QVERIFY(!m_view->listOpenWindowWidget.contains(w));
    QVERIFY(m_view->listWindowWidget.contains(w));
}

void TestCWindowWidget::zeroLengthDragChangesNothing()
{
    CWindowWidget *w = openWindow(QRect(200, 100, 600, 400));
    // Lets the guard from building the window run out, so that only the click below could hold
    // back the double-click.
    waitGuard();
    QSignalSpy geometry(w, &CWindowWidget::signalWindowWidgetGeometryChange);
    QSignalSpy zoomIn(w, &CWindowWidget::signalZoomInWindow);

    press(m_view, QPointF(500, 300));
    release(m_view, QPointF(500, 300));
    QCOMPARE(geometry.size(), 0);
    QCOMPARE(w->geometry().topLeft(), QPointF(200, 100));

    // The click time was not touched: a double-click right away is taken.
    doubleClick(m_view, QPointF(500, 300));
    // The clock has not moved since the press, so a click that restarted the guard would have made
    // this double-click fail.
    QCOMPARE(zoomIn.size(), 1);
}

// The guard is 200 ms with the limit included: at 199 a double-click is dropped, at 200 it is
// taken. A dropped one does not restart the count, which is why a single further millisecond is
// enough each time.
void TestCWindowWidget::doubleClickGuard()
{
    CWindowWidget *w = openWindow(QRect(200, 100, 600, 400));
    QSignalSpy zoomIn(w, &CWindowWidget::signalZoomInWindow);
    QSignalSpy zoomOut(w, &CWindowWidget::signalZoomOutWindow);
    QSignalSpy doubled(w, &CWindowWidget::signalWindowDoubleClicked);

    // Right after the window was built: too soon.
    m_time->advance(kGuardMs - 1);
    doubleClick(m_view, QPointF(500, 300));
    QCOMPARE(doubled.size(), 0);
    m_time->advance(1);
    doubleClick(m_view, QPointF(500, 300));
    QCOMPARE(zoomIn.size(), 1);
    QCOMPARE(doubled.size(), 1);
    QVERIFY(w->bZoomIn);

    // The guard counts from the last double-click taken.
    m_time->advance(kGuardMs - 1);
    doubleClick(m_view, QPointF(500, 300));
    QCOMPARE(doubled.size(), 1);
    QVERIFY(w->bZoomIn);

    m_time->advance(1);
    doubleClick(m_view, QPointF(500, 300));
    QCOMPARE(zoomOut.size(), 1);
    QCOMPARE(zoomOut.first().at(1).toBool(), true);
    QCOMPARE(doubled.size(), 2);

    // A completed drag counts as a click.
    waitGuard();
    // Moves the window from x 200 to 220, so its left resize band then runs from 220 to 240.
    drag(m_view, QPointF(500, 300), QPointF(520, 300));
    m_time->advance(kGuardMs - 1);
    doubleClick(m_view, QPointF(520, 300));
    QCOMPARE(doubled.size(), 2);
    m_time->advance(1);
    doubleClick(m_view, QPointF(520, 300));
    QCOMPARE(doubled.size(), 3);

    // The resize bands do nothing.
    waitGuard();
    doubleClick(m_view, QPointF(226 + 20, 300));
    doubleClick(m_view, QPointF(224, 300));
    QCOMPARE(doubled.size(), 4);
    // Waiting once more leaves the band as the only reason for the double-click at 224 to be
    // ignored.
    waitGuard();
    doubleClick(m_view, QPointF(224, 300));
    QCOMPARE(doubled.size(), 4);
}

// y 135 is 35 below the window's top: clear of the 20-pixel border band and still within the
// 50-pixel title. There a double-click maximises, while on the body it zooms.
void TestCWindowWidget::doubleClickOnTitleMaximises()
{
    CWindowWidget *w = openWindow(QRect(200, 100, 600, 400));
    QSignalSpy geometry(w, &CWindowWidget::signalWindowWidgetGeometryChange);
    waitGuard();
    // Title band 50, border band 20 at scale 0.5.
    doubleClick(m_view, QPointF(400, 135));
    QVERIFY(w->getWindowConf().bFullScreen);
    QCOMPARE(w->geometry(), QRectF(0, 0, 1919.9, 1080));
    QCOMPARE(w->maxButton()->imagePath(), QStringLiteral("style/icons/max.png"));
    QCOMPARE(geometry.size(), 1);

    // While maximised the window does not move.
    drag(m_view, QPointF(900, 500), QPointF(1000, 600));
    QCOMPARE(w->geometry().topLeft(), QPointF(0, 0));

    // The same call serves both directions. It goes back to the rectangle held from before
    // maximising, so the drag tried in between leaves no trace.
    w->actionSwithMaxNormal();
    QVERIFY(!w->getWindowConf().bFullScreen);
    QCOMPARE(w->geometry().topLeft(), QPointF(200, 100));
    QCOMPARE(w->getWindowConf().nWidth, 600);
    // The icon names the state the window is in, not the one a click leads to.
    QCOMPARE(w->maxButton()->imagePath(), QStringLiteral("style/icons/normal.png"));
    QCOMPARE(geometry.size(), 2);
}

// In matrix mode a move, a resize, the menu and maximising are all refused. A double-click is
// still reported through signalWindowDoubleClicked, but it no longer zooms.
void TestCWindowWidget::matrixModeRefusesEditing()
{
    CWindowWidget *w = openWindow(QRect(200, 100, 600, 400));
    QSignalSpy zoomIn(w, &CWindowWidget::signalZoomInWindow);
    QSignalSpy doubled(w, &CWindowWidget::signalWindowDoubleClicked);
    QSignalSpy geometry(w, &CWindowWidget::signalWindowWidgetGeometryChange);
    bMatrixMode = true;

    drag(m_view, QPointF(500, 300), QPointF(700, 400));
    drag(m_view, QPointF(794, 300), QPointF(994, 300));
    QCOMPARE(w->geometry().topLeft(), QPointF(200, 100));
    QCOMPARE(w->getWindowConf().nWidth, 600);
    QVERIFY(w->buildContextMenu() == nullptr);

    waitGuard();
    doubleClick(m_view, QPointF(500, 300));
    QCOMPARE(doubled.size(), 1);
    QCOMPARE(zoomIn.size(), 0);
    w->actionSwithMaxNormal();
    QVERIFY(!w->getWindowConf().bFullScreen);
    QCOMPARE(geometry.size(), 0);
}

// The two ways to maximise exclude each other: maximizeToScreen acts only while
// FHelper::bFullScreenMode is set, and actionSwithMaxNormal only while it is not. A refused call
// sends no geometry signal.
void TestCWindowWidget::fullScreenMode()
{
    CWindowWidget *w = openWindow(QRect(200, 100, 600, 400));
    QSignalSpy geometry(w, &CWindowWidget::signalWindowWidgetGeometryChange);

    w->maximizeToScreen();
    QCOMPARE(geometry.size(), 0);
    QCOMPARE(w->geometry().topLeft(), QPointF(200, 100));

    FHelper::bFullScreenMode = true;
    w->actionSwithMaxNormal();
    QCOMPARE(geometry.size(), 0);
    QVERIFY(!w->getWindowConf().bFullScreen);

    w->maximizeToScreen();
    QCOMPARE(geometry.size(), 1);
    QVERIFY(w->getWindowConf().bFullScreen);
    const WINDOW_CONF rec = w->getWindowConf();
    QCOMPARE(QRect(rec.nX, rec.nY, rec.nWidth, rec.nHeight), QRect(0, 0, 1920, 1080));
}

// Zooming out needs a zoom-in before it, and zooming in needs a window that is not maximised;
// otherwise the call sends no signal.
void TestCWindowWidget::zoomWithoutPrecondition()
{
    CWindowWidget *w = openWindow(QRect(200, 100, 600, 400));
    QSignalSpy zoomIn(w, &CWindowWidget::signalZoomInWindow);
    QSignalSpy zoomOut(w, &CWindowWidget::signalZoomOutWindow);

    w->actionZoomOutWindow();
    QCOMPARE(zoomOut.size(), 0);

    w->actionSwithMaxNormal();
    w->actionZoomInWindow();
    QCOMPARE(zoomIn.size(), 0);
    QVERIFY(!w->bZoomIn);
    w->actionSwithMaxNormal();

    // Zoom in, the view enlarges the window, zoom out restores the rectangle.
    w->actionZoomInWindow();
    QCOMPARE(zoomIn.size(), 1);
    // Plays the view's part by hand. The rectangle to return to, 200, 100, 600 x 400, is the one
    // from before this enlargement, so it must have been kept at the zoom-in.
    WINDOW_CONF big = w->getWindowConf();
    big.nX = 0;
    big.nY = 0;
    big.nWidth = 960;
    big.nHeight = 540;
    w->setWindowConf(big, true);
    QVERIFY(!w->bZoomIn); // any size change ends the zoom...
    w->bZoomIn = true;    // ...so the view marks it again
    w->actionZoomOutWindow();
    QCOMPARE(zoomOut.size(), 1);
    const WINDOW_CONF rec = w->getWindowConf();
    QCOMPARE(QRect(rec.nX, rec.nY, rec.nWidth, rec.nHeight), QRect(200, 100, 600, 400));
    QVERIFY(!w->bZoomIn);
}

// Whether a title button shows depends on size, scale and lock, and is worked out anew by resize,
// setfScaleValueMin and actionChangeLock.
void TestCWindowWidget::buttonsFollowSizeAndScale()
{
    CWindowWidget *w = openWindow(QRect(200, 100, 600, 400));
    w->setfScaleValueMin(1.0);
    QVERIFY(w->closeButton()->isVisible());
    QVERIFY(w->maxButton()->isVisible());
    QCOMPARE(w->closeButton()->pos(), QPointF(599.9 - 25, 0));
    QCOMPARE(w->closeButton()->size(), QSizeF(25, 25));

    // 300 wide: the resize shows the close button, a scale change hides it.
    w->resize(300, 200);
    QVERIFY(w->closeButton()->isVisible());
    QVERIFY(!w->maxButton()->isVisible());
    w->setfScaleValueMin(1.0);
    QVERIFY(!w->closeButton()->isVisible());

    // A locked window shows no maximise button.
    w->resize(600, 400);
    QVERIFY(w->maxButton()->isVisible());
    w->actionChangeLock();
    QVERIFY(!w->maxButton()->isVisible());

    // A scale that is no number is ignored.
    w->setfScaleValueMin(0.0);
    w->setfScaleValueMin(qQNaN());
    // The last good scale, 1.0, is still in force, as the unmoved button shows. A button kept at
    // 25 screen pixels has no size in wall pixels at scale 0.
    QCOMPARE(w->closeButton()->pos(), QPointF(599.9 - 25, 0));
}

void TestCWindowWidget::titleButtonsByMouse()
{
    CWindowWidget *w = openWindow(QRect(200, 100, 600, 400));
    QCOMPARE(w->scaleValue(), 0.5);
    QSignalSpy closed(w, &CWindowWidget::closeCWindowWidget);
    QSignalSpy geometry(w, &CWindowWidget::signalWindowWidgetGeometryChange);
    // The buttons keep 25 screen pixels: 50 wall pixels at scale 0.5, at the right
    // end of the title bar.
    QVERIFY(w->maxButton()->isVisible());
    // The close button takes x 750 to 800 and the maximise button 700 to 750 next to it, so 725,
    // 125 is the middle of the latter.
    press(m_view, QPointF(725, 125));
    release(m_view, QPointF(725, 125));
    QCOMPARE(geometry.size(), 1);
    QVERIFY(w->getWindowConf().bFullScreen);
    QCOMPARE(closed.size(), 0);

    // Maximised: the close button sits at the wall's right end.
    press(m_view, QPointF(1895, 25));
    release(m_view, QPointF(1895, 25));
    // The button moved with the right edge: at full width it covers about 1870 to 1920, with 1895
    // in the middle.
    QCOMPARE(closed.size(), 1);
    QVERIFY(!w->isVisible());
}

// The menu's check marks follow the record as it is when the menu is built. It has no parent, so
// the caller owns it.
void TestCWindowWidget::contextMenu()
{
    CWindowWidget *w = openWindow(QRect(200, 100, 600, 400));
    QScopedPointer<QMenu> menu(w->buildContextMenu());
    QVERIFY(menu);
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << a->text();
    QCOMPARE(texts,
             QStringList({"置顶", "置底", "关闭", "窗口放大", "窗口缩小", "锁定位置", "全屏", "主码流", "次码流"}));
    QVERIFY(!w->action("锁定位置")->isChecked());
    QVERIFY(!w->action("全屏")->isChecked());
    QVERIFY(w->action("主码流")->isChecked());
    QVERIFY(!w->action("次码流")->isChecked());
    QVERIFY(w->action("置顶")->isEnabled());
    QCOMPARE(menu->parent(), static_cast<QObject *>(nullptr));

    QSignalSpy stream(w, &CWindowWidget::signalCodeStreamChange);
    QSignalSpy top(w, &CWindowWidget::signalTopWindow);
    QSignalSpy bottom(w, &CWindowWidget::signalBottomWindow);
    QSignalSpy closed(w, &CWindowWidget::closeCWindowWidget);
    w->action("次码流")->trigger();
    QVERIFY(!w->getWindowConf().bMainStream);
    QCOMPARE(stream.size(), 1);
    QCOMPARE(stream.first().at(1).toBool(), false);
    w->action("置顶")->trigger();
    w->action("置底")->trigger();
    QCOMPARE(top.size(), 1);
    QCOMPARE(bottom.size(), 1);
    w->action("锁定位置")->trigger();
    QVERIFY(w->getWindowConf().bLock);

    // Rebuilt because the marks checked next have to come from the changed record; the reset also
    // deletes the first menu.
    menu.reset(w->buildContextMenu());
    QVERIFY(w->action("锁定位置")->isChecked());
    QVERIFY(!w->action("主码流")->isChecked());
    QVERIFY(w->action("次码流")->isChecked());

    // A locked window cannot be dragged.
    drag(m_view, QPointF(500, 300), QPointF(700, 400));
    QCOMPARE(w->geometry().topLeft(), QPointF(200, 100));

    w->action("关闭")->trigger();
    QCOMPARE(closed.size(), 1);
}

// The payload is the input number. When the drag carries no type of its own, a tree has to supply
// it, and there is none here, so the second row is refused although its number is good.
void TestCWindowWidget::drops_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("withUserType");
    QTest::addColumn<int>("windowNumber");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("card");
    QTest::addColumn<int>("relayed");

    // The window shows input 1 before the drop; a refused drop leaves it there.
    QTest::newRow("input with type") << QByteArray("5") << true << 0 << true << 5 << 0;
    QTest::newRow("foreign drag: no tree") << QByteArray("5") << false << 0 << false << 1 << 0;
    QTest::newRow("no number") << QByteArray("abc") << true << 0 << false << 1 << 0;
    QTest::newRow("empty") << QByteArray() << true << 0 << false << 1 << 0;
    // Window number 9999 takes no input itself: it passes 7 and the drop point on by
    // signalLineWindowDrop and still shows input 1.
    QTest::newRow("line window relays to the screen") << QByteArray("7") << true << 9999 << true << 1 << 1;
}

void TestCWindowWidget::drops()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, withUserType);
    QFETCH(int, windowNumber);
    QFETCH(bool, accepted);
    QFETCH(int, card);
    QFETCH(int, relayed);

    CWindowWidget *w = openWindow(QRect(200, 100, 600, 400));
    if (windowNumber == 9999) {
        WINDOW_CONF rec = w->getWindowConf();
        rec.nIndexWindow = 9999;
        w->setWindowConf(rec, true);
    }
    PreviewVideoRenderer *renderer = FakeWallHost::handle(3);
    w->pRenderer = renderer;
    QSignalSpy source(w, &CWindowWidget::signalWindowWidgetChangeVideoSource);
    QSignalSpy line(w, &CWindowWidget::signalLineWindowDrop);

    QScopedPointer<QMimeData> mime(inputMime(data, withUserType));
    QCOMPARE(dropAt(m_view, QPointF(500, 300), mime.data()), accepted);
    QCOMPARE(w->getWindowConf().nIndexCard, card);
    QCOMPARE(line.size(), relayed);
    if (relayed) {
        QCOMPARE(line.first().at(0).toInt(), 7);
        QCOMPARE(line.first().at(1).toPointF(), QPointF(500, 300));
    }
    if (accepted && !relayed) {
        QCOMPARE(source.size(), 1);
        QCOMPARE(w->getWindowConf().nCardType, 0);
        QCOMPARE(w->getPreviousWindowConf().nIndexCard, 1);
        QCOMPARE(m_host->plays.size(), 1);
        // The new input starts at once on the renderer the window already has.
        QCOMPARE(m_host->plays.first(), qMakePair(renderer, card));
    } else {
        QCOMPARE(source.size(), 0);
        // A relayed drop opens a new window of its own (the view's drop handling).
        if (!relayed)
            QVERIFY(m_host->plays.isEmpty());
    }
}

// Calls takeInputDrop directly in order to choose the drag's source. The payload gives only a
// number here, so the type must come from the tree's current row, stored one role after
// Qt::UserRole.
void TestCWindowWidget::dropFromInputTree()
{
    CWindowWidget *w = openWindow(QRect(200, 100, 600, 400));
    QScopedPointer<QMimeData> mime(inputMime("12", false));

    QTreeWidget tree;
    // A tree without a current row and a source that is no tree both fail to give the type, and
    // the record keeps its input.
    QVERIFY(!w->takeInputDrop(mime.data(), &tree, QPointF(500, 300)));
    QVERIFY(!w->takeInputDrop(mime.data(), w, QPointF(500, 300)));
    QCOMPARE(w->getWindowConf().nIndexCard, 1);

    QTreeWidgetItem *row = new QTreeWidgetItem(&tree);
    row->setData(0, Qt::UserRole, 12);
    row->setData(0, Qt::UserRole + 1, 3);
    tree.setCurrentItem(row);
    QVERIFY(w->takeInputDrop(mime.data(), &tree, QPointF(500, 300)));
    QCOMPARE(w->getWindowConf().nIndexCard, 12);
    QCOMPARE(w->getWindowConf().nCardType, 3);

    // A second source change keeps the record before it.
    QScopedPointer<QMimeData> again(inputMime("13", true));
    // No source is needed when the payload carries the type. The type 0 it brings replaces the 3
    // taken from the tree.
    QVERIFY(w->takeInputDrop(again.data(), nullptr, QPointF(500, 300)));
    QCOMPARE(w->getPreviousWindowConf().nIndexCard, 12);
    QCOMPARE(w->getWindowConf().nIndexCard, 13);
    QCOMPARE(w->getWindowConf().nCardType, 0);
}

// Showing keeps the stream choice and the input but makes the window valid and clears the lock and
// the layer mark. Hiding prepares it for its next use: main stream, no input (-1), type 0, no
// zoom, and neither renderer nor screen.
void TestCWindowWidget::showKeepsStreamHideResets()
{
    // Not opened through openWindow, which shows the window before it writes the record; here the
    // record must be in place first.
    CWindowWidget *w = m_view->getFreeWindow();
    WINDOW_CONF rec = w->getWindowConf();
    rec.bMainStream = false;
    rec.bLock = true;
    rec.bValid = false;
    rec.bLayerChanged = true;
    rec.nIndexCard = 4;
    rec.nX = 100;
    rec.nY = 100;
    rec.nWidth = 400;
    rec.nHeight = 300;
    w->setWindowConf(rec, true);
    w->show();
    const WINDOW_CONF shown = w->getWindowConf();
    QVERIFY(!shown.bMainStream);
    QVERIFY(shown.bValid);
    QVERIFY(!shown.bLock);
    QVERIFY(!shown.bLayerChanged);
    QCOMPARE(shown.nIndexCard, 4);

    PreviewVideoRenderer *renderer = FakeWallHost::handle(2);
    w->pRenderer = renderer;
    w->pScreenWidget = m_view->getScreenList().first();
    w->bZoomIn = true;
    w->hide();
    const WINDOW_CONF hidden = w->getWindowConf();
    QVERIFY(hidden.bMainStream);
    QCOMPARE(hidden.nIndexCard, -1);
    QCOMPARE(hidden.nCardType, 0);
    QVERIFY(!w->bZoomIn);
    QVERIFY(w->pRenderer == nullptr);
    QVERIFY(w->pScreenWidget == nullptr);
    // The renderer is stopped exactly once, which needs its pointer and so has to happen before
    // the window forgets it.
    QCOMPARE(m_host->stops, QList<PreviewVideoRenderer *>{renderer});
}

// A picture is drawn only when the renderer is playing and its input is among the shown ones. The
// test adds these conditions one by one and looks at the same pixel after each.
void TestCWindowWidget::previewPaintedFromLatestFrame()
{
    CWindowWidget *w = openWindow(QRect(200, 100, 600, 400));
    WINDOW_CONF rec = w->getWindowConf();
    rec.nIndexCard = 5;
    w->setWindowConf(rec, true);
    PreviewVideoRenderer *renderer = FakeWallHost::handle(1);
    PreviewGraphicsItemRenderer notifier;
    m_host->notifiers.insert(renderer, &notifier);
    w->setRenderer(renderer);
    QImage frame(64, 36, QImage::Format_RGB32);
    frame.fill(QColor(255, 0, 0));
    m_host->frames.insert(renderer, frame);

    // Low enough in the window to miss the title strip, whose 50 wall pixels end at y 150.
    const QPoint inside = toViewport(m_view, QPointF(500, 400));
    // grab() paints the viewport anew, so each call sees the host's current state without waiting
    // for a repaint.
    auto pixel = [&]() { return m_view->graphicsView()->viewport()->grab().toImage().pixelColor(inside); };
    // Not playing, or playing an input that is not shown: the window's own colour.
    QVERIFY(pixel() != QColor(255, 0, 0));
    m_host->playing << renderer;
    QVERIFY(pixel() != QColor(255, 0, 0));
    m_host->shownCards << 5;
    QCOMPARE(pixel(), QColor(255, 0, 0));
    // The canvas asks for pictures of the size it paints them: 300 x 200 less the
    // pixels the window shares with its surroundings.
    QTRY_VERIFY_WITH_TIMEOUT(m_host->pictureSizes.contains(renderer), 30000);
    QCOMPARE(m_host->pictureSizes.value(renderer), QSize(299, 200));
}

// A window repaints only when its renderer has a new picture: no picture, no paint
// (an input whose stream never comes must leave the client idle). A new picture of
// the size the window asked for is copied to the canvas without repainting the
// window or anything else.
void TestCWindowWidget::repaintOnlyForNewPictures()
{
    CWindowWidget *w = openWindow(QRect(200, 100, 600, 400));
    WINDOW_CONF rec = w->getWindowConf();
    rec.nIndexCard = 5;
    w->setWindowConf(rec, true);
    PreviewVideoRenderer *renderer = FakeWallHost::handle(1);
    PreviewGraphicsItemRenderer notifier;
    m_host->notifiers.insert(renderer, &notifier);
    m_host->playing << renderer;
    m_host->shownCards << 5;
    w->setRenderer(renderer);
    QTRY_VERIFY_WITH_TIMEOUT(m_host->pictureSizes.contains(renderer), 30000);
    // Lets paints already under way finish, so that the count taken next is a settled one.
    QTest::qWait(50);

    // Attached and playing, but no picture comes: nothing is painted.
    const quint64 idle = w->paintCount();
    QTest::qWait(300);
    QCOMPARE(w->paintCount(), idle);

    // The first picture repaints the window, which learns where the pictures go.
    QImage frame(m_host->pictureSizes.value(renderer), QImage::Format_RGB32);
    frame.fill(QColor(255, 0, 0));
    m_host->frames.insert(renderer, frame);
    // The signal carries no picture; it only tells that there is one, which is then fetched from
    // the host.
    emit notifier.frameChanged();
    QTRY_VERIFY_WITH_TIMEOUT(w->paintCount() > idle, 30000);
    QVERIFY(!w->shownPictureRect().isEmpty());
    QTest::qWait(50);

    // Later pictures are copied alone: the window is not painted again.
    const quint64 painted = w->paintCount();
    quint64 copies = m_view->picturesCopied();
    const QPoint inside = toViewport(m_view, QPointF(500, 400));
    QWidget *top = m_view->window();
    // Each colour differs from the one before, starting from red, so a picture left over from the
    // last step cannot pass.
    for (const QColor &c : {QColor(0, 0, 255), QColor(0, 255, 0)}) {
        frame = QImage(frame.size(), QImage::Format_RGB32);
        frame.fill(c);
        m_host->frames.insert(renderer, frame);
        emit notifier.frameChanged();
        QTRY_VERIFY_WITH_TIMEOUT(m_view->picturesCopied() > copies, 30000);
        copies = m_view->picturesCopied();
        // The pixel is read from the screen, since grabbing the viewport would paint the window
        // and so both raise paintCount and hide a copy that did not arrive.
        const QPoint at = m_view->graphicsView()->viewport()->mapTo(top, inside);
        const QImage shown = top->windowHandle()->screen()->grabWindow(top->winId(), at.x(), at.y(), 1, 1).toImage();
        QCOMPARE(shown.pixelColor(0, 0), c);
    }
    QCOMPARE(w->paintCount(), painted);

    // A picture of another size (the window was resized meanwhile) repaints the window.
    frame = QImage(32, 18, QImage::Format_RGB32);
    frame.fill(Qt::white);
    m_host->frames.insert(renderer, frame);
    emit notifier.frameChanged();
    QTRY_VERIFY_WITH_TIMEOUT(w->paintCount() > painted, 30000);

    // Detached: new pictures no longer reach the window.
    w->setRenderer(nullptr);
    QTest::qWait(50);
    const quint64 detached = w->paintCount();
    emit notifier.frameChanged();
    QTest::qWait(100);
    // The notifier is still alive and sending, so the unchanged count means that the window let go
    // of it.
    QCOMPARE(w->paintCount(), detached);
}

void TestCWindowWidget::previewCropWhileHovered()
{
    CWindowWidget *w = openWindow(QRect(0, 0, 400, 250));
    w->setfScaleValueMin(1.0);
    const QImage frame(200, 100, QImage::Format_RGB32);
    QRectF target;
    QRectF source;
    w->previewRects(frame, false, &target, &source);
    QCOMPARE(target, w->boundingRect());
    QCOMPARE(source, QRectF(0, 0, 200, 100));

    // The 25-pixel title strip is a tenth of the height: the picture loses its top tenth.
    w->previewRects(frame, true, &target, &source);
    // 25 of 250 is 0.1, so the picture's top 10 of 100 rows are cut and the other 90 fill the 225
    // pixels under the title. Height per row stays 2.5, so the picture is covered rather than
    // squeezed.
    QCOMPARE(target, QRectF(0, 25, w->boundingRect().width(), 225));
    QCOMPARE(source, QRectF(0, 10, 200, 90));
}

// The layer is the z value cut down to a whole number, so 9.7 gives 9. The host's video item goes
// half a step above its window, 7.5 for 7, which keeps it below a window on layer 8. With no
// renderer attached the video item is left where it was.
void TestCWindowWidget::stackingMovesRenderer()
{
    CWindowWidget *w = openWindow(QRect(200, 100, 600, 400));
    QGraphicsRectItem video;
    PreviewVideoRenderer *renderer = FakeWallHost::handle(4);
    m_host->items.insert(renderer, &video);
    w->pRenderer = renderer;
    w->setZValue(7);
    QCOMPARE(w->getWindowConf().nLayer, 7);
    QCOMPARE(video.zValue(), 7.5);
    w->pRenderer = nullptr;
    w->setZValue(9.7);
    QCOMPARE(w->getWindowConf().nLayer, 9);
    QCOMPARE(video.zValue(), 7.5);
}

// The title starts with the input's name, in which a "%1" must survive; then come the marks in
// square brackets and last the address.
void TestCWindowWidget::titleAndTooltip()
{
    addInput(5, QStringLiteral("Cam %1"), QStringLiteral("192.168.1.50"), false);
    CWindowWidget *w = openWindow(QRect(200, 100, 600, 400));
    WINDOW_CONF rec = w->getWindowConf();
    rec.nIndexCard = 5;
    w->setWindowConf(rec, true);
    QCOMPARE(w->titleText(), QStringLiteral("输入:Cam %1[无信号]"));

    addInput(5, QStringLiteral("Cam %1"), QStringLiteral("192.168.1.50"), true);
    w->pScreenWidget = m_view->getScreenList().first();
    QCOMPARE(w->titleText(), QStringLiteral("输入:Cam %1(192.168.1.50)"));

    rec = w->getWindowConf();
    rec.bValid = false;
    w->setWindowConf(rec, true);
    QCOMPARE(w->titleText(), QStringLiteral("输入:Cam %1[无效窗](192.168.1.50)"));

    // The window on a screen shows the screen's address as its tooltip.
    hover(m_view, QPointF(1500, 900));
    hover(m_view, QPointF(500, 300));
    QCOMPARE(w->toolTip(), QStringLiteral("屏幕IP: 未绑定"));
    QCOMPARE(w->resizeRegion(), 0);
    hover(m_view, QPointF(794, 300));
    // x 794 is 6 from the right edge at 800, inside the 20-pixel band; region 3 is that edge and 0
    // the body.
    QCOMPARE(w->resizeRegion(), 3);
    QCOMPARE(w->cursor().shape(), Qt::SizeHorCursor);
    hover(m_view, QPointF(1500, 900));
    QVERIFY(w->toolTip().isEmpty());
}

QTEST_MAIN(TestCWindowWidget)
#include "tst_cwindowwidget.moc"
