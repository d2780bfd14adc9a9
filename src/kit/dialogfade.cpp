/*
 * Animates windowOpacity linearly; the animation is a child of its window, so a window destroyed
 * in mid-fade takes the animation and its pending finished call with it.
 */
#include "dialogfade.h"

#include <QPropertyAnimation>
#include <QWidget>

namespace {
QPropertyAnimation *opacityAnimation(QWidget *window, qreal from, qreal to, int ms)
{
    auto *fade = new QPropertyAnimation(window, "windowOpacity", window);
    fade->setDuration(ms);
    fade->setStartValue(from);
    fade->setEndValue(to);
    fade->setEasingCurve(QEasingCurve::Linear);
    return fade;
}
} // namespace

QPropertyAnimation *DialogFade::fadeIn(QWidget *window, int ms)
{
    window->setWindowOpacity(0.0);
    QPropertyAnimation *fade = opacityAnimation(window, 0.0, 1.0, ms);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    return fade;
}

void DialogFade::fadeOut(QWidget *window, QPropertyAnimation *runningFadeIn, int ms, std::function<void()> finished)
{
    // Stopping before the end value is reached emits no finished signal, and the old fade then
    // deletes itself.
    if (runningFadeIn)
        runningFadeIn->stop();
    // Starts from full opacity even after a fade-in cut short at, say, 0.4.
    QPropertyAnimation *fade = opacityAnimation(window, 1.0, 0.0, ms);
    QObject::connect(fade, &QPropertyAnimation::finished, window, std::move(finished));
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void DialogFade::fadeOutAndClose(QWidget *window, QPropertyAnimation *runningFadeIn, int ms)
{
    fadeOut(window, runningFadeIn, ms, [window] { window->close(); });
}
