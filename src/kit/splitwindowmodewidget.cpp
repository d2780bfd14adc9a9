/*
 * Draws a split-window layout as a grey area crossed by dashed lines. The text kept by
 * setLayoutText is parsed again at each paint: paintEvent passes it with the widget's size to
 * splitLines, which takes its counts from rowsOf and columnsOf. Those three are static and keep no
 * state, so the lines can be computed without a widget.
 */
#include "splitwindowmodewidget.h"

#include <QPainter>
#include <QPen>

SplitWindowModeWidget::SplitWindowModeWidget(QWidget *parent)
    : QWidget(parent)
{
}

void SplitWindowModeWidget::setLayoutText(const QString &text)
{
    m_layoutText = text;
    update();
}

int SplitWindowModeWidget::rowsOf(const QString &text)
{
    const int x = text.indexOf('x');
    return x < 0 ? text.toInt() : text.left(x).toInt();
}

int SplitWindowModeWidget::columnsOf(const QString &text)
{
    const int x = text.indexOf('x');
    // Without an "x" there are no columns, so "4" gives three horizontal lines and no vertical
    // one.
    return x < 0 ? 0 : text.mid(x + 1, 3).toInt();
}

QList<QLineF> SplitWindowModeWidget::splitLines(const QString &text, const QSize &size)
{
    const QRectF area = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2, 2, -2, -2);
    const double w = area.width();
    const double h = area.height();
    const int rows = rowsOf(text);
    const int columns = columnsOf(text);
    QList<QLineF> lines;
    // Bounded so that a mistyped layout cannot make the paint run away.
    for (int i = 1; i < rows && i < 1000; ++i)
        lines.append(QLineF(area.left() + 1, i * h / rows, w, i * h / rows));
    for (int j = 1; j < columns && j < 1000; ++j)
        lines.append(QLineF(j * w / columns, area.top() + 1, j * w / columns, h));
    return lines;
}

void SplitWindowModeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(216, 216, 216));
    painter.drawRect(area);

    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black);
    pen.setWidthF(1.01);
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.drawLines(splitLines(m_layoutText, size()).toVector());
}
