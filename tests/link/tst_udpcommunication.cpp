#include <QtTest>
#include <QApplication>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "faketime.h"
#include "fakelinkpeers.h"
#include "fakenode.h"
#include "udpcommunication.h"

class TestUdpCommunication : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dispatchOrder_data();
    void dispatchOrder();
    void receiveFromSocket();
    void ackNotice_data();
    void ackNotice();
    void sendByteExact_data();
    void sendByteExact();
    void sendParsesDecimalAddresses();
    void sendMulticastHeardByNodesAndLink();
    void sharedPortHandlesGroupAndBroadcastOnce();
    void sendRefusesBadAddress();
    void waitForReplyTimesOut();
    void waitForReplyEndsOnReply();
    void waitForReplyFromCountsOnlyItsSenders();
    void watchdog();
    void burstIsNotLost();
    void burstWhileGuiThreadBusy();
    void burstKeepsEveryDatagramWhole();
    void longBurstLetsEventLoopTurn();
    void closingSocketFreesPort();

private:
    QStringList m_trace;
    UdpCommunication *link = nullptr;
    FakeNode *m_output = nullptr;
};

void TestUdpCommunication::initTestCase()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    link = UdpCommunication::getInstance();
    QCOMPARE(UdpCommunication::getInstance(), link);
    m_output = new FakeNode(FakeNode::Output, QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.1"), this);
    QVERIFY2(m_output->start(), qPrintable(m_output->errorString()));

    // Before login the link sends nothing; Qt would otherwise bind a random port.
    QVERIFY(!link->send(QStringLiteral("127.0.0.3"), 41234, QStringLiteral("early")));
    QCOMPARE(link->socket->state(), QAbstractSocket::UnconnectedState);
    QVERIFY(!m_output->waitForDatagrams(1, 200));

    link->udpBind(QStringLiteral("not an address"));
    QVERIFY(!link->isBound());
    QVERIFY(link->localIp.isEmpty());

    link->udpBind(QStringLiteral("127.0.0.1"));
    QVERIFY(link->isBound());
    QCOMPARE(link->localIp, QStringLiteral("127.0.0.1"));
    QCOMPARE(link->socket->localPort(), quint16(41234));
    QCOMPARE(link->socket->localAddress(), QHostAddress(QHostAddress::AnyIPv4));
    QCOMPARE(link->socket->socketOption(QAbstractSocket::MulticastTtlOption).toInt(), 1);
    QVERIFY(link->socket->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt() > 212992);
}

void TestUdpCommunication::init()
{
    m_trace.clear();
    link->setDispatchTrace([this](const char *handler, const QString &) { m_trace << QString::fromLatin1(handler); });
    link->bScan = false;
    link->bReplyReceived = false;
    m_output->clearReceived();
}

void TestUdpCommunication::cleanup()
{
    link->setDispatchTrace(nullptr);
    // Let what a test sent to the link arrive here, not in the next test.
    QTest::qWait(20);
}

void TestUdpCommunication::dispatchOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("handlers");
    const QStringList tail = {QStringLiteral("setNodeInformation"), QStringLiteral("checkAckReply")};

    QTest::newRow("empty") << QString() << tail;
    QTest::newRow("no marker") << "hello" << tail;
    QTest::newRow("markers are case-sensitive") << "getwindows [NET] callscene" << tail;
    QTest::newRow("scene report before scene names")
        << "{CallScene;1;2}{GetSceneNames;1;}" << (QStringList{"setCurrentRoundScene", "setSceneData"} + tail);
    QTest::newRow("window report") << "{GetWindows;600001;}" << (QStringList{"getOpenWindows"} + tail);
    QTest::newRow("tag with carriage return still dispatched") << "[venc]\r\nkA=1\r\n"
                                                               << (QStringList{"setVideoInformation"} + tail);
    QTest::newRow("every marker, in table order")
        << "k232uartspeed [oled] [serial] [sys_msg] [media.scode] [software] [venc] [net] GetWindows "
           "GetSceneNames CallScene"
        << (QStringList{"getOpenWindows", "setNetInformation", "setVideoInformation", "setSoftwareInformation",
                        "setMediaInformation", "setSysMsgInformation", "setSerialInformation", "setOledInformation",
                        "setPeripheralInformation", "setCurrentRoundScene", "setSceneData"}
            + tail);
}

void TestUdpCommunication::dispatchOrder()
{
    QFETCH(QString, text);
    QFETCH(QStringList, handlers);
    link->dispatch(text);
    QCOMPARE(m_trace, handlers);
}

