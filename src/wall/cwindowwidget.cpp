/*
 * Runs the video windows that are moved and sized on the wall, together with the picture buttons
 * in their title strips. winConf is a window's record, and applyGeometry links it to the scene:
 * with true the record is corrected and placed on the item, with false it is refilled from the
 * item. Maximizing, zooming out and changing the input alter and apply winConf before they emit
 * their signal. Video takes two paths: paint draws the whole window and notes in m_shownPicture
 * where the picture landed, and drawNewPicture copies later frames to that spot. refresh and
 * itemChange empty that note, which sends the next frame through paint again.
 */
#include "cwindowwidget.h"

#include "cscreenwidget.h"
#include "edgehittest.h"
#include "fhelper.h"
#include "mscreenviewwidget.h"
#include "msubcardmanage.h"
#include "sceneviewsupport.h"
#include "wallhost.h"

#include <QAction>
#include <QCursor>
#include <QDebug>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneResizeEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QMimeData>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTreeWidget>
#include <QtMath>

#include <cmath>

namespace {

const char kWindowMenuStyle[] =
    "QMenu {background-color:rgb(89,87,87);border: none;} /*整个背景*/"
    "QMenu::item {font-size: 11pt; color: rgb(225,225,225); min-width: 80px; min-height: 25px; /*字体颜色*/"
    "border: 1px solid #036D6D; background-color:#000000;padding:2px 3px;}"
    "QMenu::item:selected {background-color: #1EC69C;}"
    "QMenu::item:pressed {border: 1px solid #036D6D;background-color: #1EC69C;}";

const char kNormalIcon[] = "style/icons/normal.png";
const char kMaxIcon[] = "style/icons/max.png";
const char kCloseIcon[] = "style/icons/close.png";

// In view pixels, because the buttons ignore the view's scaling. m_fTitleBand is 25 / scale, so
// the title strip has the same height on the display.
constexpr int kButtonSide = 25;
// Shortest time between a finished drag, or a handled double click, and the next double click that
// is acted on.
constexpr int kDoubleClickGuardMs = 200;

// setWindowConf drops a record with another index, such as -1 or 300, and keeps the one it has.
bool validWindowIndex(int n)
{
    return (n >= 0 && n <= 299) || n == 9999;
}

// Runs when a window is shown and when it is hidden, so a reused window does not inherit the
// full-screen or lock state of its last use.
void resetFlags(WINDOW_CONF &conf)
{
    conf.bFullScreen = false;
    conf.bLock = false;
    conf.bLayerChanged = false;
}

} // namespace

// ---- GraphicsButtonItemImg -----------------------------------------------------------

GraphicsButtonItemImg::GraphicsButtonItemImg(const QString &picturePath, QGraphicsItem *parent)
    : QGraphicsWidget(parent)
{
    // The button stays 25 pixels wide at every zoom. In the scene it takes 25 / scale units, which
    // is the width placeButtons reserves for it.
    setFlag(QGraphicsItem::ItemIgnoresTransformations, true);
    setAcceptHoverEvents(true);
    // QSize() is invalid, so this loads the picture at its own size; a later call with a real size
    // scales it.
    setImage(picturePath, QSize());
}

// m_original keeps the picture as loaded, and each scaling starts from it, so repeated size
// changes do not blur the picture further.
void GraphicsButtonItemImg::setImage(const QString &path, QSize size)
{
    // Every record a window takes sets its button picture again: the smooth scaling
    // is done only when the picture or its size changes.
    if (path == m_strPath && size.isValid() && size == m_scaledSize) {
        resize(size);
        return;
    }
    // The file is read only for a new path. If loading fails the pixmap is null, which
    // boundingRect and paint both allow for.
    if (path != m_strPath) {
        m_strPath = path;
        m_original = QPixmap(path);
    }
    m_pixmap = m_original;
    m_scaledSize = QSize();
    if (size.isValid()) {
        // A null pixmap cannot be scaled. The size is recorded all the same, so the same request
        // takes the early return next time.
        if (!m_original.isNull())
            m_pixmap = m_original.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaledSize = size;
        resize(size);
    }
    update();
}

QRectF GraphicsButtonItemImg::boundingRect() const
{
    // Without its picture file the button still takes its size, so it stays usable.
    if (m_pixmap.isNull())
        return QRectF(QPointF(0, 0), size());
    return QRectF(QPointF(0, 0), m_pixmap.size());
}

void GraphicsButtonItemImg::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const QRectF r = boundingRect();
    painter->save();
    painter->setPen(Qt::NoPen);
    QColor fill(Qt::transparent);
    // CWindowWidget gives the maximize button id 1, which lights up blue, and the close button id
    // 2, which lights up red. The state comes from the option, so drawNewPicture has to fill it in
    // when it calls this itself.
    if (option->state & QStyle::State_MouseOver)
        fill = m_nId == 1 ? QColor(53, 143, 240) : QColor(255, 0, 0);
    painter->setBrush(fill);
    painter->drawRect(r);
    if (!m_pixmap.isNull())
        painter->drawPixmap(m_bPressed ? r.translated(1, 1) : r, m_pixmap, QRectF(m_pixmap.rect()));
    painter->restore();
}

void GraphicsButtonItemImg::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    // Without a cursor of its own the button would show the resize shape that the window sets near
    // its edges.
    setCursor(Qt::ArrowCursor);
    QGraphicsWidget::hoverEnterEvent(event);
}

