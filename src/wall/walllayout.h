#ifndef WALLLAYOUT_H
#define WALLLAYOUT_H

#include "subcardconf.h"

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

// Pure geometry and text pieces of window editing on the live wall view: the
// cells of a split-window layout, the zoom to grid lines and the entry of one
// window in a layout command. The view glues them to its items.
namespace WallLayout {

// A wall holds at most 5184 screens (numbers 0..5183) and 300 windows (0..299).
// Layout texts come from files an import can replace: a text asking for more is
// read as the most the wall can hold, so no reader builds or draws without end.
constexpr int kMaxWallScreens = 5184;
constexpr int kMaxWallWindows = 300;

// Caps rows, then columns, so that rows x columns is at most maxCells. Values
// below 1 stay as they are (each caller has its own rule for them).
void capRowsColumns(int *rows, int *cols, int maxCells);

// Rows and columns of a split-window text such as "2x3" (values below 1 count as 1;
// at most kMaxWallWindows cells, one window each).
void splitMode(const QString &mode, int *rows, int *cols);

// The cell of a rows x cols split of screen (integer cell sizes, the origin at the
// screen's top-left) that holds p, edges included: a point on the line between two
// cells belongs to the upper or left one. A point in the strip left over at the
// right or bottom edge (screen size not a multiple of the cell size) or outside the
// screen takes the nearest cell. False only for a screen without area.
bool dropCell(const QRect &screen, int rows, int cols, const QPointF &p, QRect *cell);

// Zoom to the split grid: the edges of window move outwards to the nearest grid
// line of the screens it overlaps (their edges and their rows x cols split lines),
// bounded by the wall.
QRectF zoomToGrid(const QRectF &window, const QRectF &wall, const QList<QRectF> &screens, int rows, int cols);
// Integer rectangle of a zoom result as the record takes it (truncated).
QRect truncated(const QRectF &r);
// Base font size of a window of the given size after a zoom: 7..10.
int zoomFontSize(int width, int height);

// Magnet distance of the alignment to screen edges, inclusive, in wall pixels.
constexpr int kMagnet = 4;

// The layout entry of one window: card is the window's own input record, plan the
// multicast plan of its address (calculateMulticastData). Empty when the source is
// refused (no address, or an address that is no known input). A custom stream's
// URL comes from card, never from another record of the same address.
QString windowEntry(const SUB_CARD_CONF &card, const SUB_CARD_CONF &plan, bool bMainStream, const QRect &rect);

} // namespace WallLayout

#endif // WALLLAYOUT_H
