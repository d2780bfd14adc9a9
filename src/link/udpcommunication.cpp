#include "udpcommunication.h"

#include "datagramlog.h"
#include "fhelper.h"
#include "ipv4address.h"
#include "linkpeers.h"
#include "msubcardmanage.h"
#include "nodediscovery.h"
#include "planrunner.h"
#include "protocol/nodeplans.h"
#include "udpdatagramreader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QSet>
#include <QUdpSocket>

#include <chrono>
#include <thread>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#endif

namespace {
// A burst of discovery answers (1-1.4 KB each) must fit while the GUI thread is busy.
constexpr int kReceiveBuffer = 4 * 1024 * 1024;
// At most this many pauses of kStepAsideUs after one datagram while the reader is behind.
constexpr int kStepAsideMax = 4;
constexpr int kStepAsideUs = 250;

QNetworkInterface interfaceOwning(quint32 address)
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && entry.ip().toIPv4Address() == address)
                return iface;
        }
    }
    return QNetworkInterface();
}
} // namespace

UdpCommunication *UdpCommunication::s_instance = nullptr;

UdpCommunication *UdpCommunication::getInstance()
{
    if (!s_instance) {
        static QMutex mutex;
        QMutexLocker locker(&mutex);
        if (!s_instance) {
            s_instance = new UdpCommunication;
            qAddPostRoutine(&UdpCommunication::destroyInstance);
        }
    }
    return s_instance;
}

void UdpCommunication::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

void UdpCommunication::resetInstance()
{
    destroyInstance();
}

UdpCommunication::UdpCommunication(QObject *parent)
    : QObject(parent)
    , socket(new QUdpSocket(this))
{
    watchdogTimer.setInterval(3000);
    connect(&watchdogTimer, &QTimer::timeout, this, &UdpCommunication::timerUpDate, Qt::DirectConnection);
    if (UdpDatagramReader::isSupported()) {
        // Called on the reader thread: queues one run of receivedUdpData here.
        m_reader = std::make_unique<UdpDatagramReader>(
            [this] { QMetaObject::invokeMethod(this, &UdpCommunication::receivedUdpData, Qt::QueuedConnection); });
        // Whoever closes the socket closes it for the reader too, so the port is free
        // again when abort() or close() returns.
        connect(
            socket, &QAbstractSocket::stateChanged, this,
            [this](QAbstractSocket::SocketState state) {
                if (state != QAbstractSocket::BoundState && m_reader)
                    m_reader->stop();
            },
            Qt::DirectConnection);
    } else {
        connect(socket, &QUdpSocket::readyRead, this, &UdpCommunication::receivedUdpData, Qt::DirectConnection);
    }
    connect(&saveLocalInputSourceMapTimer, &QTimer::timeout, this,
            &UdpCommunication::onSaveLocalInputSourceMapTimerTimeout, Qt::DirectConnection);
    connect(&refreshTimer, &QTimer::timeout, this, &UdpCommunication::refreshTimerTimeout, Qt::DirectConnection);
    connect(&refreshWindowTimer, &QTimer::timeout, this, &UdpCommunication::refreshWindowTimerTimeout,
            Qt::DirectConnection);
    windowQueryTimer.setSingleShot(true);
    windowQueryTimer.setInterval(kWindowQueryTimeoutMs);
    connect(&windowQueryTimer, &QTimer::timeout, this, &UdpCommunication::onWindowQueryTimeout, Qt::DirectConnection);
    watchdogTimer.start();
}

UdpCommunication::~UdpCommunication()
{
    // The reader holds a duplicate of the socket: stop it before the socket goes.
    m_reader.reset();
    socket->abort();
    socket->close();
    delete socket;
    socket = nullptr;
}

bool UdpCommunication::isBound() const
{
    return socket && socket->state() == QAbstractSocket::BoundState;
}

