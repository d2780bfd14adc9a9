#ifndef SPLITWINDOWMODEWIDGET_H
#define SPLITWINDOWMODEWIDGET_H

#include <QLineF>
#include <QList>
#include <QWidget>

// Drawing of a split-window layout "<rows>x<columns>": a grey area with dashed
// lines between the cells.
class SplitWindowModeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SplitWindowModeWidget(QWidget *parent = nullptr);

    void setLayoutText(const QString &text);
    QString layoutText() const { return m_layoutText; }

    // Rows and columns of a layout text: the number before the first "x" and the
    // number formed by at most three characters after it (0 when not a number).
    static int rowsOf(const QString &text);
    static int columnsOf(const QString &text);
    // The dashed lines for a widget of the given size: rows - 1 horizontal lines
    // first, then columns - 1 vertical ones.
    static QList<QLineF> splitLines(const QString &text, const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_layoutText = "1x1";
};

#endif // SPLITWINDOWMODEWIDGET_H
