/*
 * Draws the current group's screens on a scaled canvas and lets the user open, move, stack, zoom
 * and close windows over them. Screens are children of one background item; windows come from a
 * fixed pool that is filled once and then only shown and hidden. A swipe or a drop takes a free
 * window, fills its record, shows it with a preview and passes it to standardOpenWindow; edits end
 * in the same call. Item records are the working copy, which saveWindows writes back to
 * MScreenGroupManage. On a group change the old group's windows must go before the new screens and
 * windows are drawn.
 */
#include "mscreenviewwidget.h"

#include "cscreenwidget.h"
#include "cwindowwidget.h"
#include "fhelper.h"
#include "mscreengroupmanage.h"
#include "busyoverlayguard.h"
#include "canvasviewport.h"
#include "waiting_interface.h"
#include "msubcardmanage.h"
#include "sceneviewsupport.h"
#include "udpcommunication.h"
#include "wallhost.h"
#include "walllayout.h"
#include "wallviewlinkpeer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QVector>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

// ---- Widget (wall background) ---------------------------------------------------------

Widget::Widget(QGraphicsItem *parent)
    : QGraphicsWidget(parent)
{
}

// Without a pen the fill covers exactly the item's rectangle, and save/restore keeps these
// settings from reaching whatever is painted next with the same painter.
void Widget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(21, 60, 116));
    painter->drawRect(rect());
    painter->restore();
}

// ---- WallCanvas ---------------------------------------------------------------------------

// The canvas of the wall view. A window whose renderer has a new picture asks for a
// repaint of the picture's pixels only; when a repaint holds nothing else there, the
// new pictures are copied straight to the canvas (with the window's title buttons
// over them) instead of drawing every item under and over them again. Whatever else
// needs repainting goes through the graphics view as usual.
class WallCanvas : public QGraphicsView
{
public:
    explicit WallCanvas(QWidget *parent)
        : QGraphicsView(parent)
    {
    }

    // False means that nothing was queued and no repaint was requested, so the picture still needs
    // an ordinary one.
    bool queuePicture(CWindowWidget *w)
    {
        if (!w->newPictureFits())
            return false;
        const QRect r = w->shownPictureRect();
        // Several pictures that arrive before one repaint need a single entry, as the repaint
        // draws the window's picture at that time.
        if (!m_pending.contains(w))
            m_pending.append(w);
        // Goes to the viewport widget directly. An update through the scene would repaint the
        // whole canvas under FullViewportUpdate, and the event's region would then hold far more
        // than this picture.
        viewport()->update(r);
        return true;
    }

    // Counts windows copied by drawNewPicture, not repaints; one paint event can add several.
    quint64 picturesCopied = 0;

protected:
    // Splits the event's region into parts that a new picture can fill alone and a rest for the
    // graphics view. Whatever cannot be copied stays in the rest or ends up in missed, so no part
    // of the region is left undrawn.
    void paintEvent(QPaintEvent *event) override
    {
        if (m_pending.isEmpty()) {
            QGraphicsView::paintEvent(event);
            return;
        }
        // The queue is copied and emptied before any drawing, so a picture queued meanwhile waits
        // for its own paint event instead of being lost.
        const QList<QPointer<CWindowWidget>> pending = m_pending;
        m_pending.clear();
        const QTransform vt = viewportTransform();
        QRegion rest = event->region();
        QList<QPair<CWindowWidget *, QRegion>> copies;
        for (const QPointer<CWindowWidget> &p : pending) {
            CWindowWidget *w = p.data();
            // The window may have been deleted, hidden or resized since it was queued. Its pixels
            // then stay in the rest and are drawn the usual way.
            if (!w || !w->isVisible() || !w->newPictureFits())
                continue;
            // Earlier copies have already been taken out of rest, so the areas of two copies never
            // overlap.
            QRegion area = QRegion(w->shownPictureRect()) & rest;
            if (area.isEmpty())
                continue;
            // Anything above the window but its own title buttons is drawn over the
            // picture by the graphics view.
            const QRectF sceneArea = mapToScene(w->shownPictureRect()).boundingRect();
            const QList<QGraphicsItem *> over = scene()->items(sceneArea, Qt::IntersectsItemBoundingRect,
                                                               Qt::DescendingOrder, vt);
            for (QGraphicsItem *item : over) {
                // The list runs from the top down, so reaching the window itself means that only
                // items below it follow, and the picture covers those.
                if (item == w)
                    break;
                if (!item->isVisible() || item->parentItem() == w || item->boundingRect().isEmpty())
                    continue;
                // The margin of 2 pixels on each side allows for drawing at the very edge of the
                // item: one that covers 200x100 pixels takes 204x104 out of the copy.
                area -= item->deviceTransform(vt).mapRect(item->boundingRect()).toAlignedRect().adjusted(-2, -2, 2, 2);
            }
            // A picture that is wholly covered is left to the graphics view, and its area remains
            // in rest.
            if (area.isEmpty())
                continue;
            copies.append(qMakePair(w, area));
            rest -= area;
        }
        // The rest first: the graphics view draws whole items (not just the rest of
        // them), and the copies then go over whatever it drew in their places.
        if (!rest.isEmpty()) {
            QPaintEvent restEvent(rest);
            QGraphicsView::paintEvent(&restEvent);
        }
        if (copies.isEmpty())
            return;
        QRegion missed;
        {
            // The inner block ends this painter before the fallback below runs, because
            // QGraphicsView::paintEvent opens its own painter on the viewport and a widget takes
            // only one at a time.
            QPainter painter(viewport());
            for (const auto &c : qAsConst(copies)) {
                painter.setClipRegion(c.second);
                // The area was already taken out of rest, so when the copy fails it has to be
                // collected here or it would stay unpainted.
                if (c.first->drawNewPicture(&painter, vt))
                    ++picturesCopied;
                else
                    missed += c.second;
            }
        }
        if (!missed.isEmpty()) {
            QPaintEvent missedEvent(missed);
            QGraphicsView::paintEvent(&missedEvent);
        }
    }

private:
    // Windows with a new picture since the last paint event. QPointer turns null when a window is
    // deleted while it waits.
    QList<QPointer<CWindowWidget>> m_pending;
};

