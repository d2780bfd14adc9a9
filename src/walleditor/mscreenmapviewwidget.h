#ifndef MSCREENMAPVIEWWIDGET_H
#define MSCREENMAPVIEWWIDGET_H

#include "wallrecords.h"

#include <QGraphicsWidget>
#include <QList>
#include <QPointF>
#include <QWidget>

class CScreenMapWidget;
class CWindowMapWidget;
class QGraphicsScene;
class QGraphicsSceneMouseEvent;
class QGraphicsView;

// The wall rectangle of the map; the screen tiles are its children.
class CenterWidget : public QGraphicsWidget
{
public:
    explicit CenterWidget(QGraphicsItem *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

// Scaled layout map of one wall on the wall editor page: a tile per screen and the
// windows the output nodes show. The operator opens a window by swiping a
// rectangle on free wall space, moves, resizes, raises and enlarges windows; every
// change is kept in the wall model under (group, screen number) of the page's form,
// which the map learns through MapViewHost. A fixed pool of 300 window items is
// created once and only shown, hidden and moved. Scene coordinates are wall pixels.
class MScreenMapViewWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int WindowPoolSize = 300;
    static constexpr int MaxScreenKey = 5183;

    explicit MScreenMapViewWidget(QWidget *parent = nullptr);
    ~MScreenMapViewWidget() override;

    // Shows the screens of the model's page (group, screenNumber); openWindows opens a
    // window on every screen. wallType has no effect on the map.
    void screenLayout(int group, int screenNumber, bool openWindows, int wallType);
    // Hides and forgets every open window and empties the stored list of (group, page
    // screen number); group 0 means the default group 1.
    void clearWindows(int group, bool flag);
    void openWindow(WINDOW_CONF record);
    QList<CWindowMapWidget *> getOpenWindowList() const { return m_openWindows; }
    // Snaps a window to the screen edges within 4 pixels of its own.
    void alignWindowToScreen(CWindowMapWidget *window);

    CWindowMapWidget *selectedWindow() const { return m_pSelected; }
    int virtualWallWidth() const { return m_nWallWidth; }
    int virtualWallHeight() const { return m_nWallHeight; }
    CenterWidget *wallItem() const { return m_pWall; }
    QRectF wallRect() const;
    int currentGroup() const { return m_nCurGroup; }
    double scaleValue() const { return m_fScale; }
    QGraphicsView *graphicsView() const { return m_pView; }
    QGraphicsScene *graphicsScene() const { return m_pScene; }
    QList<CScreenMapWidget *> shownScreens() const { return m_shownScreens; }
    // The pool in stacking order: the item at position i has z value i.
    QList<CWindowMapWidget *> windowPool() const { return m_pool; }
    // First pool item that is not open, or null when all 300 are.
    CWindowMapWidget *getFreeWindow();

    // While a window is dragged the canvas repaints only what the window leaves and
    // enters (items draw nothing outside their rectangles); the whole canvas again
    // at the release. An OpenGL canvas is always redrawn whole.
    void setWindowDragging(bool dragging);
    // True when the canvas draws through OpenGL.
    bool usesOpenGLViewport() const { return m_bOpenGL; }
    // false: drag steps repaint the whole canvas (the benchmark's baseline).
    bool bPartialDragRepaint = true;

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void setfScaleValueMin(double fScaleValueMin);

public slots:
    void windowWidgetTopWindow(CWindowMapWidget *pWin);
    void getcloseCWindowWidget(CWindowMapWidget *pWin);
    void windowWidgetGeometryChange(CWindowMapWidget *pWin = nullptr, bool bInValid = false);
    void WindowWidgetClicked(CWindowMapWidget *pWin);
    void setlWindowWidgetVaule();
    void windowWidgetZoomInWindow(CWindowMapWidget *pWin);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initView();
    void initWindowPool();
    // Fits the wall into the view and tells every item the scale; with onlyChanged, an
    // unchanged scale is not told again.
    void applyScale(bool onlyChanged = false);
    void saveWindows();
    int pageGroup() const;
    int pageScreenNumber() const;
    QList<CScreenMapWidget *> screensUnder(CWindowMapWidget *window) const;
    void swipePress(QGraphicsSceneMouseEvent *event);
    void swipeMove(QGraphicsSceneMouseEvent *event);
    void swipeRelease(QGraphicsSceneMouseEvent *event);

    int m_nCurGroup = 1;
    int m_nScreenNumber = 1;
    int m_nWallWidth = 0;
    int m_nWallHeight = 0;
    QList<CScreenMapWidget *> m_shownScreens;
    QList<CScreenMapWidget *> m_screenTiles;
    QGraphicsView *m_pView = nullptr;
    QGraphicsScene *m_pScene = nullptr;
    CenterWidget *m_pWall = nullptr;
    QList<CWindowMapWidget *> m_pool;
    QList<CWindowMapWidget *> m_openWindows;
    CWindowMapWidget *m_pSelected = nullptr;
    QPointF m_swipeStart;
    bool m_bSwiping = false;
    bool m_bSwipeArmed = false;
    double m_fScale = 1.0;
    bool m_bDragging = false;
    bool m_bOpenGL = false;
};

#endif // MSCREENMAPVIEWWIDGET_H
