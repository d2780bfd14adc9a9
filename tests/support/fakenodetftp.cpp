/*
 * Serves one folder over TFTP in both directions. Requests arrive on the listening socket;
 * handleRequest checks each one and opens a Transfer with a timer and a socket on a port of its
 * own, and the rest of the exchange runs through onTransferData and onTransferTimeout. Files are
 * held whole in memory: a read loads the file before its first block goes out, a write collects
 * the blocks and stores them when the last has come. endTransfer deletes the Transfer, so its
 * callers must not use the pointer afterwards.
 */
#include "fakenodetftp.h"

#include "tftpbytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QSaveFile>
#include <QTimer>
#include <QUdpSocket>

namespace {
using TftpBytes::number;
using TftpBytes::numberAt;
// These numbers go out on the wire and must not change.
enum Opcode : quint16 { ReadRequest = 1, WriteRequest = 2, Data = 3, Ack = 4, Error = 5, OptionAck = 6 };
enum ErrorCode : quint16 {
    NotDefined = 0,
    FileNotFound = 1,
    AccessViolation = 2,
    DiskFull = 3,
    IllegalOperation = 4,
    UnknownTransfer = 5
};

constexpr int kRetryMs = 1000;
// After five repeats the sixth timeout ends the transfer, about six seconds after the last packet
// that got an answer.
constexpr int kRetries = 5;
constexpr int kMaxTransfers = 32;
constexpr int kMinBlockSize = 8; // RFC 2348
constexpr int kMaxBlockSize = 65464;

// A plain name inside the served folder: no folders, no hidden files, no control
// characters.
bool isPlainName(const QString &name)
{
    if (name.isEmpty() || name.size() > 255 || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}
} // namespace

FakeNodeTftp::FakeNodeTftp(const QString &ip, const QString &folder, QObject *parent)
    : QObject(parent)
    , m_ip(ip)
    , m_folder(folder)
{
}

FakeNodeTftp::~FakeNodeTftp()
{
    // Their sockets and timers are children of this object.
    qDeleteAll(m_transfers);
}

// Starting again replaces the listening socket and leaves running transfers alone. With port 0 the
// system picks a free one, which port() then tells.
bool FakeNodeTftp::start(quint16 port)
{
    delete m_listen;
    m_listen = new QUdpSocket(this);
    if (!m_listen->bind(QHostAddress(m_ip), port)) {
        // The error text is taken before the socket that holds it is deleted.
        m_error = QStringLiteral("%1:%2: %3").arg(m_ip, QString::number(port), m_listen->errorString());
        delete m_listen;
        m_listen = nullptr;
        return false;
    }
    connect(m_listen, &QUdpSocket::readyRead, this, &FakeNodeTftp::onRequest);
    return true;
}

quint16 FakeNodeTftp::port() const
{
    return m_listen ? m_listen->localPort() : 0;
}

void FakeNodeTftp::onRequest()
{
    while (m_listen && m_listen->hasPendingDatagrams()) {
        const QNetworkDatagram d = m_listen->receiveDatagram();
        if (d.isValid())
            handleRequest(d.data(), d.senderAddress(), quint16(d.senderPort()));
    }
}

void FakeNodeTftp::handleRequest(const QByteArray &bytes, const QHostAddress &from, quint16 fromPort)
{
    // Too short for an opcode, or without a port to answer to.
    if (bytes.size() < 2 || fromPort == 0)
        return;
    const quint16 op = numberAt(bytes, 0);
    if (op == Error)
        return; // errors are never answered
    if (op != ReadRequest && op != WriteRequest) {
        sendError(m_listen, from, fromPort, IllegalOperation, "Illegal TFTP operation");
        return;
    }
    // A client that asks again from the same port has given up what it was doing there.
    for (Transfer *old : QList<Transfer *>(m_transfers)) {
        if (old->client == from && old->clientPort == fromPort)
            endTransfer(old);
    }
    if (m_transfers.size() >= kMaxTransfers) {
        sendError(m_listen, from, fromPort, NotDefined, "Server busy");
        return;
    }

    auto *t = new Transfer;
    t->client = from;
    t->clientPort = fromPort;
    t->writing = op == WriteRequest;
    t->socket = new QUdpSocket(this);
    t->timer = new QTimer(this);
    t->timer->setInterval(kRetryMs);
    m_transfers.append(t);
    if (!t->socket->bind(QHostAddress(m_ip), 0)) {
        // The new socket has no port to send from, so this error leaves through the listening one;
        // the later ones come from the transfer's port.
        sendError(m_listen, from, fromPort, NotDefined, "No transfer port");
        endTransfer(t);
        return;
    }
    // Both lambdas keep the bare pointer t, so endTransfer has to cut these connections before it
    // deletes the Transfer.
    connect(t->socket, &QUdpSocket::readyRead, this, [this, t] { onTransferData(t); });
    connect(t->timer, &QTimer::timeout, this, [this, t] { onTransferTimeout(t); });

    // Fields: file name, mode, then option names and values, each ended by a zero byte.
    const QList<QByteArray> fields = bytes.mid(2).split('\0');
    // The final zero byte leaves an empty last field: "a.bin\0octet\0" splits into three. Fewer
    // than three means the mode is missing.
    if (!bytes.endsWith('\0') || fields.size() < 3) {
        sendError(t->socket, from, fromPort, IllegalOperation, "Malformed request");
        endTransfer(t);
        return;
    }
    t->name = QString::fromUtf8(fields.at(0));
    if (fields.at(1).toLower() != "octet") {
        sendError(t->socket, from, fromPort, IllegalOperation, "Only octet mode");
        endTransfer(t);
        return;
    }
    if (!isPlainName(t->name)) {
        sendError(t->socket, from, fromPort, AccessViolation, "Access violation");
        endTransfer(t);
        return;
    }
    QByteArray options;
    for (int i = 2; i + 1 < fields.size(); i += 2) {
        bool ok = false;
        const int size = fields.at(i + 1).toInt(&ok);
        // Other options are passed over and not confirmed, and a size below the minimum leaves the
        // block size as it was. A size above the maximum is lowered, and the client learns the
        // real one from the option answer.
        if (fields.at(i).toLower() == "blksize" && ok && size >= kMinBlockSize) {
            t->blockSize = qMin(size, kMaxBlockSize);
            options = QByteArray("blksize") + '\0' + QByteArray::number(t->blockSize) + '\0';
        }
    }

    if (!t->writing) {
        QFile file(QDir(m_folder).filePath(t->name));
        // Checked apart from opening, so that a missing file and an unreadable one give different
        // errors.
        if (!file.exists()) {
            sendError(t->socket, from, fromPort, FileNotFound, "File not found");
            endTransfer(t);
            return;
        }
        // Block numbers do not wrap here: a file needing more than 65535 blocks is refused.
        if (file.size() > kMaxFileSize || file.size() / t->blockSize >= 65535) {
            sendError(t->socket, from, fromPort, DiskFull, "File too large");
            endTransfer(t);
            return;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            sendError(t->socket, from, fromPort, AccessViolation, "Access violation");
            endTransfer(t);
            return;
        }
        t->data = file.readAll();
    }
    t->timer->start();
    if (!options.isEmpty())
        send(t, number(OptionAck) + options); // the client's ACK 0 starts a read
    else if (t->writing)
        send(t, number(Ack) + number(0));
    else
        sendBlock(t);
}

void FakeNodeTftp::onTransferData(Transfer *t)
{
    while (t->socket->hasPendingDatagrams()) {
        const QNetworkDatagram d = t->socket->receiveDatagram();
        if (!d.isValid())
            return;
        const QByteArray bytes = d.data();
        const quint16 op = bytes.size() >= 2 ? numberAt(bytes, 0) : 0;
        // A stranger on this port gets an error, but the transfer goes on for its real client.
        if (d.senderAddress() != t->client || quint16(d.senderPort()) != t->clientPort) {
            if (op != Error)
                sendError(t->socket, d.senderAddress(), quint16(d.senderPort()), UnknownTransfer,
                          "Unknown transfer ID");
            continue;
        }
        if (op == Error) {
            endTransfer(t);
            return;
        }
        if (bytes.size() < 4)
            continue;
        // In a write, t->block is the last block taken; in a read, it is the block that waits for
        // its ACK.
        const quint16 block = numberAt(bytes, 2);
        if (t->writing && op == Data) {
            if (block == t->block) { // our ACK was lost: the client sent the block again
                send(t, number(Ack) + number(block));
                continue;
            }
            // Only the next block in line is taken; later or older ones are dropped and the client
            // has to repeat them.
            if (t->finished || block != quint16(t->block + 1))
                continue;
            const QByteArray payload = bytes.mid(4);
            // A block shorter than the block size ends the file, an empty one included.
            const bool last = payload.size() < t->blockSize;
            // A full block 65535 would need a successor whose number wraps to 0, so it is refused.
            if (t->data.size() + payload.size() > kMaxFileSize || (!last && block == 65535)) {
                sendError(t->socket, t->client, t->clientPort, DiskFull, "File too large");
                endTransfer(t);
                return;
            }
            t->data.append(payload);
            t->block = block;
            t->retries = 0;
            if (last) {
                // Stored before the last ACK, so the client hears of success only when the file is
                // in place.
                if (!storeFile(t)) {
                    sendError(t->socket, t->client, t->clientPort, DiskFull, "Cannot store the file");
                    endTransfer(t);
                    return;
                }
                t->finished = true;
                t->data.clear();
                emit fileWritten(t->name);
            }
            send(t, number(Ack) + number(block));
        } else if (!t->writing && op == Ack) {
            // A repeated ACK for an older block is ignored; answering it would send the current
            // block twice.
            if (block != t->block)
                continue;
            // The block just acknowledged was the short one: the file is across.
            if (block > 0 && qint64(block) * t->blockSize > t->data.size()) {
                endTransfer(t);
                return;
            }
            ++t->block;
            t->retries = 0;
            sendBlock(t);
        } else if (op != Data && op != Ack && op != OptionAck) {
            sendError(t->socket, t->client, t->clientPort, IllegalOperation, "Illegal TFTP operation");
            endTransfer(t);
            return;
        }
    }
}

void FakeNodeTftp::onTransferTimeout(Transfer *t)
{
    // A finished write waited one period for a repeated last block; a silent client
    // gets the last packet again a few times before the transfer is given up.
    if (t->finished || t->retries >= kRetries) {
        endTransfer(t);
        return;
    }
    ++t->retries;
    send(t, t->lastSent);
}

void FakeNodeTftp::sendBlock(Transfer *t)
{
    // A read without options starts here with block 1; after an option answer, the client's ACK 0
    // has already raised the number.
    if (t->block == 0)
        t->block = 1;
    const qint64 offset = qint64(t->block - 1) * t->blockSize;
    send(t, number(Data) + number(t->block) + t->data.mid(int(offset), t->blockSize));
}

// Keeps the packet for onTransferTimeout and restarts the period, so the wait counts from the
// latest send.
void FakeNodeTftp::send(Transfer *t, const QByteArray &bytes)
{
    t->lastSent = bytes;
    t->timer->start();
    t->socket->writeDatagram(bytes, t->client, t->clientPort);
}

// Sent once: neither lastSent nor a timer is touched, so a lost error is not repeated.
void FakeNodeTftp::sendError(QUdpSocket *socket, const QHostAddress &to, quint16 port, quint16 code,
                             const char *message)
{
    socket->writeDatagram(number(Error) + number(code) + QByteArray(message) + '\0', to, port);
}

void FakeNodeTftp::endTransfer(Transfer *t)
{
    m_transfers.removeOne(t);
    // Possibly called from the transfer's own socket or timer: they go once that returned.
    t->socket->disconnect();
    t->socket->close();
    t->socket->deleteLater();
    t->timer->stop();
    t->timer->disconnect();
    t->timer->deleteLater();
    delete t;
}

// QSaveFile puts the new content in place only at commit, so a failed write leaves an existing
// file of that name as it was.
bool FakeNodeTftp::storeFile(Transfer *t)
{
    if (!QDir().mkpath(m_folder))
        return false;
    QSaveFile file(QDir(m_folder).filePath(t->name));
    return file.open(QIODevice::WriteOnly) && file.write(t->data) == t->data.size() && file.commit();
}
