#ifndef CWINDOWWIDGET_H
#define CWINDOWWIDGET_H

#include "timesource.h"
#include "wallrecords.h"

#include <QGraphicsWidget>
#include <QMap>
#include <QPixmap>
#include <QStringList>

class CScreenWidget;
class MScreenViewWidget;
class PreviewVideoRenderer;
class QAction;
class QMenu;
class QMimeData;

// Title-bar button of a window item: a picture that keeps its pixel size at every
// view scale and reports a left click.
class GraphicsButtonItemImg : public QGraphicsWidget
{
    Q_OBJECT
public:
    explicit GraphicsButtonItemImg(const QString &picturePath, QGraphicsItem *parent = nullptr);

    void setId(int id) { m_nId = id; }
    int id() const { return m_nId; }
    // Loads the picture; a valid size scales it (aspect ratio ignored) and resizes
    // the button to it.
    void setImage(const QString &path, QSize size);
    QString imagePath() const { return m_strPath; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void clicked();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void resizeEvent(QGraphicsSceneResizeEvent *event) override;

private:
    QPixmap m_pixmap;
    QPixmap m_original;
    QString m_strPath;
    QSize m_scaledSize;
    bool m_bPressed = false;
    int m_nId = 0;
};

// One video window on the live wall view. The view keeps a fixed pool of these
// items: a window is open while its item is visible. The item paints the window
// and its preview, lets the operator move, resize, maximise, zoom, lock, stack and
// close it and change its source by a drop; every change leaves as a signal to the
// view, which sends the wall commands.
class CWindowWidget : public QGraphicsWidget
{
    Q_OBJECT
public:
    enum { Type = QGraphicsItem::UserType + 2 };

    explicit CWindowWidget(QGraphicsWidget *parent = nullptr);
    ~CWindowWidget() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

    WINDOW_CONF getWindowConf() const { return winConf; }
    // Takes conf when its window number is 0..299 or 9999, then applies (true) or
    // stores (false) the geometry.
    void setWindowConf(const WINDOW_CONF &conf, bool apply);
    // true: the item takes the record's rectangle (normalised); false: the record
    // takes the item's rectangle.
    void applyGeometry(bool apply);
    void setColors(QColor normal, QColor hover);
    // Maximises to the wall, only while the wall view is in full-screen mode.
    void maximizeToScreen();
    // The zoom toggle of a double-click.
    void automaticallyChangeSize();
    static bool sortByZValue(CWindowWidget *a, CWindowWidget *b);

    // The view scale the item last received (its title band is 25 / scale).
    double scaleValue() const { return m_fScale; }
    // The record before the last source change.
    WINDOW_CONF getPreviousWindowConf() const { return previousConf; }
    // The view this item belongs to (wall rectangle, alignment, validity).
    void setWallView(MScreenViewWidget *view) { m_pView = view; }
    MScreenViewWidget *wallView() const { return m_pView; }

    // Menu of the window, or null in matrix mode; the caller runs and deletes it.
    QMenu *buildContextMenu();
    QAction *action(const QString &text) const { return m_actionMap.value(text); }
    QList<QAction *> menuActions() const { return m_actions; }
    GraphicsButtonItemImg *closeButton() const { return m_pCloseButton; }
    GraphicsButtonItemImg *maxButton() const { return m_pMaxButton; }

