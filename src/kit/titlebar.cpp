/*
 * Builds a drawn title bar and turns mouse input on it into moving, resizing and maximising the
 * parent widget. When resizing is on, hover and press events lead to updateRegion, which stores
 * the band under the pointer in m_region; mouseMoveEvent reads it during a drag to choose between
 * moving the window and changing its geometry. showMax switches the window between the screen's
 * available area and m_savedGeometry. setButtonType can delete buttons for good, so code that runs
 * later tests their pointers for null.
 */
#include "titlebar.h"

#include "fhelper.h"

#include <QApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {
const int kBand = 5; // width of the resize bands of the bar
}

TitleBar::TitleBar(QWidget *parent, int height)
    : QFrame(parent)
    , m_window(parent)
    , m_height(height)
{
    // Without tracking, move events come only while a button is held; mouseMoveEvent needs the
    // others too, to keep m_maximized up to date.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, true);
    // The bar filters its own events, so eventFilter sees the hover events before the bar's
    // ordinary handling.
    installEventFilter(this);
    resize(parent ? parent->width() : 0, 69);
    setFixedHeight(height);

    m_maxBtn = new QPushButton(this);
    m_maxBtn->setIcon(QIcon(QStringLiteral("style/icons/max.png")));
    m_minBtn = new QPushButton(this);
    m_minBtn->setIcon(QIcon(QStringLiteral("style/icons/min.png")));
    m_closeBtn = new QPushButton(this);
    m_closeBtn->setShortcut(QKeySequence(tr("Ctrl+w")));
    m_closeBtn->setIcon(QIcon(QStringLiteral("style/icons/close.png")));
    for (QPushButton *b : {m_maxBtn, m_minBtn, m_closeBtn})
        b->setFocusPolicy(Qt::NoFocus);

    // Integer arithmetic: a height of 50 gives 50 / 4 = 12, times 3, so an icon side of 36.
    const int iconSide = (height / 4) * 3;
    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(iconSide, iconSide);
    m_iconLabel->setScaledContents(true);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_titleLabel->setMinimumSize(120, height);

    // At a height of 50 the minimise and maximise buttons are 40 wide; the close button takes the
    // full 50, with an icon of 40 like the others.
    const int side = height - 10;
    m_minBtn->setFixedSize(side, side);
    m_maxBtn->setFixedSize(side, side);
    m_closeBtn->setFixedSize(height, height);
    for (QPushButton *b : {m_maxBtn, m_minBtn, m_closeBtn})
        b->setIconSize(QSize(side, side));

    // Has to follow the creation of the buttons, since it skips null pointers and would set no
    // tips.
    ModifyTitleBarTip();

    auto *layout = new QHBoxLayout(this);
    layout->addSpacing(5);
    layout->addWidget(m_iconLabel);
    layout->addSpacing(5);
    layout->addWidget(m_titleLabel);
    layout->addStretch();
    layout->addSpacing(5);
    layout->addWidget(m_minBtn);
    layout->addWidget(m_maxBtn);
    layout->addWidget(m_closeBtn);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 2, 0);

    const QString plain = QStringLiteral("QPushButton{background-color:transparent;outline: none;border:none;}"
                                         "QPushButton:hover{padding-left:6px;padding-top:6px;}");
    m_minBtn->setStyleSheet(plain);
    m_maxBtn->setStyleSheet(plain);
    m_closeBtn->setStyleSheet(
        QStringLiteral("QPushButton{background-color:transparent;outline: none;border:none;border-radius: 0px;}"
                       "QPushButton:hover{padding-left:6px;padding-top:6px;background-color:rgb(237,28,36);}"));

    connect(m_minBtn, &QPushButton::clicked, this, &TitleBar::showMin);
    connect(m_maxBtn, &QPushButton::clicked, this, &TitleBar::showMax);
    connect(m_closeBtn, &QPushButton::clicked, this, &TitleBar::showClose);

    // One pass of arg over three numbers: no free text is substituted.
    m_titleLabel->setStyleSheet(
        QStringLiteral("QLabel{background-color:transparent;color:rgb(%1,%2,%3);outline: none;border:none;"
                       "qproperty-alignment: 'AlignVCenter | AlignLeft';}")
            .arg(255)
            .arg(255)
            .arg(255));
}

TitleBar::~TitleBar() = default;

void TitleBar::setTitleIcon(const QString &path)
{
    if (FHelper::FileExists(path)) {
        // The path goes into a url(): keep quotes and parentheses of odd paths from breaking the sheet.
        QString quoted = path;
        // Backslashes are doubled first; in the other order the ones put before the quotes would
        // be doubled as well and the quotes would end the url early.
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        m_iconLabel->setStyleSheet(QStringLiteral("QLabel{border-image: url(\"%1\");}").arg(quoted));
        m_iconLabel->show();
    } else {
        m_iconLabel->hide();
    }
}

