#ifndef FAKETFTPSERVER_H
#define FAKETFTPSERVER_H

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSet>
#include <functional>

class QUdpSocket;

// A scripted TFTP server for tests, in-process on a loopback address. Requests
// arrive on the listening port; like a real server it answers each request
// from a new transfer port, and a transfer it has answered goes on when another
// request arrives: a client that repeats a request whose answer was late keeps
// talking to the first answer while the second waits unanswered. Knobs decide
// how it answers; every datagram it receives is recorded.
class FakeTftpServer : public QObject
{
    Q_OBJECT
public:
    explicit FakeTftpServer(QObject *parent = nullptr);
    ~FakeTftpServer() override;

    bool listen(const QHostAddress &address, quint16 port = 0);
    QHostAddress address() const { return m_address; }
    quint16 port() const;
    // Port of the transfer the client talks to (or of the newest one).
    quint16 transferPort() const;
    // Transfers started so far, one per answered request.
    int transfersStarted() const { return m_transfersStarted; }
    // Transfers the client never talked to (a repeated request's second answer) and
    // that no error from the client ended: a real server's keep re-sending their
    // first packet until they time out.
    int unchosenTransfers() const;
    // Each of those sends its first packet again.
    void resendFromUnchosenTransfers();

    // --- script ---
    // Write: -1 answers with an OACK echoing the requested blksize, 0 with a
    // plain ACK 0 (option not taken), any other value with an OACK of that value.
    int oackBlockSize = -1;
    // The first this-many requests get no answer at all.
    int ignoreRequests = 0;
    // Non-zero: requests are answered with an ERROR of this code.
    quint16 errorOnRequest = 0;
    // Write: called for every DATA arrival (arrival counts from 1 per block);
    // returning false sends no acknowledgement for it.
    std::function<bool(quint16 block, int arrival)> onData;
    // Read: called for every ACK arrival (arrival counts from 1 per block), before
    // it is answered.
    std::function<void(quint16 block, int arrival)> onAck;
    // Read: the file served, in blocks of 512 bytes.
    QByteArray content;
    // Read: these blocks are sent twice in a row.
    QSet<quint16> repeatData;
    // Read: the first arrival of the ACK of these blocks is ignored.
    QSet<quint16> loseAckOnce;
    // Read: serve full blocks for ever.
    bool endlessRead = false;

    // --- record ---
    // The write and read fields below follow the transfer the client talks to: the
    // newest one that got a datagram from it (a repeated request's second transfer,
    // which the client ignores, leaves them alone).
    struct Packet
    {
        QByteArray bytes;
        quint16 fromPort = 0;
        bool toListenPort = false;
    };
    QList<Packet> received;
    QList<QByteArray> requests;       // request datagrams, as received
    QByteArray written;               // write: the file assembled from in-order blocks
    bool writeComplete = false;       // write: the short block arrived
    bool readComplete = false;        // read: the ACK of the short block arrived
    int blockSize = 512;              // write: block size in force
    QHash<quint16, int> dataArrivals; // write: DATA arrivals per block
    QHash<quint16, int> ackArrivals;  // read: ACK arrivals per block

    int dataCount(quint16 block) const { return dataArrivals.value(block); }
    void sendFromTransferPort(const QByteArray &bytes);
    void sendFromTransferPort(const QByteArray &bytes, quint16 toPort);

private:
    // One answered request: its own transfer port and progress.
    struct Transfer
    {
        QUdpSocket *socket = nullptr;
        quint16 clientPort = 0;
        bool writing = false;
        int blockSize = 512;   // write: block size in force
        quint16 expected = 1;  // write: next block to store
        quint16 sentBlock = 0; // read: last block sent
        bool sentLast = false; // read: the short block was sent
        QByteArray lastSent;
        bool chosen = false; // the client has sent something to it
    };

    void onListenReadyRead();
    void onTransferReadyRead(Transfer *t);
    void handleRequest(const QByteArray &bytes, quint16 fromPort);
    void sendReadBlock(Transfer *t, quint16 block);
    void send(Transfer *t, const QByteArray &bytes, quint16 toPort);
    void becomeCurrent(Transfer *t);
    void endTransfer(Transfer *t);

    QHostAddress m_address;
    QUdpSocket *m_listen = nullptr;
    QList<Transfer *> m_transfers;
    Transfer *m_current = nullptr; // the transfer the client talks to
    int m_transfersStarted = 0;
};

#endif // FAKETFTPSERVER_H
