// A burst of discovery answers as a scan of output nodes brings it: N answers (1000 by
// default) from N fake nodes, each from its own address, sent back to back (within
// about 10 ms) to the link's port, whose receive buffer is set to the stock 212,992
// bytes a socket (the machine may allow more, which would hide losses); as for an
// operator's account, the link then reads the port through several sockets sharing
// it, each with that buffer (the first line says how many). Back to back,
// a round's pace is whatever CPU the sender got, and a slow sender lets any reader
// keep more: --pace-us N sends one answer every N us instead (late ones at once), the
// same burst in every round.
// The client runs free meanwhile: event loop with its timers, the output node page
// shown and painted, the wall editor and the registry fed by the link, the message
// log at the shipped level writing its file.
// Per round:
//   kept/lost - answers that reached the discovery handler,
//   stall     - the longest time the GUI thread left a posted event waiting (probed
//               every millisecond from another thread: what a click would wait),
//               while the burst is handled (until "done") and over the whole round
//               (the scan's follow-up and 3 s of quiet included; "at" is when that
//               longest one began),
//   done      - from the first answer sent until the node table held its last change
//               of the round (every kept answer's row added or updated, duplicate
//               addresses marked),
//   painted   - until the first paint of the table after that change ("-" when the
//               change was out of view and nothing needed painting),
//   cpu wait  - how long the GUI thread was ready to run but had no CPU during the
//               round (a loaded machine shows up here, not in our work),
//   us/answer - CPU time of the GUI thread from the first answer sent until the last
//               kept answer reached the handlers, and of the link's reader thread until
//               then, per kept answer: the link, the registry, the node page and the
//               wall editor's list together.
// Then the growth: bursts of 250 and 1000 answers, rounds interleaved, each size's
// CPU per answer (min/median/max) and the median at 1000 over that at 250, beside a
// bare table (a plain QTableWidget, shown) fed the same answers in the same rounds as
// a plain Qt program gets them: from a QUdpSocket on its GUI thread, each handled as
// it comes. The same table fed from memory, in 10 ms turns, is printed as a floor.
// Baselines in the same run, rounds interleaved with ours: a bare socket with the same
// receive buffer drained by a thread doing nothing else, fed the same burst ("done"
// is the last answer read); it shows what the machine itself keeps and how long the
// idle GUI thread leaves the probe waiting. And the link's reader thread alone on a
// third port ("lone"), as many sockets of the same buffer as the link's, the same
// burst, nothing else of the client busy.
// The first round appends the rows; later rounds update them (a new name each round),
// as at every start of the client with the tables it saved.
// Runs in a private network namespace: the answers travel over the loopback only.

#include "benchcommon.h"
#include "benchrounds.h"
#include "fakenode.h"
#include "messagelog.h"
#include "inputconfigurationwidget.h"
#include "inputoutputsettingswidget.h"
#include "outputconfigurationwidget.h"
#include "screengroupmanagementwidget.h"
#include "udpcommunication.h"
#include "udpdatagramreader.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkDatagram>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace {

QElapsedTimer g_clock;
qint64 now()
{
    return g_clock.nsecsElapsed();
}
using bench::median;
using bench::ms;

quint32 nodeAddress(int i, int answers)
{
    // Every hundredth node shares the address of the one before: the page marks them.
    if (i % 100 == 99 && answers > 1)
        --i;
    return (127u << 24) | ((1u + quint32(i) / 62500u) << 16) | ((quint32(i) / 250u % 250u) << 8)
           | (quint32(i) % 250u + 1u);
}

