#ifndef WALLVIEWFIXTURE_H
#define WALLVIEWFIXTURE_H

#include "wallrecords.h"

#include <QPoint>
#include <QPointF>
#include <QSize>

class MScreenViewWidget;
class QMimeData;
class QWidget;

// Helpers for tests of the live wall view: walls in the model, the view shown at a
// known size, and mouse and drag events sent to the view's viewport the way a real
// pointer produces them.
namespace WallViewFixture {

// Screen record of a wall, in wall pixels.
SCREEN_CONF screen(int index, int x, int y, int w, int h, const QString &outputIp = QString());
// Replaces the screens of group with a rows x cols grid of w x h screens (numbers
// 0.., row by row); returns their records.
QList<SCREEN_CONF> setGrid(int group, int rows, int cols, int w = 1920, int h = 1080);
// Removes screens and windows of groups 1..8, resets split modes to "1x1", empties
// the node registry's inputs and clears matrix mode.
void resetModel();
// Puts an input node into the node registry.
void addInput(int nIndexCard, const QString &name, const QString &ip, bool online);

// Shows view without frame at the given size and waits until it is exposed.
void showView(MScreenViewWidget *view, const QSize &size);
// Viewport point of a scene point.
QPoint toViewport(MScreenViewWidget *view, const QPointF &scenePos);

void press(MScreenViewWidget *view, const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton);
// A move with the left button held (QTest::mouseMove carries no buttons).
void dragTo(MScreenViewWidget *view, const QPointF &scenePos);
void release(MScreenViewWidget *view, const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton);
void doubleClick(MScreenViewWidget *view, const QPointF &scenePos);
// Press, moves in steps and release: a whole drag.
void drag(MScreenViewWidget *view, const QPointF &from, const QPointF &to);
// Hover (no button) at a scene point.
void hover(MScreenViewWidget *view, const QPointF &scenePos);

// Drag-enter, drag-move and drop of mime at a scene point; returns whether the drop
// was accepted.
bool dropAt(MScreenViewWidget *view, const QPointF &scenePos, QMimeData *mime);
// Mime data of an input dragged from the input tree.
QMimeData *inputMime(const QByteArray &number, bool withUserType);

} // namespace WallViewFixture

#endif // WALLVIEWFIXTURE_H
