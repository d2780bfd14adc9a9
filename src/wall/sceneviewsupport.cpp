/*
 * Copies an item's scene rectangle into a window record and switches a view's repaint mode around
 * a drag.
 */
#include "sceneviewsupport.h"

#include "wallrecords.h"

#include <QGraphicsView>
#include <QGraphicsWidget>

namespace SceneViewSupport {

void takeSceneGeometry(const QGraphicsWidget *item, WINDOW_CONF *record)
{
    // rect() starts at 0,0 in the item's own coordinates; without the mapping the window's
    // position would be lost.
    const QRect r = item->mapRectToScene(item->rect()).toRect();
    record->nX = r.x();
    record->nY = r.y();
    record->nWidth = r.width();
    record->nHeight = r.height();
}

void setDragViewportUpdate(QGraphicsView *view, bool dragging)
{
    view->setViewportUpdateMode(dragging ? QGraphicsView::BoundingRectViewportUpdate
                                         : QGraphicsView::FullViewportUpdate);
    if (!dragging)
        view->viewport()->update();
}

} // namespace SceneViewSupport
