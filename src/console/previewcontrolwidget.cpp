/*
 * Paints a preview tile, shows its video while it plays, and acts as both source and target of
 * card drags. A drop stores the card in m_nIndexCard, starts it on the tile's renderer and
 * schedules visibility checks. A press followed by enough movement emits dragSignal, which the
 * constructor connects to performDrag, and that sends the stored card out. Visibility is derived
 * again from the registry on its refreshPlayState signal, after each paint and after a drop, so no
 * separate playing flag is kept here.
 */
#include "previewcontrolwidget.h"

#include "inputdragdata.h"
#include "msubcardmanage.h"
#include "preview/previewrenderer.h"

#include <QApplication>
#include <QDebug>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariant>
#include <QVBoxLayout>

namespace {

const QColor kTileColour(14, 39, 39);
const QColor kCheckedColour(2, 85, 85);
const QColor kHoverColour(3, 95, 95);
// The play state is looked at again this long after a drop, so that a stream that
// takes a moment to start shows as soon as it plays.
constexpr int kVisibleChecksMs[] = {50, 150, 250};

// The tiles' background picture, read from disk once for all tiles.
const QPixmap &backgroundPicture()
{
    // Loaded at the first call, when the application object a QPixmap needs exists. A failed load
    // leaves a null picture for the rest of the run, which paintEvent tests for.
    static const QPixmap picture(QStringLiteral("style/image/bg.jpg"));
    return picture;
}

} // namespace

PreviewControlWidget::PreviewControlWidget(QWidget *parent)
    : QWidget(parent)
    , m_strTitle(tr("无信号"))
    , m_registry(MSubCardManage::getInstance())
{
    setObjectName(QStringLiteral("PreviewControlWidget"));
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(this, &PreviewControlWidget::dragSignal, this, &PreviewControlWidget::performDrag);
    connect(m_registry, &MSubCardManage::refreshPlayState, this, &PreviewControlWidget::refreshVideoVisible);
}

PreviewControlWidget::~PreviewControlWidget()
{
    // The registry may already be gone at exit; a new one must not be made here.
    if (m_registry) {
        // Disconnected before the renderer is stopped, so a play-state signal raised by the stop
        // does not reach a tile that is being destroyed.
        disconnect(m_registry, &MSubCardManage::refreshPlayState, this, &PreviewControlWidget::refreshVideoVisible);
        if (PreviewVideoRenderer *r = renderer())
            m_registry->stopVideoRenderer(r);
    }
    // Deleted only after the registry was told to stop the renderer, while the pointer was still
    // valid.
    delete m_pVideoWidget;
    m_pVideoWidget = nullptr;
}

PreviewVideoRenderer *PreviewControlWidget::renderer() const
{
    // Gives null both for no widget and for a widget of another type, so callers test the result.
    return dynamic_cast<PreviewVideoRenderer *>(m_pVideoWidget);
}

void PreviewControlWidget::setVideoWidget(QWidget *widget)
{
    m_pVideoWidget = widget;
    if (!widget)
        return;
    widget->setAcceptDrops(true);
    // The fixed spacer keeps the video below the title band that paintEvent draws.
    layout()->addItem(new QSpacerItem(0, TitleHeight, QSizePolicy::Minimum, QSizePolicy::Fixed));
    layout()->addWidget(widget);
    // An explicit hide keeps the widget hidden when the tile itself is shown.
    widget->hide();
}

void PreviewControlWidget::refreshVideoVisible()
{
    if (!m_pVideoWidget)
        return;
    PreviewVideoRenderer *r = renderer();
    const bool playing = r && MSubCardManage::getInstance()->widgetPlayerIsPlaying(r);
    // isVisibleTo ignores whether the tile's own window is shown, so a hidden tile is still
    // compared correctly. Only a difference is applied, as this also runs from every paint.
    if (m_pVideoWidget->isVisibleTo(this) != playing)
        m_pVideoWidget->setVisible(playing);
}

void PreviewControlWidget::setTitle(const QString &title)
{
    if (title == m_strTitle)
        return;
    m_strTitle = title;
    update();
}

