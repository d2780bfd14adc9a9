#ifndef PREVIEWCONTROLWIDGET_H
#define PREVIEWCONTROLWIDGET_H

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class MSubCardManage;
class QMimeData;
class PreviewVideoRenderer;

// One live preview tile of the home page: a 25-pixel title band over the video of
// one of the registry's tile renderers. An input dropped on it plays there; the tile
// can be dragged onto the wall view like an input. The video widget shows only while
// its player plays, over the tile's background picture.
class PreviewControlWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int TitleHeight = 25;
    // Card numbers a tile can be dragged with.
    static constexpr int MaxDragCard = 254;

    explicit PreviewControlWidget(QWidget *parent = nullptr);
    ~PreviewControlWidget() override;

    // Takes the renderer's widget (owned from here on), hidden until it plays.
    void setVideoWidget(QWidget *widget);
    QWidget *videoWidget() const { return m_pVideoWidget; }
    // Shows the video exactly while the registry reports its player as playing.
    void refreshVideoVisible();

    // The title band's text; repaints when it changes.
    void setTitle(const QString &title);

    // The tile height that keeps the picture at 16:9 below the title band.
    static int heightForWidth16x9(int width);

    int m_nIndexCard = -1;
    QString m_strTitle;
    bool m_bChecked = false;
    bool m_bHover = false;

signals:
    void dragSignal();
    void curWidgetChecked();
    // An input was dropped on a tile with video and plays there now; its title is
    // the registry's name of the input until a listener gives the shown one.
    void inputDropped(int card);

public slots:
    void performDrag();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // The drop step of a drag: runs it and returns how it ended. Tests stand in here,
    // as a drag cannot run without a display.
    virtual Qt::DropAction execDrag(QMimeData *mime);

    QWidget *m_pVideoWidget = nullptr;
    QPoint m_pressPos;

private:
    PreviewVideoRenderer *renderer() const;

    QPointer<MSubCardManage> m_registry;
    bool m_bPressed = false;
    QPixmap m_scaledBackground; // the background at the size last painted
};

#endif // PREVIEWCONTROLWIDGET_H
