#include "crashhandler.h"
#include "mainwindow.h"
#include "mlogindialog.h"
#include "resources.h"
#include "singleinstance.h"
#include "startup.h"

#include <QApplication>
#include <QDebug>
#include <QElapsedTimer>

int main(int argc, char *argv[])
{
    initKitResources(); // the catalogues, before anything loads them
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    ApplicationCrashHandler::install();

    QApplication app(argc, argv);
    SingleInstance instance;
    if (instance.sendMessage(QStringLiteral("Wake up!"), 5000))
        return 0;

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
    ApplicationCrashHandler::install();
    instance.setActivationWindow(&window);
    window.show();
    qDebug().noquote() << QStringLiteral("软件打开所用时间: %1秒\n").arg(opening.elapsed() / 1000.0);

    ApplicationCrashHandler::install();
    return app.exec();
}