int PreviewControlWidget::heightForWidth16x9(int width)
{
    // Whole-number arithmetic: a width of 320 gives 180 - 10 = 170, and widths up to 18 give 0
    // rather than a negative height.
    return qMax(0, width * 9 / 16 - 10);
}

void PreviewControlWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int target = heightForWidth16x9(width());
    // setFixedHeight can cause another resize event. The target depends on the width alone, so
    // that next pass finds all three heights equal and stops.
    if (height() != target || minimumHeight() != target || maximumHeight() != target)
        setFixedHeight(target);
}

void PreviewControlWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    // Hover takes precedence over the checked colour.
    painter.setBrush(m_bHover ? kHoverColour : (m_bChecked ? kCheckedColour : kTileColour));
    painter.drawRect(rect());

    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, width(), TitleHeight), Qt::AlignCenter, m_strTitle);

    const QPixmap &background = backgroundPicture();
    const QSize pictureSize(width(), height() - TitleHeight);
    // The size is empty when the tile is no taller than its title band; then only the band is
    // painted.
    if (!background.isNull() && !pictureSize.isEmpty()) {
        // Smooth scaling is costly, so the result is reused until the tile's size changes.
        if (m_scaledBackground.size() != pictureSize)
            m_scaledBackground = background.scaled(pictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawPixmap(0, TitleHeight, m_scaledBackground);
    }
    // Painting is finished before the video widget may be shown or hidden.
    painter.end();
    refreshVideoVisible();
}

void PreviewControlWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->pos();
        m_bPressed = true;
        emit curWidgetChecked();
    }
    QWidget::mousePressEvent(event);
}

void PreviewControlWidget::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    // A release does not clear m_bPressed, so the held button is tested as well.
    if (!m_bPressed || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->pos() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // One drag per press: the button may still read as held once the drag returns.
    m_bPressed = false;
    emit dragSignal();
}

void PreviewControlWidget::performDrag()
{
    // The drag runs its own event loop: nothing of this tile is read after it.
    const int dragged = m_nIndexCard;
    // A tile that has had no drop holds -1 and starts no drag.
    if (dragged < 0 || dragged > MaxDragCard)
        return;
    const Qt::DropAction action = execDrag(InputDragData::tileMimeData(dragged));
    qDebug() << "PreviewControlWidget::performDrag---drag of" << dragged << "ended with" << action;
}

Qt::DropAction PreviewControlWidget::execDrag(QMimeData *mime)
{
    auto *drag = new QDrag(this);
    // The drag object takes ownership of the payload.
    drag->setMimeData(mime);
    return drag->exec(Qt::LinkAction);
}

void PreviewControlWidget::enterEvent(QEvent *event)
{
    m_bHover = true;
    update();
    QWidget::enterEvent(event);
}

void PreviewControlWidget::leaveEvent(QEvent *event)
{
    m_bHover = false;
    update();
    QWidget::leaveEvent(event);
}

void PreviewControlWidget::dragEnterEvent(QDragEnterEvent *event)
{
    // Any payload is accepted while hovering; its content is checked only in dropEvent.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void PreviewControlWidget::dragMoveEvent(QDragMoveEvent *event)
{
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void PreviewControlWidget::dropEvent(QDropEvent *event)
{
    int card = -1;
    if (!InputDragData::cardFromMime(event->mimeData(), &card)) {
        event->ignore();
        return;
    }
    qDebug() << "PreviewControlWidget::dropEvent---nIndex = " << card;
    if (card == -1) {
        event->ignore(); // a group row of the input tree
        return;
    }
    // Kept even when the tile has no renderer, so the card can still be dragged on from here.
    m_nIndexCard = card;
    if (PreviewVideoRenderer *r = renderer()) {
        MSubCardManage *registry = MSubCardManage::getInstance();
        registry->play(r, card);
        // Set before the signal, so a listener's own title replaces this one instead of being
        // overwritten.
        m_strTitle = registry->getCardConf(card).strName;
        emit inputDropped(card);
        update();
    }
    for (int ms : kVisibleChecksMs)
        QTimer::singleShot(ms, this, &PreviewControlWidget::refreshVideoVisible);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}