// The event stays accepted, so the button grabs the mouse: it receives the release as well, and
// the window below starts no drag.
void GraphicsButtonItemImg::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_bPressed = true;
        update();
    }
}

void GraphicsButtonItemImg::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The pressed look is cleared before clicked goes out, because the connected slots can
        // hide the button.
        m_bPressed = false;
        update();
        emit clicked();
    }
}

void GraphicsButtonItemImg::resizeEvent(QGraphicsSceneResizeEvent *event)
{
    const QSize s = event->newSize().toSize();
    if (!m_original.isNull() && s.isValid())
        m_pixmap = m_original.scaled(s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QGraphicsWidget::resizeEvent(event);
}

// ---- CWindowWidget ------------------------------------------------------------------

CWindowWidget::CWindowWidget(QGraphicsWidget *parent)
    : QGraphicsWidget(parent)
{
    // Both buttons are children of the window, so they move and are deleted with it. They stay
    // hidden until placeButtons or applyGeometry finds the window large enough.
    m_pMaxButton = new GraphicsButtonItemImg(QLatin1String(kNormalIcon), this);
    m_pMaxButton->setId(1);
    m_pMaxButton->setImage(QLatin1String(kNormalIcon), QSize(kButtonSide, kButtonSide));
    m_pMaxButton->hide();
    m_pCloseButton = new GraphicsButtonItemImg(QLatin1String(kCloseIcon), this);
    m_pCloseButton->setId(2);
    m_pCloseButton->setImage(QLatin1String(kCloseIcon), QSize(kButtonSide, kButtonSide));
    m_pCloseButton->hide();

    // A pool item is never deleted when it closes: closing means hiding.
    setWindowFlags(Qt::FramelessWindowHint);
    setFlag(QGraphicsItem::ItemIsMovable, true);
    // itemChange depends on the position notices this flag turns on to forget where the picture
    // was.
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    // Long titles and texts of narrow windows end at the window's edge: a repaint of
    // the canvas around the window (a drag, a new picture) can then never leave parts
    // of them behind.
    setFlag(QGraphicsItem::ItemClipsToShape, true);
    setAcceptDrops(true);
    setAcceptTouchEvents(true);
    setAcceptHoverEvents(true);

    struct ActionDef
    {
        QString text;
        bool checkable;
        void (CWindowWidget::*slot)();
    };
    // The order here is the order in the menu, which m_actions keeps. The texts are also the keys
    // of m_actionMap, so a changed text has to be changed in buildContextMenu too, where a failed
    // lookup would give a null action.
    const ActionDef defs[] = {
        {tr("置顶"), false, &CWindowWidget::actionTopWindow},
        {tr("置底"), false, &CWindowWidget::actionBottomWindow},
        {tr("关闭"), false, &CWindowWidget::actionClose},
        {tr("窗口放大"), false, &CWindowWidget::actionZoomInWindow},
        {tr("窗口缩小"), false, &CWindowWidget::actionZoomOutWindow},
        {tr("锁定位置"), true, &CWindowWidget::actionChangeLock},
        {tr("全屏"), true, &CWindowWidget::actionSwithMaxNormal},
        {tr("主码流"), true, &CWindowWidget::actionMainStream},
        {tr("次码流"), true, &CWindowWidget::actionSubstream},
    };
    for (const ActionDef &def : defs) {
        QAction *a = new QAction(def.text, this);
        a->setCheckable(def.checkable);
        connect(a, &QAction::triggered, this, def.slot);
        m_actionMap.insert(def.text, a);
        m_actionNames << def.text;
        m_actions << a;
    }

    // Any change of the z value, whoever makes it, reaches the record and the renderer's item this
    // way.
    connect(this, &QGraphicsObject::zChanged, this, &CWindowWidget::onZChanged);
    connect(m_pCloseButton, &GraphicsButtonItemImg::clicked, this, &CWindowWidget::actionClose);
    connect(m_pMaxButton, &GraphicsButtonItemImg::clicked, this, &CWindowWidget::actionSwithMaxNormal);
}

CWindowWidget::~CWindowWidget() = default;

QRectF CWindowWidget::boundingRect() const
{
    return QRectF(QPointF(0, 0), geometry().size());
}

// Strict order from the lowest window to the topmost, as a sort needs; windows with the same z
// value count as equivalent.
bool CWindowWidget::sortByZValue(CWindowWidget *a, CWindowWidget *b)
{
    return a->zValue() < b->zValue();
}

// Without a view the result is a null rectangle. It contains no point, so a drag released then
// counts as outside the wall.
QRectF CWindowWidget::wallRect() const
{
    return m_pView ? m_pView->wallRect() : QRectF();
}

// When the index is refused, the current record is still applied. With apply false, the position
// and size in conf give way to those the item has in the scene.
void CWindowWidget::setWindowConf(const WINDOW_CONF &conf, bool apply)
{
    // The comparison below uses the record after its correction. A window at x 102 that gets x 101
    // with apply true ends at 102 again, so that alone causes no repaint.
    const WINDOW_CONF before = winConf;
    if (validWindowIndex(conf.nIndexWindow))
        winConf = conf;
    applyGeometry(apply);
    // Records change often without anything painted changing (a layout stamps every
    // window with its wall): repainting 300 windows for that would stall the canvas.
    if (winConf.nIndexCard != before.nIndexCard || winConf.bValid != before.bValid || winConf.nX != before.nX
        || winConf.nY != before.nY || winConf.nWidth != before.nWidth || winConf.nHeight != before.nHeight)
        refresh();
}

void CWindowWidget::setMaxButtonPicture()
{
    m_pMaxButton->setImage(QLatin1String(winConf.bFullScreen ? kMaxIcon : kNormalIcon),
                           QSize(kButtonSide, kButtonSide));
}

// Passing true can re-enter this method: setGeometry leads to resizeEvent, which calls it with
// false. That nested call returns early, so the two do not loop.
void CWindowWidget::applyGeometry(bool apply)
{
    setMaxButtonPicture();
    if (!apply) {
        SceneViewSupport::takeSceneGeometry(this, &winConf);
        return;
    }

    // The decoders take even positions and widths; -91 and anything left of -4096
    // are corrected the way they expect.
    if (winConf.nY == -91)
        winConf.nY = -90;
    // The remainder of a negative odd number is -1 in C++, hence the test against 0. So -4095
    // becomes -4094, 101 becomes 102, and -5000 is raised to -4096, which is already even.
    if (winConf.nX < -4096)
        winConf.nX = -4096;
    else if (winConf.nX % 2 != 0)
        winConf.nX += 1;
    if (winConf.nWidth % 2 != 0)
        winConf.nWidth += 1;

    // 0.1 short, so the right edge stays inside the last pixel column.
    const QRectF target(winConf.nX, winConf.nY, winConf.nWidth - 0.1, winConf.nHeight);
    // This is the size before setGeometry. If the size changes, resizeEvent calls placeButtons,
    // which judges the buttons again by the new one.
    const QSizeF now = size();
    m_pMaxButton->setVisible(now.height() >= m_fTitleBand && now.width() >= 360);
    m_pCloseButton->setVisible(now.height() >= m_fTitleBand && now.width() > 300);
    setGeometry(target);
    // Has to come last: the size test above may just have shown the button, and a locked window
    // must not offer it.
    if (winConf.bLock)
        m_pMaxButton->hide();
}

void CWindowWidget::setColors(QColor normal, QColor hover)
{
    m_colorNormal = normal;
    m_colorHover = hover;
    refresh();
}

// Works only in the mode in which actionSwithMaxNormal refuses to, so a given moment allows just
// one of the two ways to fill the wall.
void CWindowWidget::maximizeToScreen()
{
    if (!FHelper::bFullScreenMode)
        return;
    // Saved before the record is overwritten, so fullScreenConf holds the window's former place
    // and size.
    fullScreenConf = winConf;
    winConf.bFullScreen = true;
    const QRectF wall = wallRect();
    winConf.nX = int(wall.x());
    winConf.nY = int(wall.y());
    winConf.nWidth = int(wall.width());
    winConf.nHeight = int(wall.height());
    applyGeometry(true);
    emit signalWindowWidgetGeometryChange(this, true);
}

// The two zoom actions flip bZoomIn themselves, so repeated calls alternate between them. The
// signal follows even when the zoom was refused, as for a full-screen window.
void CWindowWidget::automaticallyChangeSize()
{
    qDebug() << "bZoomIn = " << bZoomIn;
    if (!bZoomIn)
        actionZoomInWindow();
    else
        actionZoomOutWindow();
    emit signalWindowDoubleClicked(this);
}

// ---- Slots ------------------------------------------------------------------------------

void CWindowWidget::onZChanged()
{
    const int z = int(zValue());
    if (pRenderer) {
        // The video lies half a layer above its own window: at z 7 it gets 7.5 and stays below a
        // window at 8. Windows therefore need whole z values.
        if (QGraphicsItem *item = WallHost::instance()->rendererItem(pRenderer))
            item->setZValue(z + 0.5);
    }
    winConf.nLayer = z;
}

void CWindowWidget::actionClose()
{
    emit closeCWindowWidget(this);
}

void CWindowWidget::actionTopWindow()
{
    qDebug() << "WindowWidget::actionTopWindow()";
    emit signalTopWindow(this);
}

void CWindowWidget::actionBottomWindow()
{
    qDebug() << "WindowWidget::actionBottomWindow()";
    emit signalBottomWindow(this);
}

void CWindowWidget::actionChangeLock()
{
    winConf.bLock = !winConf.bLock;
    // The geometry is the same, but applying it shows or hides the maximize button to suit the new
    // lock state.
    applyGeometry(true);
}

// Toggles between the wall's rectangle and the place kept in fullScreenConf. A window at (100, 50)
// of 640 x 360 takes the wall's values, and the next call brings those four numbers back.
void CWindowWidget::actionSwithMaxNormal()
{
    if (FHelper::bFullScreenMode || bMatrixMode)
        return;
    winConf.bFullScreen = !winConf.bFullScreen;
    if (winConf.bFullScreen) {
        // This copy already carries the new full-screen flag. That does no harm, because only its
        // position and size are read back.
        fullScreenConf = winConf;
        const QRectF wall = wallRect();
        winConf.nX = int(wall.x());
        winConf.nY = int(wall.y());
        winConf.nWidth = int(wall.width());
        winConf.nHeight = int(wall.height());
    } else {
        // Only the geometry returns; an input or stream chosen while the window was full screen is
        // kept.
        winConf.nX = fullScreenConf.nX;
        winConf.nY = fullScreenConf.nY;
        winConf.nWidth = fullScreenConf.nWidth;
        winConf.nHeight = fullScreenConf.nHeight;
    }
    applyGeometry(true);
    emit signalWindowWidgetGeometryChange(this, true);
}

void CWindowWidget::actionZoomInWindow()
{
    if (bMatrixMode)
        return;
    qDebug() << "WindowWidget::actionZoomInWindow()";
    if (!winConf.bFullScreen && !bZoomIn) {
        bZoomIn = true;
        // The window does not resize itself here. Its place must be stored before the signal,
        // since a receiver may change the size at once.
        zoomConf = winConf;
        emit signalZoomInWindow(this);
    }
}

void CWindowWidget::actionZoomOutWindow()
{
    if (bMatrixMode)
        return;
    qDebug() << "WindowWidget::actionZoomOutWindow()";
    if (!winConf.bFullScreen && bZoomIn) {
        winConf.nX = zoomConf.nX;
        winConf.nY = zoomConf.nY;
        winConf.nWidth = zoomConf.nWidth;
        winConf.nHeight = zoomConf.nHeight;
        applyGeometry(true);
        bZoomIn = false;
        // With -1 setWindowConf would refuse the used copy, so it cannot pass for a live record.
        zoomConf.nIndexWindow = -1;
        emit signalZoomOutWindow(this, true);
    }
}

void CWindowWidget::actionMainStream()
{
    // A click also flips the action's own check mark. buildContextMenu sets both stream marks anew
    // from this flag, so exactly one is checked when the menu opens.
    winConf.bMainStream = true;
    emit signalCodeStreamChange(this, false);
}

void CWindowWidget::actionSubstream()
{
    winConf.bMainStream = false;
    emit signalCodeStreamChange(this, false);
}

// Places the buttons from the right edge, one title band each. At scale 0.2 the band is 125, so a
// 640 wide window gets its close button at x 515 and its maximize button at 390. The argument only
// decides whether a width of exactly 300 still shows the close button.
void CWindowWidget::placeButtons(bool closeAtLeast300)
{
    const QSizeF s = size();
    const double x = s.width() - m_fTitleBand;
    const bool closeWide = closeAtLeast300 ? s.width() >= 300 : s.width() > 300;
    // A negative x means the window is narrower than a single button.
    if (x >= 0) {
        m_pCloseButton->setPos(x, 0);
        m_pCloseButton->setVisible(s.height() >= m_fTitleBand && closeWide);
    } else {
        m_pCloseButton->hide();
    }
    const double x2 = x - m_fTitleBand;
    if (x2 >= 0)
        m_pMaxButton->setPos(x2, 0);
    // A locked window is skipped, so the button stays hidden as applyGeometry left it.
    if (!winConf.bLock)
        m_pMaxButton->setVisible(x2 >= 0 && s.height() >= m_fTitleBand && s.width() >= 360);
}

void CWindowWidget::setfScaleValueMin(double value)
{
    // A view without area reports no usable scale; keep the last one.
    if (!(value > 0) || !std::isfinite(value))
        return;
    m_fScale = value;
    // Both bands are in scene units and come out as 25 and 10 pixels on the display: at scale 0.2
    // they are 125 and 50.
    m_fTitleBand = 25.0 / value;
    m_fBorderBand = 10.0 / value;
    // A new scale resizes no window, so resizeEvent does not run and the buttons must be moved
    // from here.
    placeButtons(false);
    refresh();
}

// ---- Events -------------------------------------------------------------------------------

void CWindowWidget::resizeEvent(QGraphicsSceneResizeEvent *event)
{
    const QSizeF o = event->oldSize();
    const QSizeF n = event->newSize();
    // Going on with an unchanged size would end a zoom and drop the picture's place for nothing.
    if (qFuzzyCompare(o.width(), n.width()) && qFuzzyCompare(o.height(), n.height()))
        return;
    placeButtons(true);
    // The mark survives only a resize made while the full-screen flag is set. Leaving full screen
    // clears the flag first and so ends the zoomed state too.
    if (!winConf.bFullScreen)
        bZoomIn = false;
    refresh();
    applyGeometry(false);
}

void CWindowWidget::showEvent(QShowEvent *event)
{
    // A window keeps the stream its record asks for: showing it must not switch a
    // new window to the sub stream.
    winConf.bValid = true;
    // Full-screen and lock flags put into the record before the window is shown are lost here;
    // they have to be set afterwards.
    resetFlags(winConf);
    bZoomIn = false;
    previousConf = WINDOW_CONF();
    m_pMaxButton->setImage(QLatin1String(kNormalIcon), QSize(kButtonSide, kButtonSide));
    QGraphicsWidget::showEvent(event);
}

// Returns the window to its unused state: no input, main stream, no stored places, no screen and
// no renderer. The next use then starts from known values.
void CWindowWidget::hideEvent(QHideEvent *event)
{
    resetFlags(winConf);
    winConf.nIndexCard = -1;
    winConf.nCardType = 0;
    winConf.bMainStream = true;
    bZoomIn = false;
    fullScreenConf = WINDOW_CONF();
    zoomConf = WINDOW_CONF();
    previousConf = WINDOW_CONF();
    pScreenWidget = nullptr;
    if (pRenderer) {
        // setRenderer(nullptr) clears pRenderer, so the pointer is copied first. Detaching before
        // stopping means that no frame notice reaches this window from a renderer being shut down.
        PreviewVideoRenderer *renderer = pRenderer;
        setRenderer(nullptr);
        WallHost::instance()->stopVideoRenderer(renderer);
    }
    // A window hidden in the middle of a drag may get no release, so the view's dragging state is
    // ended here as well.
    if (m_pView && m_bPressed)
        m_pView->setWindowDragging(false);
    m_bPressed = false;
    QGraphicsWidget::hideEvent(event);
}

// Cuts the link to the old renderer before making the new one. The wanted size is emptied so that
// the next paint on the canvas asks the new renderer for its picture size.
void CWindowWidget::setRenderer(PreviewVideoRenderer *renderer)
{
    disconnect(m_frameWatch);
    m_frameWatch = QMetaObject::Connection();
    pRenderer = renderer;
    m_wantedPictureSize = QSize();
    if (renderer) {
        // The notifier is known only as a QObject, hence the connection by name. The compiler does
        // not check it, so frameChanged() and onNewFrame() must keep these exact names.
        if (QObject *notifier = WallHost::instance()->frameNotifier(renderer))
            m_frameWatch = connect(notifier, SIGNAL(frameChanged()), this, SLOT(onNewFrame()));
    }
    refresh();
}

void CWindowWidget::onNewFrame()
{
    if (!isVisible())
        return;
    // The canvas copies the new picture where the last one went; anything else
    // (first picture, new size, picture gone) repaints the window.
    if (m_pView && m_pView->pictureChanged(this))
        return;
    refresh();
}

void CWindowWidget::refresh()
{
    // Emptied before update so that newPictureFits and drawNewPicture answer false until paint has
    // run; no frame is copied into an outdated layout meanwhile.
    m_shownPicture = QRect();
    update();
}

QVariant CWindowWidget::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // A change of size is not in this list; it arrives through resizeEvent, which calls refresh.
    switch (change) {
    case ItemPositionHasChanged:
    case ItemTransformHasChanged:
    case ItemVisibleHasChanged:
    case ItemZValueHasChanged:
    case ItemSceneHasChanged:
    case ItemParentHasChanged:
        // The picture's place on the canvas is no longer known.
        m_shownPicture = QRect();
        break;
    default:
        break;
    }
    return QGraphicsWidget::itemChange(change, value);
}

