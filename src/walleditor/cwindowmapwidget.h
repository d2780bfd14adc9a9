#ifndef CWINDOWMAPWIDGET_H
#define CWINDOWMAPWIDGET_H

#include "timesource.h"
#include "wallrecords.h"

#include <QGraphicsWidget>

class MScreenMapViewWidget;

// One window of the wall editor's map: the part of the wall one output node shows,
// labelled with the node's address. The operator moves and resizes it with the
// mouse (never below 100 by 100), raises it by pressing it and enlarges it to the
// screens it touches, or restores it, by double-clicking it. Items belong to the
// map's pool: they are hidden when closed, never deleted.
class CWindowMapWidget : public QGraphicsWidget
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 2 };

    explicit CWindowMapWidget(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

    // Takes record when its window number is 0..299 or 9999, then applies (true:
    // the item takes the rectangle, closing a window that leaves the wall) or
    // stores (false: the record takes the item's rectangle) the geometry.
    void setWindowConf(WINDOW_CONF record, bool apply);
    WINDOW_CONF getWindowConf() const { return m_record; }
    void setHighlighted(bool on);
    bool isHighlighted() const { return m_bHighlighted; }

    // The map this item belongs to (wall rectangle, snapping).
    void setMapView(MScreenMapViewWidget *view) { m_pView = view; }

    bool isZoomed() const { return m_bZoomed; }
    void setZoomed(bool on) { m_bZoomed = on; }
    WINDOW_CONF savedRecord() const { return m_savedRecord; }
    int labelSize() const { return m_nLabelSize; }
    void setLabelSize(int size);
    double scaleValue() const { return m_fScale; }
    double edgeBand() const { return m_fEdgeBand; }
    int region() const { return m_nRegion; }
    // The text drawn: the whole address, or its last part when it does not fit.
    QString shownLabel() const { return m_shownLabel; }

signals:
    void signalWindowWidgetClicked(CWindowMapWidget *pWin);
    void signaSetlWindowWidgetVaule();
    void signalTopWindow(CWindowMapWidget *pWin);
    void closeCWindowWidget(CWindowMapWidget *pWin);
    void signalWindowDoubleClicked(CWindowMapWidget *pWin);
    void signalZoomInWindow(CWindowMapWidget *pWin);
    void signalZoomOutWindow(CWindowMapWidget *pWin, bool bInValid = false);

public slots:
    void onZChanged();
    void actionTopWindow();
    void setfScaleValueMin(double fScaleValueMin);
    void actionZoomInWindow();
    void actionZoomOutWindow();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void resizeEvent(QGraphicsSceneResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void applyGeometry(bool apply);
    void setCursorShape(const QPointF &pos);
    void refreshLabel();
    QFont labelFont() const;

    WINDOW_CONF m_record;
    WINDOW_CONF m_savedRecord;
    QString m_shownLabel;
    // What the shown label was last worked out for.
    QString m_labelFor;
    double m_labelFontSizeFor = -1;
    double m_labelWidthFor = -1;
    int m_nLabelSize = 10;
    bool m_bHighlighted = false;
    bool m_bPressed = false;
    bool m_bZoomed = false;
    int m_nRegion = 0;
    QPointF m_posPress;
    QRectF m_rectPress;
    // Monotonic: a clock change must not block or allow double-clicks.
    SteadyTimer m_lastTime;
    double m_fScale = 0.2;
    double m_fEdgeBand = 10;
    MScreenMapViewWidget *m_pView = nullptr;
};

#endif // CWINDOWMAPWIDGET_H
