/*
 * Draws a layout text as a grid: setLayoutMode() keeps the text as given and requests a repaint,
 * and paintEvent() parses it anew through rowsColumns().
 */
#include "splitwindowmodewidget.h"

#include "walllayout.h"

#include <QPainter>

SplitWindowModeWidget::SplitWindowModeWidget(QWidget *parent)
    : QWidget(parent)
{
}

void SplitWindowModeWidget::setLayoutMode(const QString &mode)
{
    m_layoutMode = mode;
    update();
}

void SplitWindowModeWidget::rowsColumns(const QString &mode, int *rows, int *cols)
{
    // Without an "x" the whole text counts as rows and columns become 0; "2x1234" reads 123
    // columns before the cap applies.
    const int x = mode.indexOf(QLatin1Char('x'));
    *rows = (x < 0 ? mode : mode.left(x)).toInt();
    *cols = x < 0 ? 0 : mode.mid(x + 1, 3).toInt();
    WallLayout::capRowsColumns(rows, cols, WallLayout::kMaxWallWindows);
}

void SplitWindowModeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(216, 216, 216));
    painter.drawRect(area);

    int rows = 0;
    int cols = 0;
    rowsColumns(m_layoutMode, &rows, &cols);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, 1.01, Qt::DashLine);
    painter.setPen(pen);
    const double w = area.width();
    const double h = area.height();
    // The loops run only for two or more rows or columns, so 0 never divides.
    for (int i = 1; i < rows; ++i)
        painter.drawLine(QPointF(area.left() + 1, i * h / rows), QPointF(w, i * h / rows));
    // Only inner lines are drawn: 3 columns over a width of 300 give lines at 100 and 200.
    for (int j = 1; j < cols; ++j)
        painter.drawLine(QPointF(j * w / cols, area.top() + 1), QPointF(j * w / cols, h));
}
