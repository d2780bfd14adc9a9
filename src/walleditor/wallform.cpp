/*
 * Turns typed text into numbers and a verdict. checkPanel tests the address, then integer syntax,
 * minimum side and bounds, and returns the first failure, leaving out untouched; isScreenSide
 * relies on the same integer parser.
 */
#include "wallform.h"

#include "fhelper.h"
#include "mapgeometry.h"

#include <QRegularExpression>

namespace WallForm {

namespace {
bool readInt(const QString &text, int *value)
{
    // At most nine digits, so toInt() cannot overflow: 999999999 still fits an int.
    static const QRegularExpression re(QStringLiteral("\\A-?[0-9]{1,9}\\z"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch())
        return false;
    *value = t.toInt();
    return true;
}
} // namespace

PanelError checkPanel(const QString &bindIp, const QString &x, const QString &y, const QString &width,
                      const QString &height, qint64 wallWidth, qint64 wallHeight, PanelWindow *out)
{
    PanelWindow w;
    w.bindIp = bindIp.trimmed();
    if (!w.bindIp.isEmpty() && !FHelper::IsIpAddress(w.bindIp))
        return PanelError::BadAddress;
    if (!readInt(x, &w.x) || !readInt(y, &w.y) || !readInt(width, &w.width) || !readInt(height, &w.height))
        return PanelError::NotInteger;
    if (w.width < MapGeometry::MinimumSide || w.height < MapGeometry::MinimumSide)
        return PanelError::TooSmall;
    // Touching the edge is allowed: on a wall 3840 wide, x 1920 with width 1920 passes, x 1921
    // does not.
    if (w.x < 0 || w.y < 0 || qint64(w.x) + w.width > wallWidth || qint64(w.y) + w.height > wallHeight)
        return PanelError::OutsideWall;
    if (out)
        *out = w;
    return PanelError::None;
}

bool isScreenSide(const QString &text)
{
    int v = 0;
    return readInt(text, &v) && v >= 1 && v <= kMaxScreenSide;
}

} // namespace WallForm
