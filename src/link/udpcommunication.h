#ifndef UDPCOMMUNICATION_H
#define UDPCOMMUNICATION_H

#include <QHostAddress>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

#include "protocol/protocolconstants.h"

class QUdpSocket;
struct NODE_INFO;
class DecoderRelease;
class UdpDatagramReader;

// The one UDP link of all device traffic: every command leaves through send(), every
// datagram arriving on port 41234 is handed by receivedUdpData() to the reply handlers
// by the markers it contains. The handlers write straight into the node registry and,
// through the peers of linkpeers.h, into the pages.
// A reader thread (UdpDatagramReader) takes the datagrams out of the socket as they
// arrive, so that a burst does not overflow the kernel's buffer while the GUI thread
// is busy; everything else, the handlers included, runs on the GUI thread.
class UdpCommunication : public QObject
{
    Q_OBJECT
public:
    static constexpr int kReceiveSliceMs = 10;
    static UdpCommunication *getInstance();
    // Tests: deletes the instance; the next getInstance() builds a fresh one.
    static void resetInstance();

    // Binds the link to port 41234 for the local address chosen at login.
    void udpBind(QString ip);
    // Sends text (UTF-8, cut at the first NUL) as one datagram to ip:port; true when
    // the whole datagram was written. Sends nothing while the link is not bound.
    bool send(const QString ip, const unsigned short port, const QString &text);
    // Waits (handling events) up to replyWaitPauses x 50 ms for any non-empty datagram
    // since the last send.
    bool waitForReply();
    // 20 on the LAN; a test whose fake node must answer stretches it, so a busy
    // machine only delays the answer.
    int replyWaitPauses = 20;
    // The same wait, ended only by a non-empty datagram from one of addresses: the
    // answer of a node just addressed, not any traffic. False at once for a list
    // without a dotted address.
    bool waitForReplyFrom(const QStringList &addresses);
    bool isBound() const;
    // Asks for a receive buffer of bytes on the bound socket (Linux grants twice that,
    // capped by net.core.rmem_max unless privileged) and reads the port again. Where
    // the grant is short of what udpBind asks for, the reader thread reads the port
    // through more sockets sharing it, each with the same grant, until together they
    // hold what was asked for (UdpDatagramReader::kMaxSockets at most). udpBind asks
    // for 4 MiB; benchmarks and tests ask for less to see an operator's account.
    void setReceiveBuffer(int bytes);
    // The sockets the port is read through (0 while unbound).
    int receiveSocketCount() const;
    // Whether datagrams wait to be handled (read by the reader thread, or still in
    // the socket while no reader runs).
    bool hasPendingDatagrams() const;

    // How the last udpBind went, for the login to tell the operator: the link could
    // not be bound (BindFailed, with the socket's error text), or it is bound while
    // another socket already held port 41234 on the chosen address or on every
    // address (PortShared): unicast replies to that address may then reach the
    // other socket instead of this one.
    enum BindState { NotBound, Bound, PortShared, BindFailed };
    BindState bindState() const { return m_bindState; }
    QString bindError() const { return m_bindError; }
    // Whether a socket already holds port on the IPv4 address (host order) or on
    // every address. Only a plain bind attempt can tell; it is released at once.
    static bool isPortHeld(quint32 address, quint16 port);

    // Handles the text of one received datagram: every reply handler whose marker the
    // text contains, in the fixed order, then the discovery and acknowledgement handlers.
    void dispatch(const QString &text);
    // Tests observe the dispatch through this: called with each handler's name just
    // before the handler runs.
    using DispatchTrace = std::function<void(const char *handler, const QString &text)>;
    void setDispatchTrace(DispatchTrace trace) { m_dispatchTrace = std::move(trace); }
    // The twin for sends: called at every send() with the target, the text as it
    // goes out and a monotonic time, also when the link is unbound and nothing leaves,
    // so that commands to groups and privileged ports can be checked without a socket.
    struct SendRecord
    {
        QString address;
        quint16 port = 0;
        QString text;
        qint64 msecs = 0; // monotonic clock, milliseconds
    };
    using SendTrace = std::function<void(const SendRecord &record)>;
    void setSendTrace(SendTrace trace) { m_sendTrace = std::move(trace); }

    // Entry points of the pages' node searches and queries; the flags below stay for
    // the parsers and the pages that read them.
    // A scan of one side: sets bScan and sends the request of the mode (1 normal,
    // 2 cross-network; any other mode sends nothing) to the discovery group. With
    // followUp the end of the scan pushes the stream settings to the input nodes or
    // asks the output nodes for their software settings; without it an output scan
    // drops that follow-up, while an input follow-up once asked for stays for the run.
    bool startScan(Protocol::NodeSide side, int mode = Protocol::kScanNormal, bool followUp = false);
    // Ends the scan window: discovery answers no longer fill the node tables.
    void endScan();
    // Only the request, no flag touched (a search outside a scan).
    bool sendDiscovery(Protocol::NodeSide side, int mode = Protocol::kScanNormal);
    void setScanFollowUp(Protocol::NodeSide side, bool followUp);

    // Whether a reply counts as a successful setting for the "设置成功!" notice.
    static bool isSettingAck(const QString &text);

