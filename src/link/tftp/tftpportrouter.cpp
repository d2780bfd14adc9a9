#include "tftpportrouter.h"

#include "mythread.h"
#include "tftppacket.h"

#include <QDebug>
#include <QMutex>
#include <QNetworkDatagram>
#include <QPointer>
#include <QThread>
#include <QUdpSocket>

QHostAddress tftpPlainAddress(const QHostAddress &address)
{
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        bool ok = false;
        const quint32 v4 = address.toIPv4Address(&ok);
        if (ok)
            return QHostAddress(v4);
    }
    return address;
}

TftpPortRouter::TftpPortRouter(QObject *parent)
    : QObject(parent)
{
}

TftpPortRouter *TftpPortRouter::getInstance()
{
    static QMutex mutex;
    static TftpPortRouter *instance = nullptr;
    if (!instance) {
        QMutexLocker lock(&mutex);
        if (!instance)
            instance = new TftpPortRouter(); // kept for the whole process: clients may outlive the application object
    }
    return instance;
}

void TftpPortRouter::attach(MyThread *client)
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (m_clients.contains(client))
        return;
    m_clients.append(client);
    if (!m_socket)
        open();
}

void TftpPortRouter::detach(MyThread *client)
{
    m_clients.removeAll(client);
    if (m_clients.isEmpty())
        close();
}

void TftpPortRouter::open()
{
    m_socket = new QUdpSocket(this);
    // Not shared: a second socket on this port would silently take every reply.
    if (!m_socket->bind(QHostAddress::AnyIPv4, Protocol::kTftpLocalPort, QAbstractSocket::DontShareAddress)) {
        qWarning() << "TftpPortRouter::open()---port" << Protocol::kTftpLocalPort
                   << "unavailable:" << m_socket->errorString() << "- using a free port";
        if (!m_socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
            qWarning() << "TftpPortRouter::open()---no local port:" << m_socket->errorString();
            delete m_socket;
            m_socket = nullptr;
            return;
        }
    }
    // Up to 200 transfers answer at once; the default buffer holds far fewer datagrams.
    m_socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4 * 1024 * 1024);
    connect(m_socket, &QUdpSocket::readyRead, this, &TftpPortRouter::onReadyRead);
}

void TftpPortRouter::close()
{
    if (!m_socket)
        return;
    m_socket->abort();
    // A handler of the datagram being dispatched may be what removed the last client.
    m_socket->deleteLater();
    m_socket = nullptr;
}

bool TftpPortRouter::awaitsFirstAnswer(const QHostAddress &server, const MyThread *asking) const
{
    const QHostAddress plain = tftpPlainAddress(server);
    for (const MyThread *c : m_clients) {
        if (c != asking && c->m_state == MyThread::AwaitFirstAnswer && c->udpSocket == m_socket
            && tftpPlainAddress(c->serverIp) == plain)
            return true;
    }
    return false;
}

void TftpPortRouter::onReadyRead()
{
    // Take everything first: handlers may pump events or drop the last client. While
    // a handler pumps events inside this signal the socket does not signal again
    // (Qt emits no nested readyRead), so what arrived meanwhile is read here.
    while (QUdpSocket *socket = m_socket) {
        if (!socket->hasPendingDatagrams())
            return;
        QList<QNetworkDatagram> batch;
        while (socket->hasPendingDatagrams())
            batch.append(socket->receiveDatagram());
        for (const QNetworkDatagram &d : batch)
            dispatch(d.data(), tftpPlainAddress(d.senderAddress()), quint16(d.senderPort()));
    }
}

bool tftpAnswersStray(const QByteArray &bytes)
{
    const TftpPacket::Parsed p = TftpPacket::parse(bytes);
    return p.valid && p.opcode != TftpPacket::OpError && p.opcode != TftpPacket::OpReadRequest
           && p.opcode != TftpPacket::OpWriteRequest;
}

bool TftpPortRouter::isKnownServer(const QHostAddress &address) const
{
    for (const MyThread *c : m_clients) {
        if (tftpPlainAddress(c->serverIp) == address)
            return true;
    }
    return false;
}

void TftpPortRouter::dispatch(const QByteArray &bytes, const QHostAddress &address, quint16 port)
{
    // Two passes over a fresh copy each time: a delivery may create or delete clients.
    for (bool firstAnswerPass : {false, true}) {
        const QList<MyThread *> clients = m_clients;
        for (MyThread *c : clients) {
            if (!m_clients.contains(c) || c->udpSocket != m_socket || !m_socket)
                continue;
            if (c->takesDatagram(address, port, bytes, firstAnswerPass)) {
                c->deliver(bytes, address, port);
                return;
            }
        }
    }
    if (m_socket && isKnownServer(address) && tftpAnswersStray(bytes))
        m_socket->writeDatagram(TftpPacket::error(5, QByteArrayLiteral("Unknown transfer ID")), address, port);
}
