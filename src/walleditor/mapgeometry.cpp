/*
 * Holds the map's arithmetic as functions without state: fitting the wall to the view, limiting a
 * swipe, snapping and enlarging windows, and choosing label size and text. Edges are handled as
 * plain coordinates, and a rectangle is rebuilt from them at the end.
 */
#include "mapgeometry.h"

#include <QVector>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace MapGeometry {

bool fitScale(double wallWidth, double wallHeight, double viewWidth, double viewHeight, double *scale)
{
    // Written as negated comparisons so that NaN is refused too. On failure the caller's scale is
    // left untouched.
    if (!(viewWidth > 0) || !(viewHeight > 0))
        return false;
    // Taking the larger of wall and view keeps the scale at 1 or below. A 3840 by 2160 wall in a
    // 960 by 1080 view gives 0.25 and 0.5, and the smaller one fits both ways.
    const double s = std::min(viewWidth / std::max(wallWidth, viewWidth),
                              viewHeight / std::max(wallHeight, viewHeight));
    if (!std::isfinite(s) || !(s > 0))
        return false;
    if (scale)
        *scale = s;
    return true;
}

QRectF centredSceneRect(const QRectF &visible, double wallWidth, double wallHeight)
{
    QRectF r = visible;
    // For a wall starting at 0,0: with 5000 visible and a wall width of 3840, the left edge is
    // -580, leaving equal margins.
    r.moveTopLeft(QPointF(-(r.width() - wallWidth) / 2.0, -(r.height() - wallHeight) / 2.0));
    return r;
}

QRectF swipeRect(const QPointF &start, const QPointF &pos, const QRectF &wall)
{
    QPointF p(qBound(wall.left(), pos.x(), wall.right()), qBound(wall.top(), pos.y(), wall.bottom()));
    // A swipe only grows right and down; going left of or above the start gives an empty rectangle
    // there.
    if (start.x() > p.x() || start.y() > p.y())
        p = start;
    return QRectF(start, QSizeF(p.x() - start.x(), p.y() - start.y()));
}

QRect snapToScreens(const QRect &window, const QList<QRect> &screens, int tolerance)
{
    // Edges as numbers: QRect's right() is one short of left + width.
    int l = window.x();
    int t = window.y();
    int r = l + window.width();
    int b = t + window.height();
    auto near = [tolerance](int a, int c) { return std::abs(a - c) <= tolerance; };
    // Each edge snaps on its own, so the size may change. Later screens are compared with edges
    // already moved, which makes the list order matter.
    for (const QRect &s : screens) {
        const int sl = s.x();
        const int st = s.y();
        const int sr = sl + s.width();
        const int sb = st + s.height();
        if (near(l, sl))
            l = sl;
        if (near(r, sr))
            r = sr;
        if (near(l, sr))
            l = sr;
        if (near(r, sl))
            r = sl;
        if (near(t, st))
            t = st;
        if (near(b, sb))
            b = sb;
        if (near(t, sb))
            t = sb;
        if (near(b, st))
            b = st;
    }
    return QRect(l, t, r - l, b - t);
}

QRectF enlargeToScreens(const QRectF &window, const QRectF &wall, const QList<QRectF> &screens)
{
    QVector<double> xs{wall.left(), wall.right()};
    QVector<double> ys{wall.top(), wall.bottom()};
    for (const QRectF &s : screens) {
        xs << s.left() << s.right();
        ys << s.top() << s.bottom();
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());

    double left = std::max(window.left(), xs.first());
    double right = std::min(window.right(), xs.last());
    double top = std::max(window.top(), ys.first());
    double bottom = std::min(window.bottom(), ys.last());

    // With edges 0, 1920 and 3840, a window from 100 to 2000 grows to 0 and 3840. An edge already
    // on a line stays: an upper end of 1920 belongs to the interval before it, a lower end of 1920
    // to the one after.
    auto grow = [](const QVector<double> &edges, double &lo, double &hi) {
        // Both edges are tested against the original interval list, each moving
        // outward to the edge of the interval it falls in.
        const double lo0 = lo;
        const double hi0 = hi;
        for (int i = 0; i < edges.size(); ++i) {
            const double a = edges.at(i);
            // The last edge is paired with itself, an empty interval that matches nothing;
            // duplicate edges behave the same way.
            const double b = i + 1 < edges.size() ? edges.at(i + 1) : a;
            if (a <= lo0 && lo0 < b)
                lo = a;
            if (a < hi0 && hi0 <= b)
                hi = b;
        }
    };
    grow(xs, left, right);
    grow(ys, top, bottom);
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

int labelSizeForArea(int width, int height)
{
    // In floating point: two stored sizes multiplied overflow an int.
    const double area = double(width) * double(height) / 50000.0;
    // Limited to 7..10 and truncated: 600 by 700 gives 8.4, so 8.
    return int(std::min(10.0, std::max(7.0, area)));
}

Label windowLabel(const QString &label, double labelWidth, double windowWidth)
{
    Label out;
    if (labelWidth >= 0.75 * windowWidth) {
        // Without a dot lastIndexOf gives -1, so the cut starts at the first character and keeps
        // up to five.
        out.text = label.mid(label.lastIndexOf(QLatin1Char('.')) + 1).left(5);
        out.toolTip = label;
    } else {
        out.text = label;
    }
    return out;
}

bool leavesWall(const QRectF &rect, const QRectF &wall)
{
    // Touching the wall's edge still counts as inside.
    return rect.left() < wall.left() || rect.top() < wall.top() || rect.right() > wall.right()
           || rect.bottom() > wall.bottom();
}

} // namespace MapGeometry