// Besides the cursor this sets m_nResizeRegion, which mouseMoveEvent uses to decide what a drag
// does. m_bPressed must be up to date before the call, as the cursor depends on it.
void CWindowWidget::setCursorShape(const QPointF &pos)
{
    m_nResizeRegion = EdgeHitTest::regionAt(pos, size(), m_fBorderBand);
    setCursor(EdgeHitTest::cursorFor(m_nResizeRegion, m_bPressed));
}

void CWindowWidget::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    if (bMatrixMode) {
        m_pMaxButton->hide();
    } else {
        setCursorShape(event->pos());
        if (!winConf.bLock)
            m_pMaxButton->setVisible(size().height() >= m_fTitleBand && size().width() >= 360);
    }
    if (pScreenWidget)
        setToolTip(pScreenWidget->strIpText);
    // A hovered window shows its title strip above a cropped picture, so the whole window has to
    // be painted again here and when the mouse leaves.
    refresh();
}

void CWindowWidget::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (!bMatrixMode)
        setCursorShape(event->pos());
}

void CWindowWidget::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    unsetCursor();
    setToolTip(QString());
    refresh();
}

void CWindowWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Such windows start no drag: m_bPressed stays false, and the move and release handlers test
    // it.
    if (winConf.bFullScreen || winConf.bLock || bMatrixMode)
        return;
    m_bPressed = true;
    // Each move passes the whole distance from this point rather than the step since the last
    // move, so rounding errors do not add up.
    m_posPress = event->scenePos();
    m_rectPress = geometry();
    setCursorShape(event->pos());
    if (m_pView)
        m_pView->setWindowDragging(true);
}