void TitleBar::setTitleContent(const QString &text, int pixelSize, bool bold)
{
    // A hidden label takes no room in the layout, which an empty but visible one would because of
    // its minimum size.
    if (text.isEmpty()) {
        m_titleLabel->hide();
        m_titleLabel->clear();
        return;
    }
    QFont font(QApplication::font().family());
    font.setPixelSize(pixelSize);
    // On the font weight scale used here 75 is bold and 50 is normal.
    font.setWeight(bold ? 75 : 50);
    m_titleLabel->setFont(font);
    m_titleLabel->setText(text);
    m_titleLabel->show();
}

void TitleBar::setBackgroundColor(int r, int g, int b)
{
    setStyleSheet(
        QStringLiteral("QFrame{background-color:rgb(%1,%2,%3);outline: none;border:none;}").arg(r).arg(g).arg(b));
}

void TitleBar::hideTitleIcon()
{
    m_iconLabel->hide();
}

void TitleBar::setButtonType(int type)
{
    // Not called from a button's own signal, so the buttons can go at once.
    auto drop = [](QPushButton *&b) {
        // The pointer is taken by reference so that the member itself becomes null. A second
        // removal then does nothing, and the null tests in ModifyTitleBarTip and showMax hold. The
        // button accessors return null from here on.
        delete b;
        b = nullptr;
    };
    switch (type) {
    case 0:
        drop(m_maxBtn);
        break;
    case 1:
        drop(m_minBtn);
        break;
    case 2:
        drop(m_closeBtn);
        break;
    case 3:
        drop(m_minBtn);
        drop(m_maxBtn);
        break;
    case 4:
        drop(m_minBtn);
        drop(m_maxBtn);
        drop(m_closeBtn);
        break;
    default:
        break;
    }
}

void TitleBar::setCloseButtonOnly()
{
    setButtonType(3);
}

void TitleBar::enableDoubleClickMaximize()
{
    m_doubleClickMaximize = true;
}

void TitleBar::setResizable(bool resizable)
{
    m_resizable = resizable;
}

void TitleBar::ModifyTitleBarTip()
{
    QString tipMin, tipMax, tipClose;
    if (FHelper::nLanguage == 0) {
        tipMin = tr("最小化");
        tipMax = tr("最大化");
        tipClose = tr("关闭");
    } else if (FHelper::nLanguage == 1) {
        tipMin = QStringLiteral("Minimize");
        tipMax = QStringLiteral("Maximize");
        tipClose = QStringLiteral("Close");
    } else {
        // Any other language value leaves the present tips as they are.
        return;
    }
    if (m_minBtn)
        m_minBtn->setToolTip(tipMin);
    if (m_maxBtn)
        m_maxBtn->setToolTip(tipMax);
    if (m_closeBtn)
        m_closeBtn->setToolTip(tipClose);
}

QRect TitleBar::availableArea() const
{
    // The screen the window is on; the primary screen when it is not placed yet.
    QScreen *screen = nullptr;
    // windowHandle() is null until the window has a native handle; the centre of its geometry is
    // used to find the screen then.
    if (m_window && m_window->windowHandle())
        screen = m_window->windowHandle()->screen();
    if (!screen && m_window)
        screen = QGuiApplication::screenAt(m_window->geometry().center());
    // screenAt() gives null for a point that lies on no screen.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all the result is a null rectangle.
    return screen ? screen->availableGeometry() : QRect();
}

bool TitleBar::windowFillsAvailableArea() const
{
    // Compared by geometry and not by window state, because showMax enlarges the window with
    // setGeometry. A window brought to exactly this rectangle in another way counts as filling it
    // too.
    return m_window && m_window->geometry() == availableArea();
}

void TitleBar::showMax()
{
    if (!m_window)
        return;
    const QRect area = availableArea();
    if (m_window->geometry() == area) {
        if (m_maxBtn)
            m_maxBtn->setIcon(QIcon(QStringLiteral("style/icons/max.png")));
        // The saved geometry is not cleared by a restore; the next maximise overwrites it.
        QRect restore = m_savedGeometry;
        if (restore.isNull()) {
            // Filled the area without an earlier maximise: come back at the minimum size, centred.
            QSize size = m_window->minimumSize();
            // A window without a minimum size reports 0x0, which would make it vanish. Half the
            // area is taken instead: 1920x1040 gives 960x520.
            if (size.width() <= 0 || size.height() <= 0)
                size = area.size() / 2;
            restore = QRect(QPoint(0, 0), size);
            restore.moveCenter(area.center());
        }
        m_window->setGeometry(restore);
    } else {
        // Must be read before setGeometry below, since it is what the next call goes back to.
        m_savedGeometry = m_window->geometry();
        if (m_maxBtn)
            m_maxBtn->setIcon(QIcon(QStringLiteral("style/icons/normal.png")));
        m_window->setGeometry(area);
    }
}

void TitleBar::showMin()
{
    if (m_window)
        m_window->showMinimized();
}

