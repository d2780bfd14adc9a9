#include "secondclick.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

bool secondClickOpensModal(const std::function<void()> &click)
{
    const QPointer<QWidget> before = QApplication::activeModalWidget();
    auto armed = std::make_shared<bool>(true);
    auto opened = std::make_shared<bool>(false);
    // Polls from the event loops the click may run; once the click returns it only
    // removes itself, so it never answers a dialog of a later step.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, before, armed, opened] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!*armed) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (!modal || modal == before)
            return;
        *opened = true;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
    timer->start();
    click();
    *armed = false;
    return *opened;
}
