/*
 * Reads a layout text into rows and columns and lays out that many equal screens from the top
 * left. The two steps are separate: parseLayout may return 0 or large counts, and build rejects or
 * caps them.
 */
#include "screengrid.h"

#include "mscreengroupmanage.h"
#include "walllayout.h"

namespace ScreenGrid {

void parseLayout(const QString &text, int *rows, int *cols)
{
    const int x = text.indexOf(QLatin1Char('x'));
    const int r = (x < 0 ? text : text.left(x)).toInt();
    // "3x4" gives 3 and 4, "12" gives 12 for both, and "2x1000" gives 100 columns.
    const int c = (x < 0 ? text.left(3) : text.mid(x + 1, 3)).toInt();
    if (rows)
        *rows = r;
    if (cols)
        *cols = c;
}

QList<SCREEN_CONF> build(int group, int firstIndex, int rows, int cols, const SCREEN_MAP_CONF &wall)
{
    QList<SCREEN_CONF> screens;
    if (rows < 1 || cols < 1 || firstIndex < 0)
        return screens;
    WallLayout::capRowsColumns(&rows, &cols, WallLayout::kMaxWallScreens);
    int index = firstIndex;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // The screens built so far are returned, so the last row may be incomplete.
            if (index > MScreenGroupManage::MaxScreen)
                return screens;
            SCREEN_CONF screen;
            screen.nIndexScreen = index;
            screen.nIndexScreenGroup = group;
            screen.nRow = r;
            screen.nColumn = c;
            // With 1920 x 1080 screens, row 1 and column 2 start at (3840, 1080).
            screen.nX = c * wall.nWidth;
            screen.nY = r * wall.nHeight;
            screen.nWidth = wall.nWidth;
            screen.nHeight = wall.nHeight;
            screen.scale = 1.0;
            screen.nOutPutIp = wall.nBindIp;
            screen.nScreenConf = wall;
            screens.append(screen);
            ++index;
        }
    }
    return screens;
}

} // namespace ScreenGrid
