#include "cscreenwidget.h"
#include "cwindowwidget.h"
#include "fakewallhost.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "preview/previewrenderer.h"
#include "wallviewfixture.h"

#include <QGraphicsView>
#include <QtTest>
#include <QScreen>
#include <QWindow>

using namespace WallViewFixture;

// The canvas in the middle of a window drag must look exactly like the same scene
// drawn from scratch: drag steps repaint only around the moving window, and that
// must not change a pixel (no trails, nothing missing).
class TestWallPaint : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dragPictureMatchesFreshDrawing_data();
    void dragPictureMatchesFreshDrawing();
    void newPicturesMatchFreshDrawing_data();
    void newPicturesMatchFreshDrawing();

private:
    // The view's canvas drawn anew as a whole.
    static QImage canvas(MScreenViewWidget *view);
    // The canvas as the event loop last painted it on screen (partial repaints
    // included); null where the platform keeps no readable image (the offscreen
    // platform of the tests keeps one).
    static QImage onScreen(MScreenViewWidget *view);
    // The first differing pixel or the differing sizes; empty when equal.
    static QString firstDifference(const QImage &a, const QImage &b);
    static void setUpWall(const QString &splitMode);
    static QList<CWindowWidget *> openWindows(MScreenViewWidget *view);

    FakeWallHost *m_host = nullptr;
};

void TestWallPaint::init()
{
    resetModel();
    m_host = new FakeWallHost();
}

void TestWallPaint::cleanup()
{
    delete m_host;
    m_host = nullptr;
    resetModel();
}

QImage TestWallPaint::canvas(MScreenViewWidget *view)
{
    QWidget *vp = view->graphicsView()->viewport();
    return vp->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage TestWallPaint::onScreen(MScreenViewWidget *view)
{
    QWidget *vp = view->graphicsView()->viewport();
    QCoreApplication::processEvents();
    QWidget *top = vp->window();
    QScreen *screen = top->windowHandle() ? top->windowHandle()->screen() : nullptr;
    if (!screen)
        return QImage();
    const QPoint at = vp->mapTo(top, QPoint(0, 0));
    const QImage image = screen->grabWindow(top->winId(), at.x(), at.y(), vp->width(), vp->height()).toImage();
    return image.size() == vp->size() ? image.convertToFormat(QImage::Format_ARGB32) : QImage();
}

QString TestWallPaint::firstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("size %1x%2 vs %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("pixel (%1, %2): %3 vs %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(b.pixel(x, y), 8, 16, QLatin1Char('0'));
        }
    }
    return QString();
}

void TestWallPaint::dragPictureMatchesFreshDrawing_data()
{
    QTest::addColumn<QSize>("viewSize");
    QTest::addColumn<QString>("splitMode");
    // Whole device pixels, then a scale and centring that put every edge between pixels.
    QTest::newRow("aligned") << QSize(960, 540) << QStringLiteral("2x2");
    QTest::newRow("fractional") << QSize(1001, 613) << QStringLiteral("3x2");
}

void TestWallPaint::setUpWall(const QString &splitMode)
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    SCREEN_MAP_CONF wall;
    wall.nSpliceUuid = 7;
    wall.strBindName = QStringLiteral("Wall A");
    wall.layout = QStringLiteral("2x2");
    wall.allBindIpList = QStringList{"192.168.1.21", "192.168.1.22", "-1", "192.168.1.24"};
    model->setSpliceWallConf(1, wall);
    const QList<SCREEN_CONF> screens = setGrid(1, 2, 2);
    for (SCREEN_CONF s : screens) {
        s.nScreenConf = wall;
        s.nOutPutIp = wall.allBindIpList.at(s.nIndexScreen);
        model->setScreenConf(1, s.nIndexScreen, s);
    }
    model->setSplitWindowMode(1, 1, splitMode);
    addInput(1, QStringLiteral("Camera 1"), QStringLiteral("192.168.1.11"), true);
    addInput(2, QStringLiteral("Camera 2"), QStringLiteral("192.168.1.12"), false);
}

QList<CWindowWidget *> TestWallPaint::openWindows(MScreenViewWidget *view)
{
    // Overlapping windows of odd sizes; window 1 is dragged, has one window above it and
    // is so narrow that its texts run past its right edge.
    const QRect rects[] = {QRect(0, 0, 1920, 1080), QRect(333, 217, 501, 377), QRect(1700, 900, 1111, 555),
                           QRect(2400, 1300, 1300, 700)};
    QList<CWindowWidget *> windows;
    for (int i = 0; i < 4; ++i) {
        CWindowWidget *w = view->getFreeWindow();
        if (!w)
            return windows;
        WINDOW_CONF rec = w->getWindowConf();
        rec.nIndexCard = i % 2 + 1;
        rec.nX = rects[i].x();
        rec.nY = rects[i].y();
        rec.nWidth = rects[i].width();
        rec.nHeight = rects[i].height();
        w->setWindowConf(rec, true);
        view->showWindow(w, false);
        windows << w;
    }
    return windows;
}

