// Wall editor map timings on a wall of 8 x 8 full-HD screens with 300 open windows:
//   drag     - one mouse-move step of a window dragged across the wall with the repaint
//              it causes, timed as the period of a free-running event loop that sends
//              one step per turn; beside the same steps repainting the whole canvas,
//   relayout - the map rebuilt from the stored records (clear, screen layout, 300
//              windows opened), beside 300 plain items placed the same way,
//   repaint  - the whole canvas repainted, beside a plain view of the same rectangles.

#include "benchcommon.h"
#include "benchwall.h"
#include "cwindowmapwidget.h"
#include "mapviewhost.h"
#include "mscreengroupmanage.h"
#include "mscreenmapviewwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace bench;

struct BenchHost : MapViewHost
{
    int binds = 0;
    int pageGroup() const override { return 1; }
    int pageScreenNumber() const override { return 1; }
    void bindWindow(CWindowMapWidget *) override { ++binds; }
};

void buildModel()
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    model->getSpliceWallConf(1);
    model->clearGroupScreenPage(1, 1);
    for (int i = 0; i < kRows * kCols; ++i)
        model->setScreenPageConf(1, 1, i, wallScreen(i));
}

WINDOW_CONF record(int i)
{
    WINDOW_CONF c;
    const QRect r = windowRect(i);
    c.nX = r.x();
    c.nY = r.y();
    c.nWidth = r.width();
    c.nHeight = r.height();
    c.nBindIp = QStringLiteral("192.168.10.%1").arg(i % 250 + 1);
    return c;
}

