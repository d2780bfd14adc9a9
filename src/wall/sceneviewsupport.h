#ifndef SCENEVIEWSUPPORT_H
#define SCENEVIEWSUPPORT_H

#include <QEvent>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QList>

class QGraphicsView;
class QGraphicsWidget;
struct WINDOW_CONF;

// Pieces shared by the live wall view and the wall editor's map: both open a
// window by a swipe over the scene, take windows from a fixed pool, find the
// screens under a window, keep a window's record in step with its item and
// repaint only what a dragged window touches while the drag lasts. The rules of
// each (what a swipe opens, how a window snaps) stay with each view.
namespace SceneViewSupport {

// Hands a scene mouse press, move or release on to the swipe's three steps; any
// other event is left alone. Never consumes the event.
template <typename Owner>
void routeSwipe(QEvent *event, Owner *owner, void (Owner::*press)(QGraphicsSceneMouseEvent *),
                void (Owner::*move)(QGraphicsSceneMouseEvent *), void (Owner::*release)(QGraphicsSceneMouseEvent *))
{
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
        (owner->*press)(static_cast<QGraphicsSceneMouseEvent *>(event));
        break;
    case QEvent::GraphicsSceneMouseMove:
        (owner->*move)(static_cast<QGraphicsSceneMouseEvent *>(event));
        break;
    case QEvent::GraphicsSceneMouseRelease:
        (owner->*release)(static_cast<QGraphicsSceneMouseEvent *>(event));
        break;
    default:
        break;
    }
}

// The visible items of `below` whose scene rectangles overlap that of `item`,
// topmost (last in `below`) first, as the scene reports collisions. Screens and
// windows are rectangles, so their shapes meet when their rectangles do (a shared
// edge is no overlap); asking the scene for each window's collisions would cost a
// whole layout of 300 windows tens of milliseconds.
template <typename Item> QList<Item *> visibleUnder(const QGraphicsItem *item, const QList<Item *> &below)
{
    QList<Item *> found;
    const QRectF r = item->mapRectToScene(item->boundingRect());
    for (int i = below.size() - 1; i >= 0; --i) {
        Item *b = below.at(i);
        if (b->isVisible() && r.intersects(b->mapRectToScene(b->boundingRect())))
            found.append(b);
    }
    return found;
}

// The first of the first `limit` windows of `pool` that is not `open`, put on
// `scene` and stacked by its place in the pool; null when all are in use.
template <typename Window>
Window *freeWindow(const QList<Window *> &pool, const QList<Window *> &open, int limit, QGraphicsScene *scene)
{
    for (int i = 0; i < pool.size() && i < limit; ++i) {
        Window *w = pool.at(i);
        if (open.contains(w))
            continue;
        if (w->scene() != scene)
            scene->addItem(w);
        w->setZValue(i);
        return w;
    }
    return nullptr;
}

// Stores where `item` stands on the scene, rounded to whole wall pixels, as the
// record's position and size.
void takeSceneGeometry(const QGraphicsWidget *item, WINDOW_CONF *record);

// While dragging, the view repaints the bounding rectangle of what changed;
// otherwise the whole viewport. Leaving the drag repaints once, so whatever
// changed elsewhere without a repaint of its own during the drag shows now.
void setDragViewportUpdate(QGraphicsView *view, bool dragging);

} // namespace SceneViewSupport

#endif // SCENEVIEWSUPPORT_H