void TestWallPaint::dragPictureMatchesFreshDrawing()
{
    QFETCH(QSize, viewSize);
    QFETCH(QString, splitMode);
    setUpWall(splitMode);

    MScreenViewWidget view;
    showView(&view, viewSize);
    view.screenLayout();
    const QList<CWindowWidget *> windows = openWindows(&view);
    QCOMPARE(windows.size(), 4);
    CWindowWidget *moving = windows.at(1);
    QVERIFY(moving->zValue() < windows.at(2)->zValue());
    QCoreApplication::processEvents();
    const QImage idle = canvas(&view);

    // Grab below the title band: pressing alone changes nothing on the canvas.
    QPointF at = moving->geometry().center();
    press(&view, at);
    QVERIFY(view.windowDragging());
    QCOMPARE(view.graphicsView()->viewportUpdateMode(), QGraphicsView::BoundingRectViewportUpdate);
    QCOMPARE(firstDifference(canvas(&view), idle), QString());
    for (int k = 0; k < 5; ++k) {
        at += QPointF(137.3, 61.7);
        dragTo(&view, at);
        onScreen(&view);
    }
    QVERIFY(moving->geometry().topLeft() != QPointF(333, 217));
    const QImage shown = onScreen(&view);
    const QImage dragged = canvas(&view);

    // The same scene drawn from scratch by a second view, the pointer over the window.
    MScreenViewWidget fresh;
    showView(&fresh, viewSize);
    fresh.screenLayout();
    const QList<CWindowWidget *> again = openWindows(&fresh);
    QCOMPARE(again.size(), 4);
    again.at(1)->setGeometry(moving->geometry());
    again.at(1)->applyGeometry(false);
    QCOMPARE(again.at(1)->getWindowConf().nX, moving->getWindowConf().nX);
    hover(&fresh, at);
    QCoreApplication::processEvents();
    QCOMPARE(firstDifference(dragged, canvas(&fresh)), QString());
    // What the steps left on screen is that picture too (no trails, nothing missing).
    QVERIFY(!shown.isNull());
    QCOMPARE(firstDifference(shown, dragged), QString());

    release(&view, at);
    QVERIFY(!view.windowDragging());
    QCOMPARE(view.graphicsView()->viewportUpdateMode(), QGraphicsView::FullViewportUpdate);
}

void TestWallPaint::newPicturesMatchFreshDrawing_data()
{
    dragPictureMatchesFreshDrawing_data();
}

namespace {
// A picture whose every pixel differs from its neighbours: a shifted or scaled copy shows.
QImage pattern(const QSize &size, int round)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb((x * 7 + round * 40) % 256, (y * 5 + round) % 256, (x + y + round * 13) % 256));
    return img;
}
} // namespace

// New preview pictures are copied to the canvas without repainting the windows; what
// shows must be exactly what a fresh view draws with the same pictures, also where
// another window lies over a picture and where the hovered window's title band
// crops it.
void TestWallPaint::newPicturesMatchFreshDrawing()
{
    QFETCH(QSize, viewSize);
    QFETCH(QString, splitMode);
    setUpWall(splitMode);

    QList<PreviewGraphicsItemRenderer *> notifiers;
    for (int i = 0; i < 4; ++i) {
        notifiers << new PreviewGraphicsItemRenderer();
        m_host->notifiers.insert(FakeWallHost::handle(i), notifiers.last());
        m_host->playing << FakeWallHost::handle(i);
    }
    m_host->shownCards << 1 << 2;

    MScreenViewWidget view;
    showView(&view, viewSize);
    view.screenLayout();
    const QList<CWindowWidget *> windows = openWindows(&view);
    QCOMPARE(windows.size(), 4);
    for (int i = 0; i < 4; ++i)
        windows.at(i)->setRenderer(FakeWallHost::handle(i));
    QTRY_COMPARE_WITH_TIMEOUT(m_host->pictureSizes.size(), 4, 30000);

    auto newPictures = [&](int round) {
        for (int i = 0; i < 4; ++i) {
            PreviewVideoRenderer *r = FakeWallHost::handle(i);
            m_host->frames.insert(r, pattern(m_host->pictureSizes.value(r), round + i));
            emit notifiers.at(i)->frameChanged();
        }
        onScreen(&view);
    };
    newPictures(0);
    const quint64 copies = view.picturesCopied();
    newPictures(1);
    newPictures(2);
    QVERIFY(view.picturesCopied() > copies);
    // The window under the pointer shows its title band over the cropped picture.
    const QPointF at = windows.at(3)->geometry().center();
    hover(&view, at);
    onScreen(&view);
    newPictures(3);
    const QImage shown = onScreen(&view);
    QVERIFY(!shown.isNull());
    QCOMPARE(firstDifference(shown, canvas(&view)), QString());

    MScreenViewWidget fresh;
    showView(&fresh, viewSize);
    fresh.screenLayout();
    const QList<CWindowWidget *> again = openWindows(&fresh);
    QCOMPARE(again.size(), 4);
    for (int i = 0; i < 4; ++i)
        again.at(i)->setRenderer(FakeWallHost::handle(i));
    hover(&fresh, at);
    QCoreApplication::processEvents();
    QCOMPARE(firstDifference(shown, canvas(&fresh)), QString());

    view.clearWindow();
    fresh.clearWindow();
    qDeleteAll(notifiers);
}

QTEST_MAIN(TestWallPaint)
#include "tst_wallpaint.moc"
