/*
 * Draws one wall to scale and lets the operator open, raise, enlarge and close windows on it.
 * screenLayout reads a page of screens, sizes the wall from them and calls applyScale, which
 * passes the scale to tiles and windows by signal. Windows are pool items: openWindow and the
 * three swipe steps take a free one, m_openWindows lists those in use, and getcloseCWindowWidget
 * gives one back. Applying a record can hide a window through the wall rule, so the item is shown
 * first and isVisible read afterwards.
 */
#include "mscreenmapviewwidget.h"

#include "busyoverlayguard.h"
#include "canvasviewport.h"
#include "cscreenmapwidget.h"
#include "cwindowmapwidget.h"
#include "mapgeometry.h"
#include "mapviewhost.h"
#include "mscreengroupmanage.h"
#include "sceneviewsupport.h"
#include "waiting_interface.h"

#include <QDebug>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QPainter>
#include <QSet>

#include <climits>

// ---- CenterWidget -------------------------------------------------------------------------

CenterWidget::CenterWidget(QGraphicsItem *parent)
    : QGraphicsWidget(parent)
{
}

void CenterWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(149, 158, 170));
    painter->drawRect(rect());
    painter->restore();
}

// ---- MScreenMapViewWidget -----------------------------------------------------------------

MScreenMapViewWidget::MScreenMapViewWidget(QWidget *parent)
    : QWidget(parent)
{
    initView();
}

MScreenMapViewWidget::~MScreenMapViewWidget()
{
    // The scene goes with the view: keep the items from calling back into a
    // half-destroyed map while it deletes them.
    m_pScene->removeEventFilter(this);
    // setMapView(nullptr) stops direct calls from an item into the map and disconnect stops its
    // signals; both are needed, as the items outlive this destructor's body and die later with the
    // child view.
    for (CWindowMapWidget *w : qAsConst(m_pool)) {
        w->setMapView(nullptr);
        disconnect(w, nullptr, this, nullptr);
    }
}

void MScreenMapViewWidget::initView()
{
    setMinimumHeight(500);
    setStyleSheet(QStringLiteral("QWidget{border:none;}"));

    m_pView = new QGraphicsView(this);
    m_pView->setObjectName(QStringLiteral("ScreenCon"));
    m_pView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pView->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    m_pView->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // As on the live wall view: OpenGL with a GPU behind it, else the raster viewport,
    // where a drag repaints only the window's rectangle.
    m_bOpenGL = CanvasViewport::install(m_pView);

    m_pScene = new QGraphicsScene(m_pView);
    m_pScene->setBackgroundBrush(QColor(21, 58, 113));
    m_pView->setScene(m_pScene);
    m_pScene->installEventFilter(this);

    m_pWall = new CenterWidget();
    m_pScene->addItem(m_pWall);

    initWindowPool();

    QHBoxLayout *layout = new QHBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pView);
    setLayout(layout);

    screenLayout(1, 1, false, 0);
}

void MScreenMapViewWidget::initWindowPool()
{
    // Starts at the current size, so a second call adds nothing to a full pool. nIndexWindow stays
    // with its item for good, while the item's place in the pool changes as windows are raised.
    for (int i = m_pool.size(); i < WindowPoolSize; ++i) {
        CWindowMapWidget *w = new CWindowMapWidget(nullptr);
        w->setMapView(this);
        WINDOW_CONF record;
        record.nIndexWindow = i;
        record.nLayer = i;
        w->setZValue(i);
        w->setWindowConf(record, false);
        w->hide();
        m_pool.append(w);
        m_pScene->addItem(w);

        connect(this, &MScreenMapViewWidget::setfScaleValueMin, w, &CWindowMapWidget::setfScaleValueMin);
        connect(w, &CWindowMapWidget::signalTopWindow, this, &MScreenMapViewWidget::windowWidgetTopWindow);
        connect(w, &CWindowMapWidget::closeCWindowWidget, this, &MScreenMapViewWidget::getcloseCWindowWidget);
        connect(w, &CWindowMapWidget::signalZoomOutWindow, this, &MScreenMapViewWidget::windowWidgetGeometryChange);
        connect(w, &CWindowMapWidget::signalWindowWidgetClicked, this, &MScreenMapViewWidget::WindowWidgetClicked);
        connect(w, &CWindowMapWidget::signaSetlWindowWidgetVaule, this, &MScreenMapViewWidget::setlWindowWidgetVaule);
        connect(w, &CWindowMapWidget::signalZoomInWindow, this, &MScreenMapViewWidget::windowWidgetZoomInWindow);
    }
}

