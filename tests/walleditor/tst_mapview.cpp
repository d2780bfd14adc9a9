// The wall editor's layout map with its screen and window items, driven through the
// viewport the way a pointer does, with the view at a known size and a fake page
// registered as the map's host.
#include "cscreenmapwidget.h"
#include "cwindowmapwidget.h"
#include "edgehittest.h"
#include "faketime.h"
#include "mapviewhost.h"
#include "mscreengroupmanage.h"
#include "mscreenmapviewwidget.h"
#include "wallhost.h"
#include "wallreset.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <QtTest>

namespace {

// Stands in for the editor page. Group and screen number are plain members so a test can make them
// differ from the page the map shows: openWindowRules sets number 7 while page 1 is laid out,
// which proves where the records go.
struct FakePage : MapViewHost
{
    int group = 1;
    int screenNumber = 1;
    // Gets one entry per bindWindow call, duplicates included, so its size counts calls. Tests
    // clear it first when they want to see the effect of one gesture.
    QList<CWindowMapWidget *> bound;
    int pageGroup() const override { return group; }
    int pageScreenNumber() const override { return screenNumber; }
    void bindWindow(CWindowMapWidget *window) override { bound.append(window); }
};

// The group is fixed at 1 to agree with setPage, which files the screens under group 1.
SCREEN_CONF screen(int key, int x, int y, int w, int h)
{
    SCREEN_CONF s;
    s.nIndexScreen = key;
    s.nIndexScreenGroup = 1;
    s.nX = x;
    s.nY = y;
    s.nWidth = w;
    s.nHeight = h;
    return s;
}

// Screens of page (group 1, screen number) in the model, by key.
void setPage(int screenNumber, const QMap<int, SCREEN_CONF> &screens)
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    model->getSpliceWallConf(1); // creates the group
    // Clearing first makes setPage a replacement: without it, screens of an earlier call for the
    // same page would stay and widen the wall.
    model->clearGroupScreenPage(1, screenNumber);
    for (auto it = screens.constBegin(); it != screens.constEnd(); ++it)
        model->setScreenPageConf(1, screenNumber, it.key(), it.value());
}

// rows x cols screens of w x h on page 1.
void setGrid(int rows, int cols, int w, int h)
{
    QMap<int, SCREEN_CONF> page;
    // Keys run row by row from 0, so in a 2 x 2 grid of 1920x1080 key 3 is r = 1, c = 1 and lies
    // at (1920, 1080).
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            page.insert(r * cols + c, screen(r * cols + c, c * w, r * h, w, h));
    setPage(1, page);
}

// The default key 1 matches the screen number a fresh FakePage reports. A key with no entry gives
// an empty list, so "nothing stored" and "page never used" read the same here.
QList<WINDOW_CONF> stored(int group = 1, int key = 1)
{
    return MScreenGroupManage::getInstance()->getGroupConf(group).keyWindowMap.value(key);
}

// Lets a test compare position and size in one step and leaves layer, window number and address
// out of the comparison.
QRect rectOf(const WINDOW_CONF &c)
{
    return QRect(c.nX, c.nY, c.nWidth, c.nHeight);
}

// Fills in only the geometry and the address. The window number and layer keep their defaults, and
// the tests read the assigned ones back from the opened item or the model.
WINDOW_CONF windowRecord(const QRect &r, const QString &ip = QString())
{
    WINDOW_CONF c;
    c.nX = r.x();
    c.nY = r.y();
    c.nWidth = r.width();
    c.nHeight = r.height();
    c.nBindIp = ip;
    return c;
}

} // namespace

// Qt Test runs init and cleanup around each test function and also around each data row, so no row
// sees windows, model contents or clock time left by another.
class TestMapView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void scaleAndCentring_data();
    void scaleAndCentring();
    void emptyViewKeepsScale();
    void swipe_data();
    void swipe();
    void swipeOnWindowOrOutsideDoesNotStart();
    void openWindowRules();
    void poolOf300();
    void snapsToVisibleTilesOnly();
    void stackingAndLayer();
    void regionAndCursorAtSmallScale_data();
    void regionAndCursorAtSmallScale();
    void moveAndResize_data();
    void moveAndResize();
    void leavingTheWallClosesAtRelease();
    void clickWithoutMoving();
    void enlargeAndRestore();
    void enlargeExactFitStoresNothing();
    void doubleClickGuard();
    void labelElision();
    void clearWindowsAfterRaising();
    void closeWindowNotOpen();
    void screenTileDrops_data();
    void screenTileDrops();
    void dragLeavesNoTrails_data();
    void dragLeavesNoTrails();