    // Reply handlers, reached from dispatch(); each takes the datagram text by value.
    // Wall protocol reports.
    void getOpenWindows(QString text);
    void setCurrentRoundScene(QString text);
    void setSceneData(QString text);
    // Node configuration replies.
    void setNetInformation(QString text);
    void setVideoInformation(QString text);
    void setSoftwareInformation(QString text);
    void setMediaInformation(QString text);
    void setSysMsgInformation(QString text);
    void setSerialInformation(QString text);
    void setOledInformation(QString text);
    void setPeripheralInformation(QString text);
    // Discovery answers (ignores anything that is not a JSON object).
    void setNodeInformation(QString text);
    // Raises "设置成功!" for a setting acknowledgement while the home page is hidden
    // and no scan runs; returns whether it did.
    bool checkAckReply(QString text);

public slots:
    // Hands the waiting datagrams, oldest first, to dispatch(). Runs at most
    // kReceiveSliceMs at a time and then lets the event loop turn before it goes on,
    // so a long burst never freezes the window. Never nested: a handler that pauses
    // does not handle the next datagrams inside itself.
    void receivedUdpData();
    void timerUpDate();
    void refreshTimerTimeout();
    void refreshWindowTimerTimeout();
    void onSaveLocalInputSourceMapTimerTimeout();
    void onScanWindowTimeout();
    // Ends a window query after a scene report that no decoder answered.
    void onWindowQueryTimeout();

public:
    QTimer watchdogTimer;
    QTimer refreshTimer;                 // 700 ms after the last scan answer
    QTimer saveLocalInputSourceMapTimer; // 500 ms after the last input answer
    QTimer refreshWindowTimer;           // 800 ms after the last window report
    // A window query sent after a scene report stays outstanding until the redraw
    // that follows the decoders' reports, or this long without one.
    static constexpr int kWindowQueryTimeoutMs = 3000;
    QTimer windowQueryTimer;
    QUdpSocket *socket = nullptr;
    int nInputCount = 0;
    bool bScan = false;
    bool bReplyReceived = false;
    bool bQuery = false;
    bool bRoundBusy = false;
    bool bInputAdvancedQuery = false;
    bool bActivity = false;
    bool isInputConfigurationButClicked = false;
    bool isOutputConfigurationButClicked = false;
    QHostAddress senderAddress;
    quint16 senderPort = 0;
    QString localIp;
    int nLastSceneRow = -1;
    bool bInput = false;
    // The node being queried while bQuery is set: only its replies fill the parameter
    // tables of the node pages. Set it together with bQuery (startQuery).
    QString queryNodeIp;
    void startQuery(const QString &ip)
    {
        queryNodeIp = ip;
        bQuery = true;
    }
    // The query of one node from a node page: only its replies fill that page's
    // tables; panel and peripheral replies go to the page of the side. A running scan
    // window goes on: discovery answers still to come are listed.
    void startQuery(const QString &ip, Protocol::NodeSide page);
    void endQuery();
    // Whether the datagram being handled may fill the parameter tables: a query runs
    // and its sender is the queried node.
    bool isQueriedSender() const;
    // True while the release sequence for the decoder at ip (dotted IPv4) runs.
    bool isReleasing(const QString &ip) const;
    // Whether a scene report or scene-name reply naming wallIdText comes from the
    // current group's wall: that wall's id, sent by one of its bound decoders.
    bool isCurrentWallSender(const QString &wallIdText, int group) const;

private:
    explicit UdpCommunication(QObject *parent = nullptr);
    ~UdpCommunication() override;
    static void destroyInstance();
    // Next free input number, or -1 when none is left below the custom streams.
    int nextInputNumber();
    void trace(const char *handler, const QString &text);
    // Starts the reader thread on the bound socket, or reads at the socket's own
    // notification where no reader can run.
    void startReceiving();
    void handleDatagram(const QByteArray &bytes, const QHostAddress &sender, quint16 port);
    // Empties the wall view and asks group's decoders for their windows; at most one
    // such query per group is outstanding, later scene reports fold into it.
    void queryTourWindows(int group);
    // Whether an answer may take the entry other uuids hold at its address: only
    // when none of them answered since the side's last discovery request.
    bool mayTakeAddress(Protocol::NodeSide side, const QStringList &holders, const NODE_INFO &info);
    // Whether a known uuid may move from its current address to the answer's: only
    // when it has not answered (from current) since the side's last discovery request.
    bool mayMoveUuid(Protocol::NodeSide side, const QString &current, const NODE_INFO &info);
    void endWindowQuery();

    // Running waitForReplyFrom calls, innermost last (a wait may run inside another's pause).
    struct ReplyWait
    {
        QList<quint32> senders;
        bool replied = false;
    };
    QList<ReplyWait *> m_replyWaits;

    static UdpCommunication *s_instance;
    DispatchTrace m_dispatchTrace;
    SendTrace m_sendTrace;
    bool m_pushing = false;
    // Uuids accepted since the side's last discovery request, and the addresses and
    // uuids already warned about.
    QSet<QString> m_answeredInputs;
    QSet<QString> m_answeredOutputs;
    QSet<QString> m_warnedInputAddresses;
    QSet<QString> m_warnedOutputAddresses;
    QSet<QString> m_warnedInputUuids;
    QSet<QString> m_warnedOutputUuids;
    int m_windowQueryGroup = 0;        // group of the outstanding query, 0 for none
    bool m_windowQueryPending = false; // scene reports came while it was outstanding
    bool m_receiving = false;
    DecoderRelease *m_decoderRelease = nullptr; // made on the first release
    BindState m_bindState = NotBound;
    QString m_bindError;
    std::unique_ptr<UdpDatagramReader> m_reader;
};

#endif // UDPCOMMUNICATION_H
