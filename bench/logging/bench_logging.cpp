// What the message log costs at the level the client ships with (every message
// written to the log file and passed on to stderr, which goes to a file here):
//   layout  - building and sending the whole "SetWindows" of 300 windows on an 8 x 8
//             wall (the 10 ms pause before the audio command measured alone and taken
//             off; the client hears its own multicast, so the echo is received and
//             logged inside that pause), beside the same layout with logging off;
//   send    - the log's share of sending one 16 KB text, beside its share of sending
//             one 512-byte text (what a cut copy of the long one costs);
//   flood   - a fake sender on 127.0.0.2 sending 64 KB datagrams (plain text, then
//             window reports) for a few seconds while the event loop runs freely: how
//             fast the log folder and stderr grow, beside the bytes received.
// Ours and the baseline alternate round by round.
// Runs in a private network namespace: everything goes to the loopback only.

#include "benchcommon.h"
#include "benchwall.h"
#include "cwindowwidget.h"
#include "fakenode.h"
#include "fakewallhost.h"
#include "fhelper.h"
#include "messagelog.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "msubcardmanage.h"
#include "udpcommunication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsView>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using namespace bench;

constexpr int kInputs = 30;

// Logging as shipped, or nothing written anywhere.
void setLogging(bool on)
{
    QLoggingCategory::setFilterRules(on ? QString()
                                        : QStringLiteral("*.debug=false\n*.info=false\n*.warning=false\n"
                                                         "*.critical=false"));
}

QString inputIp(int i)
{
    return QStringLiteral("192.168.1.%1").arg(10 + i);
}

void buildModel()
{
    installWall();
    MSubCardManage *registry = MSubCardManage::getInstance();
    registry->inputCardMap.clear();
    for (int i = 0; i < kInputs; ++i) {
        SUB_CARD_CONF card;
        card.nIndexCard = i + 1;
        card.node_model = QStringLiteral("input");
        card.strName = QStringLiteral("in%1").arg(i + 1);
        card.node_ip = inputIp(i);
        card.online = true;
        registry->inputCardMap.insert(card.nIndexCard, card);
    }
}

void openAll(MScreenViewWidget *view)
{
    for (int i = 0; i < kWindows; ++i) {
        CWindowWidget *w = view->getFreeWindow();
        WINDOW_CONF rec = w->getWindowConf();
        rec.nIndexCard = i % kInputs + 1;
        const QRect r = windowRect(i);
        rec.nX = r.x();
        rec.nY = r.y();
        rec.nWidth = r.width();
        rec.nHeight = r.height();
        w->setWindowConf(rec, true);
        view->showWindow(w, false);
    }
}

// A datagram of about 64 KB: plain text, or a window report of as many entries as fit.
QByteArray floodDatagram(bool report)
{
    constexpr int kSize = 65000;
    if (!report)
        return QByteArray(kSize, 'x');
    QByteArray text = "{GetWindows;600001";
    for (int i = 0; text.size() < kSize - 80; ++i) {
        text += ";10.99.0." + QByteArray::number(2 + i % 8) + "-0,udp://224.168.0." + QByteArray::number(2 + i % 8)
                + ":30000," + QByteArray::number(i % 7680) + ",0,960,540";
    }
    return text + "}";
}

struct FloodResult
{
    int handled = 0;
    int sent = 0;
    double seconds = 0;
    qint64 logBytes = 0;
    qint64 stderrBytes = 0;
    qint64 receivedBytes = 0;
};

