#ifndef CSCREENMAPWIDGET_H
#define CSCREENMAPWIDGET_H

#include "wallrecords.h"

#include <QGraphicsWidget>

class QMimeData;

// One physical screen on the wall editor's map: a passive tile in the canvas
// colour, inset by one screen pixel so the wall shows as a line between screens.
class CScreenMapWidget : public QGraphicsWidget
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 1 };

    explicit CScreenMapWidget(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

    void setScreenConf(SCREEN_CONF conf);
    SCREEN_CONF getScreenConf() const { return m_screenConf; }
    double scaleValue() const { return m_fScale; }

    // A drop of an input number (true: accepted) or of a scene from inside the
    // application; anything else is refused.
    bool takeDrop(const QMimeData *mime, QObject *source, const QPointF &scenePos);

signals:
    void clicked();
    void doubleClicked();
    void dropped(int nIndex, QPointF mousePos);

public slots:
    void setfScaleValueMin(double fScaleValueMin);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;

private:
    SCREEN_CONF m_screenConf;
    double m_fScale = 0.2;
};

#endif // CSCREENMAPWIDGET_H