void TestUdpCommunication::receiveFromSocket()
{
    QVERIFY(m_output->sendFrom(3700, QHostAddress(QStringLiteral("127.0.0.1")), 41234, "{GetWindows;7;}"));
    QTRY_COMPARE_WITH_TIMEOUT(m_trace.size(), 3, 30000);
    QCOMPARE(m_trace.first(), QStringLiteral("getOpenWindows"));
    // IPv4 sender text, never "::ffff:127.0.0.3".
    QCOMPARE(link->senderAddress.toString(), QStringLiteral("127.0.0.3"));
    QCOMPARE(link->senderPort, quint16(3700));
    QVERIFY(link->bReplyReceived);

    // An empty datagram still runs the last two handlers but is no reply.
    link->bReplyReceived = false;
    m_trace.clear();
    QVERIFY(m_output->sendFrom(3700, QHostAddress(QStringLiteral("127.0.0.1")), 41234, QByteArray()));
    QTRY_COMPARE_WITH_TIMEOUT(m_trace, (QStringList{"setNodeInformation", "checkAckReply"}), 30000);
    QVERIFY(!link->bReplyReceived);
}

void TestUdpCommunication::ackNotice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("homeVisible");
    QTest::addColumn<bool>("scan");
    QTest::addColumn<bool>("counts");
    QTest::addColumn<bool>("notice");

    QTest::newRow("setting acknowledged") << "ACK setVenc" << false << false << true << true;
    QTest::newRow("home page visible") << "ACK setVenc" << true << false << true << false;
    QTest::newRow("during a scan") << "ACK setVenc" << false << true << true << false;
    QTest::newRow("setMulticast excluded") << "ACK setMulticast" << false << false << false << false;
    QTest::newRow("setSnapMulticast excluded") << "ACK setSnapMulticast" << false << false << false << false;
    QTest::newRow("setAudio excluded") << "ACK setAudioVolume" << false << false << false << false;
    QTest::newRow("setAuMulticast counts") << "ACK setAuMulticast" << false << false << true << true;
    QTest::newRow("no set") << "ACK getVenc" << false << false << false << false;
    QTest::newRow("no ACK") << "setVenc ok" << false << false << false << false;
    QTest::newRow("case-sensitive") << "ack set" << false << false << false << false;
    QTest::newRow("anywhere in the text") << "{\"r\":\"ACK\",\"f\":\"reset\"}" << false << false << true << true;
}

void TestUdpCommunication::ackNotice()
{
    QFETCH(QString, text);
    QFETCH(bool, homeVisible);
    QFETCH(bool, scan);
    QFETCH(bool, counts);
    QFETCH(bool, notice);

    QCOMPARE(UdpCommunication::isSettingAck(text), counts);
    {
        FakeLinkPeers peers;
        peers.console.homePageVisible = homeVisible;
        link->bScan = scan;
        QCOMPARE(link->checkAckReply(text), notice);
    }
    // With no home page registered there is nowhere to show it.
    link->bScan = false;
    QVERIFY(!link->checkAckReply(text));
}

void TestUdpCommunication::sendByteExact_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("wall command") << "{GetWindows;600001;}" << QByteArray("{GetWindows;600001;}");
    QTest::newRow("UTF-8") << QString::fromUtf8("{SubtitleOsd;1;字幕}")
                           << QByteArray("{SubtitleOsd;1;\xe5\xad\x97\xe5\xb9\x95}");
    QTest::newRow("cut at NUL") << QString::fromLatin1("abc\0def", 7) << QByteArray("abc");
    QTest::newRow("leading NUL") << QString::fromLatin1("\0x", 2) << QByteArray();
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestUdpCommunication::sendByteExact()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    link->bReplyReceived = true;
    QVERIFY(link->send(QStringLiteral("127.0.0.3"), 41234, text));
    QVERIFY(!link->bReplyReceived);
    QVERIFY(link->bActivity);
    QVERIFY(m_output->waitForDatagrams(1, 30000, 41234));
    const FakeDatagram d = m_output->receivedOnPort(41234).first();
    QCOMPARE(d.bytes, bytes);
    QCOMPARE(d.sender.toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(d.senderPort, quint16(41234));
}