// ---- MScreenViewWidget ----------------------------------------------------------------------

MScreenViewWidget::MScreenViewWidget(QWidget *parent)
    : QWidget(parent)
{
    m_curGroupIndex = 1;
    m_oldGroupIndex = 1;
    initView();
    // The link's window reports redraw this view.
    m_pLinkPeer = new WallViewLinkPeer(this);
}

MScreenViewWidget::~MScreenViewWidget()
{
    // Goes first because it was made with a pointer to this view.
    delete m_pLinkPeer;
    m_pLinkPeer = nullptr;
    // The scene goes with the view; keep the items from calling back into a
    // half-destroyed view while it deletes them.
    for (CWindowWidget *w : qAsConst(listWindowWidget))
        w->setWallView(nullptr);
}

bool MScreenViewWidget::openGLViewportAvailable()
{
    return CanvasViewport::displayHasOpenGL();
}

void MScreenViewWidget::initView()
{
    setMinimumHeight(300);
    setStyleSheet(QStringLiteral("QWidget{border:none;}"));

    m_pView = new WallCanvas(this);
    m_pView->setObjectName(QStringLiteral("ScreenCon"));
    m_pView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Any change in the scene repaints the whole canvas in this mode. New pictures avoid that
    // through queuePicture, and setWindowDragging can change the mode during a drag.
    m_pView->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    m_pView->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // OpenGL only with a GPU behind it; the raster viewport draws the same picture
    // everywhere else (offscreen, software rasterisers, no display).
    m_bOpenGL = CanvasViewport::install(m_pView);

    m_pScene = new QGraphicsScene(m_pView);
    m_pScene->installEventFilter(this);
    m_pScene->setBackgroundBrush(QColor(21, 59, 115));
    m_pView->setScene(m_pScene);

    // Must be added before the pool. Window 0 also has z value 0, and among items of equal z value
    // the one added later lies on top.
    m_pBackground = new Widget();
    m_pScene->addItem(m_pBackground);

    initWindowPool();

    QHBoxLayout *layout = new QHBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pView);
    // Comes after the pool and the background: it makes the screens as children of the background,
    // and the scale it emits at the end has to reach windows that are already connected.
    screenLayout();
    setLayout(layout);
}

void MScreenViewWidget::initWindowPool()
{
    // Starts at the present size, so a second call adds nothing to a full pool.
    for (int i = listWindowWidget.size(); i < WindowPoolSize; ++i) {
        CWindowWidget *w = new CWindowWidget(nullptr);
        w->setWallView(this);
        WINDOW_CONF conf;
        // Number, layer and z value all begin as the position in the pool: item 12 is window 12 on
        // layer 12.
        conf.nIndexWindow = i;
        conf.nLayer = i;
        w->setZValue(i);
        w->setWindowConf(conf, false);
        w->hide();

        // There are 36 hues, so window 36 has the colour of window 0 again; darker(200) halves the
        // brightness.
        const QColor c = FHelper::indexToColor(i % 36, 36).darker(200);
        w->setColors(c, c);

        listWindowWidget.append(w);
        m_pScene->addItem(w);

        connect(w, &CWindowWidget::signalTopWindow, this, &MScreenViewWidget::windowWidgetTopWindow);
        connect(w, &CWindowWidget::signalBottomWindow, this, &MScreenViewWidget::windowWidgetBottomWindow);
        connect(w, &CWindowWidget::closeCWindowWidget, this, &MScreenViewWidget::getcloseCWindowWidget);
        connect(w, &CWindowWidget::signalWindowWidgetGeometryChange, this,
                &MScreenViewWidget::windowWidgetGeometryChange);
        connect(w, &CWindowWidget::signalZoomInWindow, this, &MScreenViewWidget::windowWidgetZoomInWindow);
        // Zooming out is handled as a plain geometry change: the window already has its new
        // rectangle and only has to be passed on.
        connect(w, &CWindowWidget::signalZoomOutWindow, this, &MScreenViewWidget::windowWidgetGeometryChange);
        // A drop onto a window takes the same path as one onto a screen. The sender is then the
        // window, and dropTarget looks for the screen beneath it.
        connect(w, &CWindowWidget::signalLineWindowDrop, this, &MScreenViewWidget::screenWidgetDropped);
        connect(w, &CWindowWidget::signalCodeStreamChange, this, &MScreenViewWidget::standardOpenWindow);
        connect(w, &CWindowWidget::signalWindowWidgetChangeVideoSource, this,
                &MScreenViewWidget::windowWidgetChangeVideoSource);
        connect(this, &MScreenViewWidget::setfScaleValueMin, w, &CWindowWidget::setfScaleValueMin);
    }
}

