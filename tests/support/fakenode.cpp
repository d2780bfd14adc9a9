/*
 * Plays encoder and decoder nodes on real UDP sockets. start() binds a node's unicast ports and
 * joins its multicast groups; both kinds of socket feed readPending(), which logs a datagram,
 * emits it, offers it to the handlers in order and falls back to the discovery answer. Answers
 * leave through the unicast sockets. FakeNodeSet runs several nodes on consecutive loopback
 * addresses, and FakeNetwork::isolate() moves the process into a private network namespace, which
 * has to happen before the sockets are opened. Receiving depends on a running event loop, which
 * waitForDatagrams() provides.
 */
#include "fakenode.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>
#endif

namespace {
const QString kDiscoveryGroup = QStringLiteral("239.255.255.250");
const QString kWallGroup = QStringLiteral("224.168.1.1");
// This query must match completely, while the next one is a prefix followed by a decimal port
// number.
const QByteArray kFindUni = QByteArrayLiteral("FIND_NODE_UNI");
const QByteArray kFindMulticast = QByteArrayLiteral("FIND_NODE_MULTICAST:");

// Finds the interface that carries exactly this address. Without a match the result is an invalid
// interface, and start() then leaves the choice of multicast interface to the system.
QNetworkInterface interfaceOf(const QString &ip)
{
    const QHostAddress wanted(ip);
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            if (entry.ip() == wanted)
                return iface;
        }
    }
    return QNetworkInterface();
}
} // namespace

