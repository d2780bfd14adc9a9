/*
 * Fills the shared wall and input models directly and plays mouse and drag input into a view. The
 * pointer helpers take scene coordinates, map them to the viewport and deliver each event there
 * with sendEvent, so the handlers have run when a helper returns. Show the view first, since the
 * mapping depends on its laid-out size. Models outlive a single call, so resetModel is there to
 * bring them back to a known state.
 */
#include "wallviewfixture.h"

#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "msubcardmanage.h"
#include "wallhost.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGraphicsView>
#include <QMimeData>
#include <QMouseEvent>
#include <QtTest>

namespace WallViewFixture {

SCREEN_CONF screen(int index, int x, int y, int w, int h, const QString &outputIp)
{
    SCREEN_CONF s;
    s.nIndexScreen = index;
    // Group 1 is only a default; setGrid replaces it with its own group.
    s.nIndexScreenGroup = 1;
    s.nX = x;
    s.nY = y;
    s.nWidth = w;
    s.nHeight = h;
    s.nOutPutIp = outputIp;
    return s;
}

QList<SCREEN_CONF> setGrid(int group, int rows, int cols, int w, int h)
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    // Cleared first, so a smaller grid keeps no screens of a larger one before it.
    model->clearGroupScreens(group);
    QList<SCREEN_CONF> list;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Numbers run row by row from 0: with 3 columns of 100 by 50, row 1 and column 2 give
            // index 5 at (200, 50).
            SCREEN_CONF s = screen(r * cols + c, c * w, r * h, w, h);
            s.nIndexScreenGroup = group;
            model->setScreenConf(group, s.nIndexScreen, s);
            list << s;
        }
    }
    return list;
}

void resetModel()
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    // Groups 1 to 8 are reset; a test that uses a higher number has to clear it itself.
    for (int g = 1; g <= 8; ++g) {
        model->clearGroupScreens(g);
        model->clearWindows(g);
        model->setSplitWindowMode(g, 1, QStringLiteral("1x1"));
        model->setSpliceWallConf(g, SCREEN_MAP_CONF());
    }
    MSubCardManage::getInstance()->inputCardMap.clear();
    bMatrixMode = false;
}

void addInput(int nIndexCard, const QString &name, const QString &ip, bool online)
{
    SUB_CARD_CONF card;
    card.nIndexCard = nIndexCard;
    card.node_model = QStringLiteral("input");
    card.strName = name;
    card.node_ip = ip;
    card.online = online;
    MSubCardManage::getInstance()->inputCardMap.insert(nIndexCard, card);
}

void showView(MScreenViewWidget *view, const QSize &size)
{
    // A frame would take pixels away from the viewport at the requested size.
    view->graphicsView()->setFrameShape(QFrame::NoFrame);
    view->resize(size);
    view->show();
    // A failure marks the test as failed but returns only from this helper; the caller carries on.
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QCoreApplication::processEvents();
}

QPoint toViewport(MScreenViewWidget *view, const QPointF &scenePos)
{
    // The result is in whole pixels, so a scene point can be off by a fraction of one.
    return view->graphicsView()->mapFromScene(scenePos);
}

namespace {

void sendMouse(MScreenViewWidget *view, QEvent::Type type, const QPointF &scenePos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QWidget *vp = view->graphicsView()->viewport();
    const QPoint p = toViewport(view, scenePos);
    // button is the one that changed, buttons those held after the event: a press names both, a
    // move only the held ones, a release only the changed one.
    QMouseEvent e(type, QPointF(p), QPointF(vp->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
}

} // namespace

void press(MScreenViewWidget *view, const QPointF &scenePos, Qt::MouseButton button)
{
    sendMouse(view, QEvent::MouseButtonPress, scenePos, button, button);
}

void dragTo(MScreenViewWidget *view, const QPointF &scenePos)
{
    sendMouse(view, QEvent::MouseMove, scenePos, Qt::NoButton, Qt::LeftButton);
}

void release(MScreenViewWidget *view, const QPointF &scenePos, Qt::MouseButton button)
{
    sendMouse(view, QEvent::MouseButtonRelease, scenePos, button, Qt::NoButton);
}

void doubleClick(MScreenViewWidget *view, const QPointF &scenePos)
{
    sendMouse(view, QEvent::MouseButtonPress, scenePos, Qt::LeftButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, scenePos, Qt::LeftButton, Qt::NoButton);
    // Qt sends the double click in place of the second press, so the series is press, release,
    // double click, release.
    sendMouse(view, QEvent::MouseButtonDblClick, scenePos, Qt::LeftButton, Qt::LeftButton);
    sendMouse(view, QEvent::MouseButtonRelease, scenePos, Qt::LeftButton, Qt::NoButton);
}

void drag(MScreenViewWidget *view, const QPointF &from, const QPointF &to)
{
    press(view, from);
    // Four even steps, the last on the target: from (0, 0) to (80, 40) the moves go to (20, 10),
    // (40, 20), (60, 30) and (80, 40).
    for (int i = 1; i <= 4; ++i)
        dragTo(view, from + (to - from) * (i / 4.0));
    release(view, to);
}

void hover(MScreenViewWidget *view, const QPointF &scenePos)
{
    sendMouse(view, QEvent::MouseMove, scenePos, Qt::NoButton, Qt::NoButton);
}

bool dropAt(MScreenViewWidget *view, const QPointF &scenePos, QMimeData *mime)
{
    QWidget *vp = view->graphicsView()->viewport();
    const QPoint p = toViewport(view, scenePos);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    // Enter, move and drop follow the order of a real drag. The events do not take over mime,
    // which stays with the caller, and the result tells only whether the drop itself was accepted.
    QDragEnterEvent enter(p, actions, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &enter);
    QDragMoveEvent move(p, actions, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QDropEvent drop(QPointF(p), actions, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vp, &drop);
    return drop.isAccepted();
}

QMimeData *inputMime(const QByteArray &number, bool withUserType)
{
    // The caller owns the returned object.
    QMimeData *mime = new QMimeData();
    mime->setData(QLatin1String(WallMime::InputListMime), number);
    if (withUserType)
        mime->setData(QLatin1String(WallMime::UserTypeMime), QByteArray("0"));
    return mime;
}

} // namespace WallViewFixture
