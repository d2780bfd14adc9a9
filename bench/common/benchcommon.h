#ifndef BENCHCOMMON_H
#define BENCHCOMMON_H

// Timing and summary helpers every benchmark program here uses the same way.

#include <QDirIterator>
#include <QEventLoop>
#include <QFileInfo>
#include <QString>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <time.h>
#include <vector>

namespace bench {

// Bytes of every file under folder (a log folder's growth).
inline qint64 folderBytes(const QString &folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

inline double ms(qint64 ns)
{
    return ns / 1e6;
}

// Monotonic wall time in nanoseconds.
inline qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// CPU time of the process or of the calling thread, in seconds.
inline double cpuSeconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec ts;
    clock_gettime(clock, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}
inline double processCpu()
{
    return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
}
inline double threadCpu()
{
    return cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
}

// Runs the event loop (sleeping while idle, timers live) for msecs milliseconds.
inline void spin(int msecs)
{
    QEventLoop loop;
    QTimer::singleShot(msecs, &loop, &QEventLoop::quit);
    loop.exec();
}

// The upper median (element n/2 once sorted); `empty` when there is no sample.
inline double median(std::vector<double> v, double empty = 0)
{
    if (v.empty())
        return empty;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Samples of one figure, summarised when printed.
struct Stat
{
    std::vector<double> v;
    void add(double x) { v.push_back(x); }
    double pct(double p)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, size_t(p * v.size()))];
    }
    double median() { return pct(0.5); }
    double p95() { return pct(0.95); }
    double max() { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
};

} // namespace bench

#endif // BENCHCOMMON_H
