#ifndef UDPDATAGRAMREADER_H
#define UDPDATAGRAMREADER_H

#include <QByteArray>
#include <QHostAddress>
#include <QMutex>

#include <atomic>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

// Takes the datagrams out of a bound IPv4 UDP socket on a thread of its own, as they
// arrive, and keeps them in arrival order until the GUI thread takes them. A burst of
// discovery answers overflows the kernel's receive buffer (212,992 bytes by default)
// within a millisecond or two; the GUI thread may be painting or running a handler
// for much longer. So the thread does nothing but read: many datagrams per system
// call, copied into one block with their senders kept as plain numbers, the block
// handed over whole. It parses, logs and allocates per datagram nowhere, and never
// waits for the taker (which takes a whole run of blocks at a time): the next read
// follows at once. Every datagram is handled on the GUI thread.
// Reading fast is not enough: the thread must run whenever datagrams wait. It asks
// the scheduler for short slices, so that it is not left queued behind a busy thread
// (the GUI thread handling the burst, or anything else on a loaded machine), and
// while a burst goes on it reads on a short timer instead of being woken by the
// socket (see run()).
//
// The reader reads its own duplicate of the descriptor, so the owner may close its
// socket at any time without the thread touching a closed (or reused) descriptor;
// the socket itself, and the port it holds, live on until stop().
// Where one socket's buffer is capped (an operator's account gets net.core.rmem_max,
// a few hundred answers at most), the port can be read through more sockets that
// share it (SO_REUSEPORT, Linux): the kernel spreads unicast datagrams over them by
// sender, so their buffers add up and each sender's datagrams stay in order on one
// of them. Datagrams of different senders may then be handed over in another order
// than they arrived in. Multicast and broadcast datagrams reach every socket of the
// port; only the owner's socket keeps them.
// Only where the platform offers poll() (isSupported()); elsewhere the owner reads on
// its own thread.
class UdpDatagramReader
{
public:
    struct Datagram
    {
        QByteArray bytes;
        QHostAddress sender;
        quint16 senderPort = 0;
    };

    // wake is called on the reader thread when a datagram is queued while none
    // waited since the last take() that found the queue empty: one call per run of
    // the taker, never a flood.
    explicit UdpDatagramReader(std::function<void()> wake);
    ~UdpDatagramReader();
    UdpDatagramReader(const UdpDatagramReader &) = delete;
    UdpDatagramReader &operator=(const UdpDatagramReader &) = delete;

    static bool isSupported();

    // Starts reading (a duplicate of) descriptor, a bound IPv4 UDP socket, and, up to
    // sockets in all (at most kMaxSockets), sockets of its own bound to the same
    // address and port with the same receive buffer; fewer where the platform or the
    // port does not allow them. False when the thread could not start. A running
    // reader is stopped first. Datagrams already queued stay queued.
    bool start(qintptr descriptor, int sockets = 1);
    // Stops the thread, waits for it and lets go of the socket and closes its own, so
    // that the port is free again once the owner closes its socket; the queue is kept.
    void stop();
    // Whether the thread is reading (it ends by itself when the descriptor fails).
    bool isRunning() const;
    // The sockets read, the descriptor's own included; 0 while stopped.
    int socketCount() const;

    // Takes the oldest queued datagram; false when none waits (the next datagram
    // queued will wake the owner again). One taker thread only.
    bool take(Datagram *datagram);
    int pendingCount() const;
    // Whether a socket's kernel buffer is more than a quarter full: the thread is
    // kept from reading, and a busy taker should give it the processor for a moment.
    // One socket per call, in turn (the kernel fills them alike). Taker thread only,
    // while running.
    bool isFallingBehind() const;
    // Datagrams thrown away because the queue was full, since the last call.
    quint64 takeDropped();

    // The queue holds at most this many bytes (datagram bytes plus a fixed cost each),
    // like the kernel's buffer: a taker that does not take for long loses the newest.
    static constexpr qint64 kMaxQueuedBytes = 16 * 1024 * 1024;
    static constexpr qint64 kCostPerDatagram = 256;
    // Datagrams read by one system call at most.
    static constexpr int kBatch = 64;
    // After each datagram the thread reads every kBusyTickUs for kBusyMs before it
    // waits on the socket again.
    static constexpr int kBusyMs = 20;
    static constexpr int kBusyTickUs = 200;
    // The scheduler slice the thread asks for, in microseconds (the shortest allowed).
    static constexpr int kSliceUs = 100;
    // Sockets one reader reads at most.
    static constexpr int kMaxSockets = 8;
    // The thread's name, where the platform names threads.
    static constexpr char kThreadName[] = "udp-reader";

private:
    // Datagrams of one read, their bytes back to back.
    struct Block
    {
        struct Entry
        {
            int offset = 0;
            int size = 0;
            quint32 address = 0; // host order
            quint16 port = 0;
            bool ipv4 = false;
        };
        QByteArray bytes;
        std::vector<Entry> entries;
    };

    void run(std::vector<int> descriptors, int stopDescriptor);
    void enqueue(Block &&block);

    std::function<void()> m_wake;
    std::thread m_thread;
    // What the thread reads: the duplicate of the owner's socket first, then the
    // sockets of its own.
    std::vector<int> m_descriptors;
    mutable size_t m_nextChecked = 0; // isFallingBehind's turn
    int m_stopPipe[2] = {-1, -1};
    std::atomic<bool> m_running{false};

    mutable QMutex m_mutex;
    std::deque<Block> m_queue; // guarded by m_mutex
    bool m_woken = false;      // guarded by m_mutex
    quint64 m_dropped = 0;     // guarded by m_mutex
    // Counted by the reader as it queues and by the taker as it takes, without the mutex.
    std::atomic<qint64> m_queuedBytes{0};
    std::atomic<int> m_pending{0};
    // The taker's own: blocks moved out of m_queue, and the next entry of the first.
    std::deque<Block> m_taking;
    size_t m_takeIndex = 0;
};

#endif // UDPDATAGRAMREADER_H