// Rebuilds the screens of the current group from the model. Screen items are kept in a pool and
// reused, so a group with fewer screens leaves the surplus items hidden.
void MScreenViewWidget::screenLayout()
{
    for (CScreenWidget *s : qAsConst(listScreenWidget))
        s->hide();
    listScreenWidget.clear();
    // Reset first, because the loop only ever raises these two; otherwise a smaller wall would
    // keep the size of the one before.
    m_nWallWidth = 0;
    m_nWallHeight = 0;

    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    const int id = model->getGroupSpliceWallConf(m_curGroupIndex).nSpliceUuid;
    const SCREEN_GROUP_CONF group = model->getGroupConf(m_curGroupIndex);

    for (auto it = group.screenMap.constBegin(); it != group.screenMap.constEnd(); ++it) {
        const int k = it.key();
        if (k < 0 || k > MaxScreenNumber)
            continue;
        const SCREEN_CONF &s = it.value();

        CScreenWidget *item = nullptr;
        // The map is walked in ascending key order, so with keys 0, 1, 2 the item made for screen
        // k lands at position k of the pool.
        if (listScreenWidgetPool.size() > k) {
            item = listScreenWidgetPool.at(k);
        } else {
            item = new CScreenWidget(m_pBackground);
            connect(item, &CScreenWidget::dropped, this, &MScreenViewWidget::screenWidgetDropped);
            connect(this, &MScreenViewWidget::setfScaleValueMin, item, &CScreenWidget::setfScaleValueMin);
            listScreenWidgetPool.append(item);
        }

        // The wall reaches to the farthest right and bottom edges: two 1920x1080 screens side by
        // side, the second at x 1920, give 3840x1080.
        m_nWallWidth = qMax(m_nWallWidth, s.nX + s.nWidth);
        m_nWallHeight = qMax(m_nWallHeight, s.nY + s.nHeight);

        item->setPos(s.nX, s.nY);
        item->resize(s.nWidth, s.nHeight);
        // The wall's id is set on a copy, so the item carries it while the model's screen record
        // stays as it was.
        SCREEN_CONF copy = s;
        copy.nScreenConf.nSpliceUuid = id;
        item->setScreenConf(copy);
        item->show();
        listScreenWidget.append(item);
    }

    m_pBackground->resize(m_nWallWidth, m_nWallHeight);
    // Called directly because a new wall size changes the scale even when the widget's size stays
    // the same.
    resizeEvent(nullptr);
}

// Returns the smaller of the two axis ratios, so the whole wall fits. A 3840x1080 wall in a
// 960x540 view gives 0.25 and 0.5, hence 0.25. The larger of wall and view is the divisor, so the
// result is at most 1: a small wall is not enlarged.
double MScreenViewWidget::fitScale(int wallWidth, int wallHeight, int viewWidth, int viewHeight)
{
    // A view without area (not laid out yet) would divide 0 by 0.
    const double dx = qMax(wallWidth, viewWidth);
    const double dy = qMax(wallHeight, viewHeight);
    const double sx = dx > 0 ? viewWidth / dx : 1.0;
    const double sy = dy > 0 ? viewHeight / dy : 1.0;
    const double s = sy <= sx ? sy : sx;
    // A view with no width or height gives 0, and a transform with scale 0 cannot be inverted for
    // mapToScene.
    return s > 0 ? s : 1.0;
}

// Also called with a null event by screenLayout and openWindows2, so the argument must stay
// unused.
void MScreenViewWidget::resizeEvent(QResizeEvent *)
{
    const int vw = m_pView->width();
    const int vh = m_pView->height();
    fScaleValueMin = fitScale(m_nWallWidth, m_nWallHeight, vw, vh);

    m_pView->setTransform(QTransform::fromScale(fScaleValueMin, fScaleValueMin));

    // The view's own rectangle: its viewport may not have been laid out yet when the
    // view was resized while hidden.
    QRectF r = m_pView->mapToScene(m_pView->rect()).boundingRect();
    // Centres the wall in the visible area: with 4000 units visible and a wall 3000 wide, the left
    // edge is at -500, which leaves 500 on both sides.
    r.moveTopLeft(QPointF(-(r.width() - m_nWallWidth) * 0.5, -(r.height() - m_nWallHeight) * 0.5));
    m_pScene->setSceneRect(r);

    m_pBackground->setGeometry(QRectF(0, 0, m_nWallWidth, m_nWallHeight));
    emit setfScaleValueMin(fScaleValueMin);
}

QRectF MScreenViewWidget::wallRect() const
{
    return m_pBackground->geometry();
}