QByteArray answer(int i, int answers, int round, int padTo)
{
    const QString ip = QHostAddress(nodeAddress(i, answers)).toString();
    QJsonObject version{{QStringLiteral("software_version"), QStringLiteral("D-2.3.1")},
                        {QStringLiteral("hardware_version"), QStringLiteral("1.0")},
                        {QStringLiteral("mode"), QStringLiteral("normal")}};
    QJsonObject o{{QStringLiteral("node_model"), QStringLiteral("output")},
                  {QStringLiteral("node_board"), QStringLiteral("dec-board")},
                  {QStringLiteral("hw_name"), QStringLiteral("VK-D100")},
                  {QStringLiteral("tick_module"), QStringLiteral("slave")},
                  {QStringLiteral("sync"), false},
                  {QStringLiteral("node_ip"), ip},
                  {QStringLiteral("node_mac"), QStringLiteral("02:00:00:00:%1:%2")
                                                   .arg(i / 256, 2, 16, QLatin1Char('0'))
                                                   .arg(i % 256, 2, 16, QLatin1Char('0'))},
                  {QStringLiteral("node_name"), QStringLiteral("OUT-%1 r%2").arg(i).arg(round)},
                  {QStringLiteral("version"), version},
                  {QStringLiteral("uuid"), QStringLiteral("bench-%1").arg(i)},
                  {QStringLiteral("barcode"), QStringLiteral("BC%1").arg(i)},
                  {QStringLiteral("public"), false}};
    QByteArray bytes = QJsonDocument(o).toJson(QJsonDocument::Compact);
    if (bytes.size() < padTo) {
        o.insert(QStringLiteral("pad"), QString());
        const int fill = padTo - int(QJsonDocument(o).toJson(QJsonDocument::Compact).size());
        o.insert(QStringLiteral("pad"), QString(qMax(0, fill), QLatin1Char('x')));
        bytes = QJsonDocument(o).toJson(QJsonDocument::Compact);
    }
    return bytes;
}

// Number of the answer a text carries ("uuid":"bench-N"), -1 for anything else.
int answerNumber(const QByteArray &text)
{
    const int at = text.indexOf("\"bench-");
    if (at < 0)
        return -1;
    bool ok = false;
    const int end = text.indexOf('"', at + 7);
    const int n = text.mid(at + 7, end - at - 7).toInt(&ok);
    return ok ? n : -1;
}

void setReceiveBuffer(qintptr fd, int bytes)
{
    // The kernel doubles what it is asked for.
    const int half = bytes / 2;
    ::setsockopt(int(fd), SOL_SOCKET, SO_RCVBUF, &half, sizeof half);
}

// A UDP socket bound to port on loopback with a receive buffer of the given size.
int openLoopbackReader(quint16 port, int buffer)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local);
    setReceiveBuffer(fd, buffer);
    return fd;
}

// The baseline: reads a socket on a thread of its own and counts the answers.
class BareReader
{
public:
    BareReader(quint16 port, int buffer)
    {
        m_fd = openLoopbackReader(port, buffer);
        timeval tick{0, 20000};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tick, sizeof tick);
        m_thread = std::thread([this] {
            std::vector<char> bytes(65536);
            while (!m_stop) {
                const ssize_t n = ::recv(m_fd, bytes.data(), bytes.size(), 0);
                if (n < 0)
                    continue;
                const int number = answerNumber(QByteArray::fromRawData(bytes.data(), int(n)));
                QMutexLocker lock(&m_mutex);
                if (number >= 0 && number < int(m_seen.size()) && !m_seen[size_t(number)]) {
                    m_seen[size_t(number)] = true;
                    ++m_kept;
                    m_last = now();
                }
            }
        });
    }
    ~BareReader()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    int descriptor() const { return m_fd; }
    void reset(int answers)
    {
        QMutexLocker lock(&m_mutex);
        m_seen.assign(size_t(answers), false);
        m_kept = 0;
        m_last = 0;
    }
    int kept() const
    {
        QMutexLocker lock(&m_mutex);
        return m_kept;
    }
    qint64 last() const
    {
        QMutexLocker lock(&m_mutex);
        return m_last;
    }

private:
    int m_fd = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable QMutex m_mutex;
    std::vector<bool> m_seen;
    int m_kept = 0;
    qint64 m_last = 0;
};

// The second baseline: the link's own reader thread on a socket of its own, with
// nothing else of the client at work; the answers are counted once the burst is
// over. Between the bare reader and the link it tells a slow reader from a reader
// that the rest of the client keeps from running.
class LoneReader
{
public:
    LoneReader(quint16 port, int buffer, int sockets)
        : m_reader([] {})
    {
        m_fd = openLoopbackReader(port, buffer);
        m_reader.start(m_fd, sockets);
    }
    ~LoneReader()
    {
        m_reader.stop();
        ::close(m_fd);
    }
    int descriptor() const { return m_fd; }
    int socketCount() const { return m_reader.socketCount(); }
    // Takes every queued datagram; the distinct answers among them.
    int takeAll(int answers)
    {
        std::vector<bool> seen(size_t(answers), false);
        int kept = 0;
        UdpDatagramReader::Datagram datagram;
        while (m_reader.take(&datagram)) {
            const int n = answerNumber(datagram.bytes);
            if (n >= 0 && n < answers && !seen[size_t(n)]) {
                seen[size_t(n)] = true;
                ++kept;
            }
        }
        return kept;
    }

private:
    int m_fd = -1;
    UdpDatagramReader m_reader;
};

