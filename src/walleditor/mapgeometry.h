#ifndef MAPGEOMETRY_H
#define MAPGEOMETRY_H

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

// Pure geometry of the wall layout map: fitting the wall into the view, the swipe
// rectangle, snapping a window to screen edges, enlarging it to the screens it
// touches and the label a window shows. Wall pixels throughout.
namespace MapGeometry {

// Snap tolerance of window edges to screen edges.
constexpr int SnapTolerance = 4;
// The smallest window the map keeps open.
constexpr int MinimumSide = 100;

// Scale that fits a wall into a view without enlarging it (at most 1). false when
// the view has no area or the scale would not be finite and positive: the caller
// then keeps its current transform.
bool fitScale(double wallWidth, double wallHeight, double viewWidth, double viewHeight, double *scale);

// Scene rectangle that centres the wall in visible, the view's rectangle in scene
// units.
QRectF centredSceneRect(const QRectF &visible, double wallWidth, double wallHeight);

// Rectangle of a swipe from start to pos. pos is clamped into the wall; a pointer
// left of or above the start collapses the rectangle to the start point.
QRectF swipeRect(const QPointF &start, const QPointF &pos, const QRectF &wall);

// Window rectangle after snapping its edges to the given screens, in order: each
// edge within the tolerance of a screen edge moves onto it; later screens see the
// moved edges.
QRect snapToScreens(const QRect &window, const QList<QRect> &screens, int tolerance = SnapTolerance);

// Window rectangle grown outwards to the nearest screen or wall edge on every side
// (screens: those the window touches), clamped to the wall.
QRectF enlargeToScreens(const QRectF &window, const QRectF &wall, const QList<QRectF> &screens);

// Base label size of an enlarged window: larger windows get up to 10, small ones 7.
int labelSizeForArea(int width, int height);

// The label a window draws: the whole text when it takes less than 75 % of the
// window's width, else only its last dotted part (at most 5 characters) and the
// whole text becomes the tool tip.
struct Label
{
    QString text;
    QString toolTip;
};
Label windowLabel(const QString &label, double labelWidth, double windowWidth);

// Whether rect leaves the wall on any side.
bool leavesWall(const QRectF &rect, const QRectF &wall);

} // namespace MapGeometry

#endif // MAPGEOMETRY_H