int MScreenMapViewWidget::pageGroup() const
{
    MapViewHost *host = Peers<MapViewHost>::get();
    return host ? host->pageGroup() : m_nCurGroup;
}

int MScreenMapViewWidget::pageScreenNumber() const
{
    MapViewHost *host = Peers<MapViewHost>::get();
    return host ? host->pageScreenNumber() : m_nScreenNumber;
}

QRectF MScreenMapViewWidget::wallRect() const
{
    return m_pWall->geometry();
}

// ---- Scale and layout ---------------------------------------------------------------------

void MScreenMapViewWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyScale();
}

void MScreenMapViewWidget::applyScale(bool onlyChanged)
{
    double s = 1.0;
    // A view without area (not laid out yet) has no scale: keep the last one.
    if (!MapGeometry::fitScale(m_nWallWidth, m_nWallHeight, m_pView->width(), m_pView->height(), &s))
        return;
    // Compared before m_fScale is overwritten below; afterwards the two would always be equal and
    // onlyChanged would silence every announcement.
    const bool announce = !onlyChanged || s != m_fScale;
    m_pView->setTransform(QTransform::fromScale(s, s));
    m_fScale = s;
    // Measured after the new transform is set, because mapToScene uses it: at scale 0.25 a view
    // 960 pixels wide shows 3840 scene units. Measured earlier, the wall would be centred for the
    // old scale.
    const QRectF visible = m_pView->mapToScene(m_pView->rect()).boundingRect();
    m_pScene->setSceneRect(MapGeometry::centredSceneRect(visible, m_nWallWidth, m_nWallHeight));
    m_pWall->setGeometry(QRectF(0, 0, m_nWallWidth, m_nWallHeight));
    if (announce)
        emit setfScaleValueMin(s);
}

