// The viewports the live wall view and the wall editor's map take on a real display
// (Xvfb, whose OpenGL is Mesa's software rasteriser), with and without the forcing
// variable, and which of them repaints only the dragged window's rectangle. The
// program re-runs itself under xvfb-run; without it the tests are skipped.
#include "canvasviewport.h"
#include "mscreenmapviewwidget.h"
#include "mscreenviewwidget.h"
#include "xvfbrerun.h"

#include <QApplication>
#include <QGraphicsView>
#include <QOpenGLWidget>
#include <QtTest>

namespace {
bool g_noDisplay = false;

struct Shown
{
    bool openGL;
    bool openGLWidget;
    QGraphicsView::ViewportUpdateMode dragging;
    QGraphicsView::ViewportUpdateMode after;
};

template <typename View> Shown showAndDrag()
{
    View view;
    view.resize(960, 540);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        qWarning() << "not exposed";
    Shown s;
    s.openGL = view.usesOpenGLViewport();
    s.openGLWidget = qobject_cast<QOpenGLWidget *>(view.graphicsView()->viewport()) != nullptr;
    view.setWindowDragging(true);
    s.dragging = view.graphicsView()->viewportUpdateMode();
    view.setWindowDragging(false);
    s.after = view.graphicsView()->viewportUpdateMode();
    // Painted once through whichever viewport it is.
    QTest::qWait(50);
    return s;
}
} // namespace

class TestCanvasViewportXvfb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void bothViews_data();
    void bothViews();
};

void TestCanvasViewportXvfb::initTestCase()
{
    if (g_noDisplay)
        QSKIP("xvfb-run is not installed");
    if (!CanvasViewport::displayHasOpenGL())
        QSKIP("no OpenGL on this display");
    qInfo() << "renderer:" << CanvasViewport::displayRenderer();
}

void TestCanvasViewportXvfb::cleanup()
{
    qunsetenv(CanvasViewport::kForceVariable);
}

void TestCanvasViewportXvfb::bothViews_data()
{
    QTest::addColumn<QByteArray>("forced");
    QTest::addColumn<bool>("openGL");
    // Xvfb's renderer is a software one; what the renderer string says is checked.
    const bool software = CanvasViewport::isSoftwareRenderer(CanvasViewport::displayRenderer());
    QTest::newRow("by renderer") << QByteArray() << !software;
    QTest::newRow("forced raster") << QByteArray("raster") << false;
    QTest::newRow("forced opengl") << QByteArray("opengl") << true;
}

void TestCanvasViewportXvfb::bothViews()
{
    QFETCH(QByteArray, forced);
    QFETCH(bool, openGL);
    if (forced.isEmpty())
        QVERIFY2(CanvasViewport::isSoftwareRenderer(CanvasViewport::displayRenderer()),
                 qPrintable(QStringLiteral("Xvfb with a GPU renderer? ") + CanvasViewport::displayRenderer()));
    qputenv(CanvasViewport::kForceVariable, forced);
    const auto partial = openGL ? QGraphicsView::FullViewportUpdate : QGraphicsView::BoundingRectViewportUpdate;
    const Shown wall = showAndDrag<MScreenViewWidget>();
    const Shown map = showAndDrag<MScreenMapViewWidget>();
    for (const Shown &s : {wall, map}) {
        QCOMPARE(s.openGL, openGL);
        QCOMPARE(s.openGLWidget, openGL);
        QCOMPARE(s.dragging, partial);
        QCOMPARE(s.after, QGraphicsView::FullViewportUpdate);
    }
}

int main(int argc, char *argv[])
{
    g_noDisplay = !rerunUnderXvfb(argc, argv);
    QApplication app(argc, argv);
    TestCanvasViewportXvfb test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_canvasviewport_xvfb.moc"