void CWindowWidget::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!m_bPressed || bMatrixMode)
        return;
    const QRectF g = EdgeHitTest::dragRect(m_nResizeRegion, m_rectPress, geometry(), event->scenePos() - m_posPress);
    setGeometry(g);
    // During the drag the record only follows the item. Corrections such as even widths wait for
    // the release, so the window does not jump under the mouse.
    applyGeometry(false);
}

void CWindowWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_pView && m_bPressed)
        m_pView->setWindowDragging(false);
    // Matrix mode may have been switched on during the drag, which is then dropped without
    // aligning or reporting anything.
    if (bMatrixMode) {
        m_bPressed = false;
        return;
    }
    QGraphicsWidget::mouseReleaseEvent(event);
    if (!m_bPressed)
        return;

    const QPointF releasePos = event->scenePos();
    // Adds the distances along both axes in scene units. Moving 0.3 and 0.1 rounds to 0 and stays
    // a plain click, while 3 and 4 give 7 and count as a drag.
    const int length = qRound((event->buttonDownScenePos(Qt::LeftButton) - releasePos).manhattanLength());
    if (length >= 1) {
        const QRectF wall = wallRect();
        // The first call reads the dragged place into the record; the second corrects it, for
        // example x 101 to 102, and puts the item there.
        applyGeometry(false);
        applyGeometry(true);
        m_lastClick.restart();
        // Done before the tests below, so that they judge the window after it has been aligned.
        if (m_pView)
            m_pView->alignWindowToScreen(this);

        // The bottom right corner. Together with pos() it is enough: if two opposite corners lie
        // inside the wall's rectangle, so does the whole window.
        const QPointF corner(pos().x() + rect().right(), pos().y() + rect().height());
        if (!wall.contains(releasePos)) {
            qDebug() << "鼠标移到到虚拟屏外，即将关闭窗口";
            emit closeCWindowWidget(this);
        } else if (!wall.contains(pos()) || !wall.contains(corner)) {
            qDebug() << "窗口移到到虚拟屏外，即将关闭窗口";
            emit closeCWindowWidget(this);
        } else {
            // Only the result 3 lets the new place be reported from here.
            const int validity = m_pView ? m_pView->getWindowInVaild1(this) : 3;
            if (validity == 3)
                emit signalWindowWidgetGeometryChange(this, true);
        }
        // After a drag the new place replaces the stored one, so a zoom begun earlier can no
        // longer send the window back.
        zoomConf = winConf;
        bZoomIn = false;
    }
    m_bPressed = false;
    unsetCursor();
}

