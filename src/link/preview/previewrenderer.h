#ifndef PREVIEWRENDERER_H
#define PREVIEWRENDERER_H

#include <QGraphicsObject>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QWidget>

// A surface a preview player draws its latest picture on. The player hands each
// decoded picture (converted to a QImage of the size the renderer paints, see
// wantedSize) to every renderer attached to it; the renderer keeps only the newest
// one and repaints. Renderers live on the GUI
// thread and are owned by the widget or graphics item that shows them.
class PreviewVideoRenderer
{
public:
    virtual ~PreviewVideoRenderer() = default;

    // The renderer's own widget; null for a graphics-item renderer.
    virtual QWidget *widget() = 0;
    // The renderer's graphics item; null for a widget renderer.
    virtual QGraphicsItem *graphicsItem() = 0;
    // The QObject whose destroyed() signal tells that the renderer is gone.
    virtual QObject *rendererObject() = 0;

    // Kind as the registry files renderers: 1 widget, 0 graphics item.
    int kind() { return widget() ? 1 : 0; }

    void presentFrame(const QImage &image);
    void clearFrame();
    QImage currentFrame() const { return m_image; }
    bool hasFrame() const { return !m_image.isNull(); }
    // Pictures received since the renderer was made (diagnostics and tests).
    quint64 framesPresented() const { return m_framesPresented; }
    // The picture size in device pixels the renderer paints; the player converts to
    // it so that painting is a plain copy. Empty: the stream's own size.
    void setWantedSize(const QSize &size) { m_wantedSize = size; }
    QSize wantedSize() const { return m_wantedSize; }

protected:
    virtual void scheduleRepaint() = 0;
    QImage m_image;

private:
    quint64 m_framesPresented = 0;
    QSize m_wantedSize;
};

// Widget renderer: draws the latest picture stretched over the whole widget (the
// picture takes the widget's aspect ratio), black while there is none.
class PreviewWidgetRenderer : public QWidget, public PreviewVideoRenderer
{
    Q_OBJECT
public:
    explicit PreviewWidgetRenderer(QWidget *parent = nullptr);

    QWidget *widget() override { return this; }
    QGraphicsItem *graphicsItem() override { return nullptr; }
    QObject *rendererObject() override { return this; }

signals:
    // Emitted after a picture was painted (benchmarks measure the display delay).
    void framePainted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void scheduleRepaint() override;
};

// Graphics-item renderer for the video windows of the live wall view: draws the
// latest picture into rect() (item coordinates); an empty rect draws nothing. The
// region of interest (normalised 0..1 frame coordinates) crops the picture, as the
// window item does while its title bar overlaps the video.
class PreviewGraphicsItemRenderer : public QGraphicsObject, public PreviewVideoRenderer
{
    Q_OBJECT
public:
    explicit PreviewGraphicsItemRenderer(QGraphicsItem *parent = nullptr);

    QWidget *widget() override { return nullptr; }
    QGraphicsItem *graphicsItem() override { return this; }
    QObject *rendererObject() override { return this; }

    void setRect(const QRectF &rect);
    QRectF rect() const { return m_rect; }
    void setRegionOfInterest(const QRectF &normalized);
    QRectF regionOfInterest() const { return m_roi; }
    // The region of interest in pixels of the current picture (empty without one).
    QRectF realRegionOfInterest() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    // A new picture arrived or the picture was cleared: whoever shows it repaints.
    void frameChanged();

protected:
    void scheduleRepaint() override;

private:
    QRectF m_rect;
    QRectF m_roi{0, 0, 1, 1};
};

#endif // PREVIEWRENDERER_H
