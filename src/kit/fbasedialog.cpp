/*
 * Builds a frameless dialog whose size comes from public members read at each show, not at
 * construction. Derived classes or callers set m_size, m_sizeMode and m_minimumSize and call
 * initTitleBar() beforehand; showEvent() then centres the window and applies the mode. Until
 * initTitleBar() has run there is no title bar, and setTitle() changes the window title alone.
 */
#include "fbasedialog.h"

#include "fhelper.h"
#include "titlebar.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>

const char *getAppIconPath()
{
    return "style/icons/trayicon.png";
}

FBaseDialog::FBaseDialog(QWidget *parent)
    : QDialog(parent)
    , m_size(800, 600)
    , m_sizeMode(FixedSize)
    , m_minimumSize(600, 400)
{
    setObjectName(QStringLiteral("FBaseDialog"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
}

FBaseDialog::~FBaseDialog() = default;

void FBaseDialog::initTitleBar(int height, const QString &objectName, const QString &title, int titlePixelSize,
                               bool titleBold)
{
    m_titleBar = new TitleBar(this, height);
    const QString icon = QString::fromLatin1(getAppIconPath());
    m_titleBar->setTitleIcon(icon);
    // The path depends on the working folder, so the icon is hidden when no file is found there.
    if (!FHelper::FileExists(icon))
        m_titleBar->hideTitleIcon();
    m_titleBar->setCloseButtonOnly();
    m_titleBar->setObjectName(objectName);
    m_titleBar->setProperty("Type", objectName);
    m_titleBar->setBackgroundColor(2, 24, 60);
    m_titleBar->setTitleContent(title, titlePixelSize, titleBold);
}

void FBaseDialog::initTitleBar(int height, int, const QString &objectName, const QString &title, int titlePixelSize,
                               bool titleBold)
{
    initTitleBar(height, objectName, title, titlePixelSize, titleBold);
}

void FBaseDialog::setTitle(const QString &title)
{
    if (m_titleBar)
        m_titleBar->setTitleContent(title, 13, false);
    setWindowTitle(title);
}

void FBaseDialog::showEvent(QShowEvent *event)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // With an area of 1920x1040 at (0, 0) and a size of 800x600 the corner is (560, 220). Without
    // a screen the area equals the dialog's own size, which puts the corner at (0, 0).
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, m_size.width(), m_size.height());
    const QRect rect(
        QPoint(area.x() + (area.width() - m_size.width()) / 2, area.y() + (area.height() - m_size.height()) / 2),
        m_size);
    setGeometry(rect);
    switch (m_sizeMode) {
    case FixedSize:
        setFixedSize(m_size);
        break;
    case FreeSize:
        setMinimumHeight(1);
        break;
    case MinimumSize:
        setMinimumSize(m_minimumSize);
        resize(m_minimumSize);
        break;
    default:
        break;
    }
    QDialog::showEvent(event);
}
