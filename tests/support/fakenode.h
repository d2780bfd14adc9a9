#ifndef FAKENODE_H
#define FAKENODE_H

#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QUdpSocket;
struct FakeEncoderStreams;

// One datagram a fake node heard.
struct FakeDatagram
{
    QHostAddress sender;
    quint16 senderPort = 0;
    QHostAddress destination; // the node's own address or the multicast group
    quint16 localPort = 0;    // the node's port it arrived on
    QByteArray bytes;
    qint64 msecsSinceEpoch = 0;
};

// A stand-in for an input node (encoder) or output node (decoder) on its own
// 127.0.0.x address. It listens on the ports and multicast groups the real nodes
// use, records every datagram, answers discovery with its JSON description, and
// runs the handlers added by a test for anything else (configuration replies, wall
// commands, scene store...).
class FakeNode : public QObject
{
    Q_OBJECT
public:
    enum Kind { Input, Output };

    // ip: the node's own address (127.0.0.2 and up in the test namespace).
    // interfaceIp: the address of the client's interface, where the node joins the
    // multicast groups (in one namespace the looped-back copy arrives there).
    FakeNode(Kind kind, const QString &ip, const QString &interfaceIp = QStringLiteral("127.0.0.1"),
             QObject *parent = nullptr);
    ~FakeNode() override;

    Kind kind() const { return m_kind; }
    QString ip() const { return m_ip; }
    QString uuid() const;

    // Unicast ports on the node's address and (group, port) pairs it listens on.
    static QList<quint16> unicastPorts(Kind kind);
    static QList<QPair<QString, quint16>> multicastListeners(Kind kind);

    // The JSON object the node answers discovery with; every field can be changed.
    QJsonObject description() const { return m_description; }
    void setDescription(const QJsonObject &description) { m_description = description; }
    void setField(const QString &key, const QJsonValue &value) { m_description.insert(key, value); }
    bool answersDiscovery = true;

    // Binds every socket; false (with errorString()) when one cannot be bound.
    bool start();
    void stop();
    QString errorString() const { return m_error; }

    QList<FakeDatagram> received() const { return m_received; }
    QList<FakeDatagram> receivedOnPort(quint16 port) const;
    // Texts heard on port, in arrival order; only those sent to destination when it
    // is given (the node's own address or a multicast group).
    QList<QByteArray> texts(quint16 port, const QString &destination = QString()) const;
    void clearReceived() { m_received.clear(); }
    // Handles events until count datagrams (on port, or on any port when 0) were
    // heard or timeoutMs passed.
    bool waitForDatagrams(int count, int timeoutMs, quint16 port = 0) const;

    // Handlers run in the order added for every datagram after it is recorded and
    // before the discovery answer; the first one that returns true ends the handling.
    using Handler = std::function<bool(FakeNode &node, const FakeDatagram &datagram)>;
    void addHandler(const Handler &handler) { m_handlers.append(handler); }
    // Makes the node answer and apply its stream settings (input nodes, port 12345).
    void serveEncoderStreams(const std::shared_ptr<FakeEncoderStreams> &streams);

    // Sends bytes from the node's own address and the given local port.
    bool sendFrom(quint16 localPort, const QHostAddress &to, quint16 port, const QByteArray &bytes);
    // Answers a datagram from the port it arrived on, back to its sender.
    bool reply(const FakeDatagram &to, const QByteArray &bytes);

signals:
    void datagramReceived(const FakeDatagram &datagram);

protected:
    // The built-in behaviour: discovery answers. Returns whether it handled the datagram.
    virtual bool handleDiscovery(const FakeDatagram &datagram);

private:
    void readPending(QUdpSocket *socket, quint16 localPort);
    static QJsonObject defaultDescription(Kind kind, const QString &ip);

    Kind m_kind;
    QString m_ip;
    QString m_interfaceIp;
    QJsonObject m_description;
    QMap<quint16, QUdpSocket *> m_unicast;
    QList<QUdpSocket *> m_multicast;
    QList<FakeDatagram> m_received;
    QList<Handler> m_handlers;
    QString m_error;
};

// The stream multicast settings of a fake encoder, shared with the handler that
// serves them (FakeNode::serveEncoderStreams): "get_venc_config" on port 12345 is
// answered with a "[venc]" reply of these settings, and "setMulticast" commands are
// applied as a real encoder applies them.
struct FakeEncoderStreams
{
    struct Stream
    {
        QString ip;
        int port = 0;
    };
    QMap<QString, Stream> streams;  // "main", "sub0", "sub1", "snap"
    QList<QByteArray> setMulticast; // every setMulticast command taken, in order
    QByteArray vencReply() const;
};

// A set of fake nodes on consecutive addresses.
class FakeNodeSet
{
public:
    ~FakeNodeSet();
    // Inputs first, then outputs, from firstHost (127.0.0.<firstHost>) upward.
    bool start(int inputs, int outputs, int firstHost = 2, const QString &interfaceIp = QStringLiteral("127.0.0.1"));
    QList<FakeNode *> nodes() const { return m_nodes; }
    QList<FakeNode *> inputs() const;
    QList<FakeNode *> outputs() const;
    QString errorString() const { return m_error; }

private:
    QList<FakeNode *> m_nodes;
    QString m_error;
};

// Test programs that open sockets run in a network namespace of their own, so that
// several of them can listen on the same node ports at once and nothing reaches a
// real network.
namespace FakeNetwork {
// Moves the process into a fresh network namespace (loopback with multicast routed
// to it, 127.0.0.2-9); call first thing in main, before any thread starts.
bool isolate();
// Whether the process runs in a private namespace (its own or scripts/netns.sh's).
bool isIsolated();
} // namespace FakeNetwork

// main() of a Qt Test program that uses fake nodes.
#define VELKORA_ISOLATED_TEST_MAIN(TestObject)                                                                         \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        FakeNetwork::isolate();                                                                                        \
        QApplication app(argc, argv);                                                                                  \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

#endif // FAKENODE_H
