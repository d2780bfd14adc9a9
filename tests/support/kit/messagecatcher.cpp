/*
 * Diverts messages to catcher objects while they live; each kind of catcher forms a stack through
 * a global pointer and m_outer. MessageCatcher puts lambdas into MessageHooks, while LogCatcher
 * installs one static Qt message handler that looks up the top catcher under a mutex. Both stacks
 * rely on catchers being destroyed in reverse order of construction. answerNextModal stands apart
 * and polls for a dialog with a timer.
 */
#include "messagecatcher.h"

#include "messagehooks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>
#include <QWidget>

namespace {
MessageCatcher *g_messageCatcher = nullptr;
} // namespace

MessageCatcher::MessageCatcher(int boxAnswer)
    : m_boxAnswer(boxAnswer)
    , m_outer(g_messageCatcher)
{
    g_messageCatcher = this;
    install();
}

MessageCatcher::~MessageCatcher()
{
    g_messageCatcher = m_outer;
    // The hooks still hold lambdas bound to this object, so they must go to the outer catcher or
    // be cleared before it is gone.
    if (m_outer) {
        m_outer->install();
    } else {
        MessageHooks::setNoticeHook(nullptr);
        MessageHooks::setBoxHook(nullptr);
    }
}

void MessageCatcher::install()
{
    MessageHooks::setNoticeHook([this](const QString &text, int kind) { notices.append({text, kind}); });
    MessageHooks::setBoxHook([this](int type, const QString &title, const QString &text) {
        boxes.append({type, title, text});
        return m_boxAnswer;
    });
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

namespace {
// The handler may be called from any thread that logs.
QMutex g_logMutex;
LogCatcher *g_logCatcher = nullptr;
} // namespace

LogCatcher::LogCatcher()
{
    QMutexLocker lock(&g_logMutex);
    m_outer = g_logCatcher;
    g_logCatcher = this;
    m_previous = qInstallMessageHandler(&LogCatcher::handle);
}

LogCatcher::~LogCatcher()
{
    QMutexLocker lock(&g_logMutex);
    qInstallMessageHandler(m_previous);
    g_logCatcher = m_outer;
}

void LogCatcher::clear()
{
    QMutexLocker lock(&g_logMutex);
    warnings.clear();
    lines = 0;
    bytes = 0;
}

void LogCatcher::handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Chosen under the lock but called after its release, so a slow outer handler does not hold up
    // other threads that log.
    QtMessageHandler passOn = nullptr;
    {
        QMutexLocker lock(&g_logMutex);
        // Another thread may have entered just before the last catcher went and finds none once it
        // gets the lock.
        if (!g_logCatcher)
            return;
        ++g_logCatcher->lines;
        g_logCatcher->bytes += text.toUtf8().size();
        if (type == QtWarningMsg)
            g_logCatcher->warnings << text;
        if (type != QtDebugMsg && type != QtWarningMsg) {
            // Past the catchers around this one: they would hand the line to this very
            // function again.
            const LogCatcher *c = g_logCatcher;
            // With two nested catchers the inner one's m_previous is this function, so the walk
            // moves to the outer one, whose m_previous dates from before both.
            while (c->m_previous == &LogCatcher::handle && c->m_outer)
                c = c->m_outer;
            if (c->m_previous != &LogCatcher::handle)
                passOn = c->m_previous;
        }
    }
    if (passOn)
        passOn(type, context, text);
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
        // Stopped before action runs, since action may spin an event loop in which another tick
        // would use the deleted clock.
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (modal)
            action(modal);
    });
    timer->start();
}
