/*
 * Does the arithmetic of the wall: limits rows and columns, finds the cell under a drop point,
 * widens a window to the surrounding grid lines and builds a window's source entry. The functions
 * share no state, and those that divide by rows or columns first raise the divisor to at least 1.
 */
#include "walllayout.h"

#include "ipv4address.h"
#include "protocol/wallcommands.h"

#include <QtMath>

#include <algorithm>

namespace WallLayout {

// Rows take precedence and columns get what is left: with maxCells 16, 5 by 5 becomes 5 by 16 / 5
// = 3. Zero and negative counts pass through for the caller to handle.
void capRowsColumns(int *rows, int *cols, int maxCells)
{
    maxCells = qMax(1, maxCells);
    if (*rows > maxCells)
        *rows = maxCells;
    const int colsMax = maxCells / qMax(1, *rows);
    if (*cols > colsMax)
        *cols = colsMax;
}

// "2x" gives 2 by 1, and a text without "x" gives 1 by 1. Either output pointer may be null.
void splitMode(const QString &mode, int *rows, int *cols)
{
    const int x = mode.indexOf(QLatin1Char('x'));
    int r = x < 0 ? 1 : mode.left(x).toInt();
    int c = x < 0 ? 1 : mode.mid(x + 1, 3).toInt();
    capRowsColumns(&r, &c, kMaxWallWindows);
    if (rows)
        *rows = r > 0 ? r : 1;
    if (cols)
        *cols = c > 0 ? c : 1;
}

bool dropCell(const QRect &screen, int rows, int cols, const QPointF &p, QRect *cell)
{
    rows = qMax(1, rows);
    cols = qMax(1, cols);
    // Whole-pixel cells: a screen 100 wide with 3 columns has cells of 33, and the leftover pixel
    // at the right belongs to none.
    const int cw = screen.width() / cols;
    const int ch = screen.height() / rows;
    if (cw <= 0 || ch <= 0)
        return false;
    const int left = screen.x();
    const int top = screen.y();
    // Closed cells, first match in row order: a point on a shared edge belongs to
    // the upper (or left) cell.
    auto index = [](double v, int origin, int size, int count) {
        const double rel = v - origin;
        if (rel <= 0)
            return 0;
        // With cells of 33, offset 66 gives 2 - 1 = cell 1, the left one of the shared edge;
        // offset 99.5 gives 3 and is clamped to the last cell, 2.
        int i = int(std::ceil(rel / size)) - 1;
        return qBound(0, i, count - 1);
    };
    const int c = index(p.x(), left, cw, cols);
    const int r = index(p.y(), top, ch, rows);
    if (cell)
        *cell = QRect(left + c * cw, top + r * ch, cw, ch);
    return true;
}

QRectF zoomToGrid(const QRectF &window, const QRectF &wall, const QList<QRectF> &screens, int rows, int cols)
{
    rows = qMax(1, rows);
    cols = qMax(1, cols);
    QList<double> xs{wall.left(), wall.right()};
    QList<double> ys{wall.top(), wall.bottom()};
    for (const QRectF &s : screens) {
        xs << s.left() << s.right();
        ys << s.top() << s.bottom();
        const double cw = s.width() / cols;
        const double ch = s.height() / rows;
        for (int i = 1; i < cols; ++i)
            xs << s.left() + i * cw;
        for (int i = 1; i < rows; ++i)
            ys << s.top() + i * ch;
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());

    double l = window.left(), r = window.right(), t = window.top(), b = window.bottom();
    // Clamped to the outermost lines first, so that an edge outside the wall still falls into an
    // interval below.
    l = qMax(l, xs.first());
    r = qMin(r, xs.last());
    t = qMax(t, ys.first());
    b = qMin(b, ys.last());
    // With lines at 0, 100 and 200, a window from 120 to 150 grows to 100 to 200. An edge already
    // on a line stays there, and duplicate lines form empty intervals that match nothing.
    for (int i = 0; i + 1 < xs.size(); ++i) {
        const double a = xs.at(i), c = xs.at(i + 1);
        if (a <= l && l < c)
            l = a;
        if (a < r && r <= c)
            r = c;
    }
    for (int i = 0; i + 1 < ys.size(); ++i) {
        const double a = ys.at(i), c = ys.at(i + 1);
        if (a <= t && t < c)
            t = a;
        if (a < b && b <= c)
            b = c;
    }
    return QRectF(QPointF(l, t), QPointF(r, b));
}

QRect truncated(const QRectF &r)
{
    // int() drops the fraction instead of rounding: 10.9 becomes 10.
    return QRect(int(r.x()), int(r.y()), int(r.width()), int(r.height()));
}

int zoomFontSize(int width, int height)
{
    // 800 by 500 gives 40 * 160 * 25 / 20000 = 8; results are held between 7 and 10.
    const double v = (width / 20.0) * 160.0 * (height / 20.0) / 20000.0;
    return int(qMin(10.0, qMax(7.0, v)));
}

QString windowEntry(const SUB_CARD_CONF &card, const SUB_CARD_CONF &plan, bool bMainStream, const QRect &rect)
{
    if (card.node_ip.isEmpty() || plan.node_ip.isEmpty())
        return QString();
    // A card with a stream URL is sent by URL, using the other stream's when the wanted one is
    // empty; otherwise the address and port come from plan.
    if (!card.mainStream.isEmpty() || !card.subStream.isEmpty()) {
        QString url;
        if (bMainStream)
            url = card.mainStream.isEmpty() ? card.subStream : card.mainStream;
        else
            url = card.subStream.isEmpty() ? card.mainStream : card.subStream;
        return WallCommands::windowSourceUrlEntry(plan.node_ip, Ipv4Address::canonicalUrl(url), rect.x(), rect.y(),
                                                  rect.width(), rect.height());
    }
    if (bMainStream)
        return WallCommands::windowSourceEntry(plan.node_ip, plan.node_mMcastIp, plan.node_mMcastPort, rect.x(),
                                               rect.y(), rect.width(), rect.height());
    return WallCommands::windowSourceEntry(plan.node_ip, plan.node_s0McastIp, plan.node_s0McastPort, rect.x(), rect.y(),
                                           rect.width(), rect.height());
}

} // namespace WallLayout
