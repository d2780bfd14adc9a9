#include "messagecatcher.h"

#include "messagehooks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

MessageCatcher::MessageCatcher(int boxAnswer)
    : m_boxAnswer(boxAnswer)
{
    MessageHooks::setNoticeHook([this](const QString &text, int kind) { notices.append({text, kind}); });
    MessageHooks::setBoxHook([this](int type, const QString &title, const QString &text) {
        boxes.append({type, title, text});
        return m_boxAnswer;
    });
}

MessageCatcher::~MessageCatcher()
{
    MessageHooks::setNoticeHook(nullptr);
    MessageHooks::setBoxHook(nullptr);
}

QString MessageCatcher::lastNoticeText() const
{
    return notices.isEmpty() ? QString() : notices.constLast().text;
}

int MessageCatcher::lastNoticeKind() const
{
    return notices.isEmpty() ? -1 : notices.constLast().kind;
}

QString MessageCatcher::lastBoxText() const
{
    return boxes.isEmpty() ? QString() : boxes.constLast().text;
}

void MessageCatcher::clear()
{
    notices.clear();
    boxes.clear();
}

void answerNextModal(std::function<void(QWidget *modal)> action, int timeoutMs)
{
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action, timeoutMs] {
        QWidget *modal = QApplication::activeModalWidget();
        const bool expired = clock->elapsed() > timeoutMs;
        if (!modal && !expired)
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (modal)
            action(modal);
    });
    timer->start();
}