void UdpCommunication::udpBind(QString ip)
{
    if (m_reader)
        m_reader->stop();
    socket->abort();
    socket->close();
    m_bindState = BindFailed;
    m_bindError.clear();

    quint32 address = 0;
    if (!Ipv4Address::parse(ip, &address)) {
        m_bindError = QStringLiteral("invalid address ") + ip;
        qWarning() << "UdpCommunication::udpBind---" << QStringLiteral("UDP监听失败：%1").arg(m_bindError);
        return;
    }
    // Asked before this link takes the port: afterwards its own socket would answer.
    const bool held = isPortHeld(address, Protocol::kLinkPort);
    // A socket bound to a unicast address hears no multicast on Linux: bind the port on
    // every IPv4 address (never dual-stack Any, which would report senders as
    // "::ffff:a.b.c.d") and tie the groups and outgoing multicast to the chosen interface.
    if (!socket->bind(QHostAddress::AnyIPv4, Protocol::kLinkPort,
                      QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        m_bindError = socket->errorString();
        qWarning() << "UdpCommunication::udpBind---" << QStringLiteral("UDP监听失败：%1").arg(m_bindError);
        return;
    }
    m_bindState = held ? PortShared : Bound;
    if (held)
        qWarning() << "UdpCommunication::udpBind---another program already holds port" << Protocol::kLinkPort << "on"
                   << ip << "; replies to this address may reach it instead";
    localIp = ip;
    qDebug() << "UdpCommunication::udpBind---"
             << QStringLiteral("UDP绑定成功：IP: %1, PORT: %2").arg(ip, QString::number(Protocol::kLinkPort));

    socket->setSocketOption(QAbstractSocket::MulticastTtlOption, 1);
    const QNetworkInterface iface = interfaceOwning(address);
    if (iface.isValid()) {
        socket->setMulticastInterface(iface);
        socket->joinMulticastGroup(QHostAddress(Protocol::wallGroup()), iface);
        socket->joinMulticastGroup(QHostAddress(Protocol::discoveryGroup()), iface);
    } else {
        qWarning() << "UdpCommunication::udpBind---no interface owns" << ip << "; joining on the default interface";
        socket->joinMulticastGroup(QHostAddress(Protocol::wallGroup()));
        socket->joinMulticastGroup(QHostAddress(Protocol::discoveryGroup()));
    }

    qDebug() << "UdpCommunication::udpBind---interface:" << iface.name();
    setReceiveBuffer(kReceiveBuffer);
}

void UdpCommunication::setReceiveBuffer(int bytes)
{
    if (!isBound())
        return;
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, bytes);
#ifdef Q_OS_LINUX
    // The plain option is capped by net.core.rmem_max; a privileged process may go past it.
    if (socket->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt() < bytes)
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes);
#endif
    startReceiving();
    qDebug() << "UdpCommunication::setReceiveBuffer---receive buffer granted:"
             << socket->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt() << "bytes per socket,"
             << receiveSocketCount() << "socket(s)";
}

int UdpCommunication::receiveSocketCount() const
{
    if (m_reader && m_reader->isRunning())
        return m_reader->socketCount();
    return isBound() ? 1 : 0;
}