void TestUdpCommunication::sendParsesDecimalAddresses()
{
    FakeNode octal(FakeNode::Input, QStringLiteral("127.0.0.8"));
    FakeNode decimal(FakeNode::Input, QStringLiteral("127.0.0.10"));
    QVERIFY2(octal.start(), qPrintable(octal.errorString()));
    QVERIFY2(decimal.start(), qPrintable(decimal.errorString()));
    QVERIFY(link->send(QStringLiteral("127.000.000.010"), 12345, QStringLiteral("x")));
    QVERIFY(decimal.waitForDatagrams(1, 30000, 12345));
    QVERIFY(!octal.waitForDatagrams(1, 200));
}

void TestUdpCommunication::sendMulticastHeardByNodesAndLink()
{
    QVERIFY(link->send(QStringLiteral("224.168.1.1"), 41234, QStringLiteral("{SetWindows;600001;}")));
    QVERIFY(m_output->waitForDatagrams(1, 30000, 41234));
    QCOMPARE(m_output->received().first().destination, QHostAddress(QStringLiteral("224.168.1.1")));
    // The link hears its own multicast, as the nodes' clients always have.
    QTRY_VERIFY_WITH_TIMEOUT(m_trace.contains(QStringLiteral("checkAckReply")), 30000);
}

void TestUdpCommunication::sendRefusesBadAddress()
{
    QVERIFY(!link->send(QStringLiteral("127.0.0"), 41234, QStringLiteral("x")));
    QVERIFY(!link->send(QStringLiteral("localhost"), 41234, QStringLiteral("x")));
    QVERIFY(!m_output->waitForDatagrams(1, 200));
}

void TestUdpCommunication::waitForReplyTimesOut()
{
    QVERIFY(link->send(QStringLiteral("127.0.0.3"), 41234, QStringLiteral("no answer")));
    PauseLog paused;
    QVERIFY(!link->waitForReply());
    QCOMPARE(paused.total(), 1000); // a whole second of pauses
}

void TestUdpCommunication::waitForReplyEndsOnReply()
{
    m_output->addHandler([](FakeNode &node, const FakeDatagram &d) {
        if (d.bytes != "echo")
            return false;
        return node.reply(d, "ACK echo");
    });
    QVERIFY(link->send(QStringLiteral("127.0.0.3"), 41234, QStringLiteral("echo")));
    PauseLog paused;
    QVERIFY(link->waitForReply());
    QVERIFY(paused.total() < 1000); // it ended before its second was up
    QCOMPARE(link->senderAddress.toString(), QStringLiteral("127.0.0.3"));
}

void TestUdpCommunication::waitForReplyFromCountsOnlyItsSenders()
{
    // Another node's datagram does not end the wait; the awaited node's, arriving
    // while a nested wait for a third node runs, ends the outer one all the same.
    FakeNode other(FakeNode::Output, QStringLiteral("127.0.0.4"), QStringLiteral("127.0.0.1"));
    QVERIFY2(other.start(), qPrintable(other.errorString()));
    bool inner = true;
    QTimer::singleShot(50, &other, [&other] {
        other.sendFrom(41234, QHostAddress(QStringLiteral("127.0.0.1")), 41234, "not awaited");
    });
    QTimer::singleShot(150, link, [&] {
        QTimer::singleShot(100, m_output, [this] {
            m_output->sendFrom(41234, QHostAddress(QStringLiteral("127.0.0.1")), 41234, "ACK awaited");
        });
        inner = link->waitForReplyFrom({QStringLiteral("127.0.0.9")});
    });
    PauseLog paused;
    QVERIFY(link->waitForReplyFrom({QStringLiteral("127.0.0.5"), QStringLiteral(" 127.0.0.3 ")}));
    QVERIFY(!inner);
    // It returned only after the nested wait's whole second, besides its own pauses.
    QVERIFY2(paused.total() >= 1000 + 50, qPrintable(QString::number(paused.total())));
    QVERIFY(!link->waitForReplyFrom({QStringLiteral("not an address")}));
}

void TestUdpCommunication::watchdog()
{
    // Traffic within the last tick: the watchdog only clears the mark.
    link->bActivity = true;
    link->timerUpDate();
    QVERIFY(!link->bActivity);

    // A datagram waiting without its notification is handed to the handlers, not
    // dropped. Events are not processed here, so the notification never comes.
    QVERIFY(m_output->sendFrom(3700, QHostAddress(QStringLiteral("127.0.0.1")), 41234, "{CallScene;1;3}"));
    QElapsedTimer waited;
    waited.start();
    while (!link->hasPendingDatagrams() && waited.elapsed() < 5000)
        QThread::msleep(1);
    QVERIFY(link->hasPendingDatagrams());
    link->bActivity = true;
    link->timerUpDate();
    QVERIFY(link->hasPendingDatagrams());
    QVERIFY(m_trace.isEmpty());
    link->timerUpDate();
    QVERIFY(!link->hasPendingDatagrams());
    QCOMPARE(m_trace.first(), QStringLiteral("setCurrentRoundScene"));
    QVERIFY(link->watchdogTimer.isActive());
    QCOMPARE(link->watchdogTimer.interval(), 3000);
}

