/*
 * Turns a pointer position into a resize band, a band into a cursor, and a band plus a drag
 * distance into a new rectangle. The functions share only the region numbers and keep no state, so
 * the caller must hold the region and the press geometry for the length of a drag. Region values
 * without a case of their own act as the body.
 */
#include "edgehittest.h"

namespace EdgeHitTest {

int regionAt(const QPointF &pos, const QSizeF &size, double band)
{
    const double w = size.width();
    const double h = size.height();
    const bool left = QRectF(0, 0, band, h).contains(pos);
    const bool top = QRectF(0, 0, w, band).contains(pos);
    const bool right = QRectF(w - band, 0, band, h).contains(pos);
    const bool bottom = QRectF(0, h - band, w, band).contains(pos);

    // Corners come first because a corner point lies in two bands: in a 400 by 300 item with band
    // 10, (395, 5) is in right and top and must give RegionTopRight, not RegionRight.
    if (right && bottom)
        return RegionBottomRight;
    if (right && top)
        return RegionTopRight;
    if (left && bottom)
        return RegionBottomLeft;
    if (left && top)
        return RegionTopLeft;
    if (right)
        return RegionRight;
    if (bottom)
        return RegionBottom;
    if (left)
        return RegionLeft;
    if (top)
        return RegionTop;
    return RegionNone;
}

Qt::CursorShape cursorFor(int region, bool pressed)
{
    switch (region) {
    case RegionBottomRight:
    case RegionTopLeft:
        return Qt::SizeFDiagCursor;
    case RegionTopRight:
    case RegionBottomLeft:
        return Qt::SizeBDiagCursor;
    case RegionRight:
    case RegionLeft:
        return Qt::SizeHorCursor;
    case RegionBottom:
    case RegionTop:
        return Qt::SizeVerCursor;
    default:
        return pressed ? Qt::ClosedHandCursor : Qt::ArrowCursor;
    }
}

namespace {

// Measures from the press geometry, so repeated moves do not add up. setLeft keeps the right edge:
// with left 100, right 400 and dx 250 the width would be 50, so left goes back to 300.
void dragLeft(QRectF &r, const QRectF &g0, double dx)
{
    r.setLeft(g0.left() + dx);
    if (r.width() < MinimumSide)
        r.setLeft(r.right() - MinimumSide);
}

void dragTop(QRectF &r, const QRectF &g0, double dy)
{
    r.setTop(g0.top() + dy);
    if (r.height() < MinimumSide)
        r.setTop(r.bottom() - MinimumSide);
}

} // namespace

QRectF dragRect(int region, const QRectF &pressGeometry, const QRectF &current, const QPointF &delta)
{
    QRectF r = current;
    const double dx = delta.x();
    const double dy = delta.y();
    const QRectF &g0 = pressGeometry;

    switch (region) {
    case RegionLeft:
        dragLeft(r, g0, dx);
        break;
    case RegionTop:
        dragTop(r, g0, dy);
        break;
    case RegionRight:
        r.setWidth(g0.width() + dx);
        break;
    case RegionBottom:
        r.setHeight(g0.height() + dy);
        break;
    case RegionTopLeft:
        dragLeft(r, g0, dx);
        dragTop(r, g0, dy);
        break;
    case RegionBottomLeft:
        dragLeft(r, g0, dx);
        r.setHeight(g0.height() + dy);
        break;
    case RegionTopRight:
        r.setWidth(g0.width() + dx);
        dragTop(r, g0, dy);
        break;
    case RegionBottomRight:
        r.setWidth(g0.width() + dx);
        r.setHeight(g0.height() + dy);
        break;
    default:
        r.moveTopLeft(QPointF(g0.left() + dx, g0.top() + dy));
        break;
    }

    // Limits the right and bottom drags, which have no check of their own; setWidth and setHeight
    // keep the top-left corner in place.
    if (r.width() < MinimumSide)
        r.setWidth(MinimumSide);
    if (r.height() < MinimumSide)
        r.setHeight(MinimumSide);
    return r;
}

} // namespace EdgeHitTest