// The order matters. The new index is set first because screenLayout reads it, while clearWindow
// still needs the old one, so m_oldGroupIndex follows only at the end.
void MScreenViewWidget::switchGroup()
{
    m_curGroupIndex = WallHost::instance()->curGroupIndex();
    qDebug() << "m_curGroupIndex = " << m_curGroupIndex << "m_oldGroupIndex = " << m_oldGroupIndex;
    clearWindow();
    screenLayout();
    getWindows();
    m_oldGroupIndex = m_curGroupIndex;
}

void MScreenViewWidget::clearWindow()
{
    clearWindow1(m_oldGroupIndex);
}

void MScreenViewWidget::clearWindow1(int groupIndex)
{
    qDebug() << "clearWindow1---clearGroupIndex = " << groupIndex
             << "curGroupIndex = " << WallHost::instance()->curGroupIndex();
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    // The records say which windows to hide, so they are read before clearWindows empties the
    // list.
    hideWindows(model->getWindowList(groupIndex) + model->getWindowList2(groupIndex));
    listOpenWindowWidget.clear();
    model->clearWindows(groupIndex);
}

void MScreenViewWidget::hideWindows(const QList<WINDOW_CONF> &records)
{
    for (const WINDOW_CONF &rec : records) {
        // Numbers outside the pool, such as those of unnumbered records, have no item at that
        // position; the loop over the open windows below hides theirs.
        if (rec.nIndexWindow >= 0 && rec.nIndexWindow < listWindowWidget.size())
            listWindowWidget.at(rec.nIndexWindow)->hide();
    }
    // Works on a copy, so the loop stays valid should hiding a window change the list.
    const QList<CWindowWidget *> open = listOpenWindowWidget;
    for (CWindowWidget *w : open)
        w->hide();
}

CWindowWidget *MScreenViewWidget::getFreeWindow()
{
    // The pool does not grow, so callers must expect null: a swipe or drop then opens nothing, and
    // openWindows2 skips the record.
    return SceneViewSupport::freeWindow(listWindowWidget, listOpenWindowWidget, WindowPoolSize, m_pScene);
}

void MScreenViewWidget::setWindowDragging(bool dragging)
{
    // Partial repaints are used only on the raster viewport. Folding that into the argument first
    // keeps m_bDragging false under OpenGL, so ending a drag there changes nothing either.
    dragging = dragging && bPartialDragRepaint && !m_bOpenGL;
    if (dragging == m_bDragging)
        return;
    m_bDragging = dragging;
    SceneViewSupport::setDragViewportUpdate(m_pView, dragging);
}

QGraphicsView *MScreenViewWidget::graphicsView() const
{
    return m_pView;
}

bool MScreenViewWidget::pictureChanged(CWindowWidget *pWin)
{
    return pWin && m_pView->queuePicture(pWin);
}

quint64 MScreenViewWidget::picturesCopied() const
{
    return m_pView->picturesCopied;
}

int MScreenViewWidget::getWindowInVaild1(CWindowWidget *pWin)
{
    return (pWin && pWin->getWindowConf().bValid) ? 3 : 0;
}

bool MScreenViewWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The swipe that opens a window watches the scene's mouse events here; the
    // filter never consumes an event.
    if (watched == m_pScene)
        SceneViewSupport::routeSwipe(event, this, &MScreenViewWidget::swipePress, &MScreenViewWidget::swipeMove,
                                     &MScreenViewWidget::swipeRelease);
    return false;
}

// ---- Swipe to open ----------------------------------------------------------------------------

void MScreenViewWidget::swipePress(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || bMatrixMode)
        return;
    qDebug() << "划动开窗：开始";
    const QPointF p = event->scenePos();
    // Set even when the press starts no swipe; swipeMove reads it only while bSwiping is true.
    posMousePress = p;
    bSwiping = false;
    if (!m_pBackground->geometry().contains(p))
        return;

    const QList<QGraphicsItem *> under = m_pScene->items(p, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem *item : under) {
        // Only the topmost visible window decides. If it is locked the swipe goes on and opens a
        // new window over it, whatever lies further down.
        if (item->type() != CWindowWidget::Type || !item->isVisible())
            continue;
        // The press belongs to the window on top, unless it is locked.
        if (!static_cast<CWindowWidget *>(item)->getWindowConf().bLock)
            return;
        break;
    }

    pWinCurrent = getFreeWindow();
    if (!pWinCurrent)
        return;
    pWinCurrent->show();
    bSwiping = true;
    m_pView->viewport()->setCursor(Qt::CrossCursor);
    // The window starts without size at the pressed point, and swipeMove then stretches it from
    // that corner.
    pWinCurrent->setGeometry(QRectF(m_pBackground->mapFromScene(p), QSizeF(0, 0)));

    WINDOW_CONF rec = pWinCurrent->getWindowConf();
    rec.nIndexCard = WallHost::instance()->selectedInputIndex();
    rec.nCardType = WallHost::instance()->selectedInputKind();
    // No input is selected, so there is nothing to show: the window goes back to the pool hidden,
    // and with bSwiping false the coming move and release events are ignored.
    if (rec.nIndexCard == -1) {
        rec.nScreenConf = SCREEN_MAP_CONF();
        pWinCurrent->setWindowConf(rec, false);
        pWinCurrent->hide();
        pWinCurrent = nullptr;
        bSwiping = false;
        m_pView->viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    QList<CScreenWidget *> screens;
    for (QGraphicsItem *item : under) {
        if (item->type() == CScreenWidget::Type && item->isVisible())
            screens << static_cast<CScreenWidget *>(item);
    }
    // Only a single screen under the point is tied to the window. Where several overlap or none is
    // there, pScreenWidget keeps its value.
    if (screens.size() == 1)
        pWinCurrent->pScreenWidget = screens.first();
    pWinCurrent->setWindowConf(rec, false);
}