private:
    void show(const QSize &size);
    // Rounds to whole viewport pixels. At scale 0.25 one pixel covers 4 scene units, so exact
    // results need scene points that fall on a pixel.
    QPoint vp(const QPointF &scenePos) const { return view->graphicsView()->mapFromScene(scenePos); }
    void mouse(QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button, Qt::MouseButtons buttons);
    // In Qt, button names what caused the event and buttons what is held after it: a press has
    // both, a move has only the held one, and a release has only the cause.
    void press(const QPointF &p) { mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
    void moveTo(const QPointF &p) { mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void release(const QPointF &p) { mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
    void drag(const QPointF &from, const QPointF &to);
    void doubleClick(const QPointF &p);
    // Returns null when the map did not register the window. A window that is listed but hidden is
    // still returned.
    CWindowMapWidget *openAt(const QRect &r, const QString &ip = QString());

    FakePage page;
    MScreenMapViewWidget *view = nullptr;
    // The double-click guard reads this clock.
    FakeTime *time = nullptr;
    // The guard length the tests expect. doubleClickGuard tries one millisecond less and then
    // exactly this, so the limit itself counts as passed.
    static constexpr int kGuardMs = 200;
};

void TestMapView::init()
{
    // Reset before anything is built, so the view starts from an empty model. The host and the
    // clock also come before the view, because the double-click guard already counts from the
    // moment the items are built.
    resetWallSingletons();
    page = FakePage();
    Peers<MapViewHost>::set(&page);
    time = new FakeTime;
    view = new MScreenMapViewWidget();
}

void TestMapView::cleanup()
{
    // Teardown runs backwards: the view goes first, while the clock and the host it may use still
    // exist, and the singletons are reset last.
    delete view;
    view = nullptr;
    delete time;
    time = nullptr;
    Peers<MapViewHost>::remove(&page);
    resetWallSingletons();
}

void TestMapView::show(const QSize &size)
{
    // Without a frame the viewport can fill the whole widget, and without a minimum height the
    // requested size is not raised. The expected scales and centres are worked out from exactly
    // that size.
    view->graphicsView()->setFrameShape(QFrame::NoFrame);
    view->setMinimumHeight(0);
    view->resize(size);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    // Delivers the pending resize and layout events, so that a following screenLayout works with
    // the final viewport size.
    QCoreApplication::processEvents();
}

// Sends the event straight to the viewport and returns once it is handled. Qt's own double-click
// detection is not involved, so two quick presses stay two presses and a double-click has to be
// sent explicitly.
void TestMapView::mouse(QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QWidget *port = view->graphicsView()->viewport();
    const QPoint p = vp(scenePos);
    QMouseEvent e(type, QPointF(p), QPointF(port->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(port, &e);
}

void TestMapView::drag(const QPointF &from, const QPointF &to)
{
    press(from);
    // Four equal steps, the last one exactly on the target. From x = 402 to 652 the moves go to
    // 464.5, 527, 589.5 and 652, so limits and snapping are met on the way and not just at the
    // end.
    for (int i = 1; i <= 4; ++i)
        moveTo(from + (to - from) * (i / 4.0));
    release(to);
}

void TestMapView::doubleClick(const QPointF &p)
{
    // The sequence Qt delivers for a real double-click: the first click arrives as an ordinary
    // press and release, so the window is also raised and selected before it is enlarged.
    press(p);
    release(p);
    mouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    release(p);
}

// openWindow is not asked for a result; success is read from the open list growing. A new window
// is expected at the end of that list.
CWindowMapWidget *TestMapView::openAt(const QRect &r, const QString &ip)
{
    const QList<CWindowMapWidget *> before = view->getOpenWindowList();
    view->openWindow(windowRecord(r, ip));
    const QList<CWindowMapWidget *> after = view->getOpenWindowList();
    return after.size() > before.size() ? after.last() : nullptr;
}

// ---- Scale ----------------------------------------------------------------------------------

void TestMapView::scaleAndCentring_data()
{
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QSize>("viewSize");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSize>("wall");
    QTest::addColumn<int>("tiles");

    // With no screens there is nothing to fit, and the scale falls back to 1.
    QTest::newRow("empty page") << QList<QRect>{} << QSize(960, 600) << 1.0 << QSize(0, 0) << 0;
    // The smaller ratio wins: 960 / 3840 = 0.25 against 600 / 2160 = 0.277, so the full width fits
    // and space is left above and below.
    QTest::newRow("3840x2160 in 960x600")
        << QList<QRect>{{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}, {0, 1080, 1920, 1080}, {1920, 1080, 1920, 1080}}
        << QSize(960, 600) << 0.25 << QSize(3840, 2160) << 4;
    // The ratios would be 2.4 and 4, yet 1 is expected: a wall smaller than the view is not
    // enlarged.
    QTest::newRow("small wall") << QList<QRect>{{0, 0, 200, 150}, {200, 0, 200, 150}} << QSize(960, 600) << 1.0
                                << QSize(400, 150) << 2;
}

void TestMapView::scaleAndCentring()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QSize, viewSize);
    QFETCH(double, scale);
    QFETCH(QSize, wall);
    QFETCH(int, tiles);

    QMap<int, SCREEN_CONF> p;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect &r = screens.at(i);
        p.insert(i, screen(i, r.x(), r.y(), r.width(), r.height()));
    }
    // A key past the last screen number is never shown.
    p.insert(5184, screen(5184, 0, 0, 9000, 9000));
    // The oversized extra screen would change the wall size, the scale and the tile count if it
    // were taken in, so each of those checks would catch it.
    setPage(1, p);
    show(viewSize);
    // Attached after the view is shown, so that only the signal from screenLayout is counted and
    // not one from the first resize.
    QSignalSpy scales(view, &MScreenMapViewWidget::setfScaleValueMin);
    view->screenLayout(1, 1, false, 0);

    QCOMPARE(view->scaleValue(), scale);
    QCOMPARE(scales.size(), 1);
    QCOMPARE(scales.first().first().toDouble(), scale);
    QCOMPARE(QSize(view->virtualWallWidth(), view->virtualWallHeight()), wall);
    QCOMPARE(view->wallRect(), QRectF(QPointF(0, 0), QSizeF(wall)));
    QCOMPARE(view->shownScreens().size(), tiles);
    // Centred: the wall's centre is the viewport's centre.
    const QPoint centre = vp(QPointF(wall.width() / 2.0, wall.height() / 2.0));
    // One pixel of tolerance covers the rounding to whole viewport pixels.
    QVERIFY(qAbs(centre.x() - viewSize.width() / 2) <= 1);
    QVERIFY(qAbs(centre.y() - viewSize.height() / 2) <= 1);
    // Items keep a constant on-screen size at the map's scale.
    for (CWindowMapWidget *w : view->windowPool())
        QCOMPARE(w->scaleValue(), scale);
    for (CScreenMapWidget *s : view->shownScreens())
        QCOMPARE(s->scaleValue(), scale);
}

void TestMapView::emptyViewKeepsScale()
{
    setGrid(2, 2, 1920, 1080);
    show(QSize(960, 600));
    view->screenLayout(1, 1, false, 0);
    // A first layout at 0.25 gives the map a value that cannot be mistaken for the fallback of 1.
    QCOMPARE(view->scaleValue(), 0.25);
    // A view of size zero offers no usable ratio. The map has to keep its old scale and stay
    // silent, and the check for a finite transform catches a zero or a division by zero that
    // reached the view.
    QSignalSpy scales(view, &MScreenMapViewWidget::setfScaleValueMin);
    view->graphicsView()->resize(0, 0);
    view->resize(0, 0);
    view->screenLayout(1, 1, false, 0);
    QCOMPARE(view->scaleValue(), 0.25);
    QCOMPARE(scales.size(), 0);
    QVERIFY(std::isfinite(view->graphicsView()->transform().m11()));
}

// ---- Swipe ----------------------------------------------------------------------------------

void TestMapView::swipe_data()
{
    // The first point of a path is the press, the others are moves, and the release comes at the
    // last point.
    QTest::addColumn<QList<QPointF>>("path");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QRect>("result");

    // One 800x500 screen at scale 1.
    QTest::newRow("150x90 is cancelled") << QList<QPointF>{{100, 100}, {200, 150}, {250, 190}} << false << QRect();
    // Exactly 100 on both sides is enough, so the minimum is inclusive. The row above is wide
    // enough at 150 but fails on its height of 90.
    QTest::newRow("100x100 opens") << QList<QPointF>{{100, 100}, {150, 150}, {200, 200}} << true
                                   << QRect(100, 100, 100, 100);
    // The end lies up and left of the press. The press point stays the top-left corner, so the
    // window does not flip over but shrinks to nothing and is cancelled.
    QTest::newRow("backwards collapses") << QList<QPointF>{{300, 300}, {250, 250}, {100, 100}} << false << QRect();
    // Collapsing on the way does not end the swipe or move its anchor: the result is measured from
    // (300, 300), giving 450 - 300 = 150 and 420 - 300 = 120.
    QTest::newRow("back then forwards grows again")
        << QList<QPointF>{{300, 300}, {200, 200}, {450, 420}} << true << QRect(300, 300, 150, 120);
    // Ends past the wall: clamped to it, then snapped onto the screen's edges.
    QTest::newRow("ending outside the wall")
        << QList<QPointF>{{600, 300}, {700, 400}, {840, 540}} << true << QRect(600, 300, 200, 200);
    // All four edges are within 3 px of the screen's, so the swipe from (3, 2) to (797, 498)
    // becomes the full 800x500.
    QTest::newRow("near the edges snaps")
        << QList<QPointF>{{3, 2}, {200, 200}, {797, 498}} << true << QRect(0, 0, 800, 500);
}

void TestMapView::swipe()
{
    QFETCH(QList<QPointF>, path);
    QFETCH(bool, opens);
    QFETCH(QRect, result);
    setGrid(1, 1, 800, 500);
    show(QSize(900, 600));
    view->screenLayout(1, 1, false, 0);
    QCOMPARE(view->scaleValue(), 1.0);

    // The press alone already takes a window from the pool, shows it and selects it. Its pointer
    // is kept here to check that the same item is opened or given back at the release.
    press(path.first());
    CWindowMapWidget *w = view->selectedWindow();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(view->graphicsView()->viewport()->cursor().shape(), Qt::CrossCursor);
    for (int i = 1; i < path.size(); ++i)
        moveTo(path.at(i));
    release(path.last());

    if (!opens) {
        // A cancelled swipe must leave no trace: cursor back to the arrow, item hidden, nothing
        // open, selected or stored.
        QCOMPARE(view->graphicsView()->viewport()->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!w->isVisible());
        QVERIFY(view->getOpenWindowList().isEmpty());
        QCOMPARE(view->selectedWindow(), nullptr);
        QVERIFY(stored().isEmpty());
        return;
    }
    QCOMPARE(view->getOpenWindowList(), QList<CWindowMapWidget *>{w});
    QVERIFY(w->isVisible());
    QCOMPARE(view->selectedWindow(), w);
    QVERIFY(w->isHighlighted());
    QCOMPARE(rectOf(w->getWindowConf()), result);
    QCOMPARE(w->geometry(), QRectF(result));
    QCOMPARE(stored().size(), 1);
    QCOMPARE(rectOf(stored().first()), result);
    // Exactly one entry: the page is told when the window opens, not at each move of the swipe.
    QCOMPARE(page.bound, QList<CWindowMapWidget *>{w});
}

void TestMapView::swipeOnWindowOrOutsideDoesNotStart()
{
    setGrid(1, 1, 800, 500);
    show(QSize(900, 600));
    view->screenLayout(1, 1, false, 0);
    CWindowMapWidget *w = openAt(QRect(100, 100, 300, 300));
    QVERIFY(w);
    // Outside the wall: nothing.
    drag(QPointF(820, 520), QPointF(890, 590));
    QCOMPARE(view->getOpenWindowList().size(), 1);
    // On a window: that window is pressed (and moved), no new one.
    drag(QPointF(200, 200), QPointF(250, 200));
    QCOMPARE(view->getOpenWindowList().size(), 1);
    // The 50 px move leaves the edges at 150 and 450, far from the screen's edges, so snapping
    // does not alter the result.
    QCOMPARE(rectOf(w->getWindowConf()), QRect(150, 100, 300, 300));
}

// ---- Opening, pool and snapping ---------------------------------------------------------------

void TestMapView::openWindowRules()
{
    setGrid(1, 2, 1000, 800);
    show(QSize(1000, 400));
    page.group = 1;
    // Differs from the screen number given to screenLayout, so a record filed under the laid-out
    // page instead of the host's page would be missed by stored(1, 7).
    page.screenNumber = 7;
    view->screenLayout(1, 1, false, 0);

    CWindowMapWidget *w = openAt(QRect(50, 60, 400, 300), QStringLiteral("10.0.0.5"));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(view->selectedWindow(), w);
    QVERIFY(w->isHighlighted());
    // Stored under the page's key, with its own pool number.
    QCOMPARE(stored(1, 7).size(), 1);
    QCOMPARE(stored(1, 7).first().nIndexWindow, w->getWindowConf().nIndexWindow);
    QCOMPARE(stored(1, 7).first().nBindIp, QStringLiteral("10.0.0.5"));
    QCOMPARE(view->windowPool().last(), w);
    QCOMPARE(w->scaleValue(), view->scaleValue());

    // Smaller than 100: listed but hidden.
    CWindowMapWidget *small = openAt(QRect(500, 60, 99, 300));
    QVERIFY(small);
    QVERIFY(!small->isVisible());

    // Outside the wall: the wall rule closes it and it is never registered.
    const int before = view->getOpenWindowList().size();
    // The wall is 2000 wide and this window would reach 1900 + 200 = 2100.
    view->openWindow(windowRecord(QRect(1900, 100, 200, 200)));
    QCOMPARE(view->getOpenWindowList().size(), before);
    // The refused window was taken from the pool, so it must also have been hidden again and not
    // left showing without an entry in the open list.
    for (CWindowMapWidget *p : view->windowPool()) {
        if (!view->getOpenWindowList().contains(p))
            QVERIFY(!p->isVisible());
    }
    for (const WINDOW_CONF &c : stored(1, 7))
        QVERIFY(c.nX != 1900);

    // screenLayout with openWindows: one window per screen.
    view->clearWindows(1, false);
    view->screenLayout(1, 1, true, 2);
    QCOMPARE(view->getOpenWindowList().size(), 2);
    QCOMPARE(rectOf(view->getOpenWindowList().at(1)->getWindowConf()), QRect(1000, 0, 1000, 800));
}

void TestMapView::poolOf300()
{
    setGrid(1, 1, 4000, 4000);
    show(QSize(800, 600));
    view->screenLayout(1, 1, false, 0);
    QCOMPARE(view->windowPool().size(), 300);
    // 30 columns and 10 rows, 120 apart. The last window starts at (3480, 1080), so all lie inside
    // the wall without overlapping, and 110 is above the minimum size.
    for (int i = 0; i < 300; ++i)
        view->openWindow(windowRecord(QRect((i % 30) * 120, (i / 30) * 120, 110, 110)));
    QCOMPARE(view->getOpenWindowList().size(), 300);
    QCOMPARE(view->getFreeWindow(), nullptr);
    // The 301st changes nothing.
    view->openWindow(windowRecord(QRect(0, 3700, 200, 200)));
    QCOMPARE(view->getOpenWindowList().size(), 300);
    QCOMPARE(stored().size(), 300);
    // A swipe on free wall space does not start.
    press(QPointF(3800, 3800));
    QCOMPARE(view->selectedWindow(), nullptr);
    release(QPointF(3900, 3900));
    QCOMPARE(view->getOpenWindowList().size(), 300);
    // Items are never deleted: all 300 stay in the scene.
    int inScene = 0;
    for (QGraphicsItem *item : view->graphicsScene()->items())
        inScene += item->type() == CWindowMapWidget::Type;
    QCOMPARE(inScene, 300);
}

void TestMapView::snapsToVisibleTilesOnly()
{
    // Page 1: two screens side by side; page 2: only the left one. The right tile
    // stays in the scene, hidden.
    setGrid(1, 2, 1000, 800);
    setPage(2, {{0, screen(0, 0, 0, 1000, 800)}});
    show(QSize(1000, 400));
    view->screenLayout(1, 1, false, 0);
    view->screenLayout(1, 2, false, 0);
    QCOMPARE(view->shownScreens().size(), 1);
    // Left edge 3 and right edge 3 + 995 = 998 are both near the screen's, so aligning moves one
    // to 0 and the other to 1000.
    CWindowMapWidget *w = openAt(QRect(3, 300, 995, 200));
    QVERIFY(w);
    view->alignWindowToScreen(w);
    // Right edge 998 is 2 px from the shown screen's right edge: snapped. The hidden
    // screen's left edge (1000) would say the same, so test its far edge too.
    QCOMPARE(rectOf(w->getWindowConf()), QRect(0, 300, 1000, 200));

    view->screenLayout(1, 1, false, 0);
    // Only the right edge is near, at 1100 + 897 = 1997. It goes to 2000 and the width grows to
    // 900, while the left edge stays.
    CWindowMapWidget *v = openAt(QRect(1100, 100, 897, 300));
    QVERIFY(v);
    view->alignWindowToScreen(v);
    QCOMPARE(rectOf(v->getWindowConf()), QRect(1100, 100, 900, 300));
    view->screenLayout(1, 2, false, 0);
    // With the right screen hidden the wall ends at 1000: the window is outside it.
    WINDOW_CONF c = v->getWindowConf();
    c.nWidth = 897;
    c.nX = 50;
    c.nY = 10;
    c.nHeight = 300;
    // No edge is near enough now: left is at 50, top at 10 and right at 947, 53 short of the
    // screen. Aligning must therefore change nothing.
    v->setWindowConf(c, true);
    view->alignWindowToScreen(v);
    QCOMPARE(rectOf(v->getWindowConf()), QRect(50, 10, 897, 300));
}

void TestMapView::stackingAndLayer()
{
    setGrid(1, 1, 2000, 1000);
    show(QSize(1000, 500));
    view->screenLayout(1, 1, false, 0);
    CWindowMapWidget *a = openAt(QRect(100, 100, 300, 300));
    CWindowMapWidget *b = openAt(QRect(500, 100, 300, 300));
    CWindowMapWidget *c = openAt(QRect(900, 100, 300, 300));
    QVERIFY(a && b && c);
    // The pool's order is the stacking order, lowest first. Position, z value and stored layer
    // must agree after each raise, otherwise the picture and the records would show different
    // windows on top.
    auto checkPool = [this]() {
        const QList<CWindowMapWidget *> pool = view->windowPool();
        for (int i = 0; i < pool.size(); ++i) {
            QCOMPARE(pool.at(i)->zValue(), double(i));
            QCOMPARE(pool.at(i)->getWindowConf().nLayer, i);
        }
    };
    checkPool();
    QCOMPARE(view->windowPool().last(), c);

    // Pressing a raises it and selects it; the page binds it.
    page.bound.clear();
    press(QPointF(200, 200));
    release(QPointF(200, 200));
    QCOMPARE(view->windowPool().last(), a);
    // The pool holds 300 items, so the top layer is 299.
    QCOMPARE(a->getWindowConf().nLayer, 299);
    QCOMPARE(view->selectedWindow(), a);
    QVERIFY(a->isHighlighted());
    QVERIFY(!c->isHighlighted());
    QVERIFY(page.bound.contains(a));
    checkPool();

    // Raising the top window changes no z value.
    QList<double> zs;
    for (CWindowMapWidget *w : view->windowPool())
        zs << w->zValue();
    // a is already last in the pool, so raising it again must be a no-op for the whole stack.
    view->windowWidgetTopWindow(a);
    QList<double> after;
    for (CWindowMapWidget *w : view->windowPool())
        after << w->zValue();
    QCOMPARE(after, zs);
}

// ---- Regions, moves and resizes ---------------------------------------------------------------

void TestMapView::regionAndCursorAtSmallScale_data()
{
    QTest::addColumn<QPointF>("offset"); // screen pixels from the window's bottom-right / centre
    QTest::addColumn<bool>("fromCorner");
    QTest::addColumn<int>("region");
    QTest::addColumn<int>("cursor");

    // The offset is in screen pixels: -5 becomes -20 scene units at scale 0.25. That is inside the
    // 40-unit band on both sides, so the corner is hit.
    QTest::newRow("5 px from right and bottom") << QPointF(-5, -5) << true << 8 << int(Qt::SizeFDiagCursor);
    // 60 px up is 240 scene units from the bottom, well outside the band, so only the right edge
    // counts.
    QTest::newRow("5 px from right only") << QPointF(-5, -60) << true << 3 << int(Qt::SizeHorCursor);
    QTest::newRow("middle") << QPointF(0, 0) << false << 0 << int(Qt::ClosedHandCursor);
}

void TestMapView::regionAndCursorAtSmallScale()
{
    QFETCH(QPointF, offset);
    QFETCH(bool, fromCorner);
    QFETCH(int, region);
    QFETCH(int, cursor);
    setGrid(2, 2, 1920, 1080);
    show(QSize(960, 600));
    view->screenLayout(1, 1, false, 0);
    QCOMPARE(view->scaleValue(), 0.25);
    CWindowMapWidget *w = openAt(QRect(400, 400, 1200, 800));
    QVERIFY(w);
    // 10 screen pixels at scale 0.25.
    QCOMPARE(w->edgeBand(), 40.0);

    const QPointF base = fromCorner ? QPointF(1600, 1200) : QPointF(1000, 800);
    const QPointF p = base + offset / 0.25;
    press(p);
    // Checked while the button is held, because the release brings back the hover cursor.
    QCOMPARE(w->region(), region);
    QCOMPARE(int(w->cursor().shape()), cursor);
    release(p);
    // Released, the pointer still hovers the same band: its cursor without the button.
    QCOMPARE(w->cursor().shape(), EdgeHitTest::cursorFor(region, false));
}

// Edge rows press 2 px inside the window. The side opposite the dragged one is fixed: in the first
// row the right edge stays at 700, so the left edge, asked to go to 650, stops at 600 to keep the
// minimum width of 100.
void TestMapView::moveAndResize_data()
{
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QRect>("result");

    // Window (400, 200, 300, 300) on a 2000x1000 screen at scale 1 (band 10).
    QTest::newRow("left edge 250 right keeps the right edge")
        << QPointF(402, 350) << QPointF(652, 350) << QRect(600, 200, 100, 300);
    // The pointer ends beyond the top-left corner. The size stops at 100x100 and the window's
    // position does not move.
    QTest::newRow("bottom-right inwards past the size")
        << QPointF(698, 498) << QPointF(300, 100) << QRect(400, 200, 100, 100);
    // Both dragged edges move out by 50 and the bottom-right corner stays at (700, 500): 350 + 350
    // = 700 and 150 + 350 = 500.
    QTest::newRow("top-left outwards") << QPointF(402, 202) << QPointF(352, 152) << QRect(350, 150, 350, 350);
    QTest::newRow("right edge outwards") << QPointF(698, 350) << QPointF(798, 350) << QRect(400, 200, 400, 300);
    QTest::newRow("body move") << QPointF(550, 350) << QPointF(620, 420) << QRect(470, 270, 300, 300);
    // The bottom edge stays at 500, so the top edge can go down no further than 400, however far
    // the pointer travels.
    QTest::newRow("top edge past the minimum") << QPointF(550, 202) << QPointF(550, 900) << QRect(400, 400, 300, 100);
}

void TestMapView::moveAndResize()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QRect, result);
    setGrid(1, 1, 2000, 1000);
    // The view is as large as the wall, which gives scale 1: pointer pixels and scene units are
    // the same and the results are exact.
    show(QSize(2000, 1000));
    view->screenLayout(1, 1, false, 0);
    QCOMPARE(view->scaleValue(), 1.0);
    CWindowMapWidget *w = openAt(QRect(400, 200, 300, 300));
    QVERIFY(w);
    page.bound.clear();
    drag(from, to);
    QCOMPARE(rectOf(w->getWindowConf()), result);
    QCOMPARE(w->geometry(), QRectF(result));
    QVERIFY(w->isVisible());
    // Every step showed the values, and the release once more.
    QVERIFY(page.bound.size() >= 5);
}

