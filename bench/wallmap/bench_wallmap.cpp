// Wall editor map timings on a wall of 8 x 8 full-HD screens with 300 open windows:
//   drag     - one mouse-move step of a window dragged across the wall with the repaint
//              it causes, timed as the period of a free-running event loop that sends
//              one step per turn; beside the same steps repainting the whole canvas,
//   relayout - the map rebuilt from the stored records (clear, screen layout, 300
//              windows opened and their records stored), beside plain items doing the
//              same: all hidden, 64 screen rectangles and 300 window rectangles placed,
//              stacked and shown, each window's label measured and its record kept,
//   repaint  - the whole canvas repainted, beside a plain view of the same rectangles
//              with the same labels in the same font.
// Each figure is printed as min / median / max over the rounds (at least 3); ratios
// are of the medians.

#include "benchcommon.h"
#include "benchrounds.h"
#include "benchwall.h"
#include "cwindowmapwidget.h"
#include "mapgeometry.h"
#include "mapviewhost.h"
#include "mscreengroupmanage.h"
#include "mscreenmapviewwidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QPainter>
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
        mouse(vp, QEvent::MouseMove, gv->mapFromScene(a + (b - a) * (double(k) / steps)), Qt::NoButton, Qt::LeftButton);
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

// A plain window of the baseline: the map window's fill and centred label, nothing else.
class PlainWindow : public QGraphicsRectItem
{
public:
    QString label;
    QFont font;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(46, 230, 185));
        painter->drawRect(rect());
        if (!label.isEmpty()) {
            painter->setFont(font);
            painter->setPen(Qt::black);
            painter->drawText(rect(), Qt::AlignCenter, label);
        }
    }
};

} // namespace

