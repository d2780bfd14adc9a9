#ifndef EDGEHITTEST_H
#define EDGEHITTEST_H

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <Qt>

// Edge hit test and mouse resize rule shared by the window items of the live wall
// view and of the wall editor's map: which band of a window lies under the
// pointer, the cursor that goes with it, and the rectangle a drag on that band
// gives. Pure functions in item or scene units.
namespace EdgeHitTest {

enum Region {
    RegionNone = 0, // body: the drag moves the window
    RegionLeft = 1,
    RegionTop = 2,
    RegionRight = 3,
    RegionBottom = 4,
    RegionTopLeft = 5,
    RegionBottomLeft = 6,
    RegionTopRight = 7,
    RegionBottomRight = 8
};

// The smallest window a drag can leave, in wall pixels.
constexpr double MinimumSide = 100.0;

// Region of pos (item coordinates, origin at the item's top-left) in an item of the
// given size whose resize bands are band wide. Corners win over edges; right and
// bottom win over left and top when the bands overlap.
int regionAt(const QPointF &pos, const QSizeF &size, double band);

// Cursor for a region; the body shows the closed hand while a button is held.
Qt::CursorShape cursorFor(int region, bool pressed);

// Rectangle after dragging region by delta (scene units) from pressGeometry, the
// geometry at the press; current is the geometry now. Never smaller than
// MinimumSide by MinimumSide; a left or top edge pushed past the minimum keeps the
// opposite edge.
QRectF dragRect(int region, const QRectF &pressGeometry, const QRectF &current, const QPointF &delta);

} // namespace EdgeHitTest

#endif // EDGEHITTEST_H
