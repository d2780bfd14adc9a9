#include "udpdatagramreader.h"

#include <QMutexLocker>

#ifdef Q_OS_UNIX
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <vector>

UdpDatagramReader::UdpDatagramReader(std::function<void()> wake)
    : m_wake(std::move(wake))
{
}

UdpDatagramReader::~UdpDatagramReader()
{
    stop();
}

bool UdpDatagramReader::isSupported()
{
#ifdef Q_OS_UNIX
    return true;
#else
    return false;
#endif
}

bool UdpDatagramReader::isRunning() const
{
    return m_running;
}

bool UdpDatagramReader::start(qintptr descriptor)
{
    stop();
#ifdef Q_OS_UNIX
    if (descriptor < 0)
        return false;
    m_descriptor = ::fcntl(int(descriptor), F_DUPFD_CLOEXEC, 0);
    if (m_descriptor < 0 || ::pipe(m_stopPipe) != 0) {
        m_stopPipe[0] = m_stopPipe[1] = -1;
        stop();
        return false;
    }
    ::fcntl(m_stopPipe[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(m_stopPipe[1], F_SETFD, FD_CLOEXEC);
    m_running = true;
    m_thread = std::thread(&UdpDatagramReader::run, this, m_descriptor, m_stopPipe[0]);
    return true;
#else
    Q_UNUSED(descriptor);
    return false;
#endif
}

void UdpDatagramReader::stop()
{
#ifdef Q_OS_UNIX
    if (m_thread.joinable()) {
        const char byte = 0;
        while (::write(m_stopPipe[1], &byte, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    for (int *fd : {&m_stopPipe[0], &m_stopPipe[1], &m_descriptor}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
#endif
    m_running = false;
}

bool UdpDatagramReader::take(Datagram *datagram)
{
    QMutexLocker lock(&m_mutex);
    if (m_queue.empty()) {
        m_woken = false;
        return false;
    }
    *datagram = std::move(m_queue.front());
    m_queue.pop_front();
    m_queuedBytes -= datagram->bytes.size() + kCostPerDatagram;
    return true;
}

int UdpDatagramReader::pendingCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_queue.size());
}

quint64 UdpDatagramReader::takeDropped()
{
    QMutexLocker lock(&m_mutex);
    const quint64 dropped = m_dropped;
    m_dropped = 0;
    return dropped;
}

void UdpDatagramReader::enqueue(std::deque<Datagram> &batch)
{
    if (batch.empty())
        return;
    bool wake = false;
    {
        QMutexLocker lock(&m_mutex);
        for (Datagram &d : batch) {
            const qint64 cost = d.bytes.size() + kCostPerDatagram;
            if (m_queuedBytes + cost > kMaxQueuedBytes) {
                ++m_dropped;
                continue;
            }
            m_queuedBytes += cost;
            m_queue.push_back(std::move(d));
        }
        if (!m_woken && !m_queue.empty()) {
            m_woken = true;
            wake = true;
        }
    }
    batch.clear();
    if (wake && m_wake)
        m_wake();
}

void UdpDatagramReader::run(int descriptor, int stopDescriptor)
{
#ifdef Q_OS_UNIX
    // The largest UDP payload over IPv4.
    std::vector<char> buffer(65536);
    std::deque<Datagram> batch;
    for (;;) {
        pollfd fds[2] = {{descriptor, POLLIN, 0}, {stopDescriptor, POLLIN, 0}};
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents)
            break;
        if (fds[0].revents & POLLNVAL)
            break;

        bool failed = false;
        for (;;) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const ssize_t n = ::recvfrom(descriptor, buffer.data(), buffer.size(), MSG_DONTWAIT,
                                         reinterpret_cast<sockaddr *>(&from), &length);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                // EAGAIN: drained. A reported error (an ICMP answer to an earlier send)
                // is taken by this call; the next poll tells whether data waits.
                failed = errno == EBADF || errno == ENOTSOCK;
                break;
            }
            Datagram d;
            d.bytes = QByteArray(buffer.data(), int(n));
            if (from.sin_family == AF_INET) {
                d.sender = QHostAddress(quint32(ntohl(from.sin_addr.s_addr)));
                d.senderPort = ntohs(from.sin_port);
            }
            batch.push_back(std::move(d));
            // Hand over in small batches: the GUI thread starts on the first answers
            // while the rest of the burst is still being read.
            if (batch.size() >= 32)
                enqueue(batch);
        }
        enqueue(batch);
        if (failed)
            break;
    }
#else
    Q_UNUSED(descriptor);
    Q_UNUSED(stopDescriptor);
#endif
    m_running = false;
}