FakeNode::FakeNode(Kind kind, const QString &ip, const QString &interfaceIp, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_ip(ip)
    , m_interfaceIp(interfaceIp)
    , m_description(defaultDescription(kind, ip))
{
}

FakeNode::~FakeNode()
{
    stop();
}

QString FakeNode::uuid() const
{
    return m_description.value(QLatin1String("uuid")).toString();
}

QJsonObject FakeNode::defaultDescription(Kind kind, const QString &ip)
{
    const bool input = kind == Input;
    QString hostPart = ip;
    hostPart.replace(QLatin1Char('.'), QLatin1Char('-'));
    const QStringList octets = ip.split(QLatin1Char('.'));
    // An address with fewer than four parts yields 0 here instead of an out-of-range access.
    const int last = octets.value(3).toInt();
    QJsonObject version;
    version.insert(QStringLiteral("software_version"), input ? QStringLiteral("E-2.3.1") : QStringLiteral("D-2.3.1"));
    version.insert(QStringLiteral("hardware_version"), QStringLiteral("1.0"));
    version.insert(QStringLiteral("mode"), QStringLiteral("normal"));
    QJsonObject o;
    o.insert(QStringLiteral("node_model"), input ? QStringLiteral("input") : QStringLiteral("output"));
    o.insert(QStringLiteral("node_board"), input ? QStringLiteral("enc-board") : QStringLiteral("dec-board"));
    o.insert(QStringLiteral("hw_name"), input ? QStringLiteral("VK-E100") : QStringLiteral("VK-D100"));
    o.insert(QStringLiteral("tick_module"), QStringLiteral("slave"));
    o.insert(QStringLiteral("sync"), false);
    o.insert(QStringLiteral("node_ip"), ip);
    // The kind is written in decimal and the last octet in hexadecimal, both padded to two digits.
    o.insert(QStringLiteral("node_mac"), QStringLiteral("02:00:00:00:%1:%2")
                                             .arg(input ? 1 : 2, 2, 10, QLatin1Char('0'))
                                             .arg(last, 2, 16, QLatin1Char('0')));
    o.insert(QStringLiteral("node_name"), (input ? QStringLiteral("IN-") : QStringLiteral("OUT-")) + hostPart);
    o.insert(QStringLiteral("version"), version);
    o.insert(QStringLiteral("uuid"), (input ? QStringLiteral("fake-in-") : QStringLiteral("fake-out-")) + hostPart);
    o.insert(QStringLiteral("barcode"), QStringLiteral("BC") + hostPart);
    o.insert(QStringLiteral("public"), false);
    return o;
}

QList<quint16> FakeNode::unicastPorts(Kind kind)
{
    // Input: discovery (11), cross-network discovery (3701), configuration (12345).
    // Output: discovery (3700), configuration and wall commands (41234).
    // Both: the peripheral (16123) and panel (16124) services; input nodes also the
    // KVM service (41302), output nodes the OSD service (41237).
    if (kind == Input)
        return {11, 3701, 12345, 16123, 16124, 41302};
    return {3700, 41234, 16123, 16124, 41237};
}

QList<QPair<QString, quint16>> FakeNode::multicastListeners(Kind kind)
{
    // Input nodes also hear the cross-network configuration queries on the wall group.
    if (kind == Input)
        return {{kDiscoveryGroup, 11}, {kDiscoveryGroup, 3701}, {kWallGroup, 12345}};
    return {{kDiscoveryGroup, 3700}, {kWallGroup, 41234}};
}

// Brings up the full set of sockets or none: on the first failure the text goes to m_error, the
// sockets opened so far are closed and false is returned. A running node is restarted.
bool FakeNode::start()
{
    stop();
    const QNetworkInterface iface = interfaceOf(m_interfaceIp);
    // Nodes of one kind bind the same group address and port, so sharing is required as soon as
    // two of them run.
    const auto mode = QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint;
    for (quint16 port : unicastPorts(m_kind)) {
        auto *socket = new QUdpSocket(this);
        if (!socket->bind(QHostAddress(m_ip), port, mode)) {
            m_error = QStringLiteral("%1:%2: %3").arg(m_ip, QString::number(port), socket->errorString());
            // This socket is not in m_unicast yet, so stop() would miss it. Its error text has to
            // be read before this point.
            delete socket;
            stop();
            return false;
        }
        // A time to live of 1 keeps multicast answers from being routed beyond the local network.
        socket->setSocketOption(QAbstractSocket::MulticastTtlOption, 1);
        if (iface.isValid())
            socket->setMulticastInterface(iface);
        connect(socket, &QUdpSocket::readyRead, this, [this, socket, port] { readPending(socket, port); });
        m_unicast.insert(port, socket);
    }
    // Bound to the group address, so these sockets never take unicast meant for others.
    for (const auto &listener : multicastListeners(m_kind)) {
        auto *socket = new QUdpSocket(this);
        const QHostAddress group(listener.first);
        const bool joined = socket->bind(group, listener.second, mode)
                            && (iface.isValid() ? socket->joinMulticastGroup(group, iface)
                                                : socket->joinMulticastGroup(group));
        if (!joined) {
            m_error = QStringLiteral("%1:%2: %3")
                          .arg(listener.first, QString::number(listener.second), socket->errorString());
            delete socket;
            stop();
            return false;
        }
        // Copied by value because the lambda is called long after listener has gone out of scope.
        const quint16 port = listener.second;
        connect(socket, &QUdpSocket::readyRead, this, [this, socket, port] { readPending(socket, port); });
        m_multicast.append(socket);
    }
    return true;
}

// Deleting the sockets closes them and leaves their groups. The received log and the handlers
// stay, so a test can still inspect them after a stop or restart.
void FakeNode::stop()
{
    qDeleteAll(m_unicast);
    m_unicast.clear();
    qDeleteAll(m_multicast);
    m_multicast.clear();
}

void FakeNode::readPending(QUdpSocket *socket, quint16 localPort)
{
    // Drains the socket, since one readyRead may stand for several waiting datagrams.
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram in = socket->receiveDatagram();
        if (!in.isValid())
            break;
        FakeDatagram d;
        d.sender = in.senderAddress();
        d.senderPort = quint16(in.senderPort());
        d.destination = in.destinationAddress();
        d.localPort = localPort;
        d.bytes = in.data();
        d.msecsSinceEpoch = QDateTime::currentMSecsSinceEpoch();
        // Logged before anyone reacts, so slots and handlers already find the datagram in the log,
        // and it is counted whether or not it gets an answer.
        m_received.append(d);
        emit datagramReceived(d);
        bool handled = false;
        // Iterates over a copy, so a handler may register another one while it runs; the new one
        // is first asked about the next datagram. The first handler to return true ends the search
        // and suppresses the discovery answer.
        for (const Handler &handler : QList<Handler>(m_handlers)) {
            if (handler(*this, d)) {
                handled = true;
                break;
            }
        }
        if (!handled)
            handleDiscovery(d);
    }
}

// Answers the two discovery queries with the node's description as compact JSON. Input nodes
// expect them on separate ports, 11 and 3701, while output nodes take both on 3700. A query on
// another port of the node is ignored.
bool FakeNode::handleDiscovery(const FakeDatagram &d)
{
    if (!answersDiscovery)
        return false;
    const bool input = m_kind == Input;
    const QByteArray answer = QJsonDocument(m_description).toJson(QJsonDocument::Compact);
    // A plain query is answered straight to its sender.
    if (d.bytes == kFindUni && d.localPort == (input ? 11 : 3700))
        return reply(d, answer);
    if (d.bytes.startsWith(kFindMulticast) && d.localPort == (input ? 3701 : 3700)) {
        // Cross-network mode: the answer goes to the discovery group on the named port.
        bool ok = false;
        const uint port = d.bytes.mid(kFindMulticast.size()).toUInt(&ok);
        // Empty or non-numeric text and ports outside 1 to 65535 get no answer.
        // "FIND_NODE_MULTICAST:4000" passes and sends the description to port 4000 of the
        // discovery group, whoever asked.
        if (!ok || port == 0 || port > 65535)
            return false;
        return sendFrom(d.localPort, QHostAddress(kDiscoveryGroup), quint16(port), answer);
    }
    return false;
}