void TitleBar::showClose()
{
    // The bar closes nothing itself; what happens is up to whoever is connected to the signal.
    emit send_close();
}

// Sets m_region and the matching cursor from a position in the bar. Corners are tested before
// edges because a corner point passes both edge tests. In a bar 800 wide the right band starts at
// 795: (796, 3) is TopRightCorner, (796, 20) is RightEdge and (400, 20) is NoRegion. There is no
// bottom band, as the bar sits at the top of the window.
void TitleBar::updateRegion(const QPoint &pos)
{
    const int w = width();
    const bool left = pos.x() >= 0 && pos.x() <= kBand;
    const bool right = pos.x() >= w - kBand && pos.x() <= w;
    const bool top = pos.y() >= 0 && pos.y() <= kBand;
    if (right && top) {
        m_region = TopRightCorner;
        setCursor(Qt::SizeBDiagCursor);
    } else if (left && top) {
        m_region = TopLeftCorner;
        setCursor(Qt::SizeFDiagCursor);
    } else if (right) {
        m_region = RightEdge;
        setCursor(Qt::SizeHorCursor);
    } else if (left) {
        m_region = LeftEdge;
        setCursor(Qt::SizeHorCursor);
    } else if (top) {
        m_region = TopEdge;
        setCursor(Qt::SizeVerCursor);
    } else {
        m_region = NoRegion;
        // While mouseMoveEvent last found the window filling the area, the cursor is left alone
        // here.
        if (!m_maximized)
            setCursor(m_pressed ? Qt::ClosedHandCursor : Qt::ArrowCursor);
    }
}

bool TitleBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && m_resizable) {
        switch (event->type()) {
        case QEvent::HoverEnter:
            updateRegion(static_cast<QHoverEvent *>(event)->pos());
            break;
        case QEvent::HoverMove:
            // During a drag the region found at the press is kept; otherwise a pointer that runs
            // ahead of the edge would turn a resize into a move.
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
    // The base filter returns false, so the hover events handled above still go on to the bar
    // itself.
    return QFrame::eventFilter(watched, event);
}

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // An ignored press is passed on to the parent widget.
        event->ignore();
        return;
    }
    // Set before updateRegion, which shows the closed hand only when the button is down.
    m_pressed = true;
    if (m_resizable)
        updateRegion(event->pos());
    // Distance from the window's corner to the pointer: a press at (500, 210) on a window at (400,
    // 200) keeps (100, 10). mouseMoveEvent subtracts it, so the grabbed point stays under the
    // pointer.
    if (m_region == NoRegion && m_window)
        m_dragOffset = event->globalPos() - m_window->pos();
}

void TitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    setCursor(Qt::ArrowCursor);
    m_region = NoRegion;
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_doubleClickMaximize || !m_window)
        return;
    const QPoint p = event->pos();
    if (p.x() > 0 && p.x() < m_window->width() && p.y() > 0 && p.y() <= 68)
        showMax();
}

void TitleBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_window)
        return;
    // A window that fills the area is neither moved nor resized by dragging. The test comes before
    // the m_pressed one so that plain pointer moves refresh m_maximized too.
    if (windowFillsAvailableArea()) {
        unsetCursor();
        m_maximized = true;
        return;
    }
    m_maximized = false;
    if (!m_pressed)
        return;
    const QPoint g = event->globalPos();
    if (m_region == NoRegion) {
        m_window->move(g - m_dragOffset);
        event->accept();
        return;
    }
    QRect r = m_window->geometry();
    QPoint topLeft = r.topLeft();
    QPoint bottomRight = r.bottomRight();
    if (m_region == LeftEdge || m_region == TopLeftCorner) {
        // The left edge follows the pointer only while the remaining width is above the minimum.
        // With the right edge at 900 and a minimum of 400, a pointer at 450 leaves 450 and is
        // taken; at 520 it would leave 380, so the edge stays. The top edge below works the same
        // way with heights.
        if (m_window->minimumWidth() < bottomRight.x() - g.x())
            topLeft.setX(g.x());
    }
    if (m_region == TopEdge || m_region == TopLeftCorner || m_region == TopRightCorner) {
        if (m_window->minimumHeight() < bottomRight.y() - g.y())
            topLeft.setY(g.y());
    }
    // Built from both corners, so a side that was not grabbed keeps its place.
    QRect target(topLeft, bottomRight);
    // The left side stays and the width is the distance to the pointer: left 100 and pointer 700
    // give 600. No minimum test is needed here, because setGeometry itself holds the size within
    // the widget's limits.
    if (m_region == RightEdge || m_region == TopRightCorner)
        target.setWidth(g.x() - target.left());
    m_window->setGeometry(target);
}

void TitleBar::paintEvent(QPaintEvent *event)
{
    // The bar picks up a new window width when it is painted. The comparison keeps a paint from
    // setting the same width again and again.
    if (m_window && width() != m_window->width())
        setFixedWidth(m_window->width());
    QFrame::paintEvent(event);
}