// Sends the burst from another thread, each answer from its node's address.
class BurstSender
{
public:
    ~BurstSender() { join(); }
    // paceNs 0: back to back; otherwise answer i leaves no earlier than i x paceNs
    // after the first (late ones at once), so that every round sends the same burst.
    void start(const std::vector<QByteArray> &datagrams, int answers, quint16 port, qint64 paceNs)
    {
        join();
        m_done = false;
        m_thread = std::thread([this, datagrams, answers, port, paceNs] {
            const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            const int one = 1;
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
            sockaddr_in local{};
            local.sin_family = AF_INET;
            local.sin_port = htons(3700);
            ::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(port);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            m_failed = 0;
            m_begin = now();
            for (size_t i = 0; i < datagrams.size(); ++i) {
                while (paceNs > 0 && now() < m_begin + qint64(i) * paceNs) {
                }
                iovec iov{const_cast<char *>(datagrams[i].constData()), size_t(datagrams[i].size())};
                alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
                msghdr msg{};
                msg.msg_name = &to;
                msg.msg_namelen = sizeof to;
                msg.msg_iov = &iov;
                msg.msg_iovlen = 1;
                msg.msg_control = control;
                msg.msg_controllen = sizeof control;
                cmsghdr *c = CMSG_FIRSTHDR(&msg);
                c->cmsg_level = IPPROTO_IP;
                c->cmsg_type = IP_PKTINFO;
                c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
                in_pktinfo info{};
                info.ipi_spec_dst.s_addr = htonl(nodeAddress(int(i), answers));
                std::memcpy(CMSG_DATA(c), &info, sizeof info);
                if (::sendmsg(fd, &msg, 0) != datagrams[i].size())
                    ++m_failed;
            }
            m_end = now();
            ::close(fd);
            m_done = true;
        });
    }
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    bool done() const { return m_done; }
    qint64 begin() const { return m_begin; }
    qint64 end() const { return m_end; }
    int failed() const { return m_failed; }

private:
    std::thread m_thread;
    std::atomic<bool> m_done{true};
    std::atomic<qint64> m_begin{0};
    std::atomic<qint64> m_end{0};
    std::atomic<int> m_failed{0};
};

// Posts an event to the GUI thread every millisecond (one at a time) and records how
// long each waited to be handled.
class StallProbe
{
public:
    explicit StallProbe(QObject *guiObject)
        : m_target(guiObject)
    {
        m_thread = std::thread([this] {
            while (!m_stop) {
                if (!m_outstanding) {
                    m_outstanding = true;
                    const qint64 posted = now();
                    QMetaObject::invokeMethod(
                        m_target,
                        [this, posted] {
                            m_samples.push_back({posted, now() - posted});
                            m_outstanding = false;
                        },
                        Qt::QueuedConnection);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~StallProbe() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Longest wait of a probe posted in [from, to] and when it was posted; GUI thread.
    std::pair<double, double> longestMs(qint64 from, qint64 to) const
    {
        std::pair<qint64, qint64> longest{from, 0};
        for (const auto &s : m_samples) {
            if (s.first >= from && s.first <= to && s.second > longest.second)
                longest = s;
        }
        return {ms(longest.second), ms(longest.first - from)};
    }

private:
    QObject *m_target;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_outstanding{false};
    std::vector<std::pair<qint64, qint64>> m_samples;
};

// Runs the event loop freely until done() holds or timeoutMs passed.
void runUntil(const std::function<bool()> &done, int timeoutMs, int checkMs = 2)
{
    QEventLoop loop;
    QTimer check;
    const qint64 deadline = now() + qint64(timeoutMs) * 1000000;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || now() > deadline)
            loop.quit();
    });
    check.start(checkMs);
    loop.exec();
}

int receiveBuffer(qintptr fd)
{
    int size = 0;
    socklen_t len = sizeof size;
    ::getsockopt(int(fd), SOL_SOCKET, SO_RCVBUF, &size, &len);
    return size;
}

// CPU time of this process's reader threads (the link's, and the lone reader's,
// which reads nothing while the link is fed), in seconds.
double readerThreadsCpu()
{
    double seconds = 0;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != UdpDatagramReader::kThreadName)
            continue;
        QFile stat(QStringLiteral("/proc/self/task/%1/schedstat").arg(task));
        if (stat.open(QIODevice::ReadOnly))
            seconds += stat.readAll().split(' ').value(0).toLongLong() / 1e9;
    }
    return seconds;
}