void TestMapView::leavingTheWallClosesAtRelease()
{
    setGrid(1, 1, 1000, 800);
    show(QSize(1000, 800));
    view->screenLayout(1, 1, false, 0);
    CWindowMapWidget *w = openAt(QRect(600, 300, 300, 300));
    CWindowMapWidget *other = openAt(QRect(100, 100, 200, 200));
    QVERIFY(w && other);
    QCOMPARE(stored().size(), 2);
    // Beyond the wall during the drag is allowed; the release closes it.
    // 3 px past the wall's right edge: within the snap distance of the screen's edge.
    press(QPointF(750, 450));
    // A move of 103 takes the window from x = 600 to 703 and its right edge to 1003. No limit or
    // snap applies while the button is down.
    moveTo(QPointF(853, 450));
    QVERIFY(w->isVisible());
    QCOMPARE(w->geometry().right(), 1003.0);
    release(QPointF(853, 450));
    QVERIFY(!w->isVisible());
    QVERIFY(!view->getOpenWindowList().contains(w));
    QCOMPARE(stored().size(), 1);
    // Compared by window number, to show that the record removed was that of the closed window and
    // not the other one.
    QCOMPARE(stored().first().nIndexWindow, other->getWindowConf().nIndexWindow);
    // The closed window was not snapped back to the screen's edge.
    QCOMPARE(rectOf(w->getWindowConf()), QRect(703, 300, 300, 300));
}

