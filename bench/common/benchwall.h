#ifndef BENCHWALL_H
#define BENCHWALL_H

// The wall the wall benchmarks measure: 8 x 8 full-HD screens with 300 windows of a
// quarter screen each.

#include "mscreengroupmanage.h"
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

// Group 1 of the wall model becomes that wall: its screens, wall id 600001 and the
// 2x2 split-window layout.
inline void installWall()
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    model->clearGroupScreens(1);
    for (int i = 0; i < kRows * kCols; ++i)
        model->setScreenConf(1, i, wallScreen(i));
    SCREEN_MAP_CONF wall;
    wall.nSpliceUuid = 600001;
    model->setSpliceWallConf(1, wall);
    model->setSplitWindowMode(1, 1, QStringLiteral("2x2"));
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