void mouse(QWidget *vp, QEvent::Type type, const QPoint &p, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(p), QPointF(vp->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(vp, &e);
}

// Counts the paints of a widget.
struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// One drag from a to b in steps, one step per turn of a free-running event loop
// (a 0 ms timer): each period holds the move's handling and the repaint the loop
// does for it. Returns the periods.
Stat loopDrag(MScreenMapViewWidget *view, const QPointF &a, const QPointF &b, int steps, int *paints = nullptr)
{
    QWidget *vp = view->graphicsView()->viewport();
    PaintCounter counter;
    QGraphicsView *gv = view->graphicsView();
    Stat periods;
    mouse(vp, QEvent::MouseButtonPress, gv->mapFromScene(a), Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(0);
    int k = 0;
    QElapsedTimer t;
    QObject::connect(&timer, &QTimer::timeout, [&]() {
        if (k > 0)
            periods.add(ms(t.nsecsElapsed()));
        if (k == steps) {
            timer.stop();
            loop.quit();
            return;
        }
        ++k;
        t.start();
        mouse(vp, QEvent::MouseMove, gv->mapFromScene(a + (b - a) * (double(k) / steps)), Qt::NoButton,
              Qt::LeftButton);
    });
    vp->installEventFilter(&counter);
    timer.start();
    loop.exec();
    vp->removeEventFilter(&counter);
    if (paints)
        *paints += counter.paints;
    mouse(vp, QEvent::MouseButtonRelease, gv->mapFromScene(b), Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    return periods;
}

} // namespace

// "--shot FILE": a 2 x 2 wall with a few windows on the display, saved as a picture
// to look at (run under a display, e.g. Xvfb).
int shot(const QString &path)
{
    BenchHost host;
    MapViewHost::setHost(&host);
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    model->getSpliceWallConf(1);
    for (int i = 0; i < 4; ++i) {
        SCREEN_CONF s;
        s.nIndexScreen = i;
        s.nX = (i % 2) * kW;
        s.nY = (i / 2) * kH;
        s.nWidth = kW;
        s.nHeight = kH;
        model->setScreenPageConf(1, 1, i, s);
    }
    MScreenMapViewWidget view;
    view.resize(960, 600);
    view.show();
    QCoreApplication::processEvents();
    view.screenLayout(1, 1, false, 0);
    const QList<QPair<QRect, QString>> windows{
        {QRect(0, 0, 1920, 1080), QStringLiteral("192.168.1.101")},
        {QRect(2100, 200, 1500, 700), QStringLiteral("192.168.1.102")},
        {QRect(300, 1300, 260, 500), QStringLiteral("192.168.100.200")},
        {QRect(1200, 1500, 1400, 500), QString()}};
    for (const auto &w : windows) {
        WINDOW_CONF c;
        c.nX = w.first.x();
        c.nY = w.first.y();
        c.nWidth = w.first.width();
        c.nHeight = w.first.height();
        c.nBindIp = w.second;
        view.openWindow(c);
    }
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
    const bool ok = view.grab().save(path);
    std::printf("%s %s (scale %.4f)\n", ok ? "saved" : "could not save", qPrintable(path), view.scaleValue());
    MapViewHost::remove(&host);
    return ok ? 0 : 1;
}

int main(int argc, char **argv)
{
    if (argc > 2 && QByteArray(argv[1]) == "--shot") {
        QApplication app(argc, argv);
        return shot(QString::fromLocal8Bit(argv[2]));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;*.warning=false");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(3, atoi(argv[1])) : 20;

    BenchHost host;
    MapViewHost::setHost(&host);
    buildModel();
    MScreenMapViewWidget view;
    view.graphicsView()->setFrameShape(QFrame::NoFrame);
    view.resize(1920, 1080);
    view.show();
    QCoreApplication::processEvents();
    view.screenLayout(1, 1, false, 0);
    for (int i = 0; i < kWindows; ++i)
        view.openWindow(record(i));
    QCoreApplication::processEvents();
    std::printf("wall %dx%d screens, %d windows open, scale %.4f, %dx%d canvas (raster)\n", kCols, kRows,
                view.getOpenWindowList().size(), view.scaleValue(), view.graphicsView()->viewport()->width(),
                view.graphicsView()->viewport()->height());

    // ---- drag ----
    // The top window dragged between two points a quarter of the wall apart, back and
    // forth, first with the partial repaint, then repainting the whole canvas.
    CWindowMapWidget *w = view.getOpenWindowList().last();
    const QPointF pointA(kCols * kW / 4.0, kRows * kH / 4.0);
    const QPointF pointB(kCols * kW * 3 / 4.0, kRows * kH * 3 / 4.0);
    const int steps = 120;
    loopDrag(&view, w->geometry().center(), pointA, 10); // warm-up, ends on A
    std::printf("  window at (%d, %d) before the drags\n", w->getWindowConf().nX, w->getWindowConf().nY);
    int partialPaints = 0;
    int fullPaints = 0;
    Stat partial;
    Stat full;
    for (int pass = 0; pass < 2; ++pass) {
        view.bPartialDragRepaint = pass == 0;
        int *paints = pass == 0 ? &partialPaints : &fullPaints;
        Stat &into = pass == 0 ? partial : full;
        for (const QPointF &to : {pointB, pointA}) {
            const Stat s = loopDrag(&view, w->geometry().center(), to, steps, paints);
            for (double x : s.v)
                into.add(x);
            std::printf("  window at (%d, %d), %d paints so far\n", w->getWindowConf().nX, w->getWindowConf().nY,
                        *paints);
        }
    }
    view.bPartialDragRepaint = true;
    std::printf("%-34s %9.3f ms  (max %.3f)  target < 4 ms\n", "drag step (move + its repaint)", partial.median(),
                partial.max());
    std::printf("%-34s %9.3f ms  (max %.3f)  ratio %.3f\n", "  baseline: whole-canvas repaint", full.median(),
                full.max(), partial.median() / qMax(full.median(), 1e-6));
    std::printf("canvas paints during the steps: %d (partial), %d (whole) for %d steps each\n", partialPaints,
                fullPaints, 2 * steps);
    std::printf("window moved to (%d, %d), still open: %s\n", w->getWindowConf().nX, w->getWindowConf().nY,
                view.getOpenWindowList().contains(w) ? "yes" : "no");

    // ---- relayout from stored records ----
    const QList<WINDOW_CONF> stored = MScreenGroupManage::getInstance()->getGroupConf(1).keyWindowMap.value(1);
    Stat relayout, bareRelayout;
    QGraphicsScene bareScene;
    std::vector<QGraphicsRectItem *> bareItems;
    for (int i = 0; i < kWindows; ++i)
        bareItems.push_back(bareScene.addRect(QRectF()));
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        view.clearWindows(1, false);
        view.screenLayout(1, 1, false, 0);
        for (const WINDOW_CONF &c : stored)
            view.openWindow(c);
        relayout.add(ms(t.nsecsElapsed()));
        QCoreApplication::processEvents();
        t.restart();
        for (int k = 0; k < kWindows; ++k) {
            bareItems[size_t(k)]->setRect(windowRect(k));
            bareItems[size_t(k)]->setZValue(k);
            bareItems[size_t(k)]->setVisible(true);
        }
        bareRelayout.add(ms(t.nsecsElapsed()));
    }
    std::printf("%-34s %9.3f ms  (max %.3f; %d windows)\n", "relayout from stored records", relayout.median(),
                relayout.max(), view.getOpenWindowList().size());
    std::printf("%-34s %9.3f ms  ratio %.1f\n", "  baseline: plain items placed", bareRelayout.median(),
                relayout.median() / qMax(bareRelayout.median(), 1e-6));

    // ---- whole-canvas repaint ----
    QGraphicsScene plainScene;
    plainScene.setBackgroundBrush(QColor(21, 58, 113));
    plainScene.setSceneRect(view.graphicsScene()->sceneRect());
    plainScene.addRect(QRectF(0, 0, kCols * kW, kRows * kH), Qt::NoPen, QColor(149, 158, 170));
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            plainScene.addRect(QRectF(c * kW + 8, r * kH + 8, kW - 16, kH - 16), Qt::NoPen, QColor(21, 58, 113));
    for (int i = 0; i < kWindows; ++i)
        plainScene.addRect(QRectF(windowRect(i)), Qt::NoPen, QColor(46, 230, 185))->setZValue(i + 1);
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
    QWidget *vp = view.graphicsView()->viewport();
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
    std::printf("%-34s %9.3f ms  (max %.3f)\n", "whole-canvas repaint", repaint.median(), repaint.max());
    std::printf("%-34s %9.3f ms  ratio %.1f\n", "  baseline: plain rectangles", bareRepaint.median(),
                repaint.median() / qMax(bareRepaint.median(), 1e-6));
    MapViewHost::remove(&host);
    return 0;
}