// "--shot FILE": a 2 x 2 wall with a few windows on the display, saved as a picture
// to look at (run under a display, e.g. Xvfb).
int shot(const QString &path)
{
    BenchHost host;
    Peers<MapViewHost>::set(&host);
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
    const QList<QPair<QRect, QString>> windows{{QRect(0, 0, 1920, 1080), QStringLiteral("192.168.1.101")},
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
    Peers<MapViewHost>::remove(&host);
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
    Peers<MapViewHost>::set(&host);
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
    std::printf("wall %dx%d screens, %d windows open, scale %.4f, %dx%d canvas (%s)\n", kCols, kRows,
                view.getOpenWindowList().size(), view.scaleValue(), view.graphicsView()->viewport()->width(),
                view.graphicsView()->viewport()->height(), view.usesOpenGLViewport() ? "OpenGL" : "raster");
    std::printf("figures: min / median / max over the rounds\n");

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
    // Each round: one drag to B and back to A with the partial repaint, then the same
    // two with the whole canvas repainted (the two interleaved); a round's figure is
    // the median step of its drags.
    Stat partial;
    Stat full;
    Rounds partialRounds, fullRounds;
    const int dragRounds = qMax(3, rounds / 5);
    for (int round = 0; round < dragRounds; ++round) {
        for (int pass = 0; pass < 2; ++pass) {
            view.bPartialDragRepaint = pass == 0;
            int *paints = pass == 0 ? &partialPaints : &fullPaints;
            Stat &into = pass == 0 ? partial : full;
            Stat thisRound;
            for (const QPointF &to : {pointB, pointA}) {
                const Stat s = loopDrag(&view, w->geometry().center(), to, steps, paints);
                for (double x : s.v) {
                    into.add(x);
                    thisRound.add(x);
                }
            }
            (pass == 0 ? partialRounds : fullRounds).add(thisRound.median());
        }
        std::printf("  round %d: window at (%d, %d), %d / %d paints so far\n", round + 1, w->getWindowConf().nX,
                    w->getWindowConf().nY, partialPaints, fullPaints);
    }
    view.bPartialDragRepaint = true;
    std::printf("%-34s %s ms  (all steps: p95 %.3f, max %.3f)  target < 4 ms\n", "drag step (move + its repaint)",
                partialRounds.text(3).c_str(), partial.p95(), partial.max());
    std::printf("%-34s %s ms  (all steps: p95 %.3f, max %.3f)  ratio %.3f\n", "  baseline: whole-canvas repaint",
                fullRounds.text(3).c_str(), full.p95(), full.max(),
                partialRounds.median() / qMax(fullRounds.median(), 1e-6));
    std::printf("canvas paints during the steps: %d (partial), %d (whole) for %d steps each\n", partialPaints,
                fullPaints, 2 * steps * dragRounds);
    std::printf("window moved to (%d, %d), still open: %s\n", w->getWindowConf().nX, w->getWindowConf().nY,
                view.getOpenWindowList().contains(w) ? "yes" : "no");

    // ---- relayout from stored records ----
    const QList<WINDOW_CONF> stored = MScreenGroupManage::getInstance()->getGroupConf(1).keyWindowMap.value(1);
    Rounds relayout, bareRelayout;
    // The baseline's scene: as many screen and window items as the map has, shown in a
    // view of the same size, so that placing them costs the same index and repaint
    // bookkeeping.
    QGraphicsScene bareScene;
    bareScene.setSceneRect(view.graphicsScene()->sceneRect());
    std::vector<QGraphicsRectItem *> bareScreens;
    std::vector<PlainWindow *> bareItems;
    for (int i = 0; i < kRows * kCols; ++i)
        bareScreens.push_back(bareScene.addRect(QRectF(), Qt::NoPen, QColor(21, 58, 113)));
    // The map windows' label font: the label size for the window's area, at the scale.
    QFont labelFont = w->font();
    labelFont.setPointSizeF(qMax(1.0, MapGeometry::labelSizeForArea(kW / 2, kH / 2) / view.scaleValue()));
    labelFont.setWeight(QFont::Normal);
    for (int i = 0; i < kWindows; ++i) {
        auto *item = new PlainWindow;
        item->font = labelFont;
        bareScene.addItem(item);
        bareItems.push_back(item);
    }
    QGraphicsView bareView(&bareScene);
    bareView.setFrameShape(QFrame::NoFrame);
    bareView.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bareView.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bareView.resize(view.graphicsView()->size());
    bareView.setTransform(view.graphicsView()->transform());
    bareView.show();
    QList<WINDOW_CONF> bareRecords;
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
        for (auto *item : bareItems)
            item->setVisible(false);
        bareRecords.clear();
        for (int k = 0; k < kRows * kCols; ++k) {
            bareScreens[size_t(k)]->setRect(QRectF(wallScreen(k).nX, wallScreen(k).nY, kW, kH));
            bareScreens[size_t(k)]->setVisible(true);
        }
        for (int k = 0; k < stored.size() && k < kWindows; ++k) {
            const WINDOW_CONF &c = stored.at(k);
            PlainWindow *item = bareItems[size_t(k)];
            item->setRect(QRectF(c.nX, c.nY, c.nWidth, c.nHeight));
            item->setZValue(k);
            item->label = c.nBindIp;
            // The map measures each label to fit it into its window.
            QFontMetricsF(labelFont).horizontalAdvance(c.nBindIp);
            item->setVisible(true);
            bareRecords.append(c);
        }
        bareRelayout.add(ms(t.nsecsElapsed()));
        QCoreApplication::processEvents();
    }
    bareView.hide();
    std::printf("%-34s %s ms  (%d windows)\n", "relayout from stored records", relayout.text(3).c_str(),
                view.getOpenWindowList().size());
    std::printf("%-34s %s ms  ratio %.1f\n", "  baseline: plain items placed", bareRelayout.text(3).c_str(),
                relayout.median() / qMax(bareRelayout.median(), 1e-6));

    // ---- whole-canvas repaint ----
    QGraphicsScene plainScene;
    plainScene.setBackgroundBrush(QColor(21, 58, 113));
    plainScene.setSceneRect(view.graphicsScene()->sceneRect());
    plainScene.addRect(QRectF(0, 0, kCols * kW, kRows * kH), Qt::NoPen, QColor(149, 158, 170));
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            plainScene.addRect(QRectF(c * kW + 8, r * kH + 8, kW - 16, kH - 16), Qt::NoPen, QColor(21, 58, 113));
    for (const WINDOW_CONF &c : MScreenGroupManage::getInstance()->getGroupConf(1).keyWindowMap.value(1)) {
        auto *item = new PlainWindow;
        item->setRect(QRectF(c.nX, c.nY, c.nWidth, c.nHeight));
        item->label = c.nBindIp;
        item->font = labelFont;
        item->setZValue(plainScene.items().size());
        plainScene.addItem(item);
    }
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
    Rounds repaint, bareRepaint;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        vp->repaint();
        repaint.add(ms(t.nsecsElapsed()));
        t.restart();
        plainView.viewport()->repaint();
        bareRepaint.add(ms(t.nsecsElapsed()));
    }
    std::printf("%-34s %s ms\n", "whole-canvas repaint", repaint.text(3).c_str());
    std::printf("%-34s %s ms  ratio %.1f\n", "  baseline: plain rectangles+labels", bareRepaint.text(3).c_str(),
                repaint.median() / qMax(bareRepaint.median(), 1e-6));
    Peers<MapViewHost>::remove(&host);
    return 0;
}
