/*
 * Keeps a window's item on the editor's map and its stored record in step while the mouse moves,
 * resizes or zooms it. A press fixes the starting rectangle and the region grabbed, moves derive a
 * new rectangle from them, and the release stores the result, checks it against the wall and asks
 * the map to snap it. Raising, closing and enlarging are only requested by signals. Item units are
 * wall units, so pixel-sized things such as the font, the inset and the edge band are divided by
 * the scale.
 */
#include "cwindowmapwidget.h"

#include "edgehittest.h"
#include "mapgeometry.h"
#include "mscreenmapviewwidget.h"
#include "sceneviewsupport.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneResizeEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QToolTip>
#include <QtMath>

#include <cmath>

namespace {

// Double-clicks this soon after a drag or an earlier zoom are ignored.
constexpr int kDoubleClickGuardMs = 200;

bool validWindowIndex(int n)
{
    return (n >= 0 && n <= 299) || n == 9999;
}

} // namespace

CWindowMapWidget::CWindowMapWidget(QGraphicsItem *parent)
    : QGraphicsWidget(parent)
{
    // Pool items are hidden when a window closes; they are never closed as widgets,
    // so they carry no delete-on-close.
    setWindowFlags(Qt::FramelessWindowHint);
    setFlag(QGraphicsItem::ItemIsMovable, true);
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    setAcceptDrops(true);
    setAcceptHoverEvents(true);
    connect(this, &QGraphicsObject::zChanged, this, &CWindowMapWidget::onZChanged);
}

QRectF CWindowMapWidget::boundingRect() const
{
    return QRectF(QPointF(0, 0), geometry().size());
}

// A record with a refused window number is dropped, but geometry and label are still refreshed
// from the record already held.
void CWindowMapWidget::setWindowConf(WINDOW_CONF record, bool apply)
{
    if (validWindowIndex(record.nIndexWindow))
        m_record = record;
    applyGeometry(apply);
    refreshLabel();
    update();
}

void CWindowMapWidget::applyGeometry(bool apply)
{
    if (!apply) {
        SceneViewSupport::takeSceneGeometry(this, &m_record);
        return;
    }
    // Kept as a local because setGeometry delivers resizeEvent at once when the size changes, and
    // that writes into m_record. The wall test must use the rectangle that was asked for.
    const QRectF target(m_record.nX, m_record.nY, m_record.nWidth, m_record.nHeight);
    setGeometry(target);
    if (m_pView && MapGeometry::leavesWall(target, m_pView->wallRect()))
        emit closeCWindowWidget(this);
}

void CWindowMapWidget::setHighlighted(bool on)
{
    m_bHighlighted = on;
    update();
}

void CWindowMapWidget::setLabelSize(int size)
{
    m_nLabelSize = size;
    refreshLabel();
    update();
}

QFont CWindowMapWidget::labelFont() const
{
    QFont f = font();
    // Dividing by the scale keeps the text the same size on screen: size 10 at a scale of 0.2
    // becomes 50 points in item units.
    f.setPointSizeF(qMax(1.0, m_nLabelSize / m_fScale));
    f.setWeight(QFont::Normal);
    return f;
}

void CWindowMapWidget::refreshLabel()
{
    // Measured when the text, the size or the scale changes, not at every paint:
    // a drag repaints many windows per step.
    const QString label = m_record.nBindIp;
    const double fontSize = m_nLabelSize / m_fScale;
    const double itemWidth = size().width();
    // The label depends on these three values, so equal ones mean the shown text still holds. The
    // width starts at -1, which no item has, so the first call always measures.
    if (label == m_labelFor && fontSize == m_labelFontSizeFor && itemWidth == m_labelWidthFor)
        return;
    m_labelFor = label;
    m_labelFontSizeFor = fontSize;
    m_labelWidthFor = itemWidth;
    const double width = label.isEmpty() ? 0.0 : QFontMetricsF(labelFont()).horizontalAdvance(label);
    const MapGeometry::Label shown = MapGeometry::windowLabel(label, width, itemWidth);
    m_shownLabel = shown.text;
    if (toolTip() != shown.toolTip)
        setToolTip(shown.toolTip);
}

void CWindowMapWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const bool hovered = option->state & QStyle::State_MouseOver;
    const double inset = 1.0 / m_fScale;
    const QRectF bounds = boundingRect();
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush((m_bHighlighted || hovered) ? QColor(128, 255, 255) : QColor(46, 230, 185));
    painter->drawRect(bounds.adjusted(inset, inset, -inset, -inset));
    if (!m_shownLabel.isEmpty()) {
        painter->setFont(labelFont());
        painter->setPen(Qt::black);
        painter->drawText(bounds, Qt::AlignCenter, m_shownLabel);
    }
    painter->restore();
}

// ---- Slots ------------------------------------------------------------------------------

void CWindowMapWidget::onZChanged()
{
    // Keeps the record's layer equal to the item's stacking order, whoever changes it.
    m_record.nLayer = int(zValue());
}

void CWindowMapWidget::actionTopWindow()
{
    qDebug() << "WindowWidget::actionTopWindow()";
    emit signalTopWindow(this);
}

void CWindowMapWidget::setfScaleValueMin(double fScaleValueMin)
{
    if (!(fScaleValueMin > 0) || !std::isfinite(fScaleValueMin))
        return;
    m_fScale = fScaleValueMin;
    // Ten view pixels in item units, for example 50 at a scale of 0.2.
    m_fEdgeBand = 10.0 / fScaleValueMin;
    refreshLabel();
    update();
}