void TestUdpCommunication::burstIsNotLost()
{
    // A burst of answers of about 1.2 KB arrives while the GUI thread is busy; the
    // default receive buffer keeps fewer than a hundred of them.
    const int count = 150;
    int handled = 0;
    link->setDispatchTrace([&handled](const char *handler, const QString &) {
        if (qstrcmp(handler, "checkAckReply") == 0)
            ++handled;
    });
    for (int i = 0; i < count; ++i) {
        QByteArray bytes = QByteArray::number(i) + ':';
        bytes.append(QByteArray(1200 - bytes.size(), 'x'));
        QVERIFY(m_output->sendFrom(3700, QHostAddress(QStringLiteral("127.0.0.1")), 41234, bytes));
    }
    QTRY_COMPARE_WITH_TIMEOUT(handled, count, 30000);
}

namespace {
int receiveBuffer(qintptr fd)
{
    int size = 0;
    socklen_t length = sizeof size;
    ::getsockopt(int(fd), SOL_SOCKET, SO_RCVBUF, &size, &length);
    return size;
}

// Bytes waiting in a socket's receive buffer.
quint32 queuedBytes(qintptr fd)
{
    quint32 info[SK_MEMINFO_VARS] = {};
    socklen_t length = sizeof info;
    if (::getsockopt(int(fd), SOL_SOCKET, SO_MEMINFO, info, &length) != 0)
        return 0;
    return info[SK_MEMINFO_RMEM_ALLOC];
}

int udpSocketOn(const char *address)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, address, &local.sin_addr);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&local), sizeof local) != 0)
        return -1;
    return fd;
}

quint16 localPort(int fd)
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length);
    return ntohs(local.sin_port);
}

// While it lives, the link is as on an operator's account of a stock kernel: 212,992
// bytes a socket (what Linux reports for 106,496 asked), whatever this machine allows,
// and so the port read through the most sockets the reader takes. Bound again after.
class StockBuffer
{
public:
    explicit StockBuffer(UdpCommunication *link)
        : m_link(link)
    {
        m_link->setReceiveBuffer(106496);
    }
    ~StockBuffer() { m_link->udpBind(QStringLiteral("127.0.0.1")); }
    StockBuffer(const StockBuffer &) = delete;
    StockBuffer &operator=(const StockBuffer &) = delete;

private:
    UdpCommunication *m_link;
};

// One descriptor of each socket of this process bound to port 41234 on every address:
// the link's and those its reader reads the port through.
QList<int> linkPortSockets()
{
    QList<int> sockets;
    QSet<quint64> seen;
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString &name : fds) {
        const int fd = name.toInt();
        sockaddr_in local{};
        socklen_t length = sizeof local;
        struct stat info = {};
        if (::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &length) != 0 || local.sin_family != AF_INET
            || ntohs(local.sin_port) != 41234 || local.sin_addr.s_addr != htonl(INADDR_ANY) || ::fstat(fd, &info) != 0)
            continue;
        if (!seen.contains(quint64(info.st_ino))) {
            seen.insert(quint64(info.st_ino));
            sockets << fd;
        }
    }
    return sockets;
}

// The most bytes waiting in any of those sockets' kernel buffers.
quint32 mostQueuedOnLinkPort(const QList<int> &sockets)
{
    quint32 most = 0;
    for (int fd : sockets)
        most = qMax(most, queuedBytes(fd));
    return most;
}
} // namespace