// Tiles are reused between layouts and only hidden. Windows already open are left as they are;
// clearWindows is the call that removes them. A screen number the group does not hold gives an
// empty page and a wall of 0 by 0.
void MScreenMapViewWidget::screenLayout(int group, int screenNumber, bool openWindows, int wallType)
{
    Q_UNUSED(wallType)
    for (CScreenMapWidget *tile : qAsConst(m_shownScreens))
        tile->hide();
    m_shownScreens.clear();
    m_nCurGroup = group;
    m_nScreenNumber = screenNumber;
    // Wide sums: stored positions and sizes are outside input.
    qint64 wallW = 0;
    qint64 wallH = 0;

    const SCREEN_GROUP_CONF conf = MScreenGroupManage::getInstance()->getGroupConf(group);
    const QMap<int, SCREEN_CONF> page = conf.screenPageMap.value(screenNumber);
    QList<SCREEN_CONF> toOpen;
    for (auto it = page.constBegin(); it != page.constEnd(); ++it) {
        const int key = it.key();
        if (key < 0 || key > MaxScreenKey)
            continue;
        const SCREEN_CONF &s = it.value();
        CScreenMapWidget *tile = nullptr;
        if (key < m_screenTiles.size()) {
            tile = m_screenTiles.at(key);
        } else {
            tile = new CScreenMapWidget(m_pWall);
            // A new tile has missed every earlier setfScaleValueMin, so it is told the current
            // scale directly before it is connected for later ones.
            tile->setfScaleValueMin(m_fScale);
            connect(this, &MScreenMapViewWidget::setfScaleValueMin, tile, &CScreenMapWidget::setfScaleValueMin);
            m_screenTiles.append(tile);
        }
        // The wall reaches from (0, 0) to the farthest right and bottom edge: screens at x 0 and x
        // 1920, each 1920 wide, give 3840. One operand is widened first, as an int sum could
        // overflow before qMax saw it.
        wallW = qMax(wallW, qint64(s.nX) + s.nWidth);
        wallH = qMax(wallH, qint64(s.nY) + s.nHeight);
        tile->setPos(s.nX, s.nY);
        tile->resize(s.nWidth, s.nHeight);
        tile->setScreenConf(s);
        tile->show();
        m_shownScreens.append(tile);
        if (openWindows)
            toOpen.append(s);
    }
    m_nWallWidth = int(qMin<qint64>(wallW, INT_MAX));
    m_nWallHeight = int(qMin<qint64>(wallH, INT_MAX));
    qDebug().noquote() << QString::asprintf("虚拟屏幕总宽高为：(%dx%d)", m_nWallWidth, m_nWallHeight);

    // applyScale sets this size too, but returns early while the view has no area; the windows
    // opened below need a sized wall in either case.
    m_pWall->resize(m_nWallWidth, m_nWallHeight);
    applyScale();

    // Opened once the wall has its size, so the wall rule sees the whole wall.
    for (const SCREEN_CONF &s : qAsConst(toOpen)) {
        WINDOW_CONF record;
        record.nX = s.nX;
        record.nY = s.nY;
        record.nWidth = s.nWidth;
        record.nHeight = s.nHeight;
        openWindow(record);
    }
}

// ---- Windows ------------------------------------------------------------------------------

CWindowMapWidget *MScreenMapViewWidget::getFreeWindow()
{
    return SceneViewSupport::freeWindow(m_pool, m_openWindows, WindowPoolSize, m_pScene);
}

void MScreenMapViewWidget::openWindow(WINDOW_CONF record)
{
    // Each window opened asks: telling every window an unchanged scale again made
    // opening many windows cost the square of their number. The one opened is given
    // the scale below.
    applyScale(true);
    CWindowMapWidget *w = getFreeWindow();
    if (!w)
        return;
    const WINDOW_CONF own = w->getWindowConf();
    // The pool item keeps its own number and layer, whatever the caller put into record:
    // clearWindows finds an item by that number, so two items must not share one.
    record.nIndexWindow = own.nIndexWindow;
    record.nLayer = own.nLayer;
    // Shown before the record is applied: a free item is hidden, and the isVisible test after
    // setWindowConf would otherwise take every window for one the wall rule closed.
    w->show();
    w->setWindowConf(record, true);
    // The wall rule has closed (hidden) a window outside the wall: it is not opened.
    if (!w->isVisible())
        return;
    w->setfScaleValueMin(m_fScale);
    w->setZValue(record.nLayer);
    m_openWindows.append(w);
    MScreenGroupManage::getInstance()->insertKeyWindow(pageGroup(), pageScreenNumber(), w->getWindowConf());

    w->onZChanged();
    for (CWindowMapWidget *o : qAsConst(m_openWindows))
        o->setHighlighted(false);
    m_pSelected = w;
    w->setHighlighted(true);
    windowWidgetTopWindow(w);

    const QRect g = w->geometry().toRect();
    // Strict test on either side: 100 by 100 stays visible, 99 by 500 is hidden.
    if (g.width() < MapGeometry::MinimumSide || g.height() < MapGeometry::MinimumSide)
        w->hide();
}

// Leaving m_openWindows is what makes the item free for getFreeWindow again. The removal comes
// before saveWindows, which writes the windows still in that list.
void MScreenMapViewWidget::getcloseCWindowWidget(CWindowMapWidget *pWin)
{
    if (!pWin)
        return;
    pWin->hide();
    m_openWindows.removeAll(pWin);
    saveWindows();
}

