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
#ifdef Q_OS_LINUX
#include <linux/sock_diag.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#endif

#include <chrono>
#include <cstring>
#include <vector>

namespace {

// Asks the scheduler for short slices for the calling thread: once woken it runs at
// once instead of waiting out the slice of whatever holds its processor. Plain
// threads may ask (no privilege); a kernel that does not know the hint ignores it.
void askForShortSlices()
{
#if defined(Q_OS_LINUX) && defined(SYS_sched_setattr)
    struct
    {
        quint32 size;
        quint32 policy;
        quint64 flags;
        qint32 nice;
        quint32 priority;
        quint64 runtime;
        quint64 deadline;
        quint64 period;
    } attributes{};
    constexpr quint64 kKeepPolicy = 0x08;
    attributes.size = sizeof attributes;
    attributes.flags = kKeepPolicy;
    // The call sets the nice value too: keep the one the thread has.
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)));
    if (nice == -1 && errno != 0)
        return;
    attributes.nice = nice;
    attributes.runtime = quint64(UdpDatagramReader::kSliceUs) * 1000;
    ::syscall(SYS_sched_setattr, 0, &attributes, 0);
#endif
}

#ifdef Q_OS_LINUX
// A socket bound to primary's address and port, sharing the port with it, with the
// receive buffer primary was granted; -1 when the port cannot be shared. Unicast
// datagrams are spread over the sockets of the port; multicast and broadcast reach
// every one of them, so this one joins no group and tells them apart (run()).
int shareSocket(int primary)
{
    const int one = 1;
    const int zero = 0;
    sockaddr_in local{};
    socklen_t length = sizeof local;
    int granted = 0;
    socklen_t grantedLength = sizeof granted;
    if (::getsockname(primary, reinterpret_cast<sockaddr *>(&local), &length) != 0 || local.sin_family != AF_INET
        || ::getsockopt(primary, SOL_SOCKET, SO_RCVBUF, &granted, &grantedLength) != 0
        || ::setsockopt(primary, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one) != 0)
        return -1;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // Linux grants twice what it is asked for.
    const int half = granted / 2;
    int got = 0;
    socklen_t gotLength = sizeof got;
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0
        || ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one) != 0
        || ::setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &one, sizeof one) != 0
        || ::setsockopt(fd, IPPROTO_IP, IP_MULTICAST_ALL, &zero, sizeof zero) != 0
        || ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &half, sizeof half) != 0) {
        ::close(fd);
        return -1;
    }
    if (::getsockopt(fd, SOL_SOCKET, SO_RCVBUF, &got, &gotLength) == 0 && got < granted)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &half, sizeof half);
    if (::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}
#endif

} // namespace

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

