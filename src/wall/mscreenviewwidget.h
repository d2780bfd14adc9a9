#ifndef MSCREENVIEWWIDGET_H
#define MSCREENVIEWWIDGET_H

#include "protocol/commandplan.h"
#include "wallrecords.h"

#include <QGraphicsWidget>
#include <QList>
#include <QPointF>
#include <QWidget>

class CScreenWidget;
class CWindowWidget;
class QGraphicsItem;
class QGraphicsScene;
class QGraphicsSceneMouseEvent;
class WallViewLinkPeer;
class QGraphicsView;
class WallCanvas;

// The wall background of the live wall view: a solid rectangle, parent of the
// screen items.
class Widget : public QGraphicsWidget
{
    Q_OBJECT
public:
    explicit Widget(QGraphicsItem *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};

// Live wall view of the operator console: the wall of the output group the home
// page shows, one tile per screen and a fixed pool of 300 window items on top.
// Scene coordinates are wall pixels; only the view's transform scales the wall
// into the widget (never above 1).
class MScreenViewWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int WindowPoolSize = 300;
    static constexpr int MaxScreenNumber = 5183;

    explicit MScreenViewWidget(QWidget *parent = nullptr);
    ~MScreenViewWidget() override;

    // Rebuilds the screen items of the current group from its screen records.
    void screenLayout();
    // Shows the group the home page has selected.
    void switchGroup();
    // Hides the windows of the group shown last and forgets its window list; local only.
    void clearWindow();
    void clearWindow1(int groupIndex);

    // The canvas ("ScreenCon"), the scene and the wall background item.
    QGraphicsView *graphicsView() const;
    QGraphicsScene *graphicsScene() const { return m_pScene; }
    Widget *backgroundItem() const { return m_pBackground; }
    // The wall rectangle in scene coordinates (the background item's geometry).
    QRectF wallRect() const;
    QList<CScreenWidget *> getScreenList() const { return listScreenWidget; }
    // True when the canvas draws through OpenGL.
    bool usesOpenGLViewport() const { return m_bOpenGL; }
    // Whether a real display with working OpenGL is available (the canvas takes it
    // only with a hardware renderer).
    static bool openGLViewportAvailable();
    // Fit scale of a wall in a view: at most 1, the narrower ratio wins; 1 for an
    // empty wall or view.
    static double fitScale(int wallWidth, int wallHeight, int viewWidth, int viewHeight);

    // Lowest free window of the pool in stacking order, or null when all are open.
    CWindowWidget *getFreeWindow();
    // Snaps a window's edges to the screens it overlaps.
    void alignWindowToScreen(CWindowWidget *pWin);
    // 3 when the window is valid.
    int getWindowInVaild1(CWindowWidget *pWin);
    // While a window is moved or resized with the mouse, the raster canvas repaints
    // only the rectangle the moving window leaves and enters instead of the whole
    // canvas (items draw nothing outside their rectangles, so the picture is the
    // same); the whole canvas is repainted at the drop. An OpenGL canvas is always
    // redrawn whole.
    void setWindowDragging(bool dragging);
    bool windowDragging() const { return m_bDragging; }
    // false: drag steps repaint the whole canvas too (the benchmark's baseline).
    bool bPartialDragRepaint = true;
    // A window's renderer has a new picture: the canvas copies it over the last one
    // in the next paint, without drawing anything else. false when the picture cannot
    // be shown that way (the window must repaint itself).
    bool pictureChanged(CWindowWidget *pWin);
    // New pictures copied to the canvas alone (diagnostics, tests, benchmarks).
    quint64 picturesCopied() const;
    // Asks the decoders of the current group for their windows.
    void getWindows();
    // Draws the windows the decoders reported for the current group.
    void openWindows2();
    // Hides the windows of groupIndex, empties the wall on its bound decoder and
    // forgets the group's windows.
    void closeAllWindows(int groupIndex);
    // Opens input nIndex on every screen of the current group.
    void oneInputSwitchAllOutput(int nIndex);
    // Shows a window (null: pWinCurrent) with its preview and lists it as open.
    void showWindow(CWindowWidget *pWin, bool bAutoSize);
    // Stores the visible windows as the current group's window list.
    void saveWindows();
    // Drops pWin from the open list and stores the group's windows.
    void removeWindow(CWindowWidget *pWin);
    // Audio per screen to each screen's own decoder (matrix mode).
    void switchMatrixAudio();