bool FakeNode::sendFrom(quint16 localPort, const QHostAddress &to, quint16 port, const QByteArray &bytes)
{
    // Looks among the unicast sockets even when the query came in by multicast. These are bound to
    // the node's own address, so the receiver sees the node as the source. A stopped node or a
    // port it does not serve gives false.
    QUdpSocket *socket = m_unicast.value(localPort);
    if (!socket)
        return false;
    return socket->writeDatagram(bytes, to, port) == bytes.size();
}

// Sends from the port the datagram arrived on back to the sender's address and port, as a client
// matching answers by port expects.
bool FakeNode::reply(const FakeDatagram &to, const QByteArray &bytes)
{
    return sendFrom(to.localPort, to.sender, to.senderPort, bytes);
}

QList<FakeDatagram> FakeNode::receivedOnPort(quint16 port) const
{
    QList<FakeDatagram> list;
    for (const FakeDatagram &d : m_received) {
        if (d.localPort == port)
            list.append(d);
    }
    return list;
}

// Payloads received on one port, in order of arrival. A destination narrows them to datagrams sent
// to that address, which separates multicast from unicast on a shared port; an empty one accepts
// both.
QList<QByteArray> FakeNode::texts(quint16 port, const QString &destination) const
{
    QList<QByteArray> list;
    const QHostAddress to(destination);
    for (const FakeDatagram &d : m_received) {
        if (d.localPort != port)
            continue;
        // Tolerant comparison treats an IPv4 address and its IPv6-mapped form as equal.
        if (!destination.isEmpty() && !d.destination.isEqual(to, QHostAddress::TolerantConversion))
            continue;
        list.append(d.bytes);
    }
    return list;
}

// Compares the total in the log, not the arrivals since the call: with 3 already logged, waiting
// for 2 returns at once and waiting for one more takes a count of 4. Port 0 counts across the
// node's ports.
bool FakeNode::waitForDatagrams(int count, int timeoutMs, quint16 port) const
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const int have = port ? receivedOnPort(port).size() : m_received.size();
        if (have >= count)
            return true;
        if (timer.elapsed() >= timeoutMs)
            return false;
        // The sockets are read from slots on this thread, so events must be processed here or the
        // count would stand still.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
}

FakeNodeSet::~FakeNodeSet()
{
    qDeleteAll(m_nodes);
}

bool FakeNodeSet::start(int inputs, int outputs, int firstHost, const QString &interfaceIp)
{
    int host = firstHost;
    for (int i = 0; i < inputs + outputs; ++i, ++host) {
        if (host > 254) {
            m_error = QStringLiteral("too many nodes");
            return false;
        }
        auto *node = new FakeNode(i < inputs ? FakeNode::Input : FakeNode::Output,
                                  QStringLiteral("127.0.0.%1").arg(host), interfaceIp);
        // Appended before starting, so the destructor frees a node whose start failed too.
        m_nodes.append(node);
        if (!node->start()) {
            m_error = node->errorString();
            return false;
        }
    }
    return true;
}

QList<FakeNode *> FakeNodeSet::inputs() const
{
    QList<FakeNode *> list;
    for (FakeNode *node : m_nodes) {
        if (node->kind() == FakeNode::Input)
            list.append(node);
    }
    return list;
}

QList<FakeNode *> FakeNodeSet::outputs() const
{
    QList<FakeNode *> list;
    for (FakeNode *node : m_nodes) {
        if (node->kind() == FakeNode::Output)
            list.append(node);
    }
    return list;
}

namespace {
// Result of the latest isolate() call, false until then.
bool g_isolated = false;

#ifdef Q_OS_LINUX
bool writeFile(const char *path, const QByteArray &text)
{
    // Opens without O_CREAT, so a missing path fails. The text goes out in a single write, which
    // the kernel requires for the id maps.
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}
#endif

// Only loopback and the veth pair of scripts/netns.sh: nothing leads out.
bool onlyPrivateInterfaces()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        if (iface.flags() & QNetworkInterface::IsLoopBack)
            continue;
        if (iface.name() == QLatin1String("veth0") || iface.name() == QLatin1String("veth1"))
            continue;
        // One other interface is enough for a no, even if it is down.
        return false;
    }
    return true;
}
} // namespace