void CWindowWidget::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (winConf.bLock)
        return;
    // The clock is started by a finished drag and by each double click that gets this far, so
    // neither can be followed at once by another change of size.
    if (m_lastClick.elapsed() < kDoubleClickGuardMs)
        return;
    m_lastClick.restart();

    const QRectF bounds = boundingRect();
    QRectF title = bounds;
    title.setHeight(qMin(m_fTitleBand, bounds.height()));
    // Outside full screen the top border is kept for resizing. At scale 0.2 a tall enough window
    // takes title double clicks from y 50 to 125, a full-screen one from 0.
    if (!winConf.bFullScreen)
        title.setTop(m_fBorderBand);
    const QRectF body = bounds.adjusted(m_fBorderBand, m_fBorderBand, -m_fBorderBand, -m_fBorderBand);
    // The body rectangle overlaps the lower part of the title, so the title has to be tested
    // first.
    if (title.contains(event->pos()))
        actionSwithMaxNormal();
    else if (body.contains(event->pos()))
        automaticallyChangeSize();
}

// The caller owns the menu and gets null in matrix mode. The marks are set from winConf on each
// call, because buttons and records change it without touching the actions.
QMenu *CWindowWidget::buildContextMenu()
{
    if (bMatrixMode)
        return nullptr;
    QMenu *menu = new QMenu();
    menu->setStyleSheet(QLatin1String(kWindowMenuStyle));
    m_actionMap.value(tr("锁定位置"))->setChecked(winConf.bLock);
    m_actionMap.value(tr("全屏"))->setChecked(winConf.bFullScreen);
    m_actionMap.value(tr("锁定位置"))->setEnabled(true);
    m_actionMap.value(tr("置顶"))->setEnabled(true);
    m_actionMap.value(tr("置底"))->setEnabled(true);
    m_actionMap.value(tr("主码流"))->setChecked(winConf.bMainStream);
    m_actionMap.value(tr("次码流"))->setChecked(!winConf.bMainStream);
    // The menu does not take ownership; the actions belong to the window and serve the next menu
    // too.
    menu->addActions(m_actions);
    return menu;
}

