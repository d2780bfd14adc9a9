/*
 * Three guards put their own functions into TimeSource's hooks while they live and reset those
 * hooks when destroyed. FakeTime queues single shots and runs them from advance(). PauseLog notes
 * the length of each pause, and ShotWatch hands shots on to QTimer and notes those that ran.
 */
#include "faketime.h"

#include "timesource.h"

#include <QTimer>

#include <algorithm>

FakeTime::FakeTime()
{
    TimeSource::setClock([this] { return m_now; });
    TimeSource::setScheduler([this](int ms, QObject *context, std::function<void()> fn) {
        requested << ms;
        // A negative delay counts as due now; order settles ties between shots due at the same
        // moment.
        m_shots.append({m_now + qMax(0, ms), m_order++, context, std::move(fn)});
    });
}

FakeTime::~FakeTime()
{
    TimeSource::setClock(nullptr);
    TimeSource::setScheduler(nullptr);
}

PauseLog::PauseLog()
{
    TimeSource::setPauseWatch([this](int ms) { pauses << ms; });
}

PauseLog::~PauseLog()
{
    TimeSource::setPauseWatch(nullptr);
}

int PauseLog::total() const
{
    int sum = 0;
    for (int ms : pauses)
        sum += ms;
    return sum;
}

void FakeTime::advance(qint64 ms)
{
    const qint64 end = m_now + ms;
    for (;;) {
        auto next = std::min_element(m_shots.begin(), m_shots.end(), [](const Shot &a, const Shot &b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == m_shots.end() || next->due > end)
            break;
        // Copied and taken out of the list before it runs, since fn may schedule more shots and so
        // invalidate next.
        const Shot shot = *next;
        m_shots.erase(next);
        m_now = shot.due;
        // Like QTimer::singleShot with a context: nothing once the context is gone.
        if (shot.context)
            shot.fn();
    }
    m_now = end;
}

ShotWatch::ShotWatch()
{
    std::weak_ptr<QList<int>> fired = m_fired;
    TimeSource::setScheduler([fired](int ms, QObject *context, std::function<void()> fn) {
        // The default's own call, so QTimer keeps its rule: a shot whose context is
        // gone does not run, and is not listed as fired.
        QTimer::singleShot(ms, context, [fired, ms, fn = std::move(fn)] {
            if (auto list = fired.lock())
                *list << ms;
            fn();
        });
    });
}

ShotWatch::~ShotWatch()
{
    TimeSource::setScheduler({});
}

bool ShotWatch::firedInOrder(const QList<int> &intervals) const
{
    int next = 0;
    for (int ms : qAsConst(*m_fired)) {
        // Matches a subsequence: with 100, 50, 200 fired, {100, 200} is found but {200, 100} is
        // not.
        if (next < intervals.size() && ms == intervals.at(next))
            ++next;
    }
    return next == intervals.size();
}