void UdpCommunication::startReceiving()
{
    // Linux grants twice the size asked for, up to twice net.core.rmem_max for an
    // operator's account. Where that is short of what the link asks for, the port is
    // read through as many sockets as make it up.
    const int granted = socket->socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt();
    const qint64 wanted = 2 * qint64(kReceiveBuffer);
    const int sockets = granted > 0 && granted < wanted
                            ? int(qMin<qint64>((wanted + granted - 1) / granted, UdpDatagramReader::kMaxSockets))
                            : 1;
    if (m_reader && m_reader->start(socket->socketDescriptor(), sockets)) {
        // The reader alone reads the socket, or the order of the datagrams is lost.
        disconnect(socket, &QUdpSocket::readyRead, this, &UdpCommunication::receivedUdpData);
        return;
    }
    qWarning() << "UdpCommunication::startReceiving---no reader thread; reading on the GUI thread";
    connect(socket, &QUdpSocket::readyRead, this, &UdpCommunication::receivedUdpData,
            Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
}

bool UdpCommunication::hasPendingDatagrams() const
{
    if (m_reader && m_reader->pendingCount() > 0)
        return true;
    // A running reader owns the socket; otherwise what waits there counts.
    return !(m_reader && m_reader->isRunning()) && isBound() && socket->hasPendingDatagrams();
}

bool UdpCommunication::isPortHeld(quint32 address, quint16 port)
{
    // Without the shared-address option a bind fails on a port that any socket holds
    // on this address or on every address, shared or not.
    QUdpSocket probe;
    if (probe.bind(QHostAddress(address), port, QUdpSocket::DontShareAddress)) {
        probe.close();
        return false;
    }
    return probe.error() == QAbstractSocket::AddressInUseError;
}

bool UdpCommunication::send(const QString ip, const unsigned short port, const QString &text)
{
    bActivity = true;
    bReplyReceived = false;

    QByteArray datagram = text.toUtf8();
    const int nul = datagram.indexOf('\0');
    if (nul >= 0)
        datagram.truncate(nul);
    if (m_sendTrace) {
        static QElapsedTimer clock;
        if (!clock.isValid())
            clock.start();
        m_sendTrace({ip, port, QString::fromUtf8(datagram), clock.elapsed()});
    }

    // Unbound, Qt would bind a random port by itself and send from there.
    if (!isBound()) {
        qWarning()
            << "UdpCommunication::send---"
            << QStringLiteral("UDP发送数据失败：%1， %2").arg(DatagramLog::cut(datagram), QStringLiteral("not bound"));
        return false;
    }
    quint32 target = 0;
    if (!Ipv4Address::parse(ip, &target)) {
        qWarning() << "UdpCommunication::send---"
                   << QStringLiteral("UDP发送数据失败：%1， %2")
                          .arg(DatagramLog::cut(datagram), QStringLiteral("invalid address ") + ip);
        return false;
    }
    const qint64 written = socket->writeDatagram(datagram, QHostAddress(target), port);
    if (written != datagram.size()) {
        qWarning() << "UdpCommunication::send---"
                   << QStringLiteral("UDP发送数据失败：%1， %2").arg(DatagramLog::cut(datagram), socket->errorString());
        return false;
    }
    qDebug() << "UdpCommunication::send---" << QStringLiteral("UDP发送数据：%1").arg(DatagramLog::cut(datagram))
             << "发送者IP: " << localIp << "发送者端口: " << Protocol::kLinkPort << "目标ip: " << ip
             << "目标端口: " << port;
    return true;
}

bool UdpCommunication::waitForReply()
{
    for (int i = 0; i < replyWaitPauses; ++i) {
        FHelper::Sleep(50);
        if (bReplyReceived)
            return true;
    }
    return false;
}

bool UdpCommunication::waitForReplyFrom(const QStringList &addresses)
{
    ReplyWait wait;
    for (const QString &a : addresses) {
        quint32 address = 0;
        if (Ipv4Address::parse(a.trimmed(), &address) && !wait.senders.contains(address))
            wait.senders.append(address);
    }
    if (wait.senders.isEmpty())
        return false;
    m_replyWaits.append(&wait);
    for (int i = 0; i < replyWaitPauses && !wait.replied; ++i)
        FHelper::Sleep(50);
    m_replyWaits.removeOne(&wait);
    return wait.replied;
}

void UdpCommunication::receivedUdpData()
{
    if (m_receiving)
        return;
    m_receiving = true;
    bActivity = true;
    if (m_reader) {
        if (const quint64 dropped = m_reader->takeDropped())
            qWarning() << "UdpCommunication::receivedUdpData---receive queue full, datagrams dropped:" << dropped;
    }
    QElapsedTimer slice;
    slice.start();
    bool more = false;
    for (;;) {
        UdpDatagramReader::Datagram datagram;
        if (m_reader && m_reader->take(&datagram)) {
            handleDatagram(datagram.bytes, datagram.sender, datagram.senderPort);
            // The reader shares the processors with this thread; when it falls behind,
            // step aside a moment before the kernel's buffer overflows.
            for (int i = 0; i < kStepAsideMax && m_reader->isFallingBehind(); ++i)
                std::this_thread::sleep_for(std::chrono::microseconds(kStepAsideUs));
        } else if ((!m_reader || !m_reader->isRunning()) && isBound() && socket->hasPendingDatagrams()) {
            const QNetworkDatagram read = socket->receiveDatagram();
            if (!read.isValid())
                break;
            handleDatagram(read.data(), read.senderAddress(), quint16(read.senderPort()));
        } else {
            break;
        }
        if (slice.elapsed() >= kReceiveSliceMs) {
            more = true;
            break;
        }
    }
    m_receiving = false;
    if (more)
        QMetaObject::invokeMethod(this, &UdpCommunication::receivedUdpData, Qt::QueuedConnection);
}

void UdpCommunication::handleDatagram(const QByteArray &bytes, const QHostAddress &sender, quint16 port)
{
    senderAddress = sender;
    senderPort = port;
    // One line per datagram, built without the stream's quoting: at the shipped level
    // every line is written and flushed, and a burst brings a thousand of them.
    qDebug().noquote() << QStringLiteral("UdpCommunication::receivedUdpData--- 返回节点IP: ") + senderAddress.toString()
                              + QStringLiteral(" 返回节点端口: ") + QString::number(senderPort)
                              + QStringLiteral(" data.size() = ") + QString::number(bytes.size())
                              + QStringLiteral(" 收到返回数据：strHexRecv ") + DatagramLog::cut(bytes);
    const QString text = QString::fromUtf8(bytes);
    if (!text.isEmpty()) {
        bReplyReceived = true;
        bool isIpv4 = false;
        const quint32 from = sender.toIPv4Address(&isIpv4);
        if (isIpv4) {
            for (ReplyWait *wait : qAsConst(m_replyWaits)) {
                if (wait->senders.contains(from))
                    wait->replied = true;
            }
        }
    }
    dispatch(text);
}

void UdpCommunication::trace(const char *handler, const QString &text)
{
    if (m_dispatchTrace)
        m_dispatchTrace(handler, text);
}

void UdpCommunication::dispatch(const QString &text)
{
    // Every test is independent: one datagram may reach several handlers, each with
    // the whole text, in this order.
    struct Route
    {
        const char *marker;
        const char *name;
        void (UdpCommunication::*handler)(QString);
    };
    static const Route routes[] = {
        {Protocol::kGetWindowsReport, "getOpenWindows", &UdpCommunication::getOpenWindows},
        {Protocol::kNetTag, "setNetInformation", &UdpCommunication::setNetInformation},
        {Protocol::kVencTag, "setVideoInformation", &UdpCommunication::setVideoInformation},
        {Protocol::kSoftwareTag, "setSoftwareInformation", &UdpCommunication::setSoftwareInformation},
        {Protocol::kMediaScodeTag, "setMediaInformation", &UdpCommunication::setMediaInformation},
        {Protocol::kSysMsgTag, "setSysMsgInformation", &UdpCommunication::setSysMsgInformation},
        {Protocol::kSerialTag, "setSerialInformation", &UdpCommunication::setSerialInformation},
        {Protocol::kOledTag, "setOledInformation", &UdpCommunication::setOledInformation},
        {Protocol::kPeripheralKey, "setPeripheralInformation", &UdpCommunication::setPeripheralInformation},
        {Protocol::kCallSceneReport, "setCurrentRoundScene", &UdpCommunication::setCurrentRoundScene},
        {Protocol::kGetSceneNamesReport, "setSceneData", &UdpCommunication::setSceneData},
    };
    // Discovery answers, most of what arrives, carry no "[section]" tag: one look for
    // '[' rules out every tag marker instead of a scan of the text for each.
    const bool tagged = text.contains(QLatin1Char('['));
    for (const Route &route : routes) {
        if (route.marker[0] == '[' && !tagged)
            continue;
        if (text.contains(QLatin1String(route.marker))) {
            trace(route.name, text);
            (this->*route.handler)(text);
        }
    }
    trace("setNodeInformation", text);
    setNodeInformation(text);
    trace("checkAckReply", text);
    checkAckReply(text);
}

bool UdpCommunication::isSettingAck(const QString &text)
{
    return text.contains(QLatin1String("ACK")) && text.contains(QLatin1String("set"))
           && !text.contains(QLatin1String("setSnapMulticast")) && !text.contains(QLatin1String("setMulticast"))
           && !text.contains(QLatin1String("setAudio"));
}

bool UdpCommunication::checkAckReply(QString text)
{
    if (!isSettingAck(text) || bScan)
        return false;
    LinkConsolePeer *console = Peers<LinkConsolePeer>::get();
    if (!console || console->isHomePageVisible())
        return false;
    FHelper::HintMessage(console->noticeParent(), tr("设置成功!"), FHelper::InfoNotice);
    return true;
}

void UdpCommunication::timerUpDate()
{
    // A reader that ended on a socket error is started again.
    if (m_reader && isBound() && !m_reader->isRunning()) {
        qWarning() << "UdpCommunication::timerUpDate---reader thread ended; starting it again";
        startReceiving();
    }
    if (bActivity) {
        bActivity = false;
        return;
    }
    // Datagrams waiting through a quiet tick lost their notification: hand them to the
    // handlers instead of throwing replies away. Not while a run is paused in a handler.
    if (!m_receiving && hasPendingDatagrams()) {
        qDebug() << "UdpCommunication::timerUpDate---"
                 << "接收不到数据,手动清空缓冲区!";
        receivedUdpData();
    }
}

int UdpCommunication::nextInputNumber()
{
    // Custom streams own 100..200: past 99, reuse the lowest number no uuid holds.
    if (nInputCount + 1 < 100)
        return ++nInputCount;
    const QList<int> taken = MSubCardManage::getInstance()->inputSourceMap.values();
    const QSet<int> used(taken.cbegin(), taken.cend());
    for (int n = 1; n < 100; ++n) {
        if (!used.contains(n))
            return n;
    }
    return -1;
}

void UdpCommunication::setNodeInformation(QString text)
{
    NODE_INFO info;
    if (!NodeDiscovery::parseNodeInfo(text.toUtf8(), &info))
        return;
    const bool isInput = info.node_model == QLatin1String("input");
    const bool isOutput = info.node_model == QLatin1String("output");
    if (!isInput && !isOutput)
        return;
    // The address becomes the target of later commands and preview URLs.
    if (!Ipv4Address::isNodeAddress(info.node_ip)) {
        qWarning() << "UdpCommunication::setNodeInformation---ignored answer with node_ip"
                   << DatagramLog::cut(info.node_ip) << "from" << senderAddress.toString();
        return;
    }
    // A node answers from its own address: an answer naming another address is
    // someone else's word for a node and would take numbers and rows for good.
    if (!NodeDiscovery::isFromOwnAddress(info, senderAddress)) {
        qWarning() << "UdpCommunication::setNodeInformation---ignored answer with node_ip"
                   << DatagramLog::cut(info.node_ip) << "from" << senderAddress.toString();
        return;
    }
    info.node_ip = Ipv4Address::canonical(info.node_ip);
    MSubCardManage *registry = MSubCardManage::getInstance();

    if (isInput) {
        int n = registry->getInputSourceIndex(info.uuid);
        if (n != -1) {
            const SUB_CARD_CONF known = registry->getCardConf(n);
            if (known.uuid == info.uuid && !mayMoveUuid(Protocol::NodeSide::Input, known.node_ip, info))
                return;
        }
        const QList<int> held = registry->inputCardsAt(info.node_ip, info.uuid);
        if (!held.isEmpty()) {
            QStringList holders;
            for (int card : held)
                holders << registry->getCardConf(card).uuid;
            if (!mayTakeAddress(Protocol::NodeSide::Input, holders, info))
                return;
            for (int card : held) {
                const QString old = registry->getCardConf(card).uuid;
                // A node new to the client takes the number of the one it replaces
                // at this address (a swapped encoder keeps its place in layouts and
                // groups); one address never collects numbers.
                if (n == -1 && registry->getInputSourceIndex(old) == card) {
                    registry->inputSourceMap.remove(old);
                    n = card;
                    continue;
                }
                registry->removeInputCard(card);
            }
        }
        if (n == -1) {
            n = nextInputNumber();
            if (n == -1) {
                qWarning() << "UdpCommunication::setNodeInformation---no input number left below 100 for"
                           << DatagramLog::cut(info.uuid) << info.node_ip;
                return;
            }
        }
        SUB_CARD_CONF conf = registry->getCardConf(n);
        conf.node_model = info.node_model;
        conf.uuid = info.uuid;
        conf.nIndexCard = n;
        conf.online = true;
        conf.hw_name = info.hw_name;
        conf.strName = info.node_name;
        conf.node_ip = info.node_ip;
        conf.tick_module = info.tick_module;
        conf.sync = info.sync;
        conf.software_version = info.software_version;
        registry->setInputCardConf(conf);
        registry->setInputSourceMap(conf);
        m_answeredInputs.insert(info.uuid);
        saveLocalInputSourceMapTimer.start(500);

        // Only the node being queried may fill the page's parameter table.
        if (isQueriedSender()) {
            NODE_PARAM_CONF param;
            param.hwName = info.hw_name;
            if (LinkInputPagePeer *page = Peers<LinkInputPagePeer>::get())
                page->setInputAdvancedInfo(param, int(InputAdvancedKind::HardwareName));
        }
        bQuery = false;

        if (bScan) {
            if (LinkInputPagePeer *page = Peers<LinkInputPagePeer>::get()) {
                page->refreshInputNodeInfo(NodeDiscovery::scanRow(info));
                // The page may have gone during the call above.
                if (LinkInputPagePeer *again = Peers<LinkInputPagePeer>::get())
                    again->checkRepeatIp();
            }
            bInput = true;
            refreshTimer.start(700);
        }
        return;
    }

    // One copy of the record: removing the other uuids held at the address below
    // leaves this uuid's record as it is.
    SUB_CARD_CONF conf = registry->getOutputCardConf(info.uuid);
    if (registry->isOutputUuid(info.uuid) && !mayMoveUuid(Protocol::NodeSide::Output, conf.node_ip, info))
        return;
    const QStringList held = registry->outputUuidsAt(info.node_ip, info.uuid);
    if (!held.isEmpty()) {
        if (!mayTakeAddress(Protocol::NodeSide::Output, held, info))
            return;
        for (const QString &old : held)
            registry->removeOutputCard(old);
    }
    conf.node_model = info.node_model;
    conf.uuid = info.uuid;
    conf.online = true;
    conf.hw_name = info.hw_name;
    conf.strName = info.node_name;
    conf.node_ip = info.node_ip;
    conf.tick_module = info.tick_module;
    conf.sync = info.sync;
    conf.software_version = info.software_version;
    if (!registry->setOutputCardConf(conf))
        return;
    m_answeredOutputs.insert(info.uuid);

    if (bScan) {
        if (LinkOutputPagePeer *page = Peers<LinkOutputPagePeer>::get()) {
            page->refreshOutputNodeInfo(NodeDiscovery::scanRow(info));
            if (LinkOutputPagePeer *again = Peers<LinkOutputPagePeer>::get())
                again->checkRepeatIp();
        }
        bInput = false;
        refreshTimer.start(700);
    }
    if (!registry->hiddenOutputUuids.contains(info.uuid)) {
        if (LinkWallEditorPeer *editor = Peers<LinkWallEditorPeer>::get())
            editor->setOutputNodeRow(NodeDiscovery::wallEditorRow(info));
    }
}

bool UdpCommunication::mayTakeAddress(Protocol::NodeSide side, const QStringList &holders, const NODE_INFO &info)
{
    const QSet<QString> &answered = side == Protocol::NodeSide::Input ? m_answeredInputs : m_answeredOutputs;
    for (const QString &holder : holders) {
        if (!answered.contains(holder))
            continue;
        // Both answer from one address in the same scan: an address conflict or a
        // host answering with made-up uuids. The first keeps the entry.
        QSet<QString> &warned = side == Protocol::NodeSide::Input ? m_warnedInputAddresses : m_warnedOutputAddresses;
        if (!warned.contains(info.node_ip)) {
            warned.insert(info.node_ip);
            qWarning() << "UdpCommunication::setNodeInformation---" << info.node_ip << "already answered as"
                       << DatagramLog::cut(holder)
                       << "in this scan; answers with other uuids from it are dropped, first:"
                       << DatagramLog::cut(info.uuid);
        }
        return false;
    }
    return true;
}

bool UdpCommunication::mayMoveUuid(Protocol::NodeSide side, const QString &current, const NODE_INFO &info)
{
    if (current.isEmpty() || current == info.node_ip || Ipv4Address::same(current, info.node_ip))
        return true;
    // The uuid answered from its current address in this scan: the same uuid from a
    // second address is a copy of that answer (a replay), not a node that moved. A
    // real move shows at the next scan, when only the new address answers.
    const QSet<QString> &answered = side == Protocol::NodeSide::Input ? m_answeredInputs : m_answeredOutputs;
    if (!answered.contains(info.uuid))
        return true;
    QSet<QString> &warned = side == Protocol::NodeSide::Input ? m_warnedInputUuids : m_warnedOutputUuids;
    if (!warned.contains(info.uuid)) {
        warned.insert(info.uuid);
        qWarning() << "UdpCommunication::setNodeInformation---" << DatagramLog::cut(info.uuid)
                   << "already answered from" << current
                   << "in this scan; its answers from other addresses are dropped, first:" << info.node_ip;
    }
    return false;
}

void UdpCommunication::onSaveLocalInputSourceMapTimerTimeout()
{
    saveLocalInputSourceMapTimer.stop();
    MSubCardManage::getInstance()->saveInputSourceMap();
    if (LinkInputPagePeer *page = Peers<LinkInputPagePeer>::get())
        page->setInputNodeListOrder();
    if (LinkConsolePeer *console = Peers<LinkConsolePeer>::get())
        console->refreshInputTree();
    qDebug() << "UdpCommunication::onSaveLocalInputSourceMapTimerTimeout---"
             << "------------保存本地映射表和刷新输入列表完毕------------------";
}

void UdpCommunication::refreshTimerTimeout()
{
    refreshTimer.stop();
    // The pauses of a running push let the timer fire again: run the next push after
    // this one instead of inside it.
    if (m_pushing) {
        refreshTimer.start(700);
        return;
    }
    m_pushing = true;
    qDebug() << "UdpCommunication::refreshTimerTimeout---"
             << "bInput = " << bInput << "isInputConfigurationButClicked = " << isInputConfigurationButClicked
             << "isOutputConfigurationButClicked = " << isOutputConfigurationButClicked;
    MSubCardManage *registry = MSubCardManage::getInstance();
    // Everything the push sends is read now: its pauses let answers, timers and the
    // pages change the registry.
    CommandPlan plan;
    if (bInput) {
        QList<NodePlans::ScannedInput> inputs;
        for (const SUB_CARD_CONF &conf : registry->getInputCardConfList()) {
            NodePlans::ScannedInput in;
            in.address = conf.node_ip;
            // Custom streams (100..200) are third-party cameras, not our encoders.
            in.push = isInputConfigurationButClicked && conf.nIndexCard < 100;
            if (in.push) {
                const SUB_CARD_CONF stream = registry->calculateMulticastData(conf.node_ip);
                in.audioMcastIp = stream.node_mMcastIp;
                in.audioMcastPort = stream.node_mMcastPort;
            }
            inputs << in;
        }
        plan = NodePlans::inputPush(inputs);
    } else {
        QStringList outputs;
        for (const SUB_CARD_CONF &conf : registry->getOutputCardConfList())
            outputs << conf.node_ip;
        plan = NodePlans::outputPush(outputs, isOutputConfigurationButClicked);
    }
    PlanRunner runner;
    runner.onUpdate = [this](const CommandStep &step) {
        if (step.name == NodePlans::kScanWindow) {
            bScan = true;
            qDebug() << "UdpCommunication::refreshTimerTimeout---"
                     << "设置输入配置" << step.address;
        }
    };
    // A close asked for in a pause ends the push there (the runner sees to that).
    const QPointer<UdpCommunication> self(this);
    runner.run(plan, this);
    if (!self)
        return;
    m_pushing = false;
    QTimer::singleShot(4000, this, &UdpCommunication::onScanWindowTimeout);
}

void UdpCommunication::onScanWindowTimeout()
{
    bScan = false;
}

void UdpCommunication::refreshWindowTimerTimeout()
{
    refreshWindowTimer.stop();
    if (LinkWallPeer *wall = Peers<LinkWallPeer>::get())
        wall->openWindows2();
    qDebug() << "UdpCommunication::refreshWindowTimerTimeout---"
             << "------------窗口数据处理完毕------------------";
    // The windows asked for after a scene report are drawn: that query is answered.
    if (m_windowQueryGroup != 0)
        endWindowQuery();
}

bool UdpCommunication::sendDiscovery(Protocol::NodeSide side, int mode)
{
    // A new scan of the side: every node may answer again.
    if (side == Protocol::NodeSide::Input) {
        m_answeredInputs.clear();
        m_warnedInputAddresses.clear();
        m_warnedInputUuids.clear();
    } else {
        m_answeredOutputs.clear();
        m_warnedOutputAddresses.clear();
        m_warnedOutputUuids.clear();
    }
    const quint16 port = Protocol::findPort(side, mode);
    if (port == 0) {
        qWarning() << "UdpCommunication::sendDiscovery---no request for scan mode" << mode;
        return false;
    }
    return send(Protocol::discoveryGroup(), port, Protocol::findRequest(mode));
}

void UdpCommunication::setScanFollowUp(Protocol::NodeSide side, bool followUp)
{
    if (side == Protocol::NodeSide::Input)
        isInputConfigurationButClicked = followUp;
    else
        isOutputConfigurationButClicked = followUp;
}

bool UdpCommunication::startScan(Protocol::NodeSide side, int mode, bool followUp)
{
    bScan = true;
    if (side == Protocol::NodeSide::Output || followUp)
        setScanFollowUp(side, followUp);
    return sendDiscovery(side, mode);
}

void UdpCommunication::endScan()
{
    bScan = false;
}

void UdpCommunication::startQuery(const QString &ip, Protocol::NodeSide page)
{
    startQuery(ip);
    bInputAdvancedQuery = page == Protocol::NodeSide::Input;
}

void UdpCommunication::endQuery()
{
    bQuery = false;
    queryNodeIp.clear();
}
