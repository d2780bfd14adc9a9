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

void setReceiveBuffer(qintptr fd, int size)
{
    const int half = size / 2; // the kernel doubles it
    ::setsockopt(int(fd), SOL_SOCKET, SO_RCVBUF, &half, sizeof half);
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
} // namespace

void TestUdpCommunication::burstWhileGuiThreadBusy()
{
    // The stock buffer of a Linux machine, not what this one may allow.
    const qintptr fd = link->socket->socketDescriptor();
    const int granted = receiveBuffer(fd);
    setReceiveBuffer(fd, 212992);
    QCOMPARE(receiveBuffer(fd), 212992);

    // Two senders, alternating; about 1.2 MB in all, several times the buffer.
    const int count = 1000;
    const int senders[2] = {udpSocketOn("127.0.0.2"), udpSocketOn("127.0.0.3")};
    QVERIFY(senders[0] >= 0 && senders[1] >= 0);
    const quint16 ports[2] = {localPort(senders[0]), localPort(senders[1])};
    const QString addresses[2] = {QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.3")};

    QStringList texts;
    QList<QPair<QString, quint16>> from;
    link->setDispatchTrace([&](const char *handler, const QString &text) {
        if (qstrcmp(handler, "setNodeInformation") == 0 && text.startsWith(QLatin1String("burst:"))) {
            texts << text.section(QLatin1Char(':'), 0, 1);
            from << qMakePair(link->senderAddress.toString(), link->senderPort);
        }
    });

    // The GUI thread does not turn its event loop until the whole burst is sent. The
    // sender never lets the socket's buffer fill (no datagram is lost to the test
    // itself): it waits for the buffer to be read, which only a reader that does not
    // need the GUI thread can do.
    std::atomic<int> sent{0};
    std::thread sender([&] {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(41234);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QElapsedTimer stuck;
        for (int i = 0; i < count; ++i) {
            stuck.start();
            while (queuedBytes(fd) > 212992 / 2) {
                if (stuck.elapsed() > 20000)
                    return;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            QByteArray bytes = "burst:" + QByteArray::number(i) + ':';
            bytes.append(QByteArray(1200 - bytes.size(), 'x'));
            if (::sendto(senders[i % 2], bytes.constData(), size_t(bytes.size()), 0, reinterpret_cast<sockaddr *>(&to),
                         sizeof to)
                != bytes.size())
                return;
            sent = i + 1;
        }
    });
    sender.join();
    ::close(senders[0]);
    ::close(senders[1]);
    QCOMPARE(sent.load(), count);
    QVERIFY(texts.isEmpty());

    QTRY_COMPARE_WITH_TIMEOUT(texts.size(), count, 30000);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(texts.at(i), QStringLiteral("burst:%1").arg(i));
        QCOMPARE(from.at(i), qMakePair(addresses[i % 2], ports[i % 2]));
    }
    setReceiveBuffer(fd, granted / 2);
}

void TestUdpCommunication::burstKeepsEveryDatagramWhole()
{
    // Datagrams of every size, read many at a time before the GUI thread turns: each
    // reaches the handlers alone, whole, in order, with its own sender.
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
    QCOMPARE(got, sent);
    for (int i = 0; i < senders.size(); ++i)
        QCOMPARE(senders.at(i), i % 2 ? QStringLiteral("127.0.0.3") : QStringLiteral("127.0.0.2"));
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
