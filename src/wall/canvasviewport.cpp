#include "canvasviewport.h"

#include <QDebug>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>

namespace CanvasViewport {

namespace {

struct Probe
{
    bool usable = false;
    QString renderer;
};

Probe probeDisplay()
{
    Probe probe;
    const QString platform = QGuiApplication::platformName();
    // A QOpenGLWidget viewport crashes at its first paint there, though a context
    // may still be created.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return probe;
    QOpenGLContext context;
    if (!context.create() || !context.isValid())
        return probe;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return probe;
    const GLubyte *name = context.functions()->glGetString(GL_RENDERER);
    probe.renderer = name ? QString::fromLatin1(reinterpret_cast<const char *>(name)) : QString();
    probe.usable = true;
    context.doneCurrent();
    return probe;
}

const Probe &displayProbe()
{
    static const Probe probe = probeDisplay();
    return probe;
}

} // namespace

bool isSoftwareRenderer(const QString &renderer)
{
    // Mesa's rasterisers (also behind zink or a virtual GPU that forwards to them),
    // Windows' and macOS' built-in software renderers.
    static const char *const names[] = {
        "llvmpipe",    "softpipe",           "swrast", "lavapipe", "software rasterizer", "software renderer",
        "gdi generic", "basic render driver"};
    const QString r = renderer.toLower();
    for (const char *n : names)
        if (r.contains(QLatin1String(n)))
            return true;
    return false;
}

Kind choose(const QByteArray &forced, bool contextUsable, const QString &renderer)
{
    if (!contextUsable)
        return Kind::Raster;
    const QByteArray f = forced.trimmed().toLower();
    if (f == "raster")
        return Kind::Raster;
    if (f == "opengl")
        return Kind::OpenGL;
    return isSoftwareRenderer(renderer) ? Kind::Raster : Kind::OpenGL;
}

QString displayRenderer()
{
    return displayProbe().renderer;
}

bool displayHasOpenGL()
{
    return displayProbe().usable;
}

Kind forThisDisplay()
{
    const Probe &probe = displayProbe();
    return choose(qgetenv(kForceVariable), probe.usable, probe.renderer);
}

bool install(QGraphicsView *view)
{
    static bool told = false;
    const Kind kind = forThisDisplay();
    if (!told) {
        told = true;
        qInfo() << "CanvasViewport---renderer" << displayRenderer() << "canvas"
                << (kind == Kind::OpenGL ? "OpenGL" : "raster");
    }
    if (kind != Kind::OpenGL)
        return false;
    auto *gl = new QOpenGLWidget();
    // The canvas repaints parts of itself (new preview pictures, a dragged window):
    // the rest of the picture must stay in the frame buffer.
    gl->setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    view->setViewport(gl);
    return true;
}

} // namespace CanvasViewport