void CWindowMapWidget::actionZoomInWindow()
{
    qDebug() << "WindowWidget::actionZoomInWindow()";
    // A second enlargement would overwrite the saved record with the enlarged rectangle, and the
    // way back would be lost.
    if (m_bZoomed)
        return;
    m_bZoomed = true;
    m_savedRecord = m_record;
    emit signalZoomInWindow(this);
}

void CWindowMapWidget::actionZoomOutWindow()
{
    qDebug() << "WindowWidget::actionZoomOutWindow()";
    if (!m_bZoomed)
        return;
    // Only the rectangle is restored; the address, layer and other fields keep any change made
    // while the window was enlarged.
    m_record.nX = m_savedRecord.nX;
    m_record.nY = m_savedRecord.nY;
    m_record.nWidth = m_savedRecord.nWidth;
    m_record.nHeight = m_savedRecord.nHeight;
    applyGeometry(true);
    m_bZoomed = false;
    m_savedRecord.nIndexWindow = -1;
    emit signalZoomOutWindow(this, true);
}

// ---- Events -------------------------------------------------------------------------------

void CWindowMapWidget::setCursorShape(const QPointF &pos)
{
    // The region is also what mouseMoveEvent drags by, so it is stored and not just used for the
    // cursor.
    m_nRegion = EdgeHitTest::regionAt(pos, size(), m_fEdgeBand);
    setCursor(EdgeHitTest::cursorFor(m_nRegion, m_bPressed));
}

void CWindowMapWidget::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    setCursorShape(event->pos());
    update();
}

void CWindowMapWidget::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    setCursorShape(event->pos());
}

void CWindowMapWidget::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    unsetCursor();
    QToolTip::hideText();
    update();
}

void CWindowMapWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Accepted whatever the button: the item takes the mouse.
    event->accept();
    if (event->button() != Qt::LeftButton) {
        update();
        return;
    }
    // Set before setCursorShape, which picks the cursor by this flag as well as by the region.
    m_bPressed = true;
    m_posPress = event->scenePos();
    m_rectPress = geometry();
    setCursorShape(event->pos());
    // Every start of a drag must be matched by a false, sent on release or, if the item is hidden
    // while pressed, by hideEvent.
    if (m_pView)
        m_pView->setWindowDragging(true);
    emit signalWindowWidgetClicked(this);
    actionTopWindow();
}

void CWindowMapWidget::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // The base class would move the item as well: the rules below are the only ones.
    if (!m_bPressed)
        return;
    // Uses the total movement since the press, not the last step, so rounding does not build up
    // during a long drag.
    const QRectF r = EdgeHitTest::dragRect(m_nRegion, m_rectPress, geometry(), event->scenePos() - m_posPress);
    setGeometry(r);
    emit signaSetlWindowWidgetVaule();
}

void CWindowMapWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsWidget::mouseReleaseEvent(event);
    if (!m_bPressed)
        return;
    if (m_pView)
        m_pView->setWindowDragging(false);
    // Movement in scene units, rounded: 0.3 across and 0.1 down gives 0, a plain click, while 0.4
    // and 0.3 gives 1 and counts as a drag.
    const int length = qRound((m_posPress - event->scenePos()).manhattanLength());
    if (length >= 1) {
        // Storing comes first: applying first would put a moved window back at its old place. The
        // second call also runs the wall check, which may ask for the window to be closed.
        applyGeometry(false);
        applyGeometry(true);
        m_lastTime.restart();
        // A window the wall rule has just closed is not snapped back into use.
        if (m_pView && isVisible())
            m_pView->alignWindowToScreen(this);
    }
    // The window stays highlighted only if it is still visible and the button was released over
    // it.
    if (event->button() == Qt::LeftButton && boundingRect().contains(event->pos()) && isVisible()) {
        m_bHighlighted = true;
        emit signaSetlWindowWidgetVaule();
    } else {
        m_bHighlighted = false;
    }
    update();
    m_bPressed = false;
    unsetCursor();
}

void CWindowMapWidget::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_lastTime.elapsed() < kDoubleClickGuardMs)
        return;
    const double b = m_fEdgeBand;
    // The edge band is left to resizing, so only the inner area reacts to a double-click.
    if (!boundingRect().adjusted(b, b, -b, -b).contains(event->pos()))
        return;
    m_lastTime.restart();
    qDebug() << "bZoomIn =" << m_bZoomed;
    if (m_bZoomed)
        actionZoomOutWindow();
    else
        actionZoomInWindow();
    emit signalWindowDoubleClicked(this);
}

void CWindowMapWidget::resizeEvent(QGraphicsSceneResizeEvent *event)
{
    QGraphicsWidget::resizeEvent(event);
    const QSizeF o = event->oldSize();
    const QSizeF n = event->newSize();
    if (qFuzzyCompare(o.width(), n.width()) && qFuzzyCompare(o.height(), n.height()))
        return;
    // A real change of size ends the zoomed state, so the next double-click enlarges again. This
    // also happens when the enlargement itself resizes the item, after which setZoomed can restore
    // the flag.
    m_bZoomed = false;
    applyGeometry(false);
    refreshLabel();
}

void CWindowMapWidget::showEvent(QShowEvent *event)
{
    // Items are reused, so a window shown again must not start with the zoomed state of its last
    // use.
    m_bZoomed = false;
    QGraphicsWidget::showEvent(event);
}

void CWindowMapWidget::hideEvent(QHideEvent *event)
{
    m_bZoomed = false;
    m_savedRecord = WINDOW_CONF();
    // Tested before the flag is cleared, otherwise the map would go on believing that a drag is
    // running.
    if (m_bPressed && m_pView)
        m_pView->setWindowDragging(false);
    m_bPressed = false;
    QGraphicsWidget::hideEvent(event);
}
