// The wall canvases' choice of viewport: renderer strings, the forcing variable, and
// what the live wall view takes where there is no display (offscreen).
#include "canvasviewport.h"
#include "mscreenviewwidget.h"

#include <QGraphicsView>
#include <QOpenGLWidget>
#include <QtTest>

using CanvasViewport::Kind;
// Puts Kind into the meta-type system so that a QVariant can hold it; addColumn<Kind> and
// QFETCH(Kind, ...) in choice_data and choice do not compile without it.
Q_DECLARE_METATYPE(CanvasViewport::Kind)

class TestCanvasViewport : public QObject
{
    Q_OBJECT
private slots:
    void softwareRenderer_data();
    void softwareRenderer();
    void choice_data();
    void choice();
    void noDisplayIsRasterWhateverIsForced();
};

// Each row pairs a renderer string with whether it must count as software. The telling word may
// stand anywhere in the string and in either case.
void TestCanvasViewport::softwareRenderer_data()
{
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<bool>("software");
    // What Mesa, Windows and macOS report for their rasterisers.
    QTest::newRow("llvmpipe") << "llvmpipe (LLVM 15.0.6, 256 bits)" << true;
    QTest::newRow("softpipe") << "softpipe" << true;
    QTest::newRow("classic swrast") << "Mesa DRI swrast" << true;
    QTest::newRow("old Mesa software") << "Software Rasterizer" << true;
    QTest::newRow("zink over lavapipe") << "zink (llvmpipe (LLVM 15.0.6, 256 bits))" << true;
    QTest::newRow("windows generic") << "GDI Generic" << true;
    QTest::newRow("windows warp") << "Microsoft Basic Render Driver" << true;
    QTest::newRow("apple") << "Apple Software Renderer" << true;
    QTest::newRow("upper case") << "LLVMPIPE" << true;
    // GPUs, also the virtual ones that forward to the host's GPU.
    QTest::newRow("intel") << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << false;
    // This driver names LLVM among its parts, so a match on "LLVM" alone would send the GPU to
    // raster; the llvmpipe rows need the longer word.
    QTest::newRow("amd") << "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)" << false;
    QTest::newRow("nvidia") << "NVIDIA GeForce GTX 1650/PCIe/SSE2" << false;
    QTest::newRow("virgl") << "virgl (NVIDIA GeForce GTX 1650)" << false;
    QTest::newRow("vmware") << "SVGA3D; build: RELEASE;  LLVM;" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCanvasViewport::softwareRenderer()
{
    QFETCH(QString, renderer);
    QFETCH(bool, software);
    QCOMPARE(CanvasViewport::isSoftwareRenderer(renderer), software);
}

// Each row is one call of choose: the forcing value, whether a context exists, the renderer
// string, and the kind expected. A missing context outranks the forcing value, which in turn
// outranks the renderer.
void TestCanvasViewport::choice_data()
{
    QTest::addColumn<QByteArray>("forced");
    QTest::addColumn<bool>("context");
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<Kind>("kind");
    const QString gpu = QStringLiteral("Mesa Intel(R) UHD Graphics 620");
    const QString soft = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
    QTest::newRow("gpu") << QByteArray() << true << gpu << Kind::OpenGL;
    QTest::newRow("software") << QByteArray() << true << soft << Kind::Raster;
    QTest::newRow("no context") << QByteArray() << false << QString() << Kind::Raster;
    QTest::newRow("forced raster on gpu") << QByteArray("raster") << true << gpu << Kind::Raster;
    QTest::newRow("forced opengl on software") << QByteArray("opengl") << true << soft << Kind::OpenGL;
    QTest::newRow("forced, case and blanks") << QByteArray(" OpenGL\n") << true << soft << Kind::OpenGL;
    // Nothing to draw with: forcing cannot make a context.
    QTest::newRow("forced opengl without context") << QByteArray("opengl") << false << gpu << Kind::Raster;
    // An unrecognised value leaves the decision to the renderer: "vulkan" with llvmpipe gives
    // Raster, "1" with a GPU gives OpenGL in the next row.
    QTest::newRow("unknown value ignored") << QByteArray("vulkan") << true << soft << Kind::Raster;
    QTest::newRow("unknown value ignored on gpu") << QByteArray("1") << true << gpu << Kind::OpenGL;
}

void TestCanvasViewport::choice()
{
    QFETCH(QByteArray, forced);
    QFETCH(bool, context);
    QFETCH(QString, renderer);
    QFETCH(Kind, kind);
    QCOMPARE(CanvasViewport::choose(forced, context, renderer), kind);
}

// Needs the offscreen platform, which the test checks but does not select, so a run with another
// platform plugin fails at the first comparison.
void TestCanvasViewport::noDisplayIsRasterWhateverIsForced()
{
    // An OpenGL viewport would crash at its first paint here.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QVERIFY(!CanvasViewport::displayHasOpenGL());
    for (const char *forced : {"", "raster", "opengl"}) {
        // The variable is set before the view is built, and each value gets a fresh view, so
        // forThisDisplay and the live viewport are both checked under it.
        qputenv(CanvasViewport::kForceVariable, forced);
        QCOMPARE(CanvasViewport::forThisDisplay(), Kind::Raster);
        MScreenViewWidget view;
        QVERIFY(!view.usesOpenGLViewport());
        // Looks at the installed widget itself, since the view's own answer could disagree with
        // it.
        QVERIFY(!qobject_cast<QOpenGLWidget *>(view.graphicsView()->viewport()));
    }
    // The environment belongs to the whole process and outlives this function.
    qunsetenv(CanvasViewport::kForceVariable);
}

QTEST_MAIN(TestCanvasViewport)
#include "tst_canvasviewport.moc"
