#ifndef CSCREENWIDGET_H
#define CSCREENWIDGET_H

#include "wallrecords.h"

#include <QGraphicsWidget>
#include <QLineF>
#include <QVector>

class QMenu;

// One physical screen of the wall on the live wall view: a light tile with its
// number, the dashed grid of the group's split-window layout and its bound output
// address. Inputs dropped on it are reported to the view, which opens the window.
class CScreenWidget : public QGraphicsWidget
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 1 };

    explicit CScreenWidget(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

    // Stores the record and rebuilds the address texts from it.
    void setScreenConf(const SCREEN_CONF conf);
    SCREEN_CONF getScreenConf() const { return screenConf; }

    static bool sortByIndex(CScreenWidget *a, CScreenWidget *b);

    // Rows and columns of a split-window text such as "2x3": the number before the
    // first "x" and the number in the up to three characters after it. A value that
    // is missing, 0 or negative counts as 1, so sizes can always be divided by them.
    // At most WallLayout::kMaxWallWindows cells.
    static void splitModeRowsColumns(const QString &mode, int *rows, int *cols);
    // Dashed grid lines of a rows x cols layout in a tile of the given size whose
    // light area is inset by b on every side; rows and columns capped as above.
    static QVector<QLineF> gridLines(const QSizeF &size, double b, int rows, int cols);
    // Screen number as drawn: the last four characters of "000" + (index + 1).
    static QString screenNumberText(int nIndexScreen);

    // Split-window layout of the home page's current group.
    QString currentSplitMode() const;
    // Label drawn at the bottom left: "ip(name)" or "ip(name,layout)", or empty.
    QString bindLabel() const;

    // Context menu for the screen, or null when the screen is unbound (no output
    // address). The caller runs and deletes it.
    QMenu *buildContextMenu();

    double fScaleValueMin = 0.2;
    // Tooltip of the windows on this screen ("屏幕IP: ...").
    QString strIpText;
    // This screen's bound decoder address; "-1" or empty when unbound.
    QString strBindIp;

signals:
    void clicked();
    void doubleClicked();
    void dropped(int nIndex, QPointF mousePos);

public slots:
    void uploadBaseMap();
    void setfScaleValueMin(double fScaleValueMin);
    void onUploadSubtitles();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void updateDerivedTexts();

    SCREEN_CONF screenConf;
};

#endif // CSCREENWIDGET_H
