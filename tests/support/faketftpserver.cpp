/*
 * Serves TFTP reads and writes, driven by arriving datagrams: an answered request makes a Transfer
 * with a socket of its own, and the DATA or ACK packets reaching that socket trigger the next
 * packet. Nothing is re-sent on a timer, so after a dropped acknowledgement a transfer moves on
 * when the client repeats itself. The sockets are children of the server object, while the
 * Transfer records belong to m_transfers. The script fields are read as packets are handled, so a
 * test can change them in mid-transfer.
 */
#include "faketftpserver.h"

#include "tftpbytes.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {
using TftpBytes::number;
using TftpBytes::numberAt;

} // namespace

FakeTftpServer::FakeTftpServer(QObject *parent)
    : QObject(parent)
{
}

FakeTftpServer::~FakeTftpServer()
{
    qDeleteAll(m_transfers); // their sockets are children of this object
}

bool FakeTftpServer::listen(const QHostAddress &address, quint16 port)
{
    m_address = address;
    m_listen = new QUdpSocket(this);
    if (!m_listen->bind(address, port))
        return false;
    connect(m_listen, &QUdpSocket::readyRead, this, &FakeTftpServer::onListenReadyRead);
    return true;
}

quint16 FakeTftpServer::port() const
{
    return m_listen ? m_listen->localPort() : 0;
}

quint16 FakeTftpServer::transferPort() const
{
    // Once the client has spoken to a transfer, that one counts; before that the newest stands in,
    // and with none the port is 0.
    const Transfer *t = m_current ? m_current : (m_transfers.isEmpty() ? nullptr : m_transfers.last());
    return t ? t->socket->localPort() : 0;
}

void FakeTftpServer::sendFromTransferPort(const QByteArray &bytes)
{
    Transfer *t = m_current ? m_current : (m_transfers.isEmpty() ? nullptr : m_transfers.last());
    if (t)
        send(t, bytes, t->clientPort);
}

void FakeTftpServer::sendFromTransferPort(const QByteArray &bytes, quint16 toPort)
{
    Transfer *t = m_current ? m_current : (m_transfers.isEmpty() ? nullptr : m_transfers.last());
    if (t)
        send(t, bytes, toPort);
}

void FakeTftpServer::send(Transfer *t, const QByteArray &bytes, quint16 toPort)
{
    t->lastSent = bytes;
    t->socket->writeDatagram(bytes, QHostAddress(QHostAddress::LocalHost), toPort);
}

int FakeTftpServer::unchosenTransfers() const
{
    int n = 0;
    for (const Transfer *t : m_transfers)
        n += t->chosen ? 0 : 1;
    return n;
}

void FakeTftpServer::resendFromUnchosenTransfers()
{
    for (Transfer *t : m_transfers) {
        if (!t->chosen && !t->lastSent.isEmpty())
            t->socket->writeDatagram(t->lastSent, QHostAddress(QHostAddress::LocalHost), t->clientPort);
    }
}

void FakeTftpServer::onListenReadyRead()
{
    while (m_listen->hasPendingDatagrams()) {
        const QNetworkDatagram d = m_listen->receiveDatagram();
        received.append(Packet{d.data(), quint16(d.senderPort()), true});
        handleRequest(d.data(), quint16(d.senderPort()));
    }
}

void FakeTftpServer::handleRequest(const QByteArray &bytes, quint16 fromPort)
{
    requests.append(bytes);
    // The count falls by one per request: with 2, the first two are recorded in requests but get
    // no transfer, and the third goes on to the checks below.
    if (ignoreRequests > 0) {
        --ignoreRequests;
        return;
    }
    if (bytes.size() < 4)
        return;
    const quint16 op = numberAt(bytes, 0);
    if (op != 1 && op != 2)
        return;
    // A new transfer port for every answered request, as real servers do; the
    // transfers answered before go on.
    auto *t = new Transfer;
    t->socket = new QUdpSocket(this);
    t->socket->bind(m_address, 0);
    t->clientPort = fromPort;
    m_transfers.append(t);
    ++m_transfersStarted;
    connect(t->socket, &QUdpSocket::readyRead, t->socket, [this, t] { onTransferReadyRead(t); });
    if (errorOnRequest) {
        send(t, number(5) + number(errorOnRequest) + QByteArray("scripted error") + '\0', fromPort);
        return;
    }
    t->writing = op == 2;
    if (t->writing) {
        // After the opcode come file name, mode, then option names and values in turn, each ended
        // by a zero byte. "a", "octet", "blksize", "1024" split into five parts, the last empty;
        // the loop starts at 2, takes "1024" from index 3 and stops at 4, which has no value after
        // it.
        const QList<QByteArray> parts = bytes.mid(2).split('\0');
        QByteArray requested;
        for (int i = 2; i + 1 < parts.size(); i += 2) {
            if (parts.at(i).toLower() == "blksize")
                requested = parts.at(i + 1);
        }
        if (oackBlockSize == 0 || requested.isEmpty()) {
            t->blockSize = 512;
            send(t, number(4) + number(0), fromPort);
        } else {
            const QByteArray value = oackBlockSize < 0 ? requested : QByteArray::number(oackBlockSize);
            t->blockSize = value.toInt();
            send(t, number(6) + "blksize" + '\0' + value + '\0', fromPort);
        }
        // While the client talks to another transfer, a repeated request must not change the
        // recorded size; becomeCurrent() sets it if the client moves over.
        if (!m_current)
            blockSize = t->blockSize;
    } else {
        sendReadBlock(t, 1);
    }
}