// Sends `datagram` from 127.0.0.2 to the link at `perSecond` for `seconds`, while the
// event loop runs freely and the link reads and logs what arrives.
FloodResult flood(const QByteArray &datagram, int perSecond, double seconds, const QString &logFolder,
                  const QString &stderrPath, int *handledCounter)
{
    FloodResult r;
    const qint64 log0 = folderBytes(logFolder);
    const qint64 err0 = QFileInfo(stderrPath).size();
    const int handled0 = *handledCounter;

    // The sender keeps its own clock: while datagrams keep coming the receive path
    // may not return to the event loop at all.
    std::atomic<int> sent{0};
    std::thread sender([&] {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = inet_addr("127.0.0.2");
        ::bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof from);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(41234);
        to.sin_addr.s_addr = inet_addr("127.0.0.1");
        const auto start = std::chrono::steady_clock::now();
        const auto gap = std::chrono::microseconds(1000000 / perSecond);
        const auto end = start + std::chrono::microseconds(qint64(seconds * 1e6));
        for (int n = 0; start + gap * n < end; ++n) {
            std::this_thread::sleep_until(start + gap * n);
            if (::sendto(fd, datagram.constData(), size_t(datagram.size()), 0, reinterpret_cast<sockaddr *>(&to),
                         sizeof to)
                == datagram.size())
                ++sent;
        }
        ::close(fd);
    });
    QElapsedTimer t;
    t.start();
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    sender.join();
    // What is still queued is read and logged before the sizes are taken.
    QEventLoop drain;
    QTimer::singleShot(300, &drain, &QEventLoop::quit);
    drain.exec();
    r.seconds = t.nsecsElapsed() / 1e9;
    r.sent = sent;
    r.handled = *handledCounter - handled0;
    r.logBytes = folderBytes(logFolder) - log0;
    r.stderrBytes = QFileInfo(stderrPath).size() - err0;
    r.receivedBytes = qint64(r.handled) * datagram.size();
    return r;
}

