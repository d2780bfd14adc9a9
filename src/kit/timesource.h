#ifndef TIMESOURCE_H
#define TIMESOURCE_H

#include <QtGlobal>

#include <functional>

class QObject;

// The time the client's rules about time read, in one place: a monotonic clock for
// guards between user actions, the single shots of timed sequences and the pauses
// between commands. By default the system's monotonic clock and QTimer; a test puts
// its own clock and timer in, so a time rule is checked by intervals and order and
// never by how fast the machine runs. Everything here runs on the GUI thread.
class TimeSource
{
public:
    TimeSource() = delete;

    // Milliseconds of a monotonic clock (its zero is arbitrary).
    static qint64 nowMs();
    // Calls fn once after ms milliseconds unless context is gone by then.
    static void singleShot(int ms, QObject *context, std::function<void()> fn);
    // FHelper::Sleep reports each pause it makes (the pause is still made).
    static void notePause(int ms);

    // For tests; an empty function restores the default.
    using Clock = std::function<qint64()>;
    using Scheduler = std::function<void(int ms, QObject *context, std::function<void()> fn)>;
    using PauseWatch = std::function<void(int ms)>;
    static void setClock(Clock clock);
    static void setScheduler(Scheduler scheduler);
    static void setPauseWatch(PauseWatch watch);
};

// QElapsedTimer on TimeSource::nowMs(): started when built.
class SteadyTimer
{
public:
    SteadyTimer() { restart(); }
    void restart() { m_startMs = TimeSource::nowMs(); }
    qint64 elapsed() const { return TimeSource::nowMs() - m_startMs; }

private:
    qint64 m_startMs = 0;
};

#endif // TIMESOURCE_H
