#include "fhelper.h"

#include "fmessagedialog.h"
#include "messagehooks.h"
#include "my_warning.h"
#include "timesource.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>

namespace {

// Set while a notice is on screen; notices asked for meanwhile are dropped.
bool s_noticeOnScreen = false;

void runMessageBox(QWidget *parent, int type, const QString &title, const QString &text)
{
    if (MessageHooks::hasBoxHook()) {
        MessageHooks::box(type, title, text);
        return;
    }
    // On the heap and guarded: the nested event loop may destroy parent, and the box with it.
    QPointer<FMessageDialog> box = new FMessageDialog(parent);
    box->setMessage(type, title, text);
    box->exec();
    delete box.data();
}

} // namespace

void FHelper::ShowMessageBoxError(QWidget *parent, const QString &text)
{
    qWarning() << "FHelper::ShowMessageBoxError---" << text;
    runMessageBox(parent, FMessageDialog::Error, QCoreApplication::translate("FHelper", "错误"), text);
}

void FHelper::ShowMessageBoxInfo(QWidget *parent, const QString &text)
{
    qDebug() << "FHelper::ShowMessageBoxInfo---" << text;
    runMessageBox(parent, FMessageDialog::Information, QCoreApplication::translate("FHelper", "提示"), text);
}

void FHelper::HintMessage(QWidget *parent, const QString &text, int kind)
{
    MessageHooks::notice(text, kind);
    // The notice lives inside parent; without one there is nowhere to show it.
    if (!parent) {
        qWarning() << "FHelper::HintMessage---no parent, notice dropped:" << text;
        return;
    }

    if (!s_noticeOnScreen) {
        s_noticeOnScreen = true;
        auto *notice = new My_Warning(parent);
        notice->setAttribute(Qt::WA_DeleteOnClose);
        // Gone before its slide-out ended (parent destroyed): it is no longer on screen.
        QObject::connect(notice, &QObject::destroyed, [] { s_noticeOnScreen = false; });

        const int w = int(1.5 * notice->label()->fontMetrics().boundingRect(text).width());
        notice->resize(w, 40);
        notice->setText(text, kind);
        notice->show();

        const int W = parent->width();
        const int H = parent->height();
        auto *slideIn = new QPropertyAnimation(notice, "pos", notice);
        slideIn->setDuration(600);
        slideIn->setEasingCurve(QEasingCurve::OutQuad);
        slideIn->setStartValue(QPoint(W - w - 10, H));
        slideIn->setEndValue(QPoint(W - w - 10, H - 70));
        slideIn->start(QAbstractAnimation::DeleteWhenStopped);

        QPointer<My_Warning> guard(notice);
        TimeSource::singleShot(1200, parent, [guard, parent] {
            if (!guard)
                return;
            const int W = parent->width();
            const int H = parent->height();
            const int w = guard->width();
            auto *slideOut = new QPropertyAnimation(guard.data(), "pos", guard.data());
            slideOut->setDuration(600);
            slideOut->setEasingCurve(QEasingCurve::InQuad);
            slideOut->setStartValue(QPoint(W - w - 10, H - 70));
            slideOut->setEndValue(QPoint(W - w - 10, H));
            QObject::connect(slideOut, &QPropertyAnimation::finished, guard.data(), [guard] {
                s_noticeOnScreen = false;
                if (guard)
                    guard->close();
            });
            slideOut->start(QAbstractAnimation::DeleteWhenStopped);
        });
    }

    TimeSource::singleShot(2400, parent, [] { s_noticeOnScreen = false; });
}