void CWindowWidget::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    QMenu *menu = buildContextMenu();
    if (!menu)
        return;
    event->accept();
    // The menu runs other handlers: the wall view may drop this item meanwhile, so
    // nothing of it is touched after exec.
    menu->exec(event->screenPos());
    // The pointer is local and the menu has no parent, so it can be deleted even when the window
    // is gone.
    delete menu;
}

// Returns false, with nothing changed, if the data holds no usable input; dropEvent then ignores
// the event.
bool CWindowWidget::takeInputDrop(const QMimeData *mime, QObject *source, const QPointF &scenePos)
{
    if (!mime || !mime->hasFormat(QLatin1String(WallMime::InputListMime)))
        return false;
    bool ok = false;
    // The input number travels as decimal text, so " 12 " is read as 12, while empty text or
    // letters leave ok false.
    const int n = QString::fromUtf8(mime->data(QLatin1String(WallMime::InputListMime))).trimmed().toInt(&ok);
    if (!ok) {
        qDebug() << "CWindowWidget::takeInputDrop---dropped text is no input number";
        return false;
    }

    // Stays 0 when the drag brings the user type format; otherwise it is read from the current row
    // of the source tree.
    int kind = 0;
    if (!mime->hasFormat(QLatin1String(WallMime::UserTypeMime))) {
        // Only the input tree says which kind of row was dragged; drags from
        // elsewhere (another program, another view) carry no tree.
        QTreeWidget *tree = qobject_cast<QTreeWidget *>(source);
        if (!tree || !tree->currentItem())
            return false;
        kind = tree->currentItem()->data(0, Qt::UserRole + 1).toInt();
    }

    // The window with index 9999 keeps its own input and passes the drop on, with its scene
    // position, through a signal.
    if (winConf.nIndexWindow == 9999)
        emit signalLineWindowDrop(n, scenePos);
    else
        changeSource(n, kind);
    return true;
}