// Replaces the stored list as a whole, so a window closed since the last save loses its record.
// Records follow the order of opening, and hidden windows are passed over.
void MScreenMapViewWidget::saveWindows()
{
    const int key = pageScreenNumber();
    QList<WINDOW_CONF> records;
    for (CWindowMapWidget *w : qAsConst(m_openWindows)) {
        if (w->isVisible())
            records.append(w->getWindowConf());
    }
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    model->clearKeyWindows(m_nCurGroup, key);
    model->setKeyWindows(m_nCurGroup, key, records);
}

void MScreenMapViewWidget::clearWindows(int group, bool flag)
{
    Q_UNUSED(flag)
    BusyOverlayGuard busy(true);
    const int g = group == 0 ? 1 : group;
    const int key = pageScreenNumber();
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    // Two passes cover a model and a map that disagree: the first hides the items named by stored
    // records, the second whatever is in m_openWindows. Numbers are unique within the pool, so the
    // inner search stops at the first match.
    const QList<WINDOW_CONF> stored = model->getGroupConf(g).keyWindowMap.value(key);
    // Raising reorders the pool: a stored window is found by its own number.
    for (const WINDOW_CONF &rec : stored) {
        for (CWindowMapWidget *w : qAsConst(m_pool)) {
            if (w->getWindowConf().nIndexWindow == rec.nIndexWindow) {
                w->hide();
                break;
            }
        }
    }
    const QList<CWindowMapWidget *> open = m_openWindows;
    for (CWindowMapWidget *w : open)
        w->hide();
    m_openWindows.clear();
    model->clearKeyWindows(g, key);
}

void MScreenMapViewWidget::WindowWidgetClicked(CWindowMapWidget *pWin)
{
    if (!pWin)
        pWin = m_pSelected;
    if (!pWin)
        return;
    qDebug() << "pWin->getWindowConf().nX =" << pWin->getWindowConf().nX;
    for (CWindowMapWidget *o : qAsConst(m_openWindows))
        o->setHighlighted(false);
    m_pSelected = pWin;
    pWin->setHighlighted(true);
    if (MapViewHost *host = Peers<MapViewHost>::get())
        host->bindWindow(m_pSelected);
}

void MScreenMapViewWidget::setlWindowWidgetVaule()
{
    if (!m_pSelected)
        return;
    if (MapViewHost *host = Peers<MapViewHost>::get())
        host->bindWindow(m_pSelected);
}

// Moves pWin to the end of the pool and renumbers the z values from the pool order: raising A in
// A, B, C gives B, C, A with z 0, 1, 2. A window already last returns at once, so a repeated raise
// costs nothing more.
void MScreenMapViewWidget::windowWidgetTopWindow(CWindowMapWidget *pWin)
{
    if (!pWin || !m_pool.contains(pWin) || m_pool.last() == pWin)
        return;
    m_pool.removeOne(pWin);
    m_pool.append(pWin);
    // Looked up per pool item: a search of the open list each made opening many windows
    // cost the cube of their number.
    QSet<CWindowMapWidget *> open;
    for (CWindowMapWidget *w : qAsConst(m_openWindows))
        open.insert(w);
    for (int i = 0; i < m_pool.size(); ++i) {
        CWindowMapWidget *w = m_pool.at(i);
        w->setZValue(i);
        // Free items keep whatever they held last: re-applying a stale rectangle
        // could run the wall rule on a window that is not open.
        if (open.contains(w) || w == pWin)
            w->setWindowConf(w->getWindowConf(), true);
    }
    qDebug() << "1---pWin->zValue() =" << pWin->zValue();
}

// A caller may leave pWin out; sender() then names the window whose signal is being handled. In a
// plain call without a signal sender() is null and nothing is stored.
void MScreenMapViewWidget::windowWidgetGeometryChange(CWindowMapWidget *pWin, bool bInValid)
{
    Q_UNUSED(bInValid)
    if (!pWin)
        pWin = qobject_cast<CWindowMapWidget *>(sender());
    if (!pWin)
        return;
    MScreenGroupManage::getInstance()->insertKeyWindow(m_nCurGroup, pageScreenNumber(), pWin->getWindowConf());
}

