#include "previewrenderer.h"

#include <QPainter>

void PreviewVideoRenderer::presentFrame(const QImage &image)
{
    m_image = image;
    ++m_framesPresented;
    scheduleRepaint();
}

void PreviewVideoRenderer::clearFrame()
{
    if (m_image.isNull())
        return;
    m_image = QImage();
    scheduleRepaint();
}

PreviewWidgetRenderer::PreviewWidgetRenderer(QWidget *parent)
    : QWidget(parent)
{
    // Every pixel is painted each time: skip the background fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewWidgetRenderer::paintEvent(QPaintEvent *)
{
    // The next pictures come at the tile's size: painting them is a plain copy.
    setWantedSize(size() * devicePixelRatioF());
    QPainter painter(this);
    if (m_image.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Fastest quality: no smooth scaling of previews.
    painter.drawImage(rect(), m_image);
    emit framePainted();
}

void PreviewWidgetRenderer::scheduleRepaint()
{
    update();
}

PreviewGraphicsItemRenderer::PreviewGraphicsItemRenderer(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
}

void PreviewGraphicsItemRenderer::setRect(const QRectF &rect)
{
    if (rect == m_rect)
        return;
    prepareGeometryChange();
    m_rect = rect;
    update();
}

void PreviewGraphicsItemRenderer::setRegionOfInterest(const QRectF &normalized)
{
    m_roi = normalized;
    update();
}

QRectF PreviewGraphicsItemRenderer::realRegionOfInterest() const
{
    if (m_image.isNull())
        return QRectF();
    const qreal w = m_image.width();
    const qreal h = m_image.height();
    QRectF r(m_roi.x() * w, m_roi.y() * h, m_roi.width() * w, m_roi.height() * h);
    return r.intersected(QRectF(0, 0, w, h));
}

QRectF PreviewGraphicsItemRenderer::boundingRect() const
{
    return m_rect;
}

void PreviewGraphicsItemRenderer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_image.isNull() || m_rect.isEmpty())
        return;
    const QRectF source = realRegionOfInterest();
    if (source.isEmpty())
        return;
    painter->drawImage(m_rect, m_image, source);
}

void PreviewGraphicsItemRenderer::scheduleRepaint()
{
    // An empty rectangle draws nothing: the window showing the picture repaints it.
    if (!m_rect.isEmpty())
        update();
    emit frameChanged();
}
