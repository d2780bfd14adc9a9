/*
 * Gives a window without a system frame its own resizing by mouse, and ties its minimised state to
 * the computer's sleep. Hover events pass through the window's own event filter and choose region
 * and cursor; a press fixes the region, moves change the geometry by it, and the release clears
 * it. m_pressed and m_region are the state these handlers share.
 */
#include "variablesizemainwindow.h"

#include <QDBusConnection>
#include <QDebug>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QScreen>

VariableSizeMainWindow::VariableSizeMainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setAcceptDrops(true);
    // Tracking and hover deliver pointer positions with no button held, which the cursor shape
    // over the edges depends on.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, true);
    installEventFilter(this);

    // Sleep and resume come from logind on the system bus; without one nothing happens.
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected()) {
        bus.connect("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                    "PrepareForSleep", this, SLOT(onPrepareForSleep(bool)));
    }
}

VariableSizeMainWindow::~VariableSizeMainWindow() = default;

// Corners are tested before edges because a corner point satisfies both edge tests. In an 800 x
// 600 window with a 10-pixel border, (795, 595) is BottomRightCorner, (795, 300) RightEdge and (2,
// 300) LeftEdge. The top edge has no region.
int VariableSizeMainWindow::regionAt(const QPoint &pos) const
{
    const double w = width();
    const double h = height();
    const bool right = pos.x() >= w - m_borderWidth && pos.x() <= w;
    const bool bottom = pos.y() >= h - m_borderWidth && pos.y() <= h;
    const bool left = pos.x() >= 0 && pos.x() <= 3;
    if (right && bottom)
        return BottomRightCorner;
    if (left && bottom)
        return BottomLeftCorner;
    if (right)
        return RightEdge;
    if (bottom)
        return BottomEdge;
    if (left)
        return LeftEdge;
    return NoRegion;
}

void VariableSizeMainWindow::updateRegion(const QPoint &pos)
{
    m_region = regionAt(pos);
    switch (m_region) {
    case BottomEdge:
        setCursor(Qt::SizeVerCursor);
        break;
    case LeftEdge:
    case RightEdge:
        setCursor(Qt::SizeHorCursor);
        break;
    case BottomLeftCorner:
        setCursor(Qt::SizeBDiagCursor);
        break;
    case BottomRightCorner:
        setCursor(Qt::SizeFDiagCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

QRect VariableSizeMainWindow::availableArea() const
{
    // Without a screen the result is an empty rectangle.
    const QScreen *s = screen();
    return s ? s->availableGeometry() : QRect();
}

bool VariableSizeMainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        switch (event->type()) {
        case QEvent::HoverEnter:
            updateRegion(static_cast<QHoverEvent *>(event)->pos());
            break;
        case QEvent::HoverMove:
            // During a drag the region stays as it was at the press; otherwise a pointer that
            // outruns the edge would end the resize.
            if (!m_pressed)
                updateRegion(static_cast<QHoverEvent *>(event)->pos());
            break;
        case QEvent::HoverLeave:
            unsetCursor();
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void VariableSizeMainWindow::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    // Worked out again from the press position, so the drag does not rely on an earlier hover
    // event.
    updateRegion(event->pos());
    QMainWindow::mousePressEvent(event);
}

void VariableSizeMainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    if (m_region != NoRegion) {
        m_region = NoRegion;
        setCursor(Qt::ArrowCursor);
    }
    QMainWindow::mouseReleaseEvent(event);
}

void VariableSizeMainWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed && m_region != NoRegion) {
        // Geometry and pointer are both in screen coordinates here, so the moving window does not
        // shift the reference.
        QRect rect = geometry();
        const QPoint g = event->globalPos();
        if (m_region == LeftEdge || m_region == BottomLeftCorner) {
            // setLeft() keeps the right edge in place, so the width changes. With a minimum width
            // of 400 and a right edge at 999, x = 598 is accepted (401) and x = 599 is not (400).
            if (minimumWidth() < rect.right() - g.x())
                rect.setLeft(g.x());
        }
        if (m_region == RightEdge || m_region == BottomRightCorner)
            rect.setWidth(g.x() - rect.left());
        if (m_region == BottomEdge || m_region == BottomLeftCorner || m_region == BottomRightCorner) {
            const int newHeight = g.y() - rect.top();
            // The bottom may not pass the screen's available area: with the window at y = 100 and
            // an area ending at 1040, heights up to 940 are taken and larger ones leave the height
            // unchanged.
            const QRect area = availableArea();
            if (area.y() + area.height() >= y() + newHeight)
                rect.setHeight(newHeight);
        }
        setGeometry(rect);
    }
    QMainWindow::mouseMoveEvent(event);
}

void VariableSizeMainWindow::onPrepareForSleep(bool sleeping)
{
    if (sleeping) {
        showMinimized();
        qDebug() << "系统休眠中，最小化窗口！";
    } else {
        showNormal();
        qDebug() << "系统已唤醒，恢复窗口！";
    }
}
