#ifndef BENCHROUNDS_H
#define BENCHROUNDS_H

// One figure per round, printed as min / median / max so that a round the loaded
// machine spoilt shows as such instead of hiding in a single number.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct Rounds
{
    std::vector<double> v;
    void add(double x) { v.push_back(x); }
    bool empty() const { return v.empty(); }
    double min() const { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
    double max() const { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
    // The upper median.
    double median() const
    {
        if (v.empty())
            return 0;
        std::vector<double> s = v;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    }
    // "min / median / max" with the given precision, "-" without a round.
    std::string text(int precision = 2) const
    {
        if (v.empty())
            return "-";
        char buf[96];
        std::snprintf(buf, sizeof buf, "%.*f / %.*f / %.*f", precision, min(), precision, median(), precision, max());
        return buf;
    }
};

} // namespace bench

#endif // BENCHROUNDS_H
