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

// A notice is one 40 px line, half as wide again as its text, unless that is wider
// than its parent: then it takes the parent's width less the margins and wraps.
constexpr int NoticeMargin = 10;
constexpr int NoticeHeight = 40;
constexpr int NoticePadding = 12;

void fitNotice(My_Warning *notice, const QString &text, int parentWidth)
{
    QLabel *label = notice->label();
    const int room = qMax(1, parentWidth - 2 * NoticeMargin);
    int w = int(1.5 * label->fontMetrics().boundingRect(text).width());
    int h = NoticeHeight;
    if (w > room) {
        w = room;
        label->setWordWrap(true);
        // The label fills the notice, as a one-line one does (its background is the
        // notice's); the padding keeps the lines off the rounded edge.
        label->setContentsMargins(NoticePadding, NoticePadding / 2, NoticePadding, NoticePadding / 2);
        h = qMax(NoticeHeight, label->heightForWidth(w));
    }
    notice->setFixedHeight(h);
    notice->resize(w, h);
}

// Where the notice rests: its bottom 30 px above the parent's, 10 px from its right,
// never beyond the parent's top or left edge.
QPoint noticeRest(const QWidget *parent, const QWidget *notice)
{
    const int x = parent->width() - notice->width() - NoticeMargin;
    const int y = parent->height() - notice->height() - (70 - NoticeHeight);
    return QPoint(qMax(0, x), qMax(0, y));
}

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
        // It only informs: presses go to what lies under it (a dialog's buttons).
        notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Gone before its slide-out ended (parent destroyed): it is no longer on screen.
        QObject::connect(notice, &QObject::destroyed, [] { s_noticeOnScreen = false; });

        notice->setText(text, kind);
        fitNotice(notice, text, parent->width());
        notice->show();

        const QPoint rest = noticeRest(parent, notice);
        auto *slideIn = new QPropertyAnimation(notice, "pos", notice);
        slideIn->setDuration(600);
        slideIn->setEasingCurve(QEasingCurve::OutQuad);
        slideIn->setStartValue(QPoint(rest.x(), parent->height()));
        slideIn->setEndValue(rest);
        slideIn->start(QAbstractAnimation::DeleteWhenStopped);

        QPointer<My_Warning> guard(notice);
        TimeSource::singleShot(1200, parent, [guard, parent] {
            if (!guard)
                return;
            const QPoint rest = noticeRest(parent, guard);
            auto *slideOut = new QPropertyAnimation(guard.data(), "pos", guard.data());
            slideOut->setDuration(600);
            slideOut->setEasingCurve(QEasingCurve::InQuad);
            slideOut->setStartValue(rest);
            slideOut->setEndValue(QPoint(rest.x(), parent->height()));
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
