#include "faketftpserver.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {

QByteArray number(quint16 v)
{
    QByteArray b;
    b.append(char(v >> 8));
    b.append(char(v & 0xFF));
    return b;
}

quint16 readNumber(const QByteArray &b, int at)
{
    return quint16((quint8(b.at(at)) << 8) | quint8(b.at(at + 1)));
}

} // namespace

FakeTftpServer::FakeTftpServer(QObject *parent)
    : QObject(parent)
{
}

FakeTftpServer::~FakeTftpServer() = default;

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
    return m_transfer ? m_transfer->localPort() : 0;
}

void FakeTftpServer::sendFromTransferPort(const QByteArray &bytes)
{
    sendFromTransferPort(bytes, m_clientPort);
}

void FakeTftpServer::sendFromTransferPort(const QByteArray &bytes, quint16 toPort)
{
    if (m_transfer)
        m_transfer->writeDatagram(bytes, QHostAddress(QHostAddress::LocalHost), toPort);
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
    if (ignoreRequests > 0) {
        --ignoreRequests;
        return;
    }
    if (bytes.size() < 4)
        return;
    const quint16 op = readNumber(bytes, 0);
    if (op != 1 && op != 2)
        return;
    // A new transfer port for every answered request, as real servers do.
    delete m_transfer;
    m_transfer = new QUdpSocket(this);
    m_transfer->bind(m_address, 0);
    connect(m_transfer, &QUdpSocket::readyRead, this, &FakeTftpServer::onTransferReadyRead);
    m_clientPort = fromPort;
    if (errorOnRequest) {
        sendFromTransferPort(number(5) + number(errorOnRequest) + QByteArray("scripted error") + '\0');
        return;
    }
    m_writing = op == 2;
    if (m_writing) {
        m_expected = 1;
        written.clear();
        writeComplete = false;
        dataArrivals.clear();
        const QList<QByteArray> parts = bytes.mid(2).split('\0');
        QByteArray requested;
        for (int i = 2; i + 1 < parts.size(); i += 2) {
            if (parts.at(i).toLower() == "blksize")
                requested = parts.at(i + 1);
        }
        if (oackBlockSize == 0 || requested.isEmpty()) {
            blockSize = 512;
            sendFromTransferPort(number(4) + number(0));
        } else {
            const QByteArray value = oackBlockSize < 0 ? requested : QByteArray::number(oackBlockSize);
            blockSize = value.toInt();
            sendFromTransferPort(number(6) + "blksize" + '\0' + value + '\0');
        }
    } else {
        readComplete = false;
        ackArrivals.clear();
        m_sentLast = false;
        sendReadBlock(1);
    }
}

void FakeTftpServer::sendReadBlock(quint16 block)
{
    m_sentBlock = block;
    QByteArray payload;
    if (endlessRead) {
        payload = QByteArray(512, char(block & 0xFF));
    } else {
        const int offset = (block - 1) * 512;
        payload = offset < content.size() ? content.mid(offset, 512) : QByteArray();
        m_sentLast = payload.size() < 512;
    }
    const QByteArray packet = number(3) + number(block) + payload;
    sendFromTransferPort(packet);
    if (repeatData.contains(block))
        sendFromTransferPort(packet);
}

void FakeTftpServer::onTransferReadyRead()
{
    QUdpSocket *socket = m_transfer;
    while (socket && socket == m_transfer && socket->hasPendingDatagrams()) {
        const QNetworkDatagram d = socket->receiveDatagram();
        const QByteArray bytes = d.data();
        received.append(Packet{bytes, quint16(d.senderPort()), false});
        if (bytes.size() < 4 || quint16(d.senderPort()) != m_clientPort)
            continue;
        const quint16 op = readNumber(bytes, 0);
        const quint16 block = readNumber(bytes, 2);
        if (m_writing && op == 3) {
            const int arrival = ++dataArrivals[block];
            if (onData && !onData(block, arrival))
                continue;
            if (block == m_expected) {
                written.append(bytes.mid(4));
                ++m_expected;
                if (bytes.size() - 4 < blockSize)
                    writeComplete = true;
            }
            if (block == m_expected - 1 || block < m_expected)
                sendFromTransferPort(number(4) + number(block));
        } else if (!m_writing && op == 4) {
            const int arrival = ++ackArrivals[block];
            if (loseAckOnce.contains(block) && arrival == 1)
                continue;
            if (block != m_sentBlock)
                continue;
            if (m_sentLast)
                readComplete = true;
            else
                sendReadBlock(quint16(block + 1));
        }
    }
}
