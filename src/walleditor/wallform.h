#ifndef WALLFORM_H
#define WALLFORM_H

#include <QString>
#include <QtGlobal>

// Checks of what the operator types into the wall editor's form and window panel,
// made before anything is stored or sent. Pure.
namespace WallForm {

enum class PanelError {
    None,
    BadAddress,  // the bind address is neither empty nor dotted IPv4
    NotInteger,  // a position or size is not a whole number
    TooSmall,    // a window narrower or lower than the map keeps
    OutsideWall, // the window leaves the wall
};

struct PanelWindow
{
    QString bindIp;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The window panel: address (trimmed; empty means unbound), position and size
// (trimmed decimal integers), checked against a wall of wallWidth by wallHeight.
// out gets the values when the result is None.
PanelError checkPanel(const QString &bindIp, const QString &x, const QString &y, const QString &width,
                      const QString &height, qint64 wallWidth, qint64 wallHeight, PanelWindow *out);

// Pixel size of one screen: a whole number 1..kMaxScreenSide.
constexpr int kMaxScreenSide = 16384;
bool isScreenSide(const QString &text);

// What the map was last laid out from; "确定" stores only a wall whose form still
// matches its map.
struct Layout
{
    int rows = 0;
    int columns = 0;
    QString screenWidth;
    QString screenHeight;
    bool operator==(const Layout &o) const
    {
        return rows == o.rows && columns == o.columns && screenWidth.trimmed() == o.screenWidth.trimmed()
               && screenHeight.trimmed() == o.screenHeight.trimmed();
    }
    bool operator!=(const Layout &o) const { return !(*this == o); }
};

} // namespace WallForm

#endif // WALLFORM_H