void TestMapView::clickWithoutMoving()
{
    setGrid(1, 1, 1000, 800);
    show(QSize(1000, 800));
    view->screenLayout(1, 1, false, 0);
    // 2 px from the screen's left edge: a move would snap it.
    CWindowMapWidget *w = openAt(QRect(2, 100, 300, 300));
    CWindowMapWidget *x = openAt(QRect(500, 100, 300, 300));
    QVERIFY(w && x);
    // Gets the guard time since the items were built out of the way, so that only the click below
    // could still block the double-click.
    time->advance(kGuardMs);
    press(QPointF(150, 250));
    release(QPointF(150, 250));
    QCOMPARE(rectOf(w->getWindowConf()), QRect(2, 100, 300, 300));
    QVERIFY(w->isHighlighted());
    QVERIFY(!x->isHighlighted());
    // The double-click timer was not reset by the click: a double-click now works.
    mouse(QEvent::MouseButtonDblClick, QPointF(150, 250), Qt::LeftButton, Qt::LeftButton);
    release(QPointF(150, 250));
    QVERIFY(w->isZoomed());
}

// ---- Enlarge --------------------------------------------------------------------------------

void TestMapView::enlargeAndRestore()
{
    setGrid(1, 2, 1000, 800);
    show(QSize(2000, 800));
    view->screenLayout(1, 1, false, 0);
    // Spans x = 700 to 1200 and so touches both screens, whose border is at 1000. Enlarging fills
    // all the screens touched, here the whole 2000x800.
    CWindowMapWidget *w = openAt(QRect(700, 200, 500, 300));
    QVERIFY(w);
    time->advance(kGuardMs);
    doubleClick(QPointF(950, 350));
    QVERIFY(w->isZoomed());
    QCOMPARE(rectOf(w->getWindowConf()), QRect(0, 0, 2000, 800));
    // Still one record: enlarging replaces the stored window and does not add a second.
    QCOMPARE(stored().size(), 1);
    QCOMPARE(rectOf(stored().first()), QRect(0, 0, 2000, 800));
    QCOMPARE(w->labelSize(), 10);
    QCOMPARE(w->savedRecord().nWidth, 500);

    // The accepted double-click restarted the guard, so the time has to pass again before the
    // second one counts.
    time->advance(kGuardMs);
    doubleClick(QPointF(950, 350));
    QVERIFY(!w->isZoomed());
    QCOMPARE(rectOf(w->getWindowConf()), QRect(700, 200, 500, 300));
    QCOMPARE(rectOf(stored().first()), QRect(700, 200, 500, 300));
    // A window number of -1 marks the saved record as empty, meaning there is no earlier size to
    // go back to.
    QCOMPARE(w->savedRecord().nIndexWindow, -1);

    // Zoom out without a zoom in does nothing.
    QSignalSpy out(w, &CWindowMapWidget::signalZoomOutWindow);
    w->actionZoomOutWindow();
    QCOMPARE(out.size(), 0);

    // Hiding forgets the zoom.
    w->actionZoomInWindow();
    QVERIFY(w->isZoomed());
    view->getcloseCWindowWidget(w);
    QVERIFY(!w->isZoomed());
    QCOMPARE(w->savedRecord().nIndexWindow, -1);
}

