#ifndef BENCHWALL_H
#define BENCHWALL_H

// The wall the wall benchmarks measure: 8 x 8 full-HD screens with 300 windows of a
// quarter screen each.

#include "wallrecords.h"

#include <QRect>

namespace bench {

constexpr int kRows = 8;
constexpr int kCols = 8;
constexpr int kW = 1920;
constexpr int kH = 1080;
constexpr int kWindows = 300;

// Screen `index` of group 1, row by row.
inline SCREEN_CONF wallScreen(int index)
{
    SCREEN_CONF s;
    s.nIndexScreen = index;
    s.nIndexScreenGroup = 1;
    s.nX = (index % kCols) * kW;
    s.nY = (index / kCols) * kH;
    s.nWidth = kW;
    s.nHeight = kH;
    return s;
}

// Window i: a quarter screen, spread over the wall.
inline QRect windowRect(int i)
{
    const int screen = i % (kRows * kCols);
    const int quarter = (i / (kRows * kCols)) % 4;
    const int x = (screen % kCols) * kW + (quarter % 2) * (kW / 2);
    const int y = (screen / kCols) * kH + (quarter / 2) * (kH / 2);
    return QRect(x, y, kW / 2, kH / 2);
}

} // namespace bench

#endif // BENCHWALL_H