void TestUdpCommunication::burstWhileGuiThreadBusy()
{
    // The stock buffer of a Linux machine on each socket of the port.
    const StockBuffer stock(link);
    QCOMPARE(link->socket->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt(), 212992);
    QCOMPARE(link->receiveSocketCount(), 8);
    const QList<int> sockets = linkPortSockets();
    QCOMPARE(sockets.size(), link->receiveSocketCount());
    for (int fd : sockets)
        QCOMPARE(receiveBuffer(fd), 212992);

    // Eight senders in turn; about 1.2 MB in all, several times one socket's buffer.
    constexpr int kSenders = 8;
    const int count = 1000;
    int senders[kSenders];
    quint16 ports[kSenders];
    QString addresses[kSenders];
    for (int s = 0; s < kSenders; ++s) {
        addresses[s] = QStringLiteral("127.0.0.%1").arg(s + 2);
        senders[s] = udpSocketOn(qPrintable(addresses[s]));
        QVERIFY(senders[s] >= 0);
        ports[s] = localPort(senders[s]);
    }

    // Each sender's datagrams in the order it sent them; those of different senders
    // may come in another order than they were sent in (the kernel spreads senders
    // over the sockets of the port).
    QList<int> next[kSenders];
    int handled = 0;
    bool inOrder = true;
    link->setDispatchTrace([&](const char *handler, const QString &text) {
        if (qstrcmp(handler, "setNodeInformation") != 0 || !text.startsWith(QLatin1String("burst:")))
            return;
        const int i = text.section(QLatin1Char(':'), 1, 1).toInt();
        const int s = i % kSenders;
        inOrder = inOrder && link->senderAddress.toString() == addresses[s] && link->senderPort == ports[s]
                  && (next[s].isEmpty() ? i == s : i == next[s].last() + kSenders);
        next[s] << i;
        ++handled;
    });

    // The GUI thread does not turn its event loop until the whole burst is sent. The
    // sender never lets a socket's buffer fill (no datagram is lost to the test
    // itself): it waits for the buffers to be read, which only a reader that does
    // not need the GUI thread can do.
    std::atomic<int> sent{0};
    std::thread sender([&] {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(41234);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QElapsedTimer stuck;
        for (int i = 0; i < count; ++i) {
            stuck.start();
            while (mostQueuedOnLinkPort(sockets) > 212992 / 2) {
                if (stuck.elapsed() > 20000)
                    return;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            QByteArray bytes = "burst:" + QByteArray::number(i) + ':';
            bytes.append(QByteArray(1200 - bytes.size(), 'x'));
            if (::sendto(senders[i % kSenders], bytes.constData(), size_t(bytes.size()), 0,
                         reinterpret_cast<sockaddr *>(&to), sizeof to)
                != bytes.size())
                return;
            sent = i + 1;
        }
    });
    sender.join();
    for (int fd : senders)
        ::close(fd);
    QCOMPARE(sent.load(), count);
    QCOMPARE(handled, 0);

    QTRY_COMPARE_WITH_TIMEOUT(handled, count, 30000);
    QVERIFY(inOrder);
    for (int s = 0; s < kSenders; ++s)
        QCOMPARE(next[s].size(), count / kSenders);
}

void TestUdpCommunication::burstKeepsEveryDatagramWhole()
{
    // Datagrams of every size, read many at a time before the GUI thread turns: each
    // reaches the handlers alone, whole, in its sender's order, with its own sender.
    const QList<int> sizes{0, 1, 1200, 65507, 3, 0, 40000, 2, 65507, 700};
    QList<QByteArray> sent;
    for (int i = 0; i < sizes.size(); ++i)
        sent << QByteArray(sizes.at(i), char('a' + i));
    QList<QByteArray> got;
    QStringList senders;
    link->setDispatchTrace([&](const char *handler, const QString &text) {
        if (qstrcmp(handler, "checkAckReply") == 0) {
            got << text.toUtf8();
            senders << link->senderAddress.toString();
        }
    });
    const int fds[2] = {udpSocketOn("127.0.0.2"), udpSocketOn("127.0.0.3")};
    QVERIFY(fds[0] >= 0 && fds[1] >= 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(41234);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < sent.size(); ++i)
        QCOMPARE(::sendto(fds[i % 2], sent.at(i).constData(), size_t(sent.at(i).size()), 0,
                          reinterpret_cast<sockaddr *>(&to), sizeof to),
                 ssize_t(sent.at(i).size()));
    ::close(fds[0]);
    ::close(fds[1]);
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), sent.size(), 30000);
    // Each sender's own in the order it sent them (the two may be read from different
    // sockets of the port).
    QList<QByteArray> gotFrom[2], sentFrom[2];
    for (int i = 0; i < sent.size(); ++i) {
        sentFrom[i % 2] << sent.at(i);
        gotFrom[senders.at(i) == QStringLiteral("127.0.0.3") ? 1 : 0] << got.at(i);
    }
    QCOMPARE(gotFrom[0], sentFrom[0]);
    QCOMPARE(gotFrom[1], sentFrom[1]);
    QVERIFY(!link->hasPendingDatagrams());
}

