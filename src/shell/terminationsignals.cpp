/*
 * Carries termination signals from the asynchronous handler into Qt's event loop through a socket
 * pair. The handler writes the signal number as one byte, the notifier wakes onReadable(), and
 * that sets the close request before emitting terminationRequested(). The pipe ends are file-level
 * because a plain C handler has no object to reach them through, so one object at a time can own
 * them.
 */
#include "terminationsignals.h"

#include "closerequest.h"

#include <QDebug>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
// [0] written by the handler, [1] read by the event loop.
int g_pipe[2] = {-1, -1};

// Runs at an arbitrary point of the program, so it keeps to write(), which is async-signal-safe;
// logging or emitting here could deadlock or corrupt state.
void onTerminationSignal(int sig)
{
    // write() may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    // Non-blocking: when the pipe is full a request is already waiting.
    ssize_t written = ::write(g_pipe[0], &byte, 1);
    (void)written;
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    // A second object leaves here with m_notifier null and isInstalled() false, and its destructor
    // then leaves the first object's pipe alone.
    if (g_pipe[0] != -1) {
        qWarning() << "TerminationSignals---already installed";
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        qWarning() << "TerminationSignals---cannot create the signal pipe:" << strerror(errno);
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    ::fcntl(g_pipe[0], F_SETFL, ::fcntl(g_pipe[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(g_pipe[1], F_SETFL, ::fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);
    // Pipe and notifier are ready before any handler is installed, so an early signal already has
    // somewhere to go.
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::onReadable);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    m_installed = true;
    for (int sig : kSignals) {
        struct sigaction previous = {};
        // A signal ignored by whoever started us (nohup) stays ignored.
        if (::sigaction(sig, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        if (::sigaction(sig, &action, nullptr) != 0) {
            qWarning() << "TerminationSignals---cannot handle signal" << sig << strerror(errno);
            m_installed = false;
        }
    }
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return; // another object owns the pipe
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    // Handlers are reset before the pipe closes, so none can write to a closed descriptor. Signals
    // left ignored at construction do not match and stay ignored.
    for (int sig : kSignals) {
        struct sigaction current = {};
        if (::sigaction(sig, nullptr, &current) == 0 && current.sa_handler == onTerminationSignal) {
            action.sa_handler = SIG_DFL;
            ::sigaction(sig, &action, nullptr);
        }
    }
    delete m_notifier;
    m_notifier = nullptr;
    if (g_pipe[0] != -1) {
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
    }
}

void TerminationSignals::onReadable()
{
    unsigned char bytes[16];
    // Takes up to 16 queued signals at once; any left over trigger the notifier again. A failed
    // read gives -1 and the loop is skipped.
    const ssize_t n = ::read(g_pipe[1], bytes, sizeof bytes);
    for (ssize_t i = 0; i < n; ++i) {
        qWarning() << "TerminationSignals---signal" << int(bytes[i]) << "received: closing";
        // Sequences running in a nested event loop end at their next pause.
        CloseRequest::set(CloseRequest::Origin::Signal);
        emit terminationRequested(int(bytes[i]));
    }
}