// Started at (100, 100), a move to (500, 300) gives a size of 400x200, and a move to (90, 300)
// gives 0x0. The point is first held inside the scene rectangle, which can reach past the wall.
void MScreenViewWidget::swipeMove(QGraphicsSceneMouseEvent *event)
{
    if (!bSwiping || !pWinCurrent)
        return;
    const QRectF area = m_pScene->sceneRect();
    QPointF p = event->scenePos();
    p.setX(qBound(area.left(), p.x(), area.right()));
    p.setY(qBound(area.top(), p.y(), area.bottom()));
    // A swipe grows only to the right and downwards from where it began.
    if (p.x() < posMousePress.x() || p.y() < posMousePress.y())
        pWinCurrent->resize(0, 0);
    else
        pWinCurrent->resize(p.x() - posMousePress.x(), p.y() - posMousePress.y());
}

void MScreenViewWidget::swipeRelease(QGraphicsSceneMouseEvent *event)
{
    // A press that was refused leaves bSwiping false, so its release opens nothing.
    if (event->button() != Qt::LeftButton || !bSwiping)
        return;
    if (pWinCurrent) {
        CWindowWidget *win = pWinCurrent;
        const QRectF r = win->geometry();
        m_pView->viewport()->setCursor(Qt::ArrowCursor);
        WINDOW_CONF rec = win->getWindowConf();
        rec.nX = int(r.x());
        rec.nY = int(r.y());
        rec.nWidth = int(r.width());
        rec.nHeight = int(r.height());
        // Stored before the alignment, which works on the record and not on the item's geometry.
        win->setWindowConf(rec, true);
        alignWindowToScreen(win);

        // Tests the rectangle as it was swiped, before any snapping, in wall units: 400x90 is too
        // small and is cancelled. The window was not yet added to the open list, so hiding it is
        // enough.
        if (r.width() < 100 || r.height() < 100) {
            rec = win->getWindowConf();
            rec.nScreenConf = SCREEN_MAP_CONF();
            win->setWindowConf(rec, false);
            win->hide();
            pWinCurrent = nullptr;
        } else {
            // Compared below to find out whether showing or maximizing has already sent a layout,
            // so that one swipe does not send it a second time.
            const int sentBefore = m_nLayoutsSent;
            showWindow(win, true);
            win->maximizeToScreen();
            // A swiped rectangle that already lies on the grid lines is not changed
            // by the automatic size, which would leave the wall without it.
            if (m_nLayoutsSent == sentBefore && win->isVisible())
                standardOpenWindow(win, false);
            qDebug() << "划动开窗：结束";
        }
    }
    bSwiping = false;
}

// ---- Window editing ----------------------------------------------------------------------------

QList<CScreenWidget *> MScreenViewWidget::screensUnder(CWindowWidget *pWin) const
{
    // A hidden window is over no screen, so code that needs the screens has to ask before hiding
    // it.
    if (!pWin || !pWin->isVisible())
        return {};
    return SceneViewSupport::visibleUnder(pWin, listScreenWidget);
}

QList<CWindowWidget *> MScreenViewWidget::windowsOver(CScreenWidget *screen) const
{
    QList<CWindowWidget *> windows;
    // Screens are children of the background and windows lie directly in the scene, so both are
    // compared in scene coordinates.
    const QRectF s = screen->mapRectToScene(screen->boundingRect());
    for (CWindowWidget *w : listWindowWidget) {
        if (w->isVisible() && s.intersects(w->mapRectToScene(w->boundingRect())))
            windows << w;
    }
    std::stable_sort(windows.begin(), windows.end(), CWindowWidget::sortByZValue);
    return windows;
}

void MScreenViewWidget::alignWindowToScreen(CWindowWidget *pWin)
{
    if (!pWin)
        return;
    WINDOW_CONF rec = pWin->getWindowConf();
    const int x0 = rec.nX;
    const int y0 = rec.nY;
    const QList<CScreenWidget *> screens = screensUnder(pWin);
    auto near = [](int a, int b) { return qAbs(a - b) <= WallLayout::kMagnet; };
    // Reads the record back after storing it. The axis rules hold references into rec, so their
    // position and length are refreshed by this as well.
    auto apply = [&]() {
        pWin->setWindowConf(rec, true);
        rec = pWin->getWindowConf();
    };
    // The same four rules on each axis, in order: start on start, end on end, start on
    // end, end on start; each snap is applied before the next rule is tested.
    auto snapAxis = [&](int &pos, int &len, int start, int screenPos, int screenLen) {
        // The length takes up the shift, so the far edge stays put: a start moved from 1925 to
        // 1920 turns a length of 1000 into 1005, still ending at 2925.
        if (near(start, screenPos)) {
            pos = screenPos;
            len += start - screenPos;
            apply();
        }
        if (near(start + len, screenPos + screenLen)) {
            len = screenPos + screenLen - start;
            apply();
        }
        if (near(start, screenPos + screenLen)) {
            pos = screenPos + screenLen;
            len += start - (screenPos + screenLen);
            apply();
        }
        if (near(start + len, screenPos)) {
            len = screenPos - start;
            apply();
        }
    };
    for (CScreenWidget *screen : screens) {
        const SCREEN_CONF s = screen->getScreenConf();
        snapAxis(rec.nX, rec.nWidth, x0, s.nX, s.nWidth);
        snapAxis(rec.nY, rec.nHeight, y0, s.nY, s.nHeight);
    }
}