void TestMapView::enlargeExactFitStoresNothing()
{
    setGrid(1, 2, 1000, 800);
    show(QSize(2000, 800));
    view->screenLayout(1, 1, false, 0);
    CWindowMapWidget *w = openAt(QRect(0, 0, 1000, 800));
    QVERIFY(w);
    // Opening stored a record. It is removed so that any write by the enlarge would show up, since
    // the window already covers its screen exactly.
    MScreenGroupManage::getInstance()->clearKeyWindows(1, 1);
    w->actionZoomInWindow();
    QCOMPARE(rectOf(w->getWindowConf()), QRect(0, 0, 1000, 800));
    QVERIFY(stored().isEmpty());
    // The label still takes its enlarged size although the geometry did not change.
    QCOMPARE(w->labelSize(), 10);
}

void TestMapView::doubleClickGuard()
{
    setGrid(1, 1, 2000, 1000);
    show(QSize(2000, 1000));
    view->screenLayout(1, 1, false, 0);
    CWindowMapWidget *w = openAt(QRect(400, 200, 400, 400));
    QVERIFY(w);
    QSignalSpy dbl(w, &CWindowMapWidget::signalWindowDoubleClicked);

    // Right after the items were built: too soon.
    time->advance(kGuardMs - 1);
    doubleClick(QPointF(600, 400));
    QCOMPARE(dbl.size(), 0);
    time->advance(1);
    // On the edge band: nothing.
    doubleClick(QPointF(405, 400));
    QCOMPARE(dbl.size(), 0);
    doubleClick(QPointF(600, 400));
    QCOMPARE(dbl.size(), 1);
    QVERIFY(w->isZoomed());
    // Less than the guard later: ignored, the window stays enlarged.
    time->advance(kGuardMs - 1);
    // An ignored double-click does not restart the guard either. One more millisecond completes
    // the 200 since the accepted one, and the last double-click below relies on that.
    doubleClick(QPointF(600, 400));
    QCOMPARE(dbl.size(), 1);
    QVERIFY(w->isZoomed());
    // A right-button double-click: nothing.
    time->advance(1);
    mouse(QEvent::MouseButtonDblClick, QPointF(600, 400), Qt::RightButton, Qt::RightButton);
    QCOMPARE(dbl.size(), 1);
    // The guard has passed: the next left double-click is taken.
    doubleClick(QPointF(600, 400));
    QCOMPARE(dbl.size(), 2);
    QVERIFY(!w->isZoomed());
}

