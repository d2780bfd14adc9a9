#ifndef MYTHREAD_H
#define MYTHREAD_H

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include "protocol/protocolconstants.h"

class QUdpSocket;
class TftpPortRouter;

#define TFTP_BLOCK_SIZE 1428

// A TFTP client (RFC 1350; writes ask for the block size of RFC 2348) that moves
// one file between this client and one node's TFTP server. Despite its name it
// is not a thread: it lives on the GUI thread and is driven by datagrams and a
// 1000 ms retry clock. One object carries one transfer at a time; callers keep
// pools of objects, one per node.
//
// Calling order: set serverIp, InitState(), set fileName, then SendWriteReq(bytes)
// or SendReadReq().
//
// Signals and what they mean:
//  - transOver(): the transfer is complete. For a write this is THE signal that
//    the node has the whole file: its acknowledgement of the last block arrived.
//    For a read, the last block arrived (sendReciveData follows at once).
//  - SendFileOver(): a write has built its last block and is about to hand it
//    to the socket. The node may not have it yet (the block can still be lost
//    and re-sent); do not treat it as success.
//  - sendReciveData(bytes, ip): a read finished with the whole file.
//  - timeOut(): no answer after the retries; the transfer is abandoned.
//  - transferFailed(): a transfer ended without success, for any reason: an
//    ERROR reply, no answer after the retries (after timeOut), the overall
//    deadline, or a local refusal (also one made inside SendWriteReq/SendReadReq).
//  - showMsg(): a line was appended to msgText (sent and received packets,
//    error replies and local refusals). It fires in the middle of a step:
//    receivers only read msgText.
// A server's ERROR reply and a local refusal end the transfer with only a
// message line (errorCode holds the server's code); isBusy() turns false.
//
// Every transfer has an overall deadline (deadlineMsFor): a server that answers
// each packet just inside the retry time would otherwise keep a transfer going
// for hours. Past it the transfer ends as failed and the server is told so.
//
// Writes use the block size the server acknowledged: the OACK's "blksize", or
// 512 bytes after a plain ACK 0 (the server took no option). A file whose block
// numbers would pass 65535 at that size is refused, never wrapped.
//
// Every object shares one UDP socket on local port 6666 (the source port of the
// requests). Linux hands each unicast reply to only one of several sockets
// sharing a port, so a single receiver routes each reply to its transfer by the
// server's address and transfer port. While one transfer already waits for the
// first answer of a server, a second transfer to the same server cannot be told
// apart by address and port, so that one uses a socket of its own on a free port.
class MyThread : public QObject
{
    Q_OBJECT
public:
    explicit MyThread(QObject *parent = nullptr);
    ~MyThread() override;

    void InitState();
    // Start a write of fileName to serverIp. Empty data: the picture
    // filePath + "/" + fileName is loaded and encoded as JPG quality 100.
    // Returns false (with a message line) when nothing could be sent.
    bool SendWriteReq(QByteArray data);
    // Start a read of fileName from serverIp. Returns false when nothing could
    // be sent.
    bool SendReadReq();
    // Build the packet of packetType into sendDatagram and send it to serverIp:port.
    void SendFile(quint16 port);

    // Set by callers before a transfer.
    QHostAddress serverIp;
    QString filePath;
    QString fileName;
    quint16 serverPort = Protocol::kTftpServerPort;
    quint8 maxRetry = 10;
    // Period of the retry clock; tests stretch it to drive expiries themselves.
    int retryIntervalMs = 1000;

    // Read by callers and tests.
    quint16 errorCode = 0;
    QString msgText;

    // Whether a transfer is running (request sent, not yet finished or failed).
    bool isBusy() const { return m_state != Idle; }
    // Local port the current (or last) transfer uses.
    quint16 localPort() const;

    // The overall deadline of a transfer of this many bytes: the time at a slow but
    // real rate, never less than a minute. A read counts the bytes it has received,
    // so it must keep up that rate once its first minute is over.
    static constexpr qint64 MinDeadlineMs = 60 * 1000;
    static constexpr qint64 SlowRateBytesPerSecond = 16 * 1024;
    static qint64 deadlineMsFor(quint64 bytes);

    // Reads are refused past this many bytes: a node is outside input.
    static constexpr int MaxReadBytes = 16 * 1024 * 1024;
    // msgText keeps roughly its last this-many characters.
    static constexpr int MaxMsgChars = 64 * 1024;

public slots:
    void ReciveData();
    void on_timeOut();

signals:
    void timeOut();
    void showMsg();
    void transOver();
    void SendFileOver();
    void sendReciveData(QByteArray reciveDatagram, QString dstIp);
    void transferFailed();

private:
    friend class TftpPortRouter;

    enum State { Idle, AwaitFirstAnswer, Transferring };
    enum Kind { NoKind, Reading, Writing };

    struct Incoming
    {
        QByteArray bytes;
        QHostAddress address;
        quint16 port;
    };

    // Router side: whether this object takes a datagram from address:port.
    bool takesDatagram(const QHostAddress &address, quint16 port, const QByteArray &bytes, bool firstAnswerPass) const;
    void deliver(const QByteArray &bytes, const QHostAddress &address, quint16 port);
    void onOwnSocketReadyRead();

    bool startRequest(Kind kind);
    bool useSocketFor(const QHostAddress &server);
    void handleDatagram(const Incoming &in);
    void writeStep(quint16 block, const QList<QPair<QByteArray, QByteArray>> *options);
    void readStep(quint16 block, const QByteArray &payload);
    void failLocally(const QString &line, quint16 sendErrorCode = 0xFFFF,
                     const QByteArray &errorMessage = QByteArray());
    void finish();
    // The message line of a failure, then transferFailed.
    void endAsFailed(const QString &line);
    // Ends the transfer as failed when its overall deadline has passed.
    bool endedByDeadline();
    void appendMsg(const QString &line);
    bool isFirstAnswer(const QByteArray &bytes) const;

    QUdpSocket *udpSocket = nullptr;   // socket of the current transfer
    QUdpSocket *m_ownSocket = nullptr; // private socket, made only when needed
    TftpPortRouter *m_router = nullptr;

    bool bSendOver = false;
    quint8 timeoutCount = 0;
    quint16 peerPort = 0;
    QHostAddress peerAddress;
    quint16 lastPort = 0;
    quint16 lastBlock = 0;
    quint64 sendOffset = 0;
    quint64 fileSize = 0;
    quint16 recvOpcode = 0;
    QTimer retryTimer;
    QByteArray sendDatagram;
    QByteArray fileData;
    QByteArray datagram;
    QByteArray fileBuffer;
    quint16 packetType = 0;
    quint16 blockNum = 0;
    QString mode = QStringLiteral("octet");

    State m_state = Idle;
    Kind m_kind = NoKind;
    int m_blockSize = TFTP_BLOCK_SIZE; // write: the negotiated block size
    bool m_blockSizeSettled = false;   // write: the server's first answer arrived
    quint64 m_transferSerial = 0;      // changes with every new request
    qint64 m_startedMs = 0;            // TimeSource time of the request
    QList<Incoming> m_inbox;
    bool m_inReceive = false;
};

#endif // MYTHREAD_H
