// Wall view timings on a wall of 8 x 8 full-HD screens with 300 open windows:
//   layout  - building and sending the whole "SetWindows" (the 10 ms pause before the
//             audio command measured alone and taken off),
//   redraw  - reading a 300-window "GetWindows" report and drawing it,
//   drag    - one mouse-move step of a window dragged across the wall (with and without
//             the repaint of the canvas), and the drop at the end (alignment + layout),
//   repaint - the full repaint of the canvas alone.
// Each beside a bare baseline doing the same work without the view's logic.
// Runs in a private network namespace: the layouts go to the loopback only.

#include "cwindowwidget.h"
#include "fakenode.h"
#include "fakewallhost.h"
#include "fhelper.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "msubcardmanage.h"
#include "protocol/wallcommands.h"
#include "udpcommunication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRows = 8;
constexpr int kCols = 8;
constexpr int kW = 1920;
constexpr int kH = 1080;
constexpr int kWindows = 300;
constexpr int kInputs = 30;

double ms(qint64 ns) { return ns / 1e6; }

struct Stat
{
    std::vector<double> v;
    void add(double x) { v.push_back(x); }
    double median()
    {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    }
    double max() { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
};

QString inputIp(int i) { return QStringLiteral("192.168.1.%1").arg(10 + i); }

void buildModel()
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    model->clearGroupScreens(1);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) {
            SCREEN_CONF s;
            s.nIndexScreen = r * kCols + c;
            s.nIndexScreenGroup = 1;
            s.nX = c * kW;
            s.nY = r * kH;
            s.nWidth = kW;
            s.nHeight = kH;
            model->setScreenConf(1, s.nIndexScreen, s);
        }
    }
    SCREEN_MAP_CONF wall;
    wall.nSpliceUuid = 600001;
    model->setSpliceWallConf(1, wall);
    model->setSplitWindowMode(1, 1, QStringLiteral("2x2"));
    MSubCardManage *registry = MSubCardManage::getInstance();
    registry->inputCardMap.clear();
    for (int i = 0; i < kInputs; ++i) {
        SUB_CARD_CONF card;
        card.nIndexCard = i + 1;
        card.node_model = QStringLiteral("input");
        card.strName = QStringLiteral("in%1").arg(i + 1);
        card.node_ip = inputIp(i);
        card.online = true;
        registry->inputCardMap.insert(card.nIndexCard, card);
    }
}

// Window i: a quarter screen, spread over the wall.
QRect windowRect(int i)
{
    const int screen = i % (kRows * kCols);
    const int quarter = (i / (kRows * kCols)) % 4;
    const int x = (screen % kCols) * kW + (quarter % 2) * (kW / 2);
    const int y = (screen / kCols) * kH + (quarter / 2) * (kH / 2);
    return QRect(x, y, kW / 2, kH / 2);
}

void openAll(MScreenViewWidget *view)
{
    for (int i = 0; i < kWindows; ++i) {
        CWindowWidget *w = view->getFreeWindow();
        WINDOW_CONF rec = w->getWindowConf();
        rec.nIndexCard = i % kInputs + 1;
        const QRect r = windowRect(i);
        rec.nX = r.x();
        rec.nY = r.y();
        rec.nWidth = r.width();
        rec.nHeight = r.height();
        w->setWindowConf(rec, true);
        view->showWindow(w, false);
    }
}

QByteArray report()
{
    QByteArray text = "{GetWindows;600001";
    for (int i = 0; i < kWindows; ++i) {
        const QRect r = windowRect(i);
        const int n = i % kInputs;
        const SUB_CARD_CONF plan = MSubCardManage::getInstance()->calculateMulticastData(inputIp(n));
        text += ";" + inputIp(n).toLatin1() + "-0,udp://" + plan.node_mMcastIp.toLatin1() + ":"
                + QByteArray::number(plan.node_mMcastPort) + "," + QByteArray::number(r.x()) + ","
                + QByteArray::number(r.y()) + "," + QByteArray::number(r.width()) + ","
                + QByteArray::number(r.height());
    }
    return text + "}";
}

void mouse(QWidget *vp, QEvent::Type type, const QPoint &p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(p), QPointF(vp->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
}

} // namespace