// ---- Label --------------------------------------------------------------------------------

void TestMapView::labelElision()
{
    setGrid(1, 1, 2000, 1000);
    show(QSize(2000, 1000));
    view->screenLayout(1, 1, false, 0);
    const QString ip = QStringLiteral("192.168.100.200");
    CWindowMapWidget *narrow = openAt(QRect(100, 100, 100, 100), ip);
    CWindowMapWidget *wide = openAt(QRect(400, 100, 1000, 300), ip);
    QVERIFY(narrow && wide);
    // Where the full address does not fit, only its last part is shown and the tooltip carries the
    // whole. Where it fits, the tooltip stays empty.
    QCOMPARE(narrow->shownLabel(), QStringLiteral("200"));
    QCOMPARE(narrow->toolTip(), ip);
    QCOMPARE(wide->shownLabel(), ip);
    QCOMPARE(wide->toolTip(), QString());
    // Narrowed by the mouse: the label follows.
    drag(QPointF(1398, 250), QPointF(498, 250));
    QCOMPARE(wide->getWindowConf().nWidth, 100);
    QCOMPARE(wide->shownLabel(), QStringLiteral("200"));
    QCOMPARE(wide->toolTip(), ip);
    // And it paints.
    QImage img(200, 100, QImage::Format_ARGB32);
    QPainter p(&img);
    // Runs the paint code of the items once; the pixels are not compared.
    view->graphicsScene()->render(&p);
}