void printFlood(const char *name, const FloodResult &r)
{
    const double mb = 1024.0 * 1024.0;
    std::printf("%-28s %6d of %6d datagrams handled in %.1f s, received %.1f MB/s\n", name, r.handled, r.sent,
                r.seconds, r.receivedBytes / mb / r.seconds);
    std::printf("%-28s %9.2f MB/s  (%.0f bytes per datagram)\n", "  log folder growth", r.logBytes / mb / r.seconds,
                r.handled ? double(r.logBytes) / r.handled : 0.0);
    std::printf("%-28s %9.2f MB/s  (%.0f bytes per datagram)\n", "  stderr growth", r.stderrBytes / mb / r.seconds,
                r.handled ? double(r.stderrBytes) / r.handled : 0.0);
    std::printf("%-28s %9.3f  (log + stderr bytes per received byte)\n", "  ratio to the traffic",
                r.receivedBytes ? double(r.logBytes + r.stderrBytes) / r.receivedBytes : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bool isolated = FakeNetwork::isolate();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkora"));
    const int rounds = argc > 1 ? qMax(5, atoi(argv[1])) : 40;
    const double floodSeconds = argc > 2 ? qMax(0.0, atof(argv[2])) : 3.0; // 0: no flood

    QTemporaryDir dir;
    const QString stderrPath = dir.filePath(QStringLiteral("stderr.txt"));
    const QString logFolder = dir.filePath(QStringLiteral("Log"));
    {
        // The previous handler writes to stderr: a file here, as when the client's
        // output is kept.
        const int fd = ::open(QFile::encodeName(stderrPath).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 2);
        ::close(fd);
    }
    // The shipped set-up: level 3 (all four level keys default to true), handler installed.
    STMsgLogger::logger().setLogRoot(dir.path());
    STMsgLogger::logger().setLogLevel(3);
    STMsgLogger::installMessageHandler();
    setLogging(true);

    UdpCommunication *link = UdpCommunication::getInstance();
    if (isolated)
        link->udpBind(QStringLiteral("127.0.0.1"));
    std::printf("network: %s\n", link->isBound() ? "private namespace, link bound to 127.0.0.1"
                                                 : "not isolated: link left unbound, nothing is sent");
    int handled = 0;
    link->setDispatchTrace([&handled](const char *handler, const QString &) {
        if (qstrcmp(handler, "checkAckReply") == 0)
            ++handled;
    });

    // ---- flood ---- (before the wall view exists: reports fill no window list)
    if (link->isBound() && floodSeconds > 0) {
        const int rate = 1000;
        std::printf("flood: 64 KB datagrams at %d/s for %.1f s from 127.0.0.2\n", rate, floodSeconds);
        printFlood("plain 64 KB datagrams",
                   flood(floodDatagram(false), rate, floodSeconds, logFolder, stderrPath, &handled));
        printFlood("64 KB window reports",
                   flood(floodDatagram(true), rate, floodSeconds, logFolder, stderrPath, &handled));
    }

    FakeWallHost host;
    buildModel();
    MScreenViewWidget view;
    view.graphicsView()->setFrameShape(QFrame::NoFrame);
    view.resize(1920, 1080);
    view.show();
    view.screenLayout();
    QCoreApplication::processEvents();
    openAll(&view);
    QCoreApplication::processEvents();
    view.graphicsView()->viewport()->setUpdatesEnabled(false);
    CWindowWidget *top = view.listOpenWindowWidget.last();

    // ---- layout ----
    Stat pause, layoutOn, layoutOff;
    const qint64 logBeforeLayouts = folderBytes(logFolder);
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        FHelper::Sleep(10);
        pause.add(ms(t.nsecsElapsed()));
        for (int k = 0; k < 2; ++k) {
            const bool on = (i + k) % 2 == 0;
            setLogging(on);
            t.restart();
            view.standardOpenWindow(top, false);
            (on ? layoutOn : layoutOff).add(ms(t.nsecsElapsed()));
        }
    }
    setLogging(true);
    std::printf("layout of %d windows (the command is about 16 KB); the log grows %.0f bytes per layout\n",
                int(view.listOpenWindowWidget.size()), double(folderBytes(logFolder) - logBeforeLayouts) / rounds);
    const double onMs = layoutOn.median() - pause.median();
    const double offMs = layoutOff.median() - pause.median();
    std::printf("%-28s %9.3f ms  (call %.3f - pause %.3f)  target < 2 ms\n", "layout send, log as shipped", onMs,
                layoutOn.median(), pause.median());
    std::printf("%-28s %9.3f ms  (call %.3f)  ratio %.2f\n", "  baseline: logging off", offMs, layoutOff.median(),
                onMs / qMax(offMs, 1e-6));

    // ---- line ----
    // One short line as the client writes dozens per layout (the stream plan of each
    // input), logged as shipped and with logging off.
    Stat lineOn, lineOff;
    for (int i = 0; i < rounds * 5; ++i) {
        for (int k = 0; k < 2; ++k) {
            const bool on = (i + k) % 2 == 0;
            setLogging(on);
            QElapsedTimer t;
            t.start();
            for (int n = 0; n < 10; ++n)
                qDebug() << "StreamMulticastPlan::forAddress---"
                         << "组播IP = " << QStringLiteral("224.168.1.10") << "主码流端口 = " << 31064
                         << "次码流1端口 = " << 31065 << "次码流2端口 = " << 31066 << "抓图流端口 = " << 31067
                         << "抓图流IP: " << QStringLiteral("224.169.1.10");
            (on ? lineOn : lineOff).add(ms(t.nsecsElapsed()) / 10);
        }
    }
    setLogging(true);
    std::printf("%-28s %9.4f ms\n", "one debug line, as shipped", lineOn.median());
    std::printf("%-28s %9.4f ms  ratio %.1f\n", "  baseline: logging off", lineOff.median(),
                lineOn.median() / qMax(lineOff.median(), 1e-6));

    // ---- send ----
    // The log's share of one send: logged minus unlogged, for a long and a short text.
    const QString longText = QStringLiteral("{SetWindows;600001") + QString(16384 - 20, QLatin1Char('w'))
                             + QLatin1Char('}');
    const QString shortText = QStringLiteral("{SetWindows;600001") + QString(512 - 20, QLatin1Char('w'))
                              + QLatin1Char('}');
    // To a unicast address nobody reads: no echo, the send alone.
    const QString target = QStringLiteral("127.0.0.9");
    Stat longOn, longOff, shortOn, shortOff;
    for (int i = 0; i < rounds * 5; ++i) {
        for (int k = 0; k < 4; ++k) {
            const int which = (i + k) % 4;
            const bool on = which < 2;
            const bool isLong = which % 2 == 0;
            setLogging(on);
            QElapsedTimer t;
            t.start();
            link->send(target, 41234, isLong ? longText : shortText);
            const double v = ms(t.nsecsElapsed());
            (isLong ? (on ? longOn : longOff) : (on ? shortOn : shortOff)).add(v);
        }
    }
    setLogging(true);
    const double longShare = longOn.median() - longOff.median();
    const double shortShare = shortOn.median() - shortOff.median();
    std::printf("%-28s %9.4f ms  (send logged %.4f, unlogged %.4f)\n", "log share, 16 KB text", longShare,
                longOn.median(), longOff.median());
    std::printf("%-28s %9.4f ms  (send logged %.4f, unlogged %.4f)  ratio %.2f  target <= 1 (+noise)\n",
                "  baseline: 512-byte text", shortShare, shortOn.median(), shortOff.median(),
                longShare / qMax(shortShare, 1e-6));
    return 0;
}
