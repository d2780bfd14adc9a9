/*
 * Draws one screen tile of the editor's map and turns mouse and drop events on it into signals.
 * The tile changes nothing on the map itself: clicks and dropped input numbers are emitted for a
 * receiver to act on. The scale set from outside affects only the painted inset, which is drawn in
 * item units.
 */
#include "cscreenmapwidget.h"

#include "wallhost.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMimeData>
#include <QPainter>
#include <QWidget>

#include <cmath>

CScreenMapWidget::CScreenMapWidget(QGraphicsItem *parent)
    : QGraphicsWidget(parent)
{
    setAcceptDrops(true);
    setAcceptHoverEvents(true);
}

QRectF CScreenMapWidget::boundingRect() const
{
    return QRectF(QPointF(0, 0), geometry().size());
}

void CScreenMapWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // One view pixel in item units: at a scale of 0.2 the inset is 5 units on each side.
    const double inset = 1.0 / m_fScale;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(21, 58, 113));
    painter->drawRect(boundingRect().adjusted(inset, inset, -inset, -inset));
    painter->restore();
}

void CScreenMapWidget::setScreenConf(SCREEN_CONF conf)
{
    m_screenConf = conf;
    update();
}

void CScreenMapWidget::setfScaleValueMin(double fScaleValueMin)
{
    // The map sends only usable scales; a stray one would make the inset infinite.
    if (!(fScaleValueMin > 0) || !std::isfinite(fScaleValueMin))
        return;
    m_fScale = fScaleValueMin;
    update();
}

void CScreenMapWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        emit clicked();
        event->accept();
    }
}

void CScreenMapWidget::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
        event->accept();
    }
}

// The two kinds of drop end differently: an input number is announced with dropped(), while a
// scene is only accepted, with no signal.
bool CScreenMapWidget::takeDrop(const QMimeData *mime, QObject *source, const QPointF &scenePos)
{
    if (!mime)
        return false;
    const QString inputFormat = QLatin1String(WallMime::InputListMime);
    if (mime->hasFormat(inputFormat)) {
        // Qt's own item views use the same format name for binary rows: only a
        // plain decimal number is an input.
        bool ok = false;
        const int n = QString::fromLatin1(mime->data(inputFormat)).toInt(&ok, 10);
        // An input format with unusable data is refused here, without trying the scene format.
        if (!ok || n == -1)
            return false;
        emit dropped(n, scenePos);
        return true;
    }
    // Qt gives a source object only for a drag started in the same application.
    return mime->hasFormat(QLatin1String(WallMime::SceneMime)) && source;
}

void CScreenMapWidget::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    if (takeDrop(event->mimeData(), event->source(), event->scenePos())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// The base handler would ignore the event and let it travel to the items below; the empty body
// leaves it accepted, so it ends here.
void CScreenMapWidget::contextMenuEvent(QGraphicsSceneContextMenuEvent *) { }