void CWindowWidget::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    if (takeInputDrop(event->mimeData(), event->source(), event->scenePos())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CWindowWidget::changeSource(int nIndexCard, int nCardType)
{
    // The picture's place is dropped first, so the first frame of the new input goes through a
    // full paint, which also renews the title.
    refresh();
    if (pRenderer)
        WallHost::instance()->play(pRenderer, nIndexCard);
    // Taken before the new input is entered, so previousConf describes the window as it was.
    previousConf = winConf;
    winConf.nIndexCard = nIndexCard;
    winConf.nCardType = nCardType;
    applyGeometry(true);
    emit signalWindowWidgetChangeVideoSource();
}

// ---- Paint ----------------------------------------------------------------------------------

QString CWindowWidget::titleText() const
{
    const SUB_CARD_CONF info = MSubCardManage::getInstance()->getCardConf(winConf.nIndexCard);
    QString text = tr("输入:%1").arg(info.strName);
    // The two marks exclude each other: an invalid window says only that it is invalid, whatever
    // its input's signal.
    if (winConf.bValid && !info.online)
        text += tr("[无信号]");
    if (!winConf.bValid)
        text += tr("[无效窗]");
    if (pScreenWidget)
        text += QLatin1Char('(') + info.node_ip + QLatin1Char(')');
    return text;
}

// With a band of 125, a hovered window of 1000 x 500 has k = 0.25. The target becomes 1000 x 375
// from y 125, and a 400 x 200 frame gives its lower 400 x 150 from y 50, so the proportions stay.
void CWindowWidget::previewRects(const QImage &frame, bool hovered, QRectF *target, QRectF *source) const
{
    QRectF t = boundingRect();
    QRectF s = QRectF(frame.rect());
    if (hovered && t.height() > 0) {
        // The title strip stays visible above the video: the picture loses the same
        // share of its top, so it is cropped rather than squeezed.
        const double k = m_fTitleBand / t.height();
        t.setTop(t.top() + m_fTitleBand);
        s.setTop(s.top() + s.height() * k);
    }
    if (t.width() < 0)
        t.setWidth(0);
    // If the title strip is higher than the window, the heights turn negative. They are set to 0,
    // and paint then draws no picture.
    if (t.height() < 0)
        t.setHeight(0);
    if (s.width() < 0)
        s.setWidth(0);
    if (s.height() < 0)
        s.setHeight(0);
    if (target)
        *target = t;
    if (source)
        *source = s;
}

namespace {

// The pixels lying wholly inside r (device coordinates): a picture copied there
// never touches a pixel the window shares with what lies around it.
QRect innerPixels(const QRectF &r)
{
    // Absorbs rounding errors: an edge computed as 10.0000001 still counts as 10 instead of losing
    // a pixel. Edges at 10.2 and 20.7 give the pixels 11 to 19, a width of 9.
    constexpr double eps = 1e-6;
    const int left = qCeil(r.left() - eps);
    const int top = qCeil(r.top() - eps);
    const int right = qFloor(r.right() + eps);
    const int bottom = qFloor(r.bottom() + eps);
    if (right <= left || bottom <= top)
        return QRect();
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

// The one place that decides whether a window shows video. A null image means no, and paint and
// the quick copy both ask here, so they agree.
QImage CWindowWidget::currentPicture() const
{
    WallHost *host = WallHost::instance();
    if (!pRenderer || !winConf.bValid || !host->itemPlayerIsPlaying(pRenderer)
        || !host->isItemShowCard(winConf.nIndexCard))
        return QImage();
    return host->latestFrame(pRenderer);
}

// Makes the same tests as drawNewPicture without drawing; the two have to be changed together. A
// picture with an alpha channel is refused because the old one would show through it.
bool CWindowWidget::newPictureFits() const
{
    if (m_shownPicture.isEmpty())
        return false;
    const QImage picture = currentPicture();
    return !picture.isNull() && !picture.hasAlphaChannel() && picture.size() == m_shownPictureSize;
}

// Returns false when the picture cannot simply replace the last one; the window then needs a
// normal repaint.
bool CWindowWidget::drawNewPicture(QPainter *painter, const QTransform &viewportTransform) const
{
    if (m_shownPicture.isEmpty())
        return false;
    const QImage picture = currentPicture();
    if (picture.isNull() || picture.hasAlphaChannel() || picture.size() != m_shownPictureSize)
        return false;
    painter->save();
    // m_shownPicture is in device pixels, so the scene's scaling must not be applied to it again.
    painter->setWorldTransform(QTransform());
    painter->drawImage(m_shownPicture.topLeft(), picture, QRect(m_shownSource, m_shownPicture.size()));
    painter->restore();
    // The title buttons lie above the picture.
    const QList<QGraphicsItem *> children = childItems();
    for (QGraphicsItem *child : children) {
        if (!child->isVisible())
            continue;
        // The buttons ignore the view's scaling, so their place on the device has to be worked out
        // with the view's transform.
        const QTransform t = child->deviceTransform(viewportTransform);
        if (!t.mapRect(child->boundingRect()).intersects(QRectF(m_shownPicture)))
            continue;
        // This runs outside the scene's own painting, which would supply the option. The button's
        // paint reads the hover state from it.
        QStyleOptionGraphicsItem option;
        option.state = QStyle::State_None;
        if (child->isEnabled())
            option.state |= QStyle::State_Enabled;
        if (child->isUnderMouse())
            option.state |= QStyle::State_MouseOver;
        option.rect = child->boundingRect().toRect();
        option.exposedRect = child->boundingRect();
        painter->save();
        painter->setWorldTransform(t);
        child->paint(painter, &option, nullptr);
        painter->restore();
    }
    return true;
}

void CWindowWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    ++m_paintCount;
    const double scale = m_fScale > 0 ? m_fScale : 1.0;
    const bool hovered = option->state & QStyle::State_MouseOver;
    const QRectF bounds = boundingRect();
    // Only painting on the view's own viewport may set the stored picture place and size; drawing
    // the window elsewhere must not disturb them.
    const bool onCanvas = m_pView && widget && widget == m_pView->graphicsView()->viewport();

    // What this paint can change on the device: a canvas repaint of a region that
    // misses the window needs nothing from it (no text laid out in vain).
    const QPaintEngine *engine = painter->paintEngine();
    const QRegion exposed = engine ? engine->systemClip() : QRegion();
    const QTransform device = painter->deviceTransform();
    const QRect deviceBounds = device.mapRect(bounds).toAlignedRect();
    // An empty region means that no clip is known, and the window is then painted in full.
    if (!exposed.isEmpty() && !exposed.intersects(deviceBounds))
        return;

    // The preview: copied pixel for pixel into the pixels wholly inside the window
    // when the picture has their size (the player converts to the size asked here),
    // else scaled.
    const QImage frame = currentPicture();
    const QTransform world = painter->worldTransform();
    // Under rotation or shear the window does not line up with the pixels, so full stays empty and
    // the picture is drawn scaled.
    const bool upright = world.type() <= QTransform::TxScale;
    const QRect full = upright ? innerPixels(world.mapRect(bounds)) : QRect();
    // The size asked for is that of the whole window, even while it is hovered; hovering only
    // changes which part of the frame is copied. It is asked again only when it differs.
    if (onCanvas && pRenderer && !full.isEmpty() && full.size() != m_wantedPictureSize) {
        m_wantedPictureSize = full.size();
        WallHost::instance()->setPictureSize(pRenderer, full.size());
    }
    QRect dest;
    QPoint sourceAt;
    QRectF target;
    QRectF source;
    if (!frame.isNull()) {
        previewRects(frame, hovered, &target, &source);
        if (!full.isEmpty() && frame.size() == full.size() && !frame.hasAlphaChannel()) {
            dest = innerPixels(world.mapRect(target)) & full;
            // If the window starts at (100, 40) and the title strip takes 25 pixels, dest starts
            // at (100, 65) and copying begins at (0, 25) in the frame.
            sourceAt = dest.topLeft() - full.topLeft();
        }
    }
    if (onCanvas) {
        // An empty dest is stored too, so frames that do not fit the window pixel for pixel keep
        // coming through paint.
        m_shownPicture = dest;
        m_shownSource = sourceAt;
        m_shownPictureSize = full.size();
    }
    if (!dest.isEmpty() && !exposed.isEmpty()) {
        // Only picture pixels are repainted: the opaque picture covers all the rest.
        const QPoint redirect = (device.map(QPointF(0, 0)) - world.map(QPointF(0, 0))).toPoint();
        // The clip is in device coordinates and dest in the painter's own; they differ when Qt
        // paints the widget into a larger surface. With an offset of (200, 30), a dest at (100,
        // 65) is compared at (300, 95).
        if ((exposed & deviceBounds).subtracted(QRegion(dest.translated(redirect))).isEmpty()) {
            painter->save();
            painter->setWorldTransform(QTransform());
            painter->drawImage(dest.topLeft(), frame, QRect(sourceAt, dest.size()));
            painter->restore();
            return;
        }
    }

    painter->save();
    // Whole-pixel fills: an antialiased fill comes out a shade different where a
    // partial repaint of the canvas cuts through it, and the canvas repaints parts.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    QFont font = this->font();
    // Dividing by the scale keeps the text the same size on the display: a base of 10 becomes 50
    // at scale 0.2. The lower limit keeps the size above zero, as Qt requires.
    font.setPointSizeF(qMax(1.0, nBaseFontSize / scale));

    painter->setBrush(hovered ? m_colorHover : m_colorNormal);
    painter->drawRect(bounds);

    QRectF title = bounds;
    title.setHeight(qMin(m_fTitleBand, bounds.height()));
    painter->setBrush(QColor(0, 82, 112));
    painter->drawRect(title);

    QRectF titleTextRect = title;
    // Each visible button takes one title band off the right end, so the text does not run under
    // it.
    if (m_pCloseButton->isVisible())
        titleTextRect.setRight(titleTextRect.right() - m_fTitleBand);
    if (m_pMaxButton->isVisible())
        titleTextRect.setRight(titleTextRect.right() - m_fTitleBand);
    font.setWeight(75);
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(titleTextRect, Qt::AlignLeft | Qt::AlignVCenter, titleText());

    QRectF body = bounds;
    body.setTop(m_fTitleBand);
    const QString info = QStringLiteral("\r\n") + tr("窗口位置：")
                         + QStringLiteral("(%1, %2)\r\n").arg(QString::number(winConf.nX), QString::number(winConf.nY))
                         + tr("窗口大小：")
                         + QStringLiteral("(%1, %2)\r\n")
                               .arg(QString::number(winConf.nWidth), QString::number(winConf.nHeight));
    font.setWeight(50);
    painter->setFont(font);
    painter->drawText(body, Qt::AlignLeft | Qt::AlignTop, info);

    // Preview: the newest picture of the attached renderer, over the window.
    if (!dest.isEmpty()) {
        // dest is already in device pixels; the restore below brings back the former transform.
        painter->setWorldTransform(QTransform());
        painter->drawImage(dest.topLeft(), frame, QRect(sourceAt, dest.size()));
    } else if (!frame.isNull() && !target.isEmpty() && !source.isEmpty()) {
        // Reached when the frame has another size than the window's pixels, has an alpha channel,
        // or the view is rotated, so it must be scaled.
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawImage(target, frame, source);
    }
    painter->restore();
}
