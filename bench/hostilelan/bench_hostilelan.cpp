// Floods from a fake sender on 127.0.0.x against the link bound to 127.0.0.1:
//   reports - "GetWindows" reports of about 60 KB, one after the other from one host:
//             resident memory per report, the records the redraw then walks, and the
//             redraw's time;
//   scode   - "[media.scode]" replies of 22 bytes at a fixed rate from a sender thread,
//             with a discovery answer (a probe) every 500 ms and one after the flood:
//             how long each probe waits before the link handles it. Once from a host
//             the client never found, once from a registered output node.
// Baseline for both: the same flood of a datagram no handler acts on.
// Usage: bench_hostilelan [reports] [scode-seconds]

#include "benchcommon.h"
#include "fakenode.h"
#include "fakewallhost.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "msubcardmanage.h"
#include "udpcommunication.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The second field of statm is the number of resident pages, so it is multiplied by the page size:
// 25600 pages of 4096 bytes give 100 MB. An unreadable file or a line with too few fields gives 0.
double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// A report as a hostile host writes it: as many short six-element entries as fit
// in about 60 KB.
QByteArray bigReport(int salt)
{
    QByteArray text = "{GetWindows;600001";
    int i = 0;
    // The size is tested before an entry is added, so the text passes 61440 bytes by less than one
    // entry of at most 23 bytes. That keeps it below the 65507 bytes one IPv4 UDP datagram can
    // carry.
    while (text.size() < 60 * 1024) {
        text += ";9.9.9." + QByteArray::number((i + salt) % 250) + "-0,u," + QByteArray::number(i % 100) + ",0,1,1";
        ++i;
    }
    return text + "}";
}

