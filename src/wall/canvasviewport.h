#ifndef CANVASVIEWPORT_H
#define CANVASVIEWPORT_H

#include <QByteArray>
#include <QString>

class QGraphicsView;

// Which viewport a wall canvas draws through. OpenGL pays off only with a GPU
// behind it; a software rasteriser (virtual machines, remote desktops, machines
// without a GPU driver, Xvfb) repaints the whole canvas tens of milliseconds per
// frame, where the raster viewport repaints only what changed. Both draw the same
// picture.
namespace CanvasViewport {

enum class Kind { Raster, OpenGL };

// Environment variable that forces the choice: "raster" or "opengl" (tests,
// benchmarks, a machine whose driver is known better than its renderer string).
constexpr const char kForceVariable[] = "VELKORA_CANVAS_VIEWPORT";

// Whether a GL_RENDERER string names a software rasteriser ("llvmpipe (LLVM 15.0.6,
// 256 bits)", "softpipe", "Software Rasterizer", ...).
bool isSoftwareRenderer(const QString &renderer);

// The choice: OpenGL only with a usable context, and then when forced or the
// renderer is a hardware one. A forced "opengl" without a usable context gives
// raster: there is nothing to draw with. Other forced values are ignored.
Kind choose(const QByteArray &forced, bool contextUsable, const QString &renderer);

// The renderer string of this display's OpenGL, empty when no context can be made
// current (offscreen and minimal platforms count as none). Probed once per process.
QString displayRenderer();
bool displayHasOpenGL();

// The choice for this display and the environment variable as it is now.
Kind forThisDisplay();

// Gives `view` an OpenGL viewport when that is the choice for this display; true
// when it did (the view keeps its raster viewport otherwise).
bool install(QGraphicsView *view);

} // namespace CanvasViewport

#endif // CANVASVIEWPORT_H