// Time the calling thread spent runnable but waiting for a CPU (the machine's load,
// not our work), in ns; 0 where the kernel does not tell.
qint64 runQueueWait()
{
    QFile file(QStringLiteral("/proc/thread-self/schedstat"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

struct Result
{
    int kept = 0;
    double sentMs = 0;
    double burstStallMs = 0; // until done
    double stallMs = 0;
    double stallAtMs = 0;         // when the longest stall began, from the first answer sent
    double cpuWaitMs = 0;         // the GUI thread waiting for a CPU during the round
    double doneMs = -1;           // ours: table up to date; baseline: last answer read
    double paintMs = -1;          // ours: first paint of the table after that
    double cpuPerAnswerUs = 0;    // ours: GUI and reader thread CPU per kept answer
    double readerPerAnswerUs = 0; // ours: the reader thread's part of it
    int bareBeside = -1;          // at-once runs: what the bare reader kept of the same burst
};

} // namespace

int main(int argc, char **argv)
{
    g_clock.start();
    const bool isolated = FakeNetwork::isolate();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The client runs without a console: its log goes to the file only.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    STMsgLogger::installMessageHandler();
    QApplication app(argc, argv);

    int rounds = 4;
    int answers = 1000;
    int padTo = 0;
    int buffer = 212992;
    int growthRounds = 3;
    qint64 paceNs = 0;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--rounds"))
            rounds = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--answers"))
            answers = qBound(1, args[i + 1].toInt(), 60000);
        else if (args[i] == QLatin1String("--size"))
            padTo = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--rcvbuf"))
            buffer = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--pace-us"))
            paceNs = qMax(0, args[i + 1].toInt()) * 1000;
        else if (args[i] == QLatin1String("--growth-rounds"))
            growthRounds = qMax(0, args[i + 1].toInt());
    }
    if (!isolated) {
        std::printf("not in a private network namespace: nothing is sent\n");
        return 1;
    }

    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("config"));
    STMsgLogger::logger().setLogRoot(dir.path());
    STMsgLogger::logger().setLogLevel(3); // the level the client starts with

    UdpCommunication *link = UdpCommunication::getInstance();
    link->udpBind(QStringLiteral("127.0.0.1"));
    if (!link->isBound()) {
        std::printf("the link could not bind port 41234\n");
        return 1;
    }
    // As an operator's account whose kernel grants the stock buffer: the link reads
    // the port through as many sockets of that buffer as it takes.
    link->setReceiveBuffer(buffer / 2);

    BareReader bare(41300, buffer);
    LoneReader lone(41301, buffer, link->receiveSocketCount());

    InputConfigurationWidget::getInstance();
    ScreenGroupManagementWidget::getInstance();
    OutputConfigurationWidget *page = OutputConfigurationWidget::getInstance();
    QTableWidget *table = page->settingsWidget()->nodeTable();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    window.resize(1280, 720);
    window.show();
    QCoreApplication::processEvents();

    // Last change of the node table and every paint of it.
    qint64 lastChange = 0;
    std::vector<qint64> paints;
    QAbstractItemModel *model = table->model();
    QObject::connect(model, &QAbstractItemModel::dataChanged, [&] { lastChange = now(); });
    QObject::connect(model, &QAbstractItemModel::rowsInserted, [&] { lastChange = now(); });
    struct PaintWatch : QObject
    {
        std::vector<qint64> *paints = nullptr;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                paints->push_back(now());
            return false;
        }
    } watch;
    watch.paints = &paints;
    table->viewport()->installEventFilter(&watch);

    QObject probeTarget;
    StallProbe probe(&probeTarget);
    BurstSender sender;
    BurstSender besideSender;

    std::vector<bool> seen;
    int kept = 0;
    qint64 lastHandled = 0;
    double lastHandledCpu = 0;
    auto count = [&](const QByteArray &text) {
        const int n = answerNumber(text);
        if (n < 0 || n >= answers || seen[size_t(n)])
            return;
        seen[size_t(n)] = true;
        ++kept;
        lastHandled = now();
        lastHandledCpu = bench::threadCpu();
    };
    link->setDispatchTrace([&](const char *handler, const QString &text) {
        if (qstrcmp(handler, "setNodeInformation") == 0)
            count(text.toUtf8());
    });
    // The n answers of a round.
    auto burstOf = [&](int n, int round) {
        std::vector<QByteArray> datagrams;
        for (int i = 0; i < n; ++i)
            datagrams.push_back(answer(i, n, round, padTo));
        return datagrams;
    };
    // A new burst of n answers for count().
    auto startCounting = [&](int n) {
        seen.assign(size_t(n), false);
        kept = 0;
        lastHandled = 0;
    };

    // atOnce: the bare reader gets the same burst at the same moment from a sender of
    // its own, so both read while the machine is in the same state.
    auto runBurst = [&](int round, quint16 port, bool atOnce = false) {
        const bool ours = port == Protocol::kLinkPort;
        const bool alone = port == 41301;
        const std::vector<QByteArray> datagrams = burstOf(answers, round);
        startCounting(answers);
        bare.reset(answers);
        paints.clear();
        const qint64 changeBefore = lastChange;
        link->bScan = true;
        const qint64 waitBefore = runQueueWait();
        const double cpuBefore = bench::threadCpu();
        const double readerBefore = ours ? readerThreadsCpu() : 0;
        lastHandledCpu = cpuBefore;
        const qint64 t0 = now();
        if (atOnce)
            besideSender.start(datagrams, answers, 41300, paceNs);
        sender.start(datagrams, answers, port, paceNs);
        // Done when every answer arrived, or 3 s after the last one with none coming.
        runUntil(
            [&] {
                if (alone) {
                    lastHandled = sender.end(); // counted afterwards
                } else if (!ours) {
                    kept = bare.kept();
                    lastHandled = bare.last();
                }
                return kept == answers || (sender.done() && now() - std::max(lastHandled, sender.end()) > 3000000000LL);
            },
            600000);
        // The reader read every kept answer before the GUI thread handled it.
        const double readerCpu = ours ? readerThreadsCpu() - readerBefore : 0;
        sender.join();
        if (atOnce) {
            besideSender.join();
            // The bare reader reads what its buffer still holds.
            runUntil(
                [&] {
                    return bare.kept() == answers || now() - std::max(bare.last(), besideSender.end()) > 100000000LL;
                },
                3000);
        }
        if (alone)
            kept = lone.takeAll(answers);
        const double handledCpu = lastHandledCpu - cpuBefore;
        // The scan's follow-up (700 ms after the last answer) and the last paints.
        runUntil([] { return false; }, 1200);
        Result r;
        r.kept = kept;
        if (atOnce)
            r.bareBeside = bare.kept();
        if (ours && kept > 0) {
            r.cpuPerAnswerUs = (handledCpu + readerCpu) * 1e6 / kept;
            r.readerPerAnswerUs = readerCpu * 1e6 / kept;
        }
        r.sentMs = ms(sender.end() - sender.begin());
        std::tie(r.stallMs, r.stallAtMs) = probe.longestMs(t0, now());
        r.cpuWaitMs = ms(runQueueWait() - waitBefore);
        const qint64 doneAt = ours ? lastChange : lastHandled;
        if (doneAt > t0)
            r.burstStallMs = probe.longestMs(t0, doneAt).first;
        if (ours) {
            if (lastChange > changeBefore) {
                r.doneMs = ms(lastChange - t0);
                for (qint64 p : paints) {
                    if (p >= lastChange) {
                        r.paintMs = ms(p - t0);
                        break;
                    }
                }
            }
        } else if (kept && !alone) {
            r.doneMs = ms(lastHandled - t0);
        }
        if (sender.failed())
            std::printf("  (%d sends failed)\n", sender.failed());
        return r;
    };

    const int datagramSize = answer(answers - 1, answers, 0, padTo).size();
    std::printf("%d answers of %d bytes, receive buffers %d bytes x %d sockets (link), %d bytes (bare reader) and "
                "%d bytes x %d sockets (lone link reader), log level 3 to a file, %s\n",
                answers, datagramSize, receiveBuffer(link->socket->socketDescriptor()), link->receiveSocketCount(),
                receiveBuffer(bare.descriptor()), receiveBuffer(lone.descriptor()), lone.socketCount(),
                paceNs > 0 ? qPrintable(QStringLiteral("one answer every %1 us").arg(paceNs / 1000)) : "back to back");
    std::printf("%-6s %-5s %5s %5s %8s %12s %11s %8s %9s %8s %8s %9s\n", "round", "read", "kept", "lost", "sent ms",
                "burst stall", "round stall", "at", "cpu wait", "done ms", "paint ms", "us/answer");
    auto line = [&](int round, const char *who, const Result &r) {
        std::printf("%-6d %-5s %5d %5d %8.1f %12.1f %11.1f %8.1f %9.1f ", round, who, r.kept, answers - r.kept,
                    r.sentMs, r.burstStallMs, r.stallMs, r.stallAtMs, r.cpuWaitMs);
        if (r.doneMs < 0)
            std::printf("%8s ", "-");
        else
            std::printf("%8.1f ", r.doneMs);
        if (r.paintMs < 0)
            std::printf("%8s ", "-");
        else
            std::printf("%8.1f ", r.paintMs);
        if (r.cpuPerAnswerUs > 0)
            std::printf("%9.1f\n", r.cpuPerAnswerUs);
        else
            std::printf("%9s\n", "-");
        std::fflush(stdout);
    };
    std::vector<Result> ours, bares, lones, together;
    for (int round = 0; round < rounds; ++round) {
        // Interleaved, baselines first: all see the machine in the same state.
        bares.push_back(runBurst(round, 41300));
        line(round + 1, "bare", bares.back());
        lones.push_back(runBurst(round, 41301));
        line(round + 1, "lone", lones.back());
        ours.push_back(runBurst(round, Protocol::kLinkPort));
        line(round + 1, "link", ours.back());
        // The same burst to the link and the bare reader at once.
        together.push_back(runBurst(round, Protocol::kLinkPort, true));
        line(round + 1, "link=", together.back());
        std::printf("%-6d %-5s %5d %5d\n", round + 1, "bare=", together.back().bareBeside,
                    answers - together.back().bareBeside);
    }
    std::printf("node table rows: %d\n", table->rowCount());
    auto summary = [&](const char *what, size_t from, size_t to) {
        std::vector<double> ok, kb, so, sb, d, db, bo, bb;
        for (size_t i = from; i < to; ++i) {
            ok.push_back(ours[i].kept);
            kb.push_back(bares[i].kept);
            so.push_back(ours[i].stallMs);
            sb.push_back(bares[i].stallMs);
            bo.push_back(ours[i].burstStallMs);
            bb.push_back(bares[i].burstStallMs);
            d.push_back(ours[i].doneMs);
            db.push_back(bares[i].doneMs);
        }
        if (ok.empty())
            return;
        // "done" is -1 for a side that kept nothing: no ratio then.
        const double done = median(d), read = median(db);
        char ratio[32] = "no ratio";
        if (done > 0 && read > 0)
            std::snprintf(ratio, sizeof ratio, "ratio %.1f", done / read);
        std::printf("%s (median of %zu): kept link %.0f / bare %.0f of %d; longest stall in the burst link %.1f ms / "
                    "bare %.1f ms, in the round link %.1f ms / bare %.1f ms; done link %.1f ms / read bare %.1f ms "
                    "(%s)\n",
                    what, ok.size(), median(ok), median(kb), answers, median(bo), median(bb), median(so), median(sb),
                    done, read, ratio);
    };
    summary("first burst, rows added", 0, 1);
    summary("repeat bursts, rows updated", 1, ours.size());
    {
        bench::Rounds keptBare, keptLone, keptLink;
        for (size_t i = 0; i < ours.size(); ++i) {
            keptBare.add(bares[i].kept);
            keptLone.add(lones[i].kept);
            keptLink.add(ours[i].kept);
        }
        std::printf("kept of %d (min / median / max of %zu rounds): bare %s, lone link reader %s, link %s\n", answers,
                    ours.size(), keptBare.text(0).c_str(), keptLone.text(0).c_str(), keptLink.text(0).c_str());
    }
    {
        // The link keeps what the bare reader keeps, round by round.
        double worst = 1e9;
        for (size_t i = 0; i < ours.size(); ++i) {
            if (bares[i].kept > 0)
                worst = std::min(worst, double(ours[i].kept) / bares[i].kept);
        }
        if (worst < 1e9)
            std::printf("kept by the link over kept by the bare reader, worst round: %.3f (target >= 0.95: %s)\n",
                        worst, worst >= 0.95 ? "met" : "MISSED");
        // Rounds one after the other meet the machine in different states; the runs
        // at once ("link=" / "bare=") do not.
        bench::Rounds keptLink, keptBare;
        double worstAtOnce = 1e9;
        for (const Result &r : together) {
            keptLink.add(r.kept);
            keptBare.add(r.bareBeside);
            if (r.bareBeside > 0)
                worstAtOnce = std::min(worstAtOnce, double(r.kept) / r.bareBeside);
        }
        if (!together.empty())
            std::printf("the same burst at once, kept (min / median / max): link %s, bare reader %s\n",
                        keptLink.text(0).c_str(), keptBare.text(0).c_str());
        if (worstAtOnce < 1e9)
            std::printf("kept by the link over kept by the bare reader at once, worst round: %.3f (target >= 0.95: "
                        "%s)\n",
                        worstAtOnce, worstAtOnce >= 0.95 ? "met" : "MISSED");
    }

    // Growth of the CPU per answer from 250 to 1000 answers, sizes interleaved.
    // The table fed from memory (a floor): a plain QTableWidget as wide as the node
    // table, shown, fed the same answers on the GUI thread (each parsed, its row found
    // by uuid, appended or its cells set), 10 ms of answers per turn of the event loop
    // as the link hands them. GUI thread CPU per answer, paints included.
    QTableWidget bareTable(0, table->columnCount());
    bareTable.resize(1280, 720);
    bareTable.show();
    QHash<QString, int> bareRows;
    // One answer into a bare table: parsed, its row found by uuid, appended or its
    // cells set.
    auto showAnswer = [](QTableWidget &into, QHash<QString, int> &rows, const QByteArray &datagram) {
        const QJsonObject o = QJsonDocument::fromJson(datagram).object();
        const QString uuid = o.value(QStringLiteral("uuid")).toString();
        const QStringList texts = {
            o.value(QStringLiteral("node_name")).toString(),
            o.value(QStringLiteral("node_ip")).toString(),
            o.value(QStringLiteral("node_mac")).toString(),
            o.value(QStringLiteral("hw_name")).toString(),
            o.value(QStringLiteral("version")).toObject().value(QStringLiteral("software_version")).toString(),
            uuid};
        int row = rows.value(uuid, -1);
        if (row < 0) {
            row = into.rowCount();
            into.insertRow(row);
            rows.insert(uuid, row);
        }
        for (int c = 0; c < into.columnCount(); ++c) {
            const QString &text = texts.at(c % texts.size());
            if (QTableWidgetItem *item = into.item(row, c))
                item->setText(text);
            else
                into.setItem(row, c, new QTableWidgetItem(text));
        }
    };
    auto feedBareTable = [&](int n, int round) {
        const std::vector<QByteArray> datagrams = burstOf(n, round);
        QCoreApplication::processEvents();
        const double cpuBefore = bench::threadCpu();
        QElapsedTimer slice;
        slice.start();
        for (const QByteArray &datagram : datagrams) {
            showAnswer(bareTable, bareRows, datagram);
            if (slice.elapsed() >= UdpCommunication::kReceiveSliceMs) {
                QCoreApplication::processEvents();
                slice.restart();
            }
        }
        QCoreApplication::processEvents();
        return (bench::threadCpu() - cpuBefore) * 1e6 / n;
    };

    // A second bare table fed as a plain Qt program is: the same burst over the
    // loopback to a QUdpSocket on the GUI thread (the stock buffer), each answer read,
    // parsed and shown as it comes, with the same bookkeeping per answer as the link's
    // trace (its number, the time, the thread's CPU). GUI thread CPU from the first
    // answer sent to the last one read, per answer read. The link reads on a thread of
    // its own, whose CPU the link's figure leaves out; this table's reads are in its.
    QTableWidget netTable(0, table->columnCount());
    netTable.resize(1280, 720);
    netTable.show();
    QHash<QString, int> netRows;
    constexpr quint16 kNetTablePort = 41302;
    QUdpSocket netSocket;
    {
        // A buffer that holds the whole burst where the machine lets us force one: a
        // GUI thread that reads as answers come keeps only what the stock buffer
        // holds, and then it would be compared over fewer answers.
        const int fd = openLoopbackReader(kNetTablePort, buffer);
        const int half = 8 * 1024 * 1024;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &half, sizeof half);
        std::printf("bare table from a socket: receive buffer %d bytes\n", receiveBuffer(fd));
        netSocket.setSocketDescriptor(fd, QAbstractSocket::BoundState, QIODevice::ReadOnly);
    }
    // Kept answers and the CPU per kept answer, counted by the link's own trace
    // bookkeeping (count), which reads the burst's size from answers.
    auto feedNetTable = [&](int n, int round) {
        answers = n;
        const std::vector<QByteArray> datagrams = burstOf(n, round);
        startCounting(n);
        QCoreApplication::processEvents();
        const double cpuBefore = bench::threadCpu();
        lastHandledCpu = cpuBefore;
        const QMetaObject::Connection reading = QObject::connect(&netSocket, &QUdpSocket::readyRead, [&] {
            while (netSocket.hasPendingDatagrams()) {
                const QNetworkDatagram d = netSocket.receiveDatagram();
                showAnswer(netTable, netRows, d.data());
                count(d.data());
            }
        });
        sender.start(datagrams, n, kNetTablePort, paceNs);
        runUntil(
            [&] { return kept == n || (sender.done() && now() - std::max(lastHandled, sender.end()) > 300000000LL); },
            60000);
        sender.join();
        QObject::disconnect(reading);
        return std::make_pair(kept, kept > 0 ? (lastHandledCpu - cpuBefore) * 1e6 / kept : 0.0);
    };

    if (growthRounds > 0) {
        const int full = answers;
        // Their rows exist before the first measured round, as the link's do by now.
        feedBareTable(1000, 0);
        feedNetTable(1000, 0);
        std::map<int, bench::Rounds> perAnswer, readerOf, keptOf, bareOf, netOf, netKeptOf;
        for (int round = 0; round < growthRounds; ++round) {
            for (int n : {250, 1000}) {
                answers = n;
                bareOf[n].add(feedBareTable(n, rounds + round));
                const std::pair<int, double> net = feedNetTable(n, rounds + round);
                netKeptOf[n].add(net.first);
                if (net.first > 0)
                    netOf[n].add(net.second);
                const Result r = runBurst(rounds + round, Protocol::kLinkPort);
                // A round that kept nothing has no figure per answer.
                if (r.kept > 0) {
                    perAnswer[n].add(r.cpuPerAnswerUs);
                    readerOf[n].add(r.readerPerAnswerUs);
                }
                keptOf[n].add(r.kept);
            }
        }
        answers = full;
        std::printf("\nCPU per kept answer (us, min / median / max of %d rounds, rounds interleaved): the link's GUI "
                    "and reader threads beside a bare table's GUI thread, fed the same answers:\n",
                    growthRounds);
        for (const auto &e : keptOf) {
            const bench::Rounds &link = perAnswer[e.first];
            if (link.empty()) {
                std::printf("  %5d answers: the link kept none in any round, no ratio\n", e.first);
                continue;
            }
            std::printf("  %5d answers: link %s (of it the reader thread %s; kept %s)\n", e.first, link.text(1).c_str(),
                        readerOf[e.first].text(1).c_str(), e.second.text(0).c_str());
            // The baseline: as the link, it reads each answer from a socket as it comes
            // and turns the event loop between them.
            const bench::Rounds &netRounds = netOf[e.first];
            if (netRounds.median() > 0)
                std::printf("         bare table from a socket %s (read %s), link / that table %.1fx (target <= 5x: "
                            "%s)\n",
                            netRounds.text(1).c_str(), netKeptOf[e.first].text(0).c_str(),
                            link.median() / netRounds.median(),
                            link.median() <= 5 * netRounds.median() ? "met" : "MISSED");
            else
                std::printf("         bare table from a socket: no answer read, no ratio\n");
            // A floor, not a baseline: no socket, and a thousand answers in one turn.
            const bench::Rounds &bareRounds = bareOf[e.first];
            if (bareRounds.median() > 0)
                std::printf("         bare table from memory %s, link / that table %.1fx (a floor: it reads no "
                            "socket and takes 10 ms of answers a turn)\n",
                            bareRounds.text(1).c_str(), link.median() / bareRounds.median());
        }
        if (perAnswer[250].empty() || perAnswer[1000].empty()) {
            std::printf("growth from 250 to 1000: a size without a kept answer, no ratio\n");
        } else {
            const double growth = perAnswer[1000].median() / perAnswer[250].median();
            std::printf("growth from 250 to 1000: %.2fx (target <= 1.2x: %s)\n", growth,
                        growth <= 1.2 ? "met" : "MISSED");
        }
    }

    // Quiet afterwards: the GUI thread must sleep, not poll the socket it no longer reads.
    probe.stop();
    runUntil([] { return false; }, 100);
    const double before = bench::threadCpu();
    runUntil([] { return false; }, 2000, 500);
    const double cpu = (bench::threadCpu() - before) * 1e3;
    std::printf("GUI thread CPU while quiet: %.1f ms in 2000 ms (the link's 3 s watchdog timer included)\n", cpu);
    link->setDispatchTrace(nullptr);
    return 0;
}