void FakeTftpServer::becomeCurrent(Transfer *t)
{
    t->chosen = true;
    // Later datagrams of the same transfer stop here, or each DATA block would wipe the file
    // assembled so far.
    if (m_current == t)
        return;
    m_current = t;
    if (t->writing) {
        written.clear();
        writeComplete = false;
        dataArrivals.clear();
        blockSize = t->blockSize;
    } else {
        readComplete = false;
        ackArrivals.clear();
    }
}

void FakeTftpServer::endTransfer(Transfer *t)
{
    m_transfers.removeOne(t);
    if (m_current == t)
        m_current = nullptr;
    // Called from the transfer's own signal: the socket goes once that has returned.
    t->socket->disconnect();
    t->socket->close();
    t->socket->deleteLater();
    delete t;
}

void FakeTftpServer::sendReadBlock(Transfer *t, quint16 block)
{
    t->sentBlock = block;
    QByteArray payload;
    if (endlessRead) {
        payload = QByteArray(512, char(block & 0xFF));
    } else {
        // Content of 1000 bytes goes out as 512 and 488, the second marking the end; 1024 bytes
        // need a third, empty block, since a short block is what ends a TFTP transfer.
        const int offset = (block - 1) * 512;
        payload = offset < content.size() ? content.mid(offset, 512) : QByteArray();
        t->sentLast = payload.size() < 512;
    }
    const QByteArray packet = number(3) + number(block) + payload;
    send(t, packet, t->clientPort);
    if (repeatData.contains(block))
        send(t, packet, t->clientPort);
}

void FakeTftpServer::onTransferReadyRead(Transfer *t)
{
    QUdpSocket *socket = t->socket;
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram d = socket->receiveDatagram();
        const QByteArray bytes = d.data();
        received.append(Packet{bytes, quint16(d.senderPort()), false});
        // A transfer is tied to the port its request came from, so a datagram from another port is
        // recorded but changes nothing.
        if (quint16(d.senderPort()) != t->clientPort)
            continue;
        if (bytes.size() >= 2 && numberAt(bytes, 0) == 5) {
            // An error from the client ends this transfer, as it ends a real server's.
            endTransfer(t);
            // t is deleted by now, so the loop must not go round again.
            return;
        }
        // Done before the callbacks run, so that sendFromTransferPort() called from onData or
        // onAck goes out from this transfer.
        becomeCurrent(t);
        if (bytes.size() < 4)
            continue;
        const quint16 op = numberAt(bytes, 0);
        const quint16 block = numberAt(bytes, 2);
        if (t->writing && op == 3) {
            const int arrival = ++dataArrivals[block];
            if (onData && !onData(block, arrival))
                continue;
            if (block == t->expected) {
                written.append(bytes.mid(4));
                ++t->expected;
                if (bytes.size() - 4 < t->blockSize)
                    writeComplete = true;
            }
            // A repeated block is acknowledged again without being stored twice; one ahead of
            // expected is neither stored nor acknowledged.
            if (block < t->expected)
                send(t, number(4) + number(block), t->clientPort);
        } else if (!t->writing && op == 4) {
            const int arrival = ++ackArrivals[block];
            if (onAck)
                onAck(block, arrival);
            if (loseAckOnce.contains(block) && arrival == 1)
                continue;
            // Only the ACK of the last block sent moves the read on. If block 2 went out twice and
            // is acknowledged twice, the first ACK brings block 3 and the second is dropped here,
            // so the blocks after it are not doubled.
            if (block != t->sentBlock)
                continue;
            if (t->sentLast)
                readComplete = true;
            else
                sendReadBlock(t, quint16(block + 1));
        }
    }
}