// Call this before starting threads: Linux refuses a new user namespace to a multithreaded
// process. Sockets opened earlier would also stay in the old network.
bool FakeNetwork::isolate()
{
#ifdef Q_OS_LINUX
    bool entered = ::unshare(CLONE_NEWNET) == 0;
    if (!entered) {
        // Not privileged: a user namespace of our own grants the right to make one.
        const uid_t uid = ::getuid();
        // Both ids are read before unshare, because inside a new user namespace they are unmapped
        // and would read as the overflow id.
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
            // An unprivileged process may write gid_map only after setgroups has been denied.
            writeFile("/proc/self/setgroups", "deny");
            // Maps one id: for user 1000 the text is "0 1000 1", so the process is root inside and
            // 1000 outside. Being root inside is what lets the ip commands started below change
            // the new network.
            writeFile("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uint(uid)) + " 1");
            writeFile("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(uint(gid)) + " 1");
            entered = true;
        }
    }
    if (entered) {
        const int rc = std::system("ip link set lo up && ip link set lo multicast on && ip route add 224.0.0.0/4 dev lo"
                                   " && for i in 2 3 4 5 6 7 8 9; do ip addr add 127.0.0.$i/8 dev lo; done");
        if (rc != 0)
            std::fprintf(stderr, "FakeNetwork::isolate: setting up loopback failed (%d)\n", rc);
        g_isolated = rc == 0;
        return g_isolated;
    }
#endif
    // Reached when no namespace could be entered, or on other platforms: the process may already
    // have been started inside a prepared one.
    g_isolated = onlyPrivateInterfaces();
    if (!g_isolated)
        std::fprintf(stderr, "FakeNetwork::isolate: no private network namespace; socket tests are skipped\n");
    return g_isolated;
}

bool FakeNetwork::isIsolated()
{
    return g_isolated;
}

// Writes the configuration text from the current streams in a fixed order, leaving out those not
// set. A "sub0" stream appears as kChn0_S0_McastIp and kChn0_S0_McastPort; the input size and
// frame rate are constant.
QByteArray FakeEncoderStreams::vencReply() const
{
    static const QList<QPair<QString, QString>> keys = {{QStringLiteral("main"), QStringLiteral("M")},
                                                        {QStringLiteral("sub0"), QStringLiteral("S0")},
                                                        {QStringLiteral("sub1"), QStringLiteral("S1")},
                                                        {QStringLiteral("snap"), QStringLiteral("Snap")}};
    QString text = QStringLiteral("[venc]\n");
    for (const auto &key : keys) {
        if (!streams.contains(key.first))
            continue;
        const Stream s = streams.value(key.first);
        text += QStringLiteral("kChn0_%1_McastIp=%2\n").arg(key.second, s.ip);
        text += QStringLiteral("kChn0_%1_McastPort=%2\n").arg(key.second).arg(s.port);
    }
    text += QStringLiteral("kChn0_VI_W=1920\nkChn0_VI_H=1080\nkChn0_SrcFrmRate=60\n");
    return text.toUtf8();
}

// Adds a handler for port 12345 that reads and changes the shared streams, so an address set by
// the link shows up in the next configuration reply. The handler holds its own shared pointer,
// which keeps the streams alive as long as the handler itself.
void FakeNode::serveEncoderStreams(const std::shared_ptr<FakeEncoderStreams> &streams)
{
    addHandler([streams](FakeNode &node, const FakeDatagram &d) {
        if (d.localPort != 12345)
            return false;
        if (d.bytes.contains("get_venc_config"))
            return node.reply(d, streams->vencReply());
        const QJsonObject o = QJsonDocument::fromJson(d.bytes).object();
        // Bytes that are not JSON give an empty object and end here too, leaving the datagram to
        // later handlers.
        if (o.value(QLatin1String("Function")).toString() != QLatin1String("setMulticast"))
            return false;
        const QJsonObject v = o.value(QLatin1String("Value")).toObject();
        // Creates the stream when the name is new. A name outside the four known to vencReply() is
        // stored but does not appear in the reply.
        FakeEncoderStreams::Stream &s = streams->streams[v.value(QLatin1String("name")).toString()];
        s.ip = v.value(QLatin1String("mcast_ip")).toString();
        s.port = v.value(QLatin1String("mcast_port")).toInt();
        streams->setMulticast.append(d.bytes);
        // Handled without sending an answer; the raw request is kept for the test to inspect.
        return true;
    });
}