void runReports(UdpCommunication *link, int reports)
{
    QUdpSocket sender;
    if (!sender.bind(QHostAddress(QStringLiteral("127.0.0.5")), 0)) {
        std::printf("reports: cannot bind 127.0.0.5\n");
        return;
    }
    int handled = 0;
    // The trace refers to locals of this function, so it has to be removed before the function
    // returns.
    link->setDispatchTrace([&](const char *handler, const QString &) {
        if (qstrcmp(handler, "getOpenWindows") == 0)
            ++handled;
    });
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    model->clearWindows(1);
    const QByteArray probe = bigReport(0);
    // The first semicolon stands before 600001 and not before an entry, hence the minus one.
    std::printf("reports: %d of %d bytes (%d entries each) from 127.0.0.5\n", reports, int(probe.size()),
                int(probe.count(';')) - 1);
    // Warm up the allocator with one report, then measure.
    sender.writeDatagram(probe, QHostAddress::LocalHost, Protocol::kLinkPort);
    QElapsedTimer guard;
    guard.start();
    while (handled < 1 && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The warm-up report is already counted in handled. From here report i is done when handled
    // reaches i + 1, and the printed count takes one off again.
    const double before = residentMb();
    QElapsedTimer t;
    t.start();
    // Each report is sent only after the wait for the one before, so reports do not pile up in the
    // socket's receive buffer. The guard is restarted for each report and ends its wait after 5
    // seconds.
    for (int i = 1; i <= reports; ++i) {
        sender.writeDatagram(bigReport(i), QHostAddress::LocalHost, Protocol::kLinkPort);
        guard.restart();
        while (handled < i + 1 && guard.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const double took = t.elapsed() / 1000.0;
    const double after = residentMb();
    const int walk = model->getWindowList(1).size();
    std::printf("  handled %d reports in %.2f s; resident %.1f -> %.1f MB: %.4f MB per report\n", handled - 1, took,
                before, after, (after - before) / reports);
    std::printf("  records the redraw walks: %d\n", walk);
    // The timer is stopped and its timeout method called directly, so that the time covers just
    // one redraw, started here.
    link->refreshWindowTimer.stop();
    QElapsedTimer r;
    r.start();
    link->refreshWindowTimerTimeout();
    std::printf("  redraw (openWindows2) took %.1f ms\n", r.nsecsElapsed() / 1e6);
    link->setDispatchTrace(nullptr);
}

// One discovery answer on its way through the link. The sender thread writes sent and the dispatch
// trace writes the rest, both under the lock in runScode; handled means nothing until done is set.
struct Probe
{
    Clock::time_point sent;
    Clock::time_point handled;
    bool done = false;
};

// A separate thread sends at a fixed rate while this thread runs the event loop. A slow handler
// therefore cannot slow the flood down, and the backlog it causes shows up in the probe delays.
void runScode(UdpCommunication *link, const char *label, const QByteArray &payload, int rate, int seconds)
{
    // Guards probes while the sender thread lives. After the join below only this thread uses the
    // map, which is why the evaluation takes no lock.
    std::mutex lock;
    std::map<int, Probe> probes;
    std::atomic<bool> senderDone{false};
    std::atomic<int> sentFlood{0};

    link->setDispatchTrace([&](const char *handler, const QString &text) {
        if (qstrcmp(handler, "setNodeInformation") != 0)
            return;
        const int at = text.indexOf(QLatin1String("bench-probe-"));
        if (at < 0)
            return;
        // The marker is 12 characters long. From bench-probe-7"} the text after it is 7"}, and the
        // part before the quote gives probe 7.
        const int n = text.mid(at + 12).section(QLatin1Char('"'), 0, 0).toInt();
        std::lock_guard<std::mutex> g(lock);
        Probe &p = probes[n];
        // Only the first handling of a probe counts; a later one must not stretch its delay.
        if (!p.done) {
            p.handled = Clock::now();
            p.done = true;
        }
    });

    std::thread sender([&] {
        const int flood = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int probeSocket = ::socket(AF_INET, SOCK_DGRAM, 0);
        // The port stays 0, so the system picks a free one. The address is the one main later
        // registers as an output node, which is what turns the same flood from an unknown host's
        // into a known node's.
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.6", &from.sin_addr);
        ::bind(flood, reinterpret_cast<sockaddr *>(&from), sizeof from);
        sockaddr_in probeFrom{};
        probeFrom.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.7", &probeFrom.sin_addr);
        ::bind(probeSocket, reinterpret_cast<sockaddr *>(&probeFrom), sizeof probeFrom);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(Protocol::kLinkPort);
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        auto sendProbe = [&](int n) {
            const QByteArray json = "{\"node_model\":\"input\",\"node_ip\":\"127.0.0.7\",\"node_name\":\"probe\","
                                    "\"uuid\":\"bench-probe-"
                                    + QByteArray::number(n) + "\"}";
            {
                // The time is stored before the datagram leaves. Otherwise the link could handle
                // the probe before its sending time was set.
                std::lock_guard<std::mutex> g(lock);
                probes[n].sent = Clock::now();
            }
            ::sendto(probeSocket, json.constData(), size_t(json.size()), 0, reinterpret_cast<sockaddr *>(&to),
                     sizeof to);
        };
        const auto start = Clock::now();
        const int total = rate * seconds;
        const auto gap = std::chrono::nanoseconds(1000000000LL / rate);
        int probe = 0;
        for (int i = 0; i < total; ++i) {
            // Each send time is computed from the start and not from the previous send, so delays
            // do not add up. At 100 per second datagram 50 is due at 500 ms; a thread that has
            // fallen behind sends at once until it has caught up.
            std::this_thread::sleep_until(start + gap * i);
            ::sendto(flood, payload.constData(), size_t(payload.size()), 0, reinterpret_cast<sockaddr *>(&to),
                     sizeof to);
            sentFlood.store(i + 1);
            // At a rate of 100 this holds for i = 0, 50, 100 and so on, so 5 seconds give 10
            // probes, plus the one after the loop. A rate of 1 would make the divisor 0, so 1 is
            // used instead.
            if (i % (rate / 2 > 0 ? rate / 2 : 1) == 0)
                sendProbe(++probe);
        }
        // This probe queues up behind whatever is left of the flood, so its delay shows how long
        // the backlog takes to drain.
        sendProbe(++probe);
        ::close(flood);
        ::close(probeSocket);
        // Set only after the last probe is in the map. The waiting loop relies on this: once it
        // sees the flag, the map is not empty and its highest number is the final probe.
        senderDone.store(true);
    });

    const auto start = Clock::now();
    // A lost final probe would keep the loop waiting forever, so it gives up 180 seconds after the
    // planned end of the flood.
    const auto limit = std::chrono::seconds(seconds + 180);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (senderDone.load()) {
            std::lock_guard<std::mutex> g(lock);
            const Probe &last = probes.rbegin()->second;
            if (last.done)
                break;
        }
        if (Clock::now() - start > limit)
            break;
    }
    sender.join();
    link->setDispatchTrace(nullptr);

    std::vector<double> delays;
    int lost = 0;
    // The map is walked in order of probe number, so this ends as the delay of the highest probe
    // that was handled. It has to be taken here, since the sort below orders the delays by size.
    double lastDelay = -1;
    for (const auto &kv : probes) {
        if (!kv.second.done) {
            ++lost;
            continue;
        }
        const double d = std::chrono::duration<double>(kv.second.handled - kv.second.sent).count();
        delays.push_back(d);
        lastDelay = d;
    }
    std::sort(delays.begin(), delays.end());
    std::printf("%-38s %5d/s x %ds: probe delay median %10.3f ms, max %10.3f ms, after the flood %10.3f ms%s\n", label,
                rate, seconds, delays.empty() ? -1.0 : bench::median(delays) * 1000,
                delays.empty() ? -1.0 : delays.back() * 1000, lastDelay * 1000, lost ? " (some probes lost)" : "");
    // Let anything still queued run out before the next round.
    const auto settle = Clock::now();
    // Probe numbers start at 1 again in each round, so a probe handled late would be booked to the
    // next one.
    while (Clock::now() - settle < std::chrono::milliseconds(300))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char **argv)
{
    if (!FakeNetwork::isolate() && !FakeNetwork::isIsolated()) {
        std::printf("needs a private network namespace (run under scripts/netns.sh)\n");
        return 1;
    }
    // Qt reads both variables while it starts up, so they must be set before the application
    // object exists. The rules mute the log categories, which keeps the cost of printing out of
    // the times.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;*.warning=false");
    QApplication app(argc, argv);
    // The count is later a divisor, so it must not be 0. Text that is no number also becomes 1.
    const int reports = argc > 1 ? qMax(1, atoi(argv[1])) : 200;
    const int seconds = argc > 2 ? qMax(1, atoi(argv[2])) : 5;
    // The client writes its config files under the working folder: keep them out of
    // the one the benchmark was started from.
    QTemporaryDir dir;
    // The config paths are relative, so the folder has to change before the link and the models
    // are first used.
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("config"));

    UdpCommunication *link = UdpCommunication::getInstance();
    link->udpBind(QStringLiteral("127.0.0.1"));
    if (!link->isBound()) {
        std::printf("link not bound\n");
        return 1;
    }
    FakeWallHost host;
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    SCREEN_CONF s;
    s.nIndexScreen = 0;
    // Group 1 is the wall that runReports clears and counts the windows of.
    s.nIndexScreenGroup = 1;
    s.nWidth = 1920;
    s.nHeight = 1080;
    model->setScreenConf(1, 0, s);
    MScreenViewWidget view;
    view.resize(1280, 720);
    view.show();
    view.screenLayout();
    QCoreApplication::processEvents();

    runReports(link, reports);

    const QByteArray scode = "[media.scode];600001;}";
    // One byte longer than the other payload and otherwise built alike, so a difference in delay
    // comes from the handling and not from the transport.
    const QByteArray inert = "[nothing.here];600001;}";
    runScode(link, "baseline: inert datagram", inert, 100, seconds);
    runScode(link, "scode from an unknown host", scode, 100, seconds);
    // Registering the node has to wait until the unknown host round is over, because both rounds
    // flood from 127.0.0.6.
    SUB_CARD_CONF decoder;
    decoder.node_model = QStringLiteral("output");
    decoder.uuid = QStringLiteral("bench-decoder");
    decoder.node_ip = QStringLiteral("127.0.0.6");
    decoder.online = true;
    MSubCardManage::getInstance()->setOutputCardConf(decoder);
    runScode(link, "scode from a registered output node", scode, 100, seconds);
    // A gap of 0.5 ms instead of 10 ms, 4000 datagrams in all. The baseline is repeated because
    // the delays at 100 per second say nothing about this rate.
    runScode(link, "baseline: inert datagram", inert, 2000, 2);
    runScode(link, "scode from a registered output node", scode, 2000, 2);
    return 0;
}