// ---- Clearing and closing -------------------------------------------------------------------

void TestMapView::clearWindowsAfterRaising()
{
    setGrid(1, 1, 2000, 1000);
    show(QSize(1000, 500));
    view->screenLayout(1, 1, false, 0);
    CWindowMapWidget *a = openAt(QRect(100, 100, 300, 300));
    CWindowMapWidget *b = openAt(QRect(500, 100, 300, 300));
    QVERIFY(a && b);
    // Raising reorders the pool, so an item's position no longer equals its window number. The
    // check before clearing confirms this for b, and clearing must therefore find the item by
    // number.
    view->windowWidgetTopWindow(a);
    // A stored window whose item is not open any more (closed behind the map's back).
    view->getcloseCWindowWidget(b);
    // Rebuilds the odd state by hand: b is visible and has a record but is missing from the open
    // list, so clearing only the open windows would leave it on the map.
    b->show();
    WINDOW_CONF stray = b->getWindowConf();
    MScreenGroupManage::getInstance()->insertKeyWindow(1, 1, stray);
    QVERIFY(view->windowPool().indexOf(b) != stray.nIndexWindow);

    view->clearWindows(0, false);
    QVERIFY(view->getOpenWindowList().isEmpty());
    QVERIFY(!a->isVisible());
    QVERIFY(!b->isVisible());
    QVERIFY(stored().isEmpty());
    for (CWindowMapWidget *w : view->windowPool())
        QVERIFY(!w->isVisible());
}

void TestMapView::closeWindowNotOpen()
{
    setGrid(1, 1, 2000, 1000);
    show(QSize(1000, 500));
    view->screenLayout(1, 1, false, 0);
    CWindowMapWidget *a = openAt(QRect(100, 100, 300, 300));
    QVERIFY(a);
    // Never opened, only shown by hand. Closing it must hide it without touching a's entry in the
    // open list or its record.
    CWindowMapWidget *free = view->getFreeWindow();
    free->show();
    view->getcloseCWindowWidget(free);
    QVERIFY(!free->isVisible());
    QCOMPARE(view->getOpenWindowList(), QList<CWindowMapWidget *>{a});
    QCOMPARE(stored().size(), 1);
    // Null is accepted and changes nothing.
    view->getcloseCWindowWidget(nullptr);
    QCOMPARE(view->getOpenWindowList().size(), 1);
}

