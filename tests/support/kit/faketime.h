#ifndef FAKETIME_H
#define FAKETIME_H

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

// While it lives, the client's TimeSource reads this clock and its single shots wait
// here instead of on real timers: a test moves time by hand and sees which intervals
// were asked for, so a time rule is checked without waiting for real time.
class FakeTime
{
public:
    FakeTime();
    ~FakeTime();
    FakeTime(const FakeTime &) = delete;
    FakeTime &operator=(const FakeTime &) = delete;

    qint64 now() const { return m_now; }
    // Moves the clock on by ms, firing each single shot that falls due, in order
    // (also those scheduled by a shot fired on the way).
    void advance(qint64 ms);

    // The interval of every single shot asked for, in order.
    QList<int> requested;
    // Single shots still waiting.
    int pending() const { return m_shots.size(); }

private:
    struct Shot
    {
        qint64 due;
        quint64 order;
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    qint64 m_now = 1000000;
    quint64 m_order = 0;
    QList<Shot> m_shots;
};

// While it lives, lists the pauses FHelper::Sleep is asked for (they are still made):
// a wait counted in pauses is checked by what it asked for, not by a clock. It takes
// the same hook as SendRecorder; use one of the two at a time.
class PauseLog
{
public:
    PauseLog();
    ~PauseLog();
    PauseLog(const PauseLog &) = delete;
    PauseLog &operator=(const PauseLog &) = delete;

    QList<int> pauses;
    int total() const;
};

// While it lives, the client's single shots still run on real timers, with the real
// time and the same context rule (none once its context is gone), and this lists
// the ones that fired: a test that needs the real world to go on meanwhile (answers
// from the network) waits for the shots of a timed sequence to have fired, not for
// a fixed time that a busy machine may overrun. It takes the same hook as FakeTime;
// use one of the two at a time.
class ShotWatch
{
public:
    ShotWatch();
    ~ShotWatch();
    ShotWatch(const ShotWatch &) = delete;
    ShotWatch &operator=(const ShotWatch &) = delete;

    // Whether shots of these intervals have fired in this order; others may have
    // fired before, between and after them.
    bool firedInOrder(const QList<int> &intervals) const;

private:
    // The interval of each shot that fired, as it starts to run. The shots still
    // waiting hold it weakly: they may fire after the watch is gone.
    std::shared_ptr<QList<int>> m_fired = std::make_shared<QList<int>>();
};

#endif // FAKETIME_H