QList<CScreenMapWidget *> MScreenMapViewWidget::screensUnder(CWindowMapWidget *window) const
{
    return SceneViewSupport::visibleUnder(window, m_shownScreens);
}

// Applies the snapped rectangle to the window but does not write the model itself; swipeRelease
// stores the window after this call.
void MScreenMapViewWidget::alignWindowToScreen(CWindowMapWidget *window)
{
    if (!window)
        return;
    QList<QRect> rects;
    const QList<CScreenMapWidget *> screens = screensUnder(window);
    for (CScreenMapWidget *s : screens) {
        const SCREEN_CONF c = s->getScreenConf();
        rects.append(QRect(c.nX, c.nY, c.nWidth, c.nHeight));
    }
    WINDOW_CONF rec = window->getWindowConf();
    const QRect before(rec.nX, rec.nY, rec.nWidth, rec.nHeight);
    const QRect after = MapGeometry::snapToScreens(before, rects);
    if (after == before)
        return;
    rec.nX = after.x();
    rec.nY = after.y();
    rec.nWidth = after.width();
    rec.nHeight = after.height();
    window->setWindowConf(rec, true);
}

void MScreenMapViewWidget::windowWidgetZoomInWindow(CWindowMapWidget *pWin)
{
    if (!pWin || !m_pool.contains(pWin))
        return;
    QList<QRectF> rects;
    const QList<CScreenMapWidget *> screens = screensUnder(pWin);
    for (CScreenMapWidget *s : screens)
        rects.append(s->mapRectToScene(s->boundingRect()));
    const QRectF g = pWin->geometry();
    const QRectF r = MapGeometry::enlargeToScreens(g, QRectF(0, 0, m_nWallWidth, m_nWallHeight), rects);
    // Nothing to enlarge: the zoomed state and the model are left alone. qFuzzyCompare is
    // relative, so a coordinate of 0 matches an exact 0 only.
    if (qFuzzyCompare(r.x(), g.x()) && qFuzzyCompare(r.y(), g.y()) && qFuzzyCompare(r.width(), g.width())
        && qFuzzyCompare(r.height(), g.height()))
        return;
    WINDOW_CONF rec = pWin->getWindowConf();
    rec.nX = int(r.left());
    rec.nY = int(r.top());
    rec.nWidth = int(r.width());
    rec.nHeight = int(r.height());
    pWin->setWindowConf(rec, true);
    pWin->setZoomed(true);
    MScreenGroupManage::getInstance()->insertKeyWindow(m_nCurGroup, pageScreenNumber(), pWin->getWindowConf());
    pWin->setLabelSize(MapGeometry::labelSizeForArea(rec.nWidth, rec.nHeight));
}

// ---- Swipe to open ------------------------------------------------------------------------

void MScreenMapViewWidget::setWindowDragging(bool dragging)
{
    // On an OpenGL canvas, or with partial repaint switched off, a request to start turns into
    // false; with no drag under way the comparison below then finds nothing to change. A request
    // to stop is never altered, so a started drag can be ended.
    dragging = dragging && bPartialDragRepaint && !m_bOpenGL;
    if (dragging == m_bDragging)
        return;
    m_bDragging = dragging;
    SceneViewSupport::setDragViewportUpdate(m_pView, dragging);
}

bool MScreenMapViewWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The swipe watches the scene's mouse events; none is consumed.
    if (watched == m_pScene)
        SceneViewSupport::routeSwipe(event, this, &MScreenMapViewWidget::swipePress, &MScreenMapViewWidget::swipeMove,
                                     &MScreenMapViewWidget::swipeRelease);
    return QWidget::eventFilter(watched, event);
}