void MScreenViewWidget::takeScreenWall(WINDOW_CONF *rec, const SCREEN_CONF &screen) const
{
    const int type = screen.nScreenConf.screenGroupType;
    // Screens of any other type leave the record untouched, including the wall it already has.
    if (type != VWP::SYNTHESISMODULE && type != VWP::SPLICESCREEN)
        return;
    rec->nScreenConf = screen.nScreenConf;
    // Two fields differ from the screen's own record: the address becomes the wall group's, and
    // the id is that of the current group's wall.
    rec->nScreenConf.nBindIp = Protocol::wallGroup();
    rec->nScreenConf
        .nSpliceUuid = MScreenGroupManage::getInstance()->getGroupSpliceWallConf(m_curGroupIndex).nSpliceUuid;
}

// Looks for a screen from the item that reported the drop, then at the mouse position; null when
// neither finds one. A null item is accepted and goes straight to the position.
CScreenWidget *MScreenViewWidget::dropTarget(QGraphicsItem *item, const QPointF &mousePos) const
{
    CScreenWidget *target = nullptr;
    if (item && item->type() == CScreenWidget::Type)
        target = static_cast<CScreenWidget *>(item);
    if (item) {
        const QList<QGraphicsItem *> hits = item->collidingItems(Qt::IntersectsItemShape);
        for (QGraphicsItem *hit : hits) {
            if (hit->type() == CScreenWidget::Type && hit->isVisible())
                target = static_cast<CScreenWidget *>(hit);
        }
    }
    if (!target) {
        // A drop relayed by a window over no screen: the screen under the point, if any.
        const QList<QGraphicsItem *> under = m_pScene->items(mousePos, Qt::IntersectsItemShape, Qt::DescendingOrder);
        for (QGraphicsItem *hit : under) {
            if (hit->type() == CScreenWidget::Type && hit->isVisible())
                return static_cast<CScreenWidget *>(hit);
        }
    }
    return target;
}

void MScreenViewWidget::screenWidgetDropped(int nIndex, QPointF mousePos)
{
    // The sender can be a screen or a window, and the cast reaches the QGraphicsItem base that
    // both have. Without a sender it gives null, which dropTarget accepts.
    dropOnScreen(dynamic_cast<QGraphicsItem *>(sender()), nIndex, mousePos);
}

void MScreenViewWidget::dropOnScreen(QGraphicsItem *item, int nIndex, QPointF mousePos)
{
    qDebug() << "MScreenViewWidget::screenWidgetDropped---" << nIndex << mousePos;
    CScreenWidget *target = dropTarget(item, mousePos);
    if (!target) {
        qDebug() << "MScreenViewWidget::screenWidgetDropped---no screen under the drop";
        return;
    }
    pWinCurrent = getFreeWindow();
    if (!pWinCurrent)
        return;
    CWindowWidget *win = pWinCurrent;
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    const QString mode = model->getSplitWindowMode(m_curGroupIndex, model->getScreenModeIndex(m_curGroupIndex));

    WINDOW_CONF rec = win->getWindowConf();
    rec.nIndexCard = nIndex;
    rec.nCardType = WallHost::instance()->selectedInputKind();
    const SCREEN_CONF s = target->getScreenConf();
    takeScreenWall(&rec, s);

    int rows = 1, cols = 1;
    WallLayout::splitMode(mode, &rows, &cols);
    const QRectF g = target->geometry();
    const QRect screenRect(int(g.left()), int(g.top()), int(g.width()), int(g.height()));
    QRect cell;
    // Only a cell that was found replaces the rectangle; otherwise the record keeps the one the
    // pool window had.
    if (WallLayout::dropCell(screenRect, rows, cols, mousePos, &cell)) {
        rec.nX = cell.x();
        rec.nY = cell.y();
        rec.nWidth = cell.width();
        rec.nHeight = cell.height();
    }
    // Must come before showWindow, which reads the input from the record to start the preview.
    win->setWindowConf(rec, true);
    win->pScreenWidget = target;
    showWindow(win, false);
    win->maximizeToScreen();
    standardOpenWindow(win, false);
    qDebug() << "拖信号开窗：结束";
}

void MScreenViewWidget::windowWidgetTopWindow(CWindowWidget *pWin)
{
    restackWindow(pWin, true);
}

void MScreenViewWidget::windowWidgetBottomWindow(CWindowWidget *pWin)
{
    restackWindow(pWin, false);
}