void TestUdpCommunication::longBurstLetsEventLoopTurn()
{
    // Slow handlers: the burst is handled over several turns of the event loop, in
    // order, and a timer due meanwhile runs before the burst is done.
    const int count = 20;
    int handled = 0;
    int handledWhenTimerRan = -1;
    link->setDispatchTrace([&](const char *handler, const QString &text) {
        if (qstrcmp(handler, "setNodeInformation") != 0 || !text.startsWith(QLatin1String("slow:")))
            return;
        QCOMPARE(text, QStringLiteral("slow:%1").arg(handled));
        if (handled++ == 0)
            QTimer::singleShot(0, this, [&] { handledWhenTimerRan = handled; });
        QThread::msleep(3);
    });
    for (int i = 0; i < count; ++i)
        QVERIFY(m_output->sendFrom(3700, QHostAddress(QStringLiteral("127.0.0.1")), 41234,
                                   "slow:" + QByteArray::number(i)));
    QTRY_COMPARE_WITH_TIMEOUT(handled, count, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(handledWhenTimerRan >= 1, 30000);
    QVERIFY2(handledWhenTimerRan < count, "the whole burst ran in one turn of the event loop");
    QVERIFY(!link->hasPendingDatagrams());
}

void TestUdpCommunication::sharedPortHandlesGroupAndBroadcastOnce()
{
    // Multicast and broadcast datagrams reach every socket of the port; each is handled
    // once all the same, unicast ones too.
    const StockBuffer stock(link);
    QCOMPARE(link->receiveSocketCount(), 8);
    QMap<QString, int> handled;
    link->setDispatchTrace([&](const char *handler, const QString &text) {
        if (qstrcmp(handler, "setNodeInformation") == 0 && text.startsWith(QLatin1String("once:")))
            ++handled[text];
    });
    QVERIFY(link->send(QStringLiteral("224.168.1.1"), 41234, QStringLiteral("once:group")));
    // A node to its subnet, to everyone and to the link alone.
    const int node = udpSocketOn("127.0.0.4");
    QVERIFY(node >= 0);
    const int one = 1;
    QCOMPARE(::setsockopt(node, SOL_SOCKET, SO_BROADCAST, &one, sizeof one), 0);
    for (const char *to : {"127.255.255.255", "255.255.255.255", "127.0.0.1"}) {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(41234);
        ::inet_pton(AF_INET, to, &target.sin_addr);
        const QByteArray text = QByteArray("once:") + to;
        QCOMPARE(::sendto(node, text.constData(), size_t(text.size()), 0, reinterpret_cast<sockaddr *>(&target),
                          sizeof target),
                 ssize_t(text.size()));
    }
    ::close(node);
    QTRY_COMPARE_WITH_TIMEOUT(handled.size(), 4, 30000);

    // Every copy read: the kernel's buffers empty, then the reader stopped (it queues
    // what it read before it ends), and what it queued handled.
    const QList<int> sockets = linkPortSockets();
    QCOMPARE(sockets.size(), 8);
    QTRY_COMPARE_WITH_TIMEOUT(mostQueuedOnLinkPort(sockets), quint32(0), 30000);
    link->socket->abort();
    link->receivedUdpData();
    QVERIFY(!link->hasPendingDatagrams());
    for (auto it = handled.cbegin(); it != handled.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(QStringLiteral("%1 handled %2 times").arg(it.key()).arg(it.value())));
}

void TestUdpCommunication::closingSocketFreesPort()
{
    // Closed from outside the link (as a test or a second login does): the port is free
    // once abort() returns, though the reader thread was reading it.
    link->socket->abort();
    {
        QUdpSocket exclusive;
        QVERIFY2(exclusive.bind(QHostAddress(QStringLiteral("127.0.0.1")), 41234, QUdpSocket::DontShareAddress),
                 qPrintable(exclusive.errorString()));
    }
    QVERIFY(!link->hasPendingDatagrams());
    link->timerUpDate(); // nothing to restart while unbound

    // Bound again, the link reads again.
    link->udpBind(QStringLiteral("127.0.0.1"));
    QVERIFY(link->isBound());
    QVERIFY(m_output->sendFrom(3700, QHostAddress(QStringLiteral("127.0.0.1")), 41234, "{CallScene;1;4}"));
    QTRY_COMPARE_WITH_TIMEOUT(m_trace.value(0), QStringLiteral("setCurrentRoundScene"), 30000);
}

VELKORA_ISOLATED_TEST_MAIN(TestUdpCommunication)
#include "tst_udpcommunication.moc"
