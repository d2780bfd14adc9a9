#ifndef DIALOGFADE_H
#define DIALOGFADE_H

#include <functional>

class QPropertyAnimation;
class QWidget;

// The opacity fades of the client's small dialogs.
namespace DialogFade {

// Sets the window transparent and fades it in over ms; the animation deletes itself
// when it ends, so hold it in a QPointer.
QPropertyAnimation *fadeIn(QWidget *window, int ms);

// Stops a fade-in still running (the two would fight over the opacity), fades the
// window out over ms, then runs finished (in the window's thread, while the window lives).
void fadeOut(QWidget *window, QPropertyAnimation *runningFadeIn, int ms, std::function<void()> finished);

// fadeOut, then close the window.
void fadeOutAndClose(QWidget *window, QPropertyAnimation *runningFadeIn, int ms);

} // namespace DialogFade

#endif // DIALOGFADE_H