// The list order is the stacking order, first at the bottom and last on top. A window that is
// already at the wanted end is left alone and nothing is sent.
void MScreenViewWidget::restackWindow(CWindowWidget *pWin, bool toTop)
{
    if (!pWin || !listWindowWidget.contains(pWin)
        || (toTop ? listWindowWidget.last() : listWindowWidget.first()) == pWin)
        return;
    listWindowWidget.removeOne(pWin);
    if (toTop)
        listWindowWidget.append(pWin);
    else
        listWindowWidget.prepend(pWin);
    // Z values are dealt out again from the positions: with A, B, C in the list, moving A to the
    // top gives B 0, C 1 and A 2.
    for (int i = 0; i < listWindowWidget.size(); ++i) {
        CWindowWidget *w = listWindowWidget.at(i);
        w->setZValue(i);
        w->setWindowConf(w->getWindowConf(), true);
    }
    WINDOW_CONF rec = pWin->getWindowConf();
    // Set on the moved window alone, though others changed their z value too, and set before the
    // layout is sent.
    rec.bLayerChanged = true;
    pWin->setWindowConf(rec, false);
    standardOpenWindow(pWin, false);
}

void MScreenViewWidget::windowWidgetGeometryChange(CWindowWidget *pWin, bool bInValid)
{
    Q_UNUSED(bInValid)
    if (!pWin)
        pWin = qobject_cast<CWindowWidget *>(sender());
    // Still null when the sender is no window; then nothing is sent.
    if (pWin)
        standardOpenWindow(pWin, false);
}

void MScreenViewWidget::windowWidgetZoomInWindow(CWindowWidget *pWin)
{
    if (!pWin || !listWindowWidget.contains(pWin))
        return;
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    const QString mode = model->getSplitWindowMode(m_curGroupIndex, model->getScreenModeIndex(m_curGroupIndex));
    int rows = 1, cols = 1;
    WallLayout::splitMode(mode, &rows, &cols);
    qDebug() << "windowWidgetZoomInWindow()---splitWindowMode = " << mode << "nRowsLogic = " << rows
             << "nColsLogic = " << cols;

    QList<QRectF> screens;
    for (CScreenWidget *s : screensUnder(pWin))
        screens << s->geometry();
    const QRectF r = WallLayout::zoomToGrid(pWin->geometry(), m_pBackground->geometry(), screens, rows, cols);
    WINDOW_CONF rec = pWin->getWindowConf();
    // Integer rectangles: the item's geometry is a fraction short of the record's.
    const QRect target = WallLayout::truncated(r);
    // Already at the target rectangle: no layout is sent and the zoom state stays as it is.
    if (target == QRect(rec.nX, rec.nY, rec.nWidth, rec.nHeight))
        return;
    rec.nX = target.x();
    rec.nY = target.y();
    rec.nWidth = target.width();
    rec.nHeight = target.height();
    pWin->setWindowConf(rec, true);
    pWin->bZoomIn = true;
    standardOpenWindow(pWin, false);
    // A window shown just before (a swipe's automatic size) gets its show event, which
    // clears the zoom state, only while the layout pauses; it is zoomed in all the same.
    if (pWin->isVisible())
        pWin->bZoomIn = true;
    // The font size follows the record as the item now holds it, so it is read again after the
    // change.
    const WINDOW_CONF applied = pWin->getWindowConf();
    pWin->nBaseFontSize = WallLayout::zoomFontSize(applied.nWidth, applied.nHeight);
    pWin->update();
}

void MScreenViewWidget::windowWidgetChangeVideoSource()
{
    changeVideoSource(qobject_cast<CWindowWidget *>(sender()));
}

void MScreenViewWidget::changeVideoSource(CWindowWidget *pWin)
{
    if (!pWin)
        return;
    // Choosing the input that is already shown neither sends a layout nor rewrites the stored
    // list.
    if (pWin->getWindowConf().nIndexCard == pWin->getPreviousWindowConf().nIndexCard)
        return;
    standardOpenWindow(pWin, false);
    saveWindows();
}

void MScreenViewWidget::getcloseCWindowWidget(CWindowWidget *pWin)
{
    // Closing hides the pool item; it is never deleted.
    if (!pWin)
        return;
    // Asked while the window is still visible, because screensUnder returns nothing for a hidden
    // one.
    const QList<CScreenWidget *> screens = screensUnder(pWin);
    if (!screens.isEmpty()) {
        WINDOW_CONF rec = pWin->getWindowConf();
        rec.nOutputIpList.clear();
        for (CScreenWidget *s : screens)
            rec.nOutputIpList << s->getScreenConf().nOutPutIp;
        pWin->setWindowConf(rec, false);
    }
    standardOpenWindow(pWin, true);
    // Hidden after the layout call but before saveWindows, which stores the visible windows; the
    // other way round the closed window would be stored again.
    pWin->hide();
    listOpenWindowWidget.removeAll(pWin);
    saveWindows();
}

// ---- Layout sending and redraw ---------------------------------------------------------------

void MScreenViewWidget::attachPreview(CWindowWidget *pWin, int nIndexCard)
{
    PreviewVideoRenderer *renderer = MSubCardManage::getInstance()->getVideoRenderer(false);
    if (QGraphicsItem *item = WallHost::instance()->rendererItem(renderer)) {
        // The item is added only when it is not yet in this scene; a renderer without an item
        // skips this step and is still attached and played.
        if (item->scene() != m_pScene)
            m_pScene->addItem(item);
    }
    pWin->setRenderer(renderer);
    WallHost::instance()->play(renderer, nIndexCard);
}

