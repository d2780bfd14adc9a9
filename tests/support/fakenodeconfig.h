#ifndef FAKENODECONFIG_H
#define FAKENODECONFIG_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

class FakeNode;
struct FakeDatagram;

// The parameters of a fake node, kept as the key lines its replies carry
// ("kChn0_M_VENC_W" -> "1920"). Served by serveNodeConfiguration: every query of the
// node pages is answered with the reply a node of that kind gives, and every setting
// command is applied, so the next query shows it.
struct FakeNodeConfig
{
    bool input = true;
    QString uuid;
    QMap<QString, QString> values;
    // Every JSON command and side-service word the node took, in arrival order, with
    // the port it arrived on.
    struct Command
    {
        quint16 port = 0;
        QByteArray text;
    };
    QList<Command> commands;
    // Answer "ACK <Function>" to setting commands, as the nodes do.
    bool acknowledge = true;

    // The reply texts, one datagram each.
    QByteArray netReply() const;
    QByteArray sysMsgReply() const;
    QByteArray vencReply() const;     // input nodes
    QByteArray softwareReply() const; // output nodes
    QByteArray mediaReply() const;    // output nodes
    QByteArray serialReply() const;   // KVM service of input nodes
    QByteArray oledReply() const;
    QByteArray peripheralReply() const;

    // With a state file, the values are written to it whole after every setting
    // command, and serveNodeConfiguration reads them back, as a node keeps its settings
    // across a restart. Empty: nothing is kept.
    QString stateFile;
    // Takes the values of the state file over the current ones; false (values
    // unchanged) when it is missing, damaged or another kind of node's.
    bool loadState();
    bool saveState() const;

    // Applies a JSON setting command (and keeps it in the state file); false when it is
    // not one.
    bool apply(const QByteArray &json);
    // A query to the wall group naming the reply address "224.168.1.1@41234" (a client
    // in another network segment): answered to that group and port.
    bool answerCrossNetwork(FakeNode &node, const FakeDatagram &d);
};

// Installs the handler on node (started or not) and returns the parameters it serves,
// filled with the values of a node that works: its own name and addresses, streams on
// the system's multicast plan, 1080p encoders, a 1080p60 HDMI output. With stateFolder,
// the node keeps its settings in "config.json" there and starts with those it kept.
std::shared_ptr<FakeNodeConfig> serveNodeConfiguration(FakeNode &node, const QString &stateFolder = QString());

#endif // FAKENODECONFIG_H
