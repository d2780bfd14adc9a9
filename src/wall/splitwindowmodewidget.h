#ifndef SPLITWINDOWMODEWIDGET_H
#define SPLITWINDOWMODEWIDGET_H

#include <QString>
#include <QWidget>

// Drawing of a split-window layout ("2x3": rows, the letter x, columns) as a
// grey area with dashed grid lines.
class SplitWindowModeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SplitWindowModeWidget(QWidget *parent = nullptr);

    void setLayoutMode(const QString &mode);
    QString layoutMode() const { return m_layoutMode; }

    // Rows: the number before the first "x"; columns: the number in the up to
    // three characters after it. Missing or unreadable parts give 0; at most
    // WallLayout::kMaxWallWindows cells.
    static void rowsColumns(const QString &mode, int *rows, int *cols);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_layoutMode = QStringLiteral("1x1");
};

#endif // SPLITWINDOWMODEWIDGET_H