bool UdpDatagramReader::start(qintptr descriptor, int sockets)
{
    stop();
#ifdef Q_OS_UNIX
    if (descriptor < 0)
        return false;
    const int own = ::fcntl(int(descriptor), F_DUPFD_CLOEXEC, 0);
    if (own < 0 || ::pipe(m_stopPipe) != 0) {
        if (own >= 0)
            ::close(own);
        m_stopPipe[0] = m_stopPipe[1] = -1;
        stop();
        return false;
    }
    m_descriptors.push_back(own);
#ifdef Q_OS_LINUX
    while (int(m_descriptors.size()) < qMin(sockets, kMaxSockets)) {
        const int shared = shareSocket(own);
        if (shared < 0)
            break;
        m_descriptors.push_back(shared);
    }
#else
    Q_UNUSED(sockets);
#endif
    ::fcntl(m_stopPipe[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(m_stopPipe[1], F_SETFD, FD_CLOEXEC);
    m_running = true;
    m_nextChecked = 0;
    m_thread = std::thread(&UdpDatagramReader::run, this, m_descriptors, m_stopPipe[0]);
    return true;
#else
    Q_UNUSED(descriptor);
    Q_UNUSED(sockets);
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
    for (int *fd : {&m_stopPipe[0], &m_stopPipe[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    for (int fd : m_descriptors)
        ::close(fd);
    m_descriptors.clear();
#endif
    m_running = false;
}

int UdpDatagramReader::socketCount() const
{
    return int(m_descriptors.size());
}

bool UdpDatagramReader::take(Datagram *datagram)
{
    while (m_taking.empty() || m_takeIndex >= m_taking.front().entries.size()) {
        if (!m_taking.empty()) {
            m_taking.pop_front();
            m_takeIndex = 0;
            continue;
        }
        // One lock for every block queued meanwhile: the reader never waits long.
        QMutexLocker lock(&m_mutex);
        if (m_queue.empty()) {
            m_woken = false;
            return false;
        }
        m_taking.swap(m_queue);
    }
    const Block &block = m_taking.front();
    const Block::Entry &entry = block.entries[m_takeIndex++];
    datagram->bytes = QByteArray(block.bytes.constData() + entry.offset, entry.size);
    datagram->sender = entry.ipv4 ? QHostAddress(entry.address) : QHostAddress();
    datagram->senderPort = entry.port;
    m_queuedBytes -= entry.size + kCostPerDatagram;
    --m_pending;
    return true;
}

bool UdpDatagramReader::isFallingBehind() const
{
#if defined(Q_OS_LINUX) && defined(SO_MEMINFO)
    if (m_descriptors.empty() || !m_running)
        return false;
    const int descriptor = m_descriptors[m_nextChecked++ % m_descriptors.size()];
    quint32 memory[SK_MEMINFO_VARS] = {};
    socklen_t length = sizeof memory;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_MEMINFO, memory, &length) != 0
        || length < socklen_t(sizeof(quint32) * (SK_MEMINFO_RCVBUF + 1)))
        return false;
    return memory[SK_MEMINFO_RMEM_ALLOC] > memory[SK_MEMINFO_RCVBUF] / 4;
#else
    return false;
#endif
}

int UdpDatagramReader::pendingCount() const
{
    return m_pending;
}

quint64 UdpDatagramReader::takeDropped()
{
    QMutexLocker lock(&m_mutex);
    const quint64 dropped = m_dropped;
    m_dropped = 0;
    return dropped;
}

void UdpDatagramReader::enqueue(Block &&block)
{
    // The bound is kept per datagram, newest dropped, as the kernel's buffer does.
    const qint64 before = m_queuedBytes;
    qint64 added = 0;
    size_t kept = 0;
    for (; kept < block.entries.size(); ++kept) {
        const qint64 cost = block.entries[kept].size + kCostPerDatagram;
        if (before + added + cost > kMaxQueuedBytes)
            break;
        added += cost;
    }
    const quint64 dropped = block.entries.size() - kept;
    block.entries.resize(kept);
    m_queuedBytes += added;
    bool wake = false;
    {
        QMutexLocker lock(&m_mutex);
        m_dropped += dropped;
        if (kept > 0) {
            m_pending += int(kept);
            m_queue.push_back(std::move(block));
        }
        if (!m_woken && kept > 0) {
            m_woken = true;
            wake = true;
        }
    }
    if (wake && m_wake)
        m_wake();
}

void UdpDatagramReader::run(std::vector<int> descriptors, int stopDescriptor)
{
#ifdef Q_OS_UNIX
    // kBatch slots of the largest UDP payload over IPv4, read into by one call.
    constexpr size_t kSlot = 65536;
    std::vector<char> buffer(kSlot * kBatch);
    std::vector<sockaddr_in> from(kBatch);
#ifdef Q_OS_LINUX
    std::vector<iovec> iov(kBatch);
    std::vector<mmsghdr> messages(kBatch);
    // The destination of each datagram read from a shared socket.
    constexpr size_t kControl = CMSG_SPACE(sizeof(in_pktinfo));
    std::vector<cmsghdr> control((kControl * kBatch + sizeof(cmsghdr) - 1) / sizeof(cmsghdr));
#endif
    const size_t socketCount = descriptors.size();
    std::vector<pollfd> fds(socketCount + 1);
#ifdef Q_OS_LINUX
    // So that top, perf and the benchmarks tell it from the other threads.
    ::pthread_setname_np(::pthread_self(), kThreadName);
#endif
    askForShortSlices();
    using Clock = std::chrono::steady_clock;
    // Until then the thread looks at the sockets on a timer instead of waiting on them.
    Clock::time_point busyUntil;
    // Reads descriptor until it is drained and queues what it holds; true when the
    // socket failed. shared: a socket of the reader's own, which multicast and
    // broadcast datagrams reach as well as the owner's: only the unicast ones it got
    // are kept.
    auto drain = [&](int descriptor, bool shared) {
        for (;;) {
            int count = 0;
            int sizes[kBatch];
            bool keep[kBatch];
#ifdef Q_OS_LINUX
            for (int i = 0; i < kBatch; ++i) {
                from[size_t(i)].sin_family = AF_UNSPEC;
                iov[size_t(i)] = {buffer.data() + size_t(i) * kSlot, kSlot};
                messages[size_t(i)] = {};
                messages[size_t(i)].msg_hdr.msg_name = &from[size_t(i)];
                messages[size_t(i)].msg_hdr.msg_namelen = sizeof(sockaddr_in);
                messages[size_t(i)].msg_hdr.msg_iov = &iov[size_t(i)];
                messages[size_t(i)].msg_hdr.msg_iovlen = 1;
                if (shared) {
                    messages[size_t(i)].msg_hdr.msg_control = reinterpret_cast<char *>(control.data())
                                                              + size_t(i) * kControl;
                    messages[size_t(i)].msg_hdr.msg_controllen = kControl;
                }
            }
            count = ::recvmmsg(descriptor, messages.data(), kBatch, MSG_DONTWAIT, nullptr);
            for (int i = 0; i < count; ++i) {
                sizes[i] = int(messages[size_t(i)].msg_len);
                keep[i] = true;
                if (!shared)
                    continue;
                // Delivered to this socket alone only when sent to one of this
                // host's addresses: then the kernel gives that address as the one
                // to answer from as well.
                msghdr &header = messages[size_t(i)].msg_hdr;
                for (cmsghdr *c = CMSG_FIRSTHDR(&header); c; c = CMSG_NXTHDR(&header, c)) {
                    if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                        in_pktinfo info;
                        std::memcpy(&info, CMSG_DATA(c), sizeof info);
                        keep[i] = info.ipi_addr.s_addr == info.ipi_spec_dst.s_addr;
                    }
                }
            }
#else
            Q_UNUSED(shared); // one socket only
            for (; count < kBatch; ++count) {
                socklen_t length = sizeof(sockaddr_in);
                from[size_t(count)].sin_family = AF_UNSPEC;
                const ssize_t n = ::recvfrom(descriptor, buffer.data() + size_t(count) * kSlot, kSlot, MSG_DONTWAIT,
                                             reinterpret_cast<sockaddr *>(&from[size_t(count)]), &length);
                if (n < 0)
                    break;
                sizes[count] = int(n);
                keep[count] = true;
            }
            if (count == 0)
                count = -1;
#endif
            if (count <= 0) {
                if (count < 0 && errno == EINTR)
                    continue;
                // EAGAIN: drained. A reported error is taken by this call; the next
                // poll tells whether data waits.
                return count < 0 && (errno == EBADF || errno == ENOTSOCK);
            }
            Block block;
            int total = 0;
            int kept = 0;
            for (int i = 0; i < count; ++i) {
                if (keep[i]) {
                    total += sizes[i];
                    ++kept;
                }
            }
            block.bytes.resize(total);
            block.entries.resize(size_t(kept));
            int offset = 0;
            size_t next = 0;
            for (int i = 0; i < count; ++i) {
                if (!keep[i])
                    continue;
                Block::Entry &entry = block.entries[next++];
                std::memcpy(block.bytes.data() + offset, buffer.data() + size_t(i) * kSlot, size_t(sizes[i]));
                entry.offset = offset;
                entry.size = sizes[i];
                if (from[size_t(i)].sin_family == AF_INET) {
                    entry.ipv4 = true;
                    entry.address = ntohl(from[size_t(i)].sin_addr.s_addr);
                    entry.port = ntohs(from[size_t(i)].sin_port);
                }
                offset += sizes[i];
            }
            if (kept > 0)
                enqueue(std::move(block));
            busyUntil = Clock::now() + std::chrono::milliseconds(kBusyMs);
            if (count < kBatch)
                return false; // drained; the next poll waits for more
        }
    };
    bool failed = false;
    while (!failed) {
        for (size_t i = 0; i < socketCount; ++i)
            fds[i] = {descriptors[i], POLLIN, 0};
        fds[socketCount] = {stopDescriptor, POLLIN, 0};
        if (Clock::now() < busyUntil) {
            // A burst goes on. Woken by a socket, the thread would be queued on the
            // processor of whatever delivered the datagram (the scheduler keeps a wakee
            // near its waker) and wait there while the kernel's buffer overflows; a
            // timer wakes it where it ran, and the buffers hold far more than one tick.
#ifdef Q_OS_LINUX
            const timespec tick = {0, long(kBusyTickUs) * 1000};
            const int ready = ::ppoll(&fds[socketCount], 1, &tick, nullptr);
#else
            const int ready = ::poll(&fds[socketCount], 1, 1);
#endif
            if (ready < 0 && errno != EINTR)
                break;
            if (ready > 0)
                break;
            // Which sockets hold datagrams, in one call.
            if (::poll(fds.data(), nfds_t(socketCount), 0) < 0)
                continue;
        } else {
            const int ready = ::poll(fds.data(), nfds_t(socketCount + 1), -1);
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (fds[socketCount].revents)
                break;
        }

        for (size_t socket = 0; socket < socketCount && !failed; ++socket) {
            if (fds[socket].revents & POLLNVAL) {
                failed = true;
                break;
            }
            // An error waiting (an ICMP answer to an earlier send) is taken by a read too.
            if (fds[socket].revents & (POLLIN | POLLERR))
                failed = drain(descriptors[socket], socket > 0);
        }
    }
#else
    Q_UNUSED(descriptors);
    Q_UNUSED(stopDescriptor);
#endif
    m_running = false;
}