    // Explicit forms of the slots that otherwise ask sender(): a drop reported by
    // item (a screen, or a window relaying a drop), and a window's source change.
    void dropOnScreen(QGraphicsItem *item, int nIndex, QPointF mousePos);
    void changeVideoSource(CWindowWidget *pWin);

    // The windows a layout sends: visible windows over a screen of the current
    // layout, each once, bottom first.
    QList<CWindowWidget *> layoutWindows() const;
    // Screen items of the current layout the window overlaps, in collision order.
    QList<CScreenWidget *> screensUnder(CWindowWidget *pWin) const;
    // Visible windows over a screen item, bottom first.
    QList<CWindowWidget *> windowsOver(CScreenWidget *screen) const;
    // Number of window layouts sent so far ("SetWindows" with or without windows).
    int layoutsSent() const { return m_nLayoutsSent; }

    bool eventFilter(QObject *watched, QEvent *event) override;

    int m_curGroupIndex = 1;
    int m_oldGroupIndex = 1;
    int m_nWallWidth = 0;
    int m_nWallHeight = 0;
    QList<CScreenWidget *> listScreenWidget;
    QList<CScreenWidget *> listScreenWidgetPool;
    QList<CWindowWidget *> listWindowWidget;
    QList<CWindowWidget *> listOpenWindowWidget;
    CWindowWidget *pWinCurrent = nullptr;
    QPointF posMousePress;
    bool bSwiping = false;
    double fScaleValueMin = 0.05;

signals:
    void setfScaleValueMin(double fScaleValueMin);

public slots:
    void screenWidgetDropped(int nIndex, QPointF mousePos);
    void windowWidgetTopWindow(CWindowWidget *pWin);
    void windowWidgetBottomWindow(CWindowWidget *pWin);
    void windowWidgetGeometryChange(CWindowWidget *pWin = nullptr, bool bInValid = false);
    void windowWidgetZoomInWindow(CWindowWidget *pWin);
    void windowWidgetChangeVideoSource();
    void getcloseCWindowWidget(CWindowWidget *pWin);
    void standardOpenWindow(CWindowWidget *pWin, bool closeOneself);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Hides the pooled windows of records and every open window (the open list is kept).
    void hideWindows(const QList<WINDOW_CONF> &records);
    // Moves a window to the top (or bottom) of the stacking order and sends the layout.
    void restackWindow(CWindowWidget *pWin, bool toTop);
    void initView();
    void initWindowPool();
    void swipePress(QGraphicsSceneMouseEvent *event);
    void swipeMove(QGraphicsSceneMouseEvent *event);
    void swipeRelease(QGraphicsSceneMouseEvent *event);
    void switchMatrixAudio(CWindowWidget *excluded);
    // Runs one layout's plan as the newest layout: it ends when the view goes, a newer
    // layout starts in one of its pauses or a close is asked for. True when it ran whole.
    bool runLayout(const CommandPlan &plan);
    void attachPreview(CWindowWidget *pWin, int nIndexCard);
    CScreenWidget *dropTarget(QGraphicsItem *item, const QPointF &mousePos) const;
    // Wall-id substitution of a spliced or synthesised wall for a window on screen.
    void takeScreenWall(WINDOW_CONF *rec, const SCREEN_CONF &screen) const;

    // Layouts whose audio is still due; a layout started during another's pause
    // makes the older one drop its audio so that the newest audio goes last.
    int m_nLayoutGeneration = 0;
    int m_nLayoutsSent = 0;
    WallViewLinkPeer *m_pLinkPeer = nullptr;

    WallCanvas *m_pView = nullptr;
    QGraphicsScene *m_pScene = nullptr;
    Widget *m_pBackground = nullptr;
    bool m_bOpenGL = false;
    bool m_bDragging = false;
};

#endif // MSCREENVIEWWIDGET_H