// Puts the current group's stored windows onto pool windows one by one, handling events in
// between. A record is skipped when its input has no node address or the pool has no free window.
void MScreenViewWidget::openWindows2()
{
    BusyOverlayGuard busy(true);
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    MSubCardManage *registry = MSubCardManage::getInstance();
    const int g = WallHost::instance()->curGroupIndex();
    // A copy taken now: the event processing below may change the stored list.
    const QList<WINDOW_CONF> records = model->getWindowList(m_curGroupIndex);
    qDebug() << "MScreenViewWidget::openWindows2---"
             << "窗口总数量: " << records.size();
    if (records.isEmpty())
        return;
    registry->refreshItemShowList();

    // Events are still handled after each window, but the canvas is painted once at
    // the end instead of after every window.
    QWidget *canvas = m_pView->viewport();
    // The former state is remembered, so updates that were already off are not switched on at the
    // end.
    const bool updates = canvas->updatesEnabled();
    canvas->setUpdatesEnabled(false);
    // False when this view went while the events were handled.
    QPointer<MScreenViewWidget> self(this);
    // Handling events can delete this view. On false the caller must return at once without
    // touching a member or the canvas.
    auto handleEvents = [&self] {
        QCoreApplication::processEvents();
        return !self.isNull();
    };
    for (WINDOW_CONF rec : records) {
        if (registry->getCardConf(rec.nIndexCard).node_ip.isEmpty()) {
            if (!handleEvents())
                return;
            continue;
        }
        CWindowWidget *w = getFreeWindow();
        if (!w) {
            if (!handleEvents())
                return;
            continue;
        }
        // The record takes over the number and layer of the pool window that shows it, so that
        // both go on naming the same item.
        const WINDOW_CONF own = w->getWindowConf();
        rec.nIndexWindow = own.nIndexWindow;
        rec.nLayer = own.nLayer;
        qDebug() << "listWindowWidget.size() = " << listWindowWidget.size() << "index = " << listWindowWidget.indexOf(w)
                 << "windowConf.nIndexWindow = " << rec.nIndexWindow;
        // Shown before the screens are looked up, since screensUnder finds none for a hidden
        // window.
        w->show();
        w->setfScaleValueMin(w->scaleValue());
        w->setZValue(rec.nLayer);

        // Spliced walls report windows relative to their own screen.
        for (CScreenWidget *s : qAsConst(listScreenWidget)) {
            const SCREEN_CONF sc = s->getScreenConf();
            if (sc.nScreenConf.screenGroupType == VWP::SPLICESCREEN && sc.nIndexScreenGroup == m_curGroupIndex
                && sc.nScreenConf.nSpliceUuid == rec.nWallUuid) {
                rec.nScreenConf = sc.nScreenConf;
                // Turns screen coordinates into wall coordinates: a window at (100, 50) on a
                // screen at (1920, 0) goes to (2020, 50). The break keeps a second matching screen
                // from adding its offset too.
                rec.nX += sc.nX;
                rec.nY += sc.nY;
                break;
            }
        }
        w->setWindowConf(rec, true);
        const QList<CScreenWidget *> screens = screensUnder(w);
        if (screens.size() == 1)
            w->pScreenWidget = screens.first();
        model->insertWindow(g, rec);
        attachPreview(w, rec.nIndexCard);
        emit w->zChanged();
        listOpenWindowWidget.append(w);
        if (!handleEvents())
            return;
    }
    canvas->setUpdatesEnabled(updates);
    resizeEvent(nullptr);
    std::stable_sort(listOpenWindowWidget.begin(), listOpenWindowWidget.end(), CWindowWidget::sortByZValue);
}

void MScreenViewWidget::showWindow(CWindowWidget *pWin, bool bAutoSize)
{
    // Null stands for the window of the latest swipe or drop, which may be null itself.
    if (!pWin)
        pWin = pWinCurrent;
    if (!pWin)
        return;
    pWin->show();
    // Plays the input named in the record, so the record has to be set before this method is
    // called.
    attachPreview(pWin, pWin->getWindowConf().nIndexCard);
    emit pWin->zChanged();
    // A window shown again is not listed twice.
    if (!listOpenWindowWidget.contains(pWin))
        listOpenWindowWidget.append(pWin);
    if (bAutoSize)
        pWin->automaticallyChangeSize();
}

// Replaces the stored list with the visible pool windows, in stacking order from bottom to top.
// Stored records that no visible window carries are dropped by this.
void MScreenViewWidget::saveWindows()
{
    QList<WINDOW_CONF> windows;
    for (CWindowWidget *w : qAsConst(listWindowWidget)) {
        if (w->isVisible())
            windows << w->getWindowConf();
    }
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    model->clearWindows(m_curGroupIndex);
    model->setWindowList(m_curGroupIndex, windows);
}

void MScreenViewWidget::removeWindow(CWindowWidget *pWin)
{
    // Does not hide the window. The caller has to do that first, or saveWindows stores it again.
    listOpenWindowWidget.removeAll(pWin);
    saveWindows();
}