// Starts a swipe on a left press where no visible window lies. Both flags are cleared before the
// checks, so after a refused press the moves and the release do nothing. The item taken joins
// m_openWindows only when swipeRelease accepts it.
void MScreenMapViewWidget::swipePress(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    qDebug() << "划动开窗：开始";
    const QPointF p = event->scenePos();
    m_swipeStart = p;
    m_bSwiping = false;
    m_bSwipeArmed = false;
    if (!m_pWall->geometry().contains(p))
        return;
    const QList<QGraphicsItem *> under = m_pScene->items(p, Qt::IntersectsItemShape, Qt::DescendingOrder);
    // All items under the point are looked at, since the wall and its tiles lie there as well. A
    // press on a window is left to that window.
    for (QGraphicsItem *item : under) {
        if (item->type() == CWindowMapWidget::Type && item->isVisible())
            return;
    }
    CWindowMapWidget *w = getFreeWindow();
    m_pSelected = w;
    if (!w)
        return;
    w->show();
    m_bSwiping = true;
    m_bSwipeArmed = true;
    m_pView->viewport()->setCursor(Qt::CrossCursor);
    w->setGeometry(QRectF(p, QSizeF(0, 0)));
    WINDOW_CONF rec = w->getWindowConf();
    rec.nLayer = m_openWindows.size();
    w->setWindowConf(rec, false);
    setWindowDragging(true);
}

void MScreenMapViewWidget::swipeMove(QGraphicsSceneMouseEvent *event)
{
    if (!m_bSwipeArmed || !m_bSwiping || !m_pSelected)
        return;
    // The pointer can leave the view during a drag, so it is bounded by the scene here and by the
    // wall in swipeRect. Only the size is applied, the window stays at its start: from (500, 300)
    // to (1400, 900) it becomes 900 by 600.
    const QRectF area = m_pScene->sceneRect();
    QPointF p = event->scenePos();
    p.setX(qBound(area.left(), p.x(), area.right()));
    p.setY(qBound(area.top(), p.y(), area.bottom()));
    // Clamped to the wall as well: a window reaching past the wall would be closed.
    m_pSelected->resize(MapGeometry::swipeRect(m_swipeStart, p, wallRect()).size());
}

void MScreenMapViewWidget::swipeRelease(QGraphicsSceneMouseEvent *event)
{
    // A release of another button while the left one still drags must not end the swipe.
    if (event->button() != Qt::LeftButton || !m_bSwiping)
        return;
    m_bSwipeArmed = false;
    setWindowDragging(false);
    CWindowMapWidget *w = m_pSelected;
    if (w) {
        // Taken before snapping, so the size test below judges what the operator drew: a swipe 98
        // pixels wide is refused even if snapping brought it to 100.
        const QRectF r = w->geometry();
        m_pView->viewport()->setCursor(Qt::ArrowCursor);
        WINDOW_CONF rec = w->getWindowConf();
        rec.nX = int(r.x());
        rec.nY = int(r.y());
        rec.nWidth = int(r.width());
        rec.nHeight = int(r.height());
        w->setWindowConf(rec, true);
        // Read right after setWindowConf, as the wall rule shows a refusal only by hiding the
        // item. A refused window is not snapped, because applying its record again would run the
        // rule a second time.
        const bool closed = !w->isVisible();
        if (!closed)
            alignWindowToScreen(w);
        // The item never entered m_openWindows, so hiding it is enough to give it back to the
        // pool. The selection is cleared because it still points to this item.
        if (closed || r.width() < MapGeometry::MinimumSide || r.height() < MapGeometry::MinimumSide) {
            w->hide();
            for (CWindowMapWidget *o : qAsConst(m_openWindows))
                o->setHighlighted(false);
            m_pSelected = nullptr;
        } else {
            w->show();
            w->onZChanged();
            WindowWidgetClicked(w);
            m_openWindows.append(w);
            MScreenGroupManage::getInstance()->insertKeyWindow(m_nCurGroup, pageScreenNumber(), w->getWindowConf());
            qDebug() << "划动开窗：结束";
        }
    }
    m_bSwiping = false;
}
