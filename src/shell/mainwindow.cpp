#include "mainwindow.h"

#include "closerequest.h"
#include "fmessagedialog.h"
#include "inputconfigurationwidget.h"
#include "inputoutputsettingswidget.h"
#include "mcentermainwindow.h"
#include "mscreengroupmanage.h"
#include "msencemanage.h"
#include "msubcardmanage.h"
#include "outputconfigurationwidget.h"
#include "screengroupmanagementwidget.h"
#include "settingssave.h"
#include "timesource.h"
#include "titlebar.h"
#include "topsetwidget.h"
#include "waiting_interface.h"

#include <QVariant>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QMenuBar>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget *parent)
    : VariableSizeMainWindow(parent)
{
    setupUi();
    initForm();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(m_pTitleBar);
    layout->addWidget(m_pTopSetWidget);
    layout->addWidget(MCenterMainWindow::getInstance(), 1);
    setCentralWidget(central);

    moveToScreenCentre();
    connect(m_pTitleBar, &TitleBar::send_close, this, &MainWindow::closeSoftware);
}

MainWindow::~MainWindow() = default;

void MainWindow::setupUi()
{
    setObjectName("MainWindow");
    resize(800, 600);
    auto *central = new QWidget(this);
    central->setObjectName("centralwidget");
    setCentralWidget(central);
    auto *menu = new QMenuBar(this);
    menu->setObjectName("menubar");
    menu->setGeometry(0, 0, 800, 23);
    setMenuBar(menu);
}

void MainWindow::initForm()
{
    setWindowTitle(tr("视频处理管理软件"));
    m_bShown = false;

    m_pTopSetWidget = new TopSetWidget(this);
    m_pTitleBar = new TitleBar(this, 45);
    MCenterMainWindow::getInstance()->setParent(this);

    m_pTitleBar->enableDoubleClickMaximize();
    m_pTitleBar->setResizable(true);
    m_pTitleBar->setTitleIcon("style/icons/trayicon.png");
    m_pTitleBar->setBackgroundColor(2, 24, 60);
    m_pTitleBar->setObjectName("FBaseDialogTitle");
    m_pTitleBar->setProperty("Type", QStringLiteral("FBaseDialogTitle"));

    QSettings system("System.ini", QSettings::IniFormat);
    system.setIniCodec("UTF-8");
    const QString title = system.value("SystemConfig/mainWindowTitleText", "").toString();
    m_pTitleBar->setTitleContent(title, 16, true);

    setMinimumSize(1400, 800);
}

void MainWindow::moveToScreenCentre()
{
    const QScreen *s = screen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void MainWindow::showEvent(QShowEvent *event)
{
    setAttribute(Qt::WA_Mapped);
    if (!m_bShown) {
        // Set now, not when the timer fires, so that a second show within the
        // first second does not bring a second overlay.
        m_bShown = true;
        TimeSource::singleShot(1000, this, [this] {
            auto *overlay = new Waiting_Interface(this);
            overlay->setAttribute(Qt::WA_DeleteOnClose);
            overlay->setGeometry(x(), y(), width(), height());
            overlay->show();
            QPointer<Waiting_Interface> guard(overlay);
            TimeSource::singleShot(3500, this, [guard] {
                if (guard)
                    guard->close();
            });
        });
    }
    VariableSizeMainWindow::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The window manager's close (Alt+F4, the task bar) saves like the title bar's
    // close; the window goes only when the fade-out quits the application.
    event->ignore();
    closeSoftware();
}

void MainWindow::closeSoftware()
{
    // Ctrl+W twice, a click during the fade or a close from a nested event loop of
    // one of the saves must not run the sequence again.
    if (m_bClosing) {
        // A signal while the box of failed saves waits: nobody may come to answer it.
        if (CloseRequest::bySignal() && m_closeBox)
            m_closeBox->done(QDialog::Rejected);
        return;
    }
    m_bClosing = true;
    // A sequence this close interrupts (it may run inside one of its pauses) stops
    // at its next pause instead of running on to its end.
    CloseRequest::set();
    // Log-out, shutdown or a kill: nobody may be there to answer a box.
    const bool unattended = CloseRequest::bySignal();
    qDebug() << "MainWindow::closeSoftware---saving the configuration";

    SettingsSave::clearFailures();
    bool saved = MSubCardManage::getInstance()->saveOutIpMapId();
    saved = MSenceManage::getInstance()->savePreviewSceneConfig() && saved;
    saved = MSubCardManage::getInstance()->saveInputSourceMap() && saved;
    MScreenGroupManage::getInstance()->closeDatabase();
    saved = ScreenGroupManagementWidget::getInstance()->saveOutputGroupConfig().isEmpty() && saved;
    saved = MScreenGroupManage::getInstance()->saveScreenModeConfig() && saved;
    saved = InputConfigurationWidget::getInstance()->settingsWidget()->writeTableConfig("InputTable") && saved;
    saved = OutputConfigurationWidget::getInstance()->settingsWidget()->writeTableConfig("OutputTable") && saved;

    if (!saved) {
        // The program is about to end: this is the operator's last chance to learn
        // that this session's changes to these files are lost.
        QStringList names;
        for (const QString &file : SettingsSave::failures())
            names << QDir::toNativeSeparators(QDir::current().relativeFilePath(file));
        const QString text = tr("以下配置文件未能保存，本次的修改已丢失：\n%1").arg(names.join(QLatin1Char('\n')));
        qWarning() << "MainWindow::closeSoftware---" << text;
        if (!unattended) {
            // Sized to show every name; on the heap and guarded like any box with a nested loop.
            QPointer<MainWindow> self(this);
            QPointer<FMessageDialog> box = new FMessageDialog(this);
            m_closeBox = box;
            box->m_size = QSize(460, 150 + 22 * names.size());
            box->setMessage(FMessageDialog::Error, QCoreApplication::translate("FHelper", "错误"), text);
            box->exec();
            delete box.data();
            if (!self) {
                // The window went while the box was open: nothing is left to fade out.
                QCoreApplication::exit(0);
                return;
            }
        }
    }

    closeAnimation();
}

void MainWindow::closeAnimation()
{
    setMinimumHeight(1);
    const QRect from = geometry();

    auto *collapse = new QPropertyAnimation(this, "geometry");
    collapse->setDuration(500);
    collapse->setStartValue(from);
    collapse->setEndValue(QRect(from.x(), from.y() + from.height() / 2, from.width(), 0));
    collapse->setEasingCurve(QEasingCurve::Linear);

    auto *fade = new QPropertyAnimation(this, "windowOpacity");
    fade->setDuration(500);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);

    auto *group = new QParallelAnimationGroup(this);
    group->addAnimation(collapse);
    group->addAnimation(fade);
    connect(group, &QParallelAnimationGroup::finished, this, [this] {
        emit closeFinished();
        QCoreApplication::exit(0);
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