int main(int argc, char **argv)
{
    const bool isolated = FakeNetwork::isolate();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;*.warning=false");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(3, atoi(argv[1])) : 30;

    UdpCommunication *link = UdpCommunication::getInstance();
    if (isolated)
        link->udpBind(QStringLiteral("127.0.0.1"));
    std::printf("network: %s\n", link->isBound() ? "private namespace, link bound to 127.0.0.1"
                                                 : "not isolated: link left unbound, nothing is sent");

    FakeWallHost host;
    buildModel();
    MScreenViewWidget view;
    view.graphicsView()->setFrameShape(QFrame::NoFrame);
    view.resize(1920, 1080);
    view.show();
    view.screenLayout();
    QCoreApplication::processEvents();
    openAll(&view);
    QCoreApplication::processEvents();
    std::printf("wall %dx%d screens, %d windows open, scale %.4f\n", kCols, kRows,
                view.listOpenWindowWidget.size(), view.fScaleValueMin);

    // ---- layout ----
    // The canvas is not painted meanwhile: a repaint during the 10 ms pause belongs to
    // the event loop, not to the layout, and would make the difference noise.
    view.graphicsView()->viewport()->setUpdatesEnabled(false);
    Stat pause, layout, bareLayout;
    CWindowWidget *top = view.listOpenWindowWidget.last();
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        FHelper::Sleep(10);
        pause.add(ms(t.nsecsElapsed()));
        t.restart();
        view.standardOpenWindow(top, false);
        layout.add(ms(t.nsecsElapsed()));
        // Baseline: the same entries formatted straight from the records and sent.
        t.restart();
        QStringList entries;
        MSubCardManage *registry = MSubCardManage::getInstance();
        for (CWindowWidget *w : qAsConst(view.listOpenWindowWidget)) {
            const WINDOW_CONF rec = w->getWindowConf();
            const SUB_CARD_CONF plan = registry->calculateMulticastData(registry->getCardConf(rec.nIndexCard).node_ip);
            entries << WallCommands::windowSourceEntry(plan.node_ip, plan.node_mMcastIp, plan.node_mMcastPort, rec.nX,
                                                       rec.nY, rec.nWidth, rec.nHeight);
        }
        link->send(WallCommands::wallGroup(), WallCommands::kPort, WallCommands::setWindows(600001, entries));
        bareLayout.add(ms(t.nsecsElapsed()));
    }
    Stat windowsOnly;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        const QList<CWindowWidget *> list = view.layoutWindows();
        windowsOnly.add(ms(t.nsecsElapsed()));
        Q_UNUSED(list)
    }
    std::printf("%-28s %9.3f ms\n", "  of which: layout windows", windowsOnly.median());
    const double layoutMs = layout.median() - pause.median();
    std::printf("%-28s %9.3f ms  (call %.3f - pause %.3f; max call %.3f)  target < 2 ms\n", "layout build+send",
                layoutMs, layout.median(), pause.median(), layout.max());
    std::printf("%-28s %9.3f ms  ratio %.2f\n", "  baseline: format+send", bareLayout.median(),
                layoutMs / bareLayout.median());

    view.graphicsView()->viewport()->setUpdatesEnabled(true);

    // ---- redraw ----
    const QByteArray text = report();
    Stat redraw, parse, bareRedraw;
    QGraphicsScene bareScene;
    std::vector<QGraphicsRectItem *> bareItems;
    for (int i = 0; i < kWindows; ++i)
        bareItems.push_back(bareScene.addRect(QRectF()));
    const int redrawRounds = qMax(3, rounds / 3);
    for (int i = 0; i < redrawRounds; ++i) {
        view.clearWindow();
        QElapsedTimer t;
        t.start();
        link->senderAddress = QHostAddress(QStringLiteral("127.0.0.4"));
        link->getOpenWindows(QString::fromLatin1(text));
        link->refreshWindowTimer.stop();
        parse.add(ms(t.nsecsElapsed()));
        view.openWindows2();
        redraw.add(ms(t.nsecsElapsed()));
        // Baseline: the same 300 rectangles placed on plain items.
        t.restart();
        for (int k = 0; k < kWindows; ++k) {
            bareItems[size_t(k)]->setRect(windowRect(k));
            bareItems[size_t(k)]->setZValue(k);
        }
        bareRedraw.add(ms(t.nsecsElapsed()));
    }
    std::printf("%-28s %9.3f ms  (report parsing %.3f; max %.3f; %d windows)  target < 50 ms\n",
                "redraw from report", redraw.median(), parse.median(), redraw.max(),
                view.listOpenWindowWidget.size());
    std::printf("%-28s %9.3f ms  ratio %.1f\n", "  baseline: plain items", bareRedraw.median(),
                redraw.median() / bareRedraw.median());

    // ---- drag ----
    QWidget *vp = view.graphicsView()->viewport();
    CWindowWidget *w = view.listOpenWindowWidget.last();
    view.windowWidgetTopWindow(w);
    Stat step, stepPaint, drop, bareStep;
    const int steps = 60;
    auto dragOnce = [&](const QPointF &a, const QPointF &b, bool paint) {
        mouse(vp, QEvent::MouseButtonPress, view.graphicsView()->mapFromScene(a), Qt::LeftButton, Qt::LeftButton);
        for (int k = 1; k <= steps; ++k) {
            const QPoint p = view.graphicsView()->mapFromScene(a + (b - a) * (double(k) / steps));
            QElapsedTimer t;
            t.start();
            mouse(vp, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
            if (paint) {
                // The real path: the scene's pending update and the canvas paint it asks for.
                QCoreApplication::processEvents();
                stepPaint.add(ms(t.nsecsElapsed()));
            } else {
                step.add(ms(t.nsecsElapsed()));
            }
        }
        QElapsedTimer t;
        t.start();
        mouse(vp, QEvent::MouseButtonRelease, view.graphicsView()->mapFromScene(b), Qt::LeftButton, Qt::NoButton);
        drop.add(ms(t.nsecsElapsed()));
        QCoreApplication::processEvents();
    };
    // Corner to corner and back (the title band is the move handle: grab below it).
    const QPointF grabA = w->geometry().topLeft() + QPointF(kW / 4.0, kH / 4.0);
    const QPointF grabB(kCols * kW - kW / 4.0 - 20, kRows * kH - kH / 4.0 - 20);
    dragOnce(grabA, grabB, false);
    std::printf("after the first drag: (%d, %d)\n", w->getWindowConf().nX, w->getWindowConf().nY);
    dragOnce(grabB, grabA, true);
    // Baseline: the same painted steps with the whole canvas repainted every step.
    Stat partialSteps = stepPaint;
    stepPaint = Stat();
    view.bPartialDragRepaint = false;
    dragOnce(grabA, grabB, true);
    Stat fullSteps = stepPaint;
    view.bPartialDragRepaint = true;
    dragOnce(grabB, grabA, false);
    stepPaint = partialSteps;
    // Baseline: moving a plain item by the same steps.
    QGraphicsRectItem *plain = bareScene.addRect(QRectF(0, 0, kW / 2.0, kH / 2.0));
    for (int k = 1; k <= steps; ++k) {
        QElapsedTimer t;
        t.start();
        plain->setPos(grabA + (grabB - grabA) * (double(k) / steps));
        bareStep.add(ms(t.nsecsElapsed()));
    }
    std::printf("%-28s %9.3f ms  (max %.3f)  target < 4 ms\n", "drag step (event)", step.median(), step.max());
    std::printf("%-28s %9.3f ms  (max %.3f)  target < 4 ms\n", "drag step (event+repaint)", stepPaint.median(),
                stepPaint.max());
    std::printf("%-28s %9.3f ms  (max %.3f)  ratio %.3f\n", "  baseline: whole canvas", fullSteps.median(),
                fullSteps.max(), stepPaint.median() / qMax(fullSteps.median(), 1e-6));
    std::printf("%-28s %9.3f ms  (align + layout + 10 ms pause)\n", "drop at the end", drop.median());
    std::printf("%-28s %9.4f ms  ratio %.0f\n", "  baseline: plain setPos", bareStep.median(),
                step.median() / qMax(bareStep.median(), 1e-6));
    std::printf("window moved to (%d, %d)\n", w->getWindowConf().nX, w->getWindowConf().nY);

    // ---- repaint ----
    // The canvas repaint alone (the view's full-viewport update), beside a plain view of
    // the same size, update mode and render hints showing the same screen and window
    // rectangles as bare filled items: the ratio is the cost of what the items draw.
    QGraphicsScene plainScene;
    plainScene.setBackgroundBrush(QColor(21, 59, 115));
    plainScene.setSceneRect(view.graphicsScene()->sceneRect());
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            plainScene.addRect(QRectF(c * kW, r * kH, kW, kH), Qt::NoPen, QColor(216, 216, 216));
    for (int i = 0; i < kWindows; ++i)
        plainScene.addRect(QRectF(windowRect(i)), Qt::NoPen, QColor(0, 82, 112))->setZValue(i + 1);
    QGraphicsView plainView(&plainScene);
    plainView.setFrameShape(QFrame::NoFrame);
    plainView.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plainView.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    plainView.setViewportUpdateMode(view.graphicsView()->viewportUpdateMode());
    plainView.setRenderHints(view.graphicsView()->renderHints());
    plainView.resize(view.graphicsView()->size());
    plainView.setTransform(view.graphicsView()->transform());
    plainView.show();
    QCoreApplication::processEvents();
    Stat repaint, bareRepaint;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        vp->repaint();
        repaint.add(ms(t.nsecsElapsed()));
        t.restart();
        plainView.viewport()->repaint();
        bareRepaint.add(ms(t.nsecsElapsed()));
    }
    std::printf("%-28s %9.3f ms  (max %.3f; %dx%d canvas, %s)\n", "repaint of the canvas", repaint.median(),
                repaint.max(), vp->width(), vp->height(), view.usesOpenGLViewport() ? "OpenGL" : "raster");
    std::printf("%-28s %9.3f ms  ratio %.1f\n", "  baseline: plain rectangles", bareRepaint.median(),
                repaint.median() / qMax(bareRepaint.median(), 1e-6));
    return 0;
}
