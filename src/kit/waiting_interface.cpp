/*
 * Shows an animated busy picture in two frameless, see-through dialogs. Both constructors take the
 * picture from busyAnimationPath, which registers the built-in resources before it chooses a file.
 * Waiting_Interface plays as soon as it is built, while WaitingInterfaceDialog waits for start().
 * Movies and labels are children of their dialog and are deleted with it.
 */
#include "waiting_interface.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

// Kept outside any namespace, because Q_INIT_RESOURCE declares an external function and does not
// work inside one.
static bool registerKitResources()
{
    // The kit is a static library: its resources must be pulled in explicitly.
    Q_INIT_RESOURCE(kit_resources);
    return true;
}

static void initKitResources()
{
    // The initialiser of a local static runs once, so later calls do not register again.
    static const bool registered = registerKitResources();
    Q_UNUSED(registered);
}

QString busyAnimationPath()
{
    initKitResources();
    // A relative path, so it is looked up from the current working directory.
    const QString file = QStringLiteral("style/image/star.gif");
    if (QFileInfo::exists(file))
        return file;
    return QStringLiteral("://image/star.gif");
}

Waiting_Interface::Waiting_Interface(QWidget *parent)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Waiting_Interface"));
    resize(610, 417);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    label_wait = new QLabel(this);
    label_wait->setObjectName(QStringLiteral("label_wait"));
    label_wait->setMinimumSize(100, 100);
    verticalLayout->addWidget(label_wait);
    setWindowTitle(QCoreApplication::translate("Waiting_Interface", "Dialog"));

    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowOpacity(0.7);

    m_movie = new QMovie(busyAnimationPath(), QByteArray(), this);
    label_wait->setAlignment(Qt::AlignCenter);
    label_wait->setBackgroundRole(QPalette::Dark);
    m_movie->setBackgroundColor(Qt::black);
    label_wait->setMovie(m_movie);
    m_movie->start();
}

Waiting_Interface::~Waiting_Interface()
{
    // The movie still exists here: child objects are deleted later, in the QObject destructor.
    m_movie->stop();
}

WaitingInterfaceDialog::WaitingInterfaceDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowOpacity(0.7);
    m_movie = new QMovie(busyAnimationPath(), QByteArray(), this);
    m_movie->setBackgroundColor(Qt::black);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setBackgroundRole(QPalette::Dark);
    m_label->setMovie(m_movie);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
}

WaitingInterfaceDialog::~WaitingInterfaceDialog()
{
    m_movie->stop();
}

void WaitingInterfaceDialog::start()
{
    // Only the animation starts; showing the dialog is left to the owner, although stop() hides
    // it.
    m_movie->start();
}

void WaitingInterfaceDialog::stop()
{
    m_movie->stop();
    hide();
}
