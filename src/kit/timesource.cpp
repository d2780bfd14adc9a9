/*
 * Routes clock readings, delayed calls and pause reports through three replaceable functions, held
 * in function-local statics and so built on first use. The setters write the same hooks that
 * nowMs, singleShot and notePause test at each call, so a replacement takes effect from the next
 * call.
 */
#include "timesource.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

TimeSource::Clock &clockHook()
{
    static TimeSource::Clock hook;
    return hook;
}

TimeSource::Scheduler &schedulerHook()
{
    static TimeSource::Scheduler hook;
    return hook;
}

TimeSource::PauseWatch &pauseHook()
{
    static TimeSource::PauseWatch hook;
    return hook;
}

} // namespace

qint64 TimeSource::nowMs()
{
    if (clockHook())
        return clockHook()();
    // The first default reading starts the timer, so readings count from about 0.
    static QElapsedTimer monotonic;
    if (!monotonic.isValid())
        monotonic.start();
    return monotonic.elapsed();
}

void TimeSource::singleShot(int ms, QObject *context, std::function<void()> fn)
{
    if (schedulerHook()) {
        schedulerHook()(ms, context, std::move(fn));
        return;
    }
    QTimer::singleShot(ms, context, std::move(fn));
}

void TimeSource::notePause(int ms)
{
    if (pauseHook())
        pauseHook()(ms);
}

void TimeSource::setClock(Clock clock)
{
    clockHook() = std::move(clock);
}

void TimeSource::setScheduler(Scheduler scheduler)
{
    schedulerHook() = std::move(scheduler);
}

void TimeSource::setPauseWatch(PauseWatch watch)
{
    pauseHook() = std::move(watch);
}