void TestMapView::screenTileDrops_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("withSource");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("dropped"); // -2: no signal

    const QString input = QLatin1String(WallMime::InputListMime);
    const QString scene = QLatin1String(WallMime::SceneMime);
    QTest::newRow("input number") << input << QByteArray("12") << true << true << 12;
    QTest::newRow("group row -1") << input << QByteArray("-1") << true << false << -2;
    // The length is given because the data holds zero bytes; without it the array would end at the
    // first one and the row would test empty data.
    QTest::newRow("binary item rows") << input << QByteArray("\x00\x00\x00\x01\x00", 5) << true << false << -2;
    // Accepted, yet the tile emits nothing: the dropped signal is kept for input numbers.
    QTest::newRow("scene from inside") << scene << QByteArray("3") << true << true << -2;
    QTest::newRow("scene from outside") << scene << QByteArray("3") << false << false << -2;
    QTest::newRow("text") << QStringLiteral("text/plain") << QByteArray("5") << true << false << -2;
}

void TestMapView::screenTileDrops()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, data);
    QFETCH(bool, withSource);
    QFETCH(bool, accepted);
    QFETCH(int, dropped);
    setGrid(1, 1, 1000, 800);
    // The view is not shown here, since takeDrop is called directly on the tile and no pointer
    // position has to be mapped.
    view->screenLayout(1, 1, false, 0);
    CScreenMapWidget *tile = view->shownScreens().first();
    QSignalSpy spy(tile, &CScreenMapWidget::dropped);
    QMimeData mime;
    mime.setData(format, data);
    // A source widget means the drag began inside the program, and null means it came from
    // elsewhere. The position must reach the signal unchanged.
    QCOMPARE(tile->takeDrop(&mime, withSource ? view : nullptr, QPointF(10, 20)), accepted);
    if (dropped == -2) {
        QCOMPARE(spy.size(), 0);
    } else {
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toInt(), dropped);
        QCOMPARE(spy.first().at(1).toPointF(), QPointF(10, 20));
    }
}

// ---- Partial repaint while dragging ---------------------------------------------------------

namespace {

// The canvas as the event loop last painted it (partial repaints included).
QImage onScreen(QWidget *vp)
{
    QCoreApplication::processEvents();
    QWidget *top = vp->window();
    QScreen *screen = top->windowHandle() ? top->windowHandle()->screen() : nullptr;
    if (!screen)
        return QImage();
    const QPoint at = vp->mapTo(top, QPoint(0, 0));
    const QImage image = screen->grabWindow(top->winId(), at.x(), at.y(), vp->width(), vp->height()).toImage();
    return image.size() == vp->size() ? image.convertToFormat(QImage::Format_ARGB32) : QImage();
}

// The first pixel whose colour differs by more than tolerance in a channel. The
// raster engine blends antialiased fills at the edge of a partial repaint's clip one
// step differently; a trail differs by far more.
QString firstDifference(const QImage &a, const QImage &b, int tolerance)
{
    // Checked first so that the loops, which run over the size of a, cannot read outside b. A null
    // image is reported here as well.
    if (a.size() != b.size())
        return QStringLiteral("size %1x%2 vs %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) > tolerance || qAbs(qGreen(p) - qGreen(q)) > tolerance
                || qAbs(qBlue(p) - qBlue(q)) > tolerance)
                return QStringLiteral("pixel (%1, %2): %3 vs %4")
                    .arg(x)
                    .arg(y)
                    .arg(p, 8, 16, QLatin1Char('0'))
                    .arg(q, 8, 16, QLatin1Char('0'));
        }
    }
    return QString();
}

} // namespace

void TestMapView::dragLeavesNoTrails_data()
{
    QTest::addColumn<QSize>("viewSize");
    // 3840x2160 fits into 960x540 at exactly 0.25 with no margin, so the screen edges fall on
    // whole pixels.
    QTest::newRow("aligned") << QSize(960, 540);
    // A scale and centring that put every edge between pixels.
    QTest::newRow("fractional") << QSize(1001, 613);
}

void TestMapView::dragLeavesNoTrails()
{
    QFETCH(QSize, viewSize);
    setGrid(2, 2, 1920, 1080);
    show(viewSize);
    view->screenLayout(1, 1, false, 0);
    // Covers the first screen, so the moving window travels over other content the whole way: an
    // area that was not repainted would show as a leftover piece of window.
    openAt(QRect(0, 0, 1920, 1080), QStringLiteral("192.168.1.21"));
    CWindowMapWidget *moving = openAt(QRect(333, 217, 501, 377), QStringLiteral("192.168.100.200"));
    openAt(QRect(1700, 900, 1111, 555), QStringLiteral("192.168.1.23"));
    QVERIFY(moving);
    QWidget *port = view->graphicsView()->viewport();
    QCoreApplication::processEvents();
    // Taken before the press, as the picture to compare with at the end.
    const QImage idle = onScreen(port);

    QPointF at = moving->geometry().center();
    press(at);
    // The press switches to partial repainting. With full updates each paint would cover
    // everything and no trail could appear, so the test would prove nothing.
    QCOMPARE(view->graphicsView()->viewportUpdateMode(), QGraphicsView::BoundingRectViewportUpdate);
    for (int k = 0; k < 5; ++k) {
        at += QPointF(137.3, 61.7);
        moveTo(at);
        // Handles the pending paint after each step. Otherwise several moves could merge into one
        // repaint and hide an area that a single step fails to clear.
        onScreen(port);
    }
    const QImage shown = onScreen(port);
    QVERIFY(!shown.isNull());
    // Renders the complete viewport afresh as the reference; the screen, built up from partial
    // repaints, has to match it.
    const QImage whole = port->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(firstDifference(shown, whole, 2), QString());
    // The window really moved on screen: the drag left a different picture.
    QCOMPARE(firstDifference(shown, idle, 2).isEmpty(), false);
    release(at);
    // Partial repainting lasts only as long as the drag; the release goes back to full updates.
    QCOMPARE(view->graphicsView()->viewportUpdateMode(), QGraphicsView::FullViewportUpdate);
}

QTEST_MAIN(TestMapView)
#include "tst_mapview.moc"