    // Takes an input drag (number under the input-tree format) from source: true
    // when the drop is accepted. Foreign drags and texts that are no number are not.
    bool takeInputDrop(const QMimeData *mime, QObject *source, const QPointF &scenePos);
    // Region of the last hit test (0 body, 1..8 bands and corners).
    int resizeRegion() const { return m_nResizeRegion; }
    // Title text as painted.
    QString titleText() const;
    // Where the preview picture goes and which part of it, in item coordinates and
    // picture pixels; an empty target when nothing is drawn.
    void previewRects(const QImage &frame, bool hovered, QRectF *target, QRectF *source) const;
    // Attaches the preview renderer (null detaches): the window repaints its picture
    // whenever the renderer has a new one, and only then.
    void setRenderer(PreviewVideoRenderer *renderer);
    // Where the last paint on the canvas copied the preview picture, in viewport
    // pixels; empty when it drew none, scaled it, or the window changed since.
    QRect shownPictureRect() const { return m_shownPicture; }
    // Copies the renderer's newest picture to shownPictureRect() as the last paint did,
    // then the title buttons over it; false (nothing drawn) when the newest picture
    // cannot be drawn that way.
    bool drawNewPicture(QPainter *painter, const QTransform &viewportTransform) const;
    // Whether the renderer's newest picture can be drawn by drawNewPicture.
    bool newPictureFits() const;
    // Paints of this item so far (tests check that nothing repaints without cause).
    quint64 paintCount() const { return m_paintCount; }

    bool bZoomIn = false;
    // Point size of the texts at scale 1; the view sets it after a zoom.
    int nBaseFontSize = 10;
    PreviewVideoRenderer *pRenderer = nullptr;
    CScreenWidget *pScreenWidget = nullptr;

signals:
    void signalTopWindow(CWindowWidget *pWin);
    void signalLineWindowDrop(int nIndex, QPointF mousePos);
    void signalZoomInWindow(CWindowWidget *pWin);
    void signalBottomWindow(CWindowWidget *pWin);
    void closeCWindowWidget(CWindowWidget *pWin);
    void signalWindowWidgetChangeVideoSource();
    void signalWindowDoubleClicked(CWindowWidget *pWin);
    void signalZoomOutWindow(CWindowWidget *pWin, bool bInValid = false);
    void signalWindowWidgetGeometryChange(CWindowWidget *pWin, bool bInValid = false);
    void signalCodeStreamChange(CWindowWidget *pWin, bool closeOneself = false);

public slots:
    void onZChanged();
    void actionClose();
    void actionTopWindow();
    void actionBottomWindow();
    void actionChangeLock();
    void actionSwithMaxNormal();
    void actionZoomInWindow();
    void actionZoomOutWindow();
    void actionMainStream();
    void actionSubstream();
    void setfScaleValueMin(double fScaleValueMin);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QGraphicsSceneResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private slots:
    void onNewFrame();

private:
    void setCursorShape(const QPointF &pos);
    void changeSource(int nIndexCard, int nCardType);
    void placeButtons(bool closeAtLeast300);
    void setMaxButtonPicture();
    QRectF wallRect() const;
    // Repaints the whole item; the picture's place is learnt again by that paint.
    void refresh();
    // The picture the paint shows, or a null image.
    QImage currentPicture() const;

    QColor m_colorNormal;
    QColor m_colorHover;
    int m_nResizeRegion = 0;
    QPointF m_posPress;
    QRectF m_rectPress;
    bool m_bPressed = false;
    double m_fBorderBand = 10;
    double m_fTitleBand = 25;
    double m_fScale = 0.2;
    WINDOW_CONF winConf;
    WINDOW_CONF fullScreenConf;
    WINDOW_CONF zoomConf;
    WINDOW_CONF previousConf;
    // Monotonic: a clock change must not block or allow double-clicks.
    SteadyTimer m_lastClick;
    QMap<QString, QAction *> m_actionMap;
    QStringList m_actionNames;
    QList<QAction *> m_actions;
    GraphicsButtonItemImg *m_pCloseButton = nullptr;
    GraphicsButtonItemImg *m_pMaxButton = nullptr;
    MScreenViewWidget *m_pView = nullptr;
    QMetaObject::Connection m_frameWatch;
    // The last paint on the canvas: where the picture went (viewport pixels), which
    // part of the picture, and the picture size that fits.
    QRect m_shownPicture;
    QPoint m_shownSource;
    QSize m_shownPictureSize;
    // The picture size asked of the renderer.
    QSize m_wantedPictureSize;
    quint64 m_paintCount = 0;
};

#endif // CWINDOWWIDGET_H
