#include "crashhandler.h"
#include "fhelper.h"
#include "mainwindow.h"
#include "mlogindialog.h"
#include "resources.h"
#include "singleinstance.h"
#include "startup.h"
#include "terminationsignals.h"

#include <QApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QPointer>

int main(int argc, char *argv[])
{
    initKitResources(); // the catalogues, before anything loads them
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    ApplicationCrashHandler::install();

    QApplication app(argc, argv);
    SingleInstance instance;
    switch (instance.claim(QStringLiteral("Wake up!"), 5000)) {
    case SingleInstance::Outcome::Run:
        break;
    case SingleInstance::Outcome::HandedOver:
        return 0;
    case SingleInstance::Outcome::Refused:
        FHelper::LanguageSwitch();
        FHelper::ShowMessageBoxError(nullptr, SingleInstance::refusedText());
        return 1;
    }

    // Log-out, shutdown and Ctrl+C end the program through its close sequence.
    TerminationSignals termination;
    QPointer<MainWindow> mainWindow;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &app, [&mainWindow] {
        if (mainWindow)
            mainWindow->closeSoftware();
        else
            QCoreApplication::exit(0); // nothing to save before the main window exists
    });

    initApplication();
    if (!instance.isRunning())
        removeStaleSettingsLocks(QStringLiteral("config"));
    // Texts of the crash notice in the language just loaded.
    ApplicationCrashHandler::install();

    MLoginDialog login;
    instance.setActivationWindow(&login);
    ApplicationCrashHandler::install();
    if (login.exec() != QDialog::Accepted)
        return 0;

    QElapsedTimer opening;
    opening.start();
    MainWindow window;
    mainWindow = &window;
    ApplicationCrashHandler::install();
    instance.setActivationWindow(&window);
    window.show();
    // After the busy overlay of the first show (1000 ms + 3500 ms), which would cover it.
    login.showLinkNotice(&window, 4700);
    qDebug().noquote() << QStringLiteral("软件打开所用时间: %1秒\n").arg(opening.elapsed() / 1000.0);

    ApplicationCrashHandler::install();
    return app.exec();
}
