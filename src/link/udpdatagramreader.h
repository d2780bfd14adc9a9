#ifndef UDPDATAGRAMREADER_H
#define UDPDATAGRAMREADER_H

#include <QByteArray>
#include <QHostAddress>
#include <QMutex>

#include <atomic>
#include <deque>
#include <functional>
#include <thread>

// Takes the datagrams out of a bound IPv4 UDP socket on a thread of its own, as they
// arrive, and keeps them in arrival order until the GUI thread takes them. A burst of
// discovery answers overflows the kernel's receive buffer (212,992 bytes by default)
// within a millisecond or two; the GUI thread may be painting or running a handler
// for much longer. The thread only reads and queues: every datagram is handled on
// the GUI thread.
//
// The reader reads its own duplicate of the descriptor, so the owner may close its
// socket at any time without the thread touching a closed (or reused) descriptor;
// the socket itself, and the port it holds, live on until stop().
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

    // Starts reading (a duplicate of) descriptor; false when the thread could not
    // start. A running reader is stopped first. Datagrams already queued stay queued.
    bool start(qintptr descriptor);
    // Stops the thread, waits for it and lets go of the socket; the queue is kept.
    void stop();
    // Whether the thread is reading (it ends by itself when the descriptor fails).
    bool isRunning() const;

    // Takes the oldest queued datagram; false when none waits (the next datagram
    // queued will wake the owner again).
    bool take(Datagram *datagram);
    int pendingCount() const;
    // Datagrams thrown away because the queue was full, since the last call.
    quint64 takeDropped();

    // The queue holds at most this many bytes (datagram bytes plus a fixed cost each),
    // like the kernel's buffer: a taker that does not take for long loses the newest.
    static constexpr qint64 kMaxQueuedBytes = 16 * 1024 * 1024;
    static constexpr qint64 kCostPerDatagram = 256;

private:
    void run(int descriptor, int stopDescriptor);
    void enqueue(std::deque<Datagram> &batch);

    std::function<void()> m_wake;
    std::thread m_thread;
    int m_descriptor = -1; // the duplicate the thread reads
    int m_stopPipe[2] = {-1, -1};
    std::atomic<bool> m_running{false};

    mutable QMutex m_mutex;
    std::deque<Datagram> m_queue; // guarded by m_mutex
    qint64 m_queuedBytes = 0;     // guarded by m_mutex
    bool m_woken = false;         // guarded by m_mutex
    quint64 m_dropped = 0;        // guarded by m_mutex
};

#endif // UDPDATAGRAMREADER_H
