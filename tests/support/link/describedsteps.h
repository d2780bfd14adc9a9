#ifndef DESCRIBEDSTEPS_H
#define DESCRIBEDSTEPS_H

#include <QStringList>

// A series of steps (command plan, node-page steps) as one line each, so that a test
// compares the whole series with a list of texts and a failure shows the step.
template <typename Steps> QStringList described(const Steps &steps)
{
    QStringList out;
    for (const auto &s : steps)
        out << s.describe();
    return out;
}

#endif // DESCRIBEDSTEPS_H
