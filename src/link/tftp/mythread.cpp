/*
 * Runs TFTP transfers as a client, one at a time per object, driven by datagrams and a retry
 * clock. A write or read request goes through startRequest; answers reach m_inbox from the
 * router's shared socket or a socket of its own, and handleDatagram hands them to writeStep or
 * readStep, which send the next packet through SendFile. The clock repeats the last datagram until
 * progress, the retry limit or the deadline ends the transfer. Receivers of the signals may delete
 * the object or start another transfer, so code that continues after an emit checks for that
 * first.
 */
#include "mythread.h"
#include "datagramlog.h"

#include "tftppacket.h"
#include "tftpportrouter.h"
#include "timesource.h"

#include <QBuffer>
#include <QDebug>
#include <QImage>
#include <QNetworkDatagram>
#include <QPointer>
#include <QUdpSocket>

namespace {

const QString kSent = QStringLiteral("发送:");
const QString kReceived = QStringLiteral("接收:");

// A read stops well before 16-bit block numbers at 512 bytes would wrap.
static_assert(MyThread::MaxReadBytes < qint64(TftpPacket::MaxBlockNumber) * TftpPacket::DefaultBlockSize,
              "the read cap must come before block numbers wrap");

} // namespace

// Registers with the shared router and borrows its socket; the destructor has to detach again so
// the router holds no pointer to a dead object.
MyThread::MyThread(QObject *parent)
    : QObject(parent)
{
    retryTimer.setInterval(retryIntervalMs);
    retryTimer.setSingleShot(false);
    connect(&retryTimer, &QTimer::timeout, this, &MyThread::on_timeOut);
    m_router = TftpPortRouter::getInstance();
    m_router->attach(this);
    udpSocket = m_router->socket();
}

MyThread::~MyThread()
{
    retryTimer.stop();
    if (m_ownSocket)
        m_ownSocket->abort();
    m_router->detach(this);
}

// Drops the current transfer without a signal or a word to the server. Datagrams still in the
// inbox are then turned away by takesDatagram, which accepts nothing while Idle.
void MyThread::InitState()
{
    lastBlock = 0;
    sendOffset = 0;
    blockNum = 0;
    packetType = 0;
    peerPort = 0;
    bSendOver = false;
    // The retry clock may still run; with no transfer it stops at its next tick.
    m_state = Idle;
}

qint64 MyThread::deadlineMsFor(quint64 bytes)
{
    // Multiplying by 1000 before dividing keeps the fraction of a second; small transfers get the
    // minimum.
    return qMax(MinDeadlineMs, qint64(bytes * 1000 / SlowRateBytesPerSecond));
}

quint16 MyThread::localPort() const
{
    return udpSocket ? udpSocket->localPort() : 0;
}

// Given data is sent as it is. Otherwise the picture at filePath/fileName is decoded and encoded
// again as JPEG at quality 100, so the bytes sent are not those of the file. A failure is reported
// through failLocally as well as by the false result.
bool MyThread::SendWriteReq(QByteArray data)
{
    if (!data.isEmpty()) {
        fileData = data;
    } else {
        // Without a folder this would read from the file-system root.
        if (filePath.isEmpty()) {
            fileData.clear();
            failLocally(QStringLiteral("没有文件数据!"));
            return false;
        }
        QImage image(filePath + QLatin1Char('/') + fileName);
        QByteArray encoded;
        if (!image.isNull()) {
            QBuffer buffer(&encoded);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPG", 100);
        }
        fileData = encoded;
        if (fileData.isEmpty()) {
            // Sending an empty file would wipe the node's picture.
            failLocally(QStringLiteral("图片读取失败!"));
            return false;
        }
    }
    fileSize = quint64(fileData.size());
    qDebug() << "filesize = " << fileSize;
    // A first check with the requested block size; writeStep repeats it once the server has
    // settled on a size, because smaller blocks need more numbers. A 40,000,000-byte file takes
    // 78,125 blocks of 512, more than 16 bits can count.
    if (!TftpPacket::fitsBlockNumbers(qint64(fileSize), TFTP_BLOCK_SIZE)) {
        failLocally(QStringLiteral("文件过大!"));
        return false;
    }
    return startRequest(Writing);
}

bool MyThread::SendReadReq()
{
    return startRequest(Reading);
}

bool MyThread::startRequest(Kind kind)
{
    const QHostAddress server = tftpPlainAddress(serverIp);
    if (server.isNull() || server.protocol() != QAbstractSocket::IPv4Protocol) {
        failLocally(QStringLiteral("服务器地址无效!"));
        return false;
    }
    if (!TftpPacket::isValidFileName(fileName)) {
        failLocally(QStringLiteral("文件名无效!"));
        return false;
    }
    if (!useSocketFor(server)) {
        failLocally(QStringLiteral("网络端口不可用!"));
        return false;
    }
    // The code that emits signals compares this number afterwards to notice that a receiver has
    // started another transfer.
    ++m_transferSerial;
    lastBlock = 0;
    sendOffset = 0;
    blockNum = 0;
    peerPort = 0;
    bSendOver = false;
    timeoutCount = 0;
    errorCode = 0;
    m_inbox.clear();
    m_kind = kind;
    m_blockSize = TFTP_BLOCK_SIZE;
    m_blockSizeSettled = false;
    // Set before the request goes out, since SendFile emits showMsg and its receivers should meet
    // a consistent transfer.
    m_state = AwaitFirstAnswer;
    m_startedMs = TimeSource::nowMs();
    if (kind == Reading)
        fileBuffer.clear(); // a failed read must not leave its blocks in front of the next one
    else
        bSendOver = false;
    packetType = kind == Reading ? TftpPacket::OpReadRequest : TftpPacket::OpWriteRequest;
    // Only the request goes to serverPort; later packets go to the port of the first accepted
    // answer.
    SendFile(serverPort);
    // Requests are retried like any other packet, so no transfer waits for ever.
    retryTimer.start(retryIntervalMs);
    return true;
}

bool MyThread::useSocketFor(const QHostAddress &server)
{
    QUdpSocket *shared = m_router->socket();
    if (shared && !m_router->awaitsFirstAnswer(server, this)) {
        udpSocket = shared;
        return true;
    }
    // Another transfer already waits for this server's first answer on the
    // shared port: the answers could not be told apart there.
    if (!m_ownSocket) {
        m_ownSocket = new QUdpSocket(this);
        // Port 0 lets the system choose a free port. A bound socket is kept for later transfers,
        // while a failed one is deleted so that the next request tries afresh.
        if (!m_ownSocket->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
            qWarning() << "MyThread::useSocketFor()---bind failed:" << m_ownSocket->errorString();
            delete m_ownSocket;
            m_ownSocket = nullptr;
            return false;
        }
        connect(m_ownSocket, &QUdpSocket::readyRead, this, &MyThread::onOwnSocketReadyRead);
    }
    udpSocket = m_ownSocket;
    return true;
}

// Builds the packet that packetType and blockNum call for and keeps it in sendDatagram with its
// port in lastPort, which is what on_timeOut repeats. The callers must therefore set both members
// first.
void MyThread::SendFile(quint16 port)
{
    switch (packetType) {
    case TftpPacket::OpReadRequest:
        sendDatagram = TftpPacket::readRequest(fileName, mode);
        appendMsg(kSent + QStringLiteral("读文件请求"));
        break;
    case TftpPacket::OpWriteRequest:
        sendDatagram = TftpPacket::writeRequest(fileName, mode, TFTP_BLOCK_SIZE);
        appendMsg(kSent + QStringLiteral("写文件请求"));
        break;
    case TftpPacket::OpData: {
        const QByteArray payload = TftpPacket::blockPayload(fileData, blockNum, m_blockSize);
        // Blocks count from 1, so block 3 at 512 bytes starts at 1024; with a payload of 100 bytes
        // the offset becomes 1124.
        sendOffset = quint64(blockNum - 1) * quint64(m_blockSize) + quint64(payload.size());
        sendDatagram = TftpPacket::data(blockNum, payload);
        appendMsg(kSent + QStringLiteral("数据包 ") + QString::number(blockNum));
        // A short block marks the end of the file. 1024 bytes in blocks of 512 need a third, empty
        // block to say so. bSendOver means the last block has been built, not acknowledged;
        // writeStep waits for that before transOver.
        if (payload.size() < m_blockSize && !bSendOver) {
            qDebug() << "文件传输结束";
            bSendOver = true;
            const quint64 serial = m_transferSerial;
            QPointer<MyThread> self(this);
            // Emitted before the last block is written to the socket; a receiver that ends the
            // transfer here keeps that block from going out.
            emit SendFileOver();
            // A receiver may have deleted this object or started another transfer.
            if (!self || serial != m_transferSerial || m_state == Idle)
                return;
        }
        break;
    }
    case TftpPacket::OpAck:
        sendDatagram = TftpPacket::ack(blockNum);
        break;
    default:
        return;
    }
    lastPort = port;
    if (!udpSocket)
        return;
    if (udpSocket->writeDatagram(sendDatagram, tftpPlainAddress(serverIp), port) != sendDatagram.size())
        qWarning() << "MyThread::SendFile()---send failed:" << udpSocket->errorString();
}

// Works in two ways: while the server's port is unknown, the content decides through
// isFirstAnswer; afterwards the sender's port does. Four bytes hold an opcode and a block or error
// number.
bool MyThread::takesDatagram(const QHostAddress &address, quint16 port, const QByteArray &bytes,
                             bool firstAnswerPass) const
{
    if (m_state == Idle || bytes.size() < 4 || address != tftpPlainAddress(serverIp))
        return false;
    if (firstAnswerPass)
        return peerPort == 0 && isFirstAnswer(bytes);
    return peerPort != 0 && port == peerPort;
}

bool MyThread::isFirstAnswer(const QByteArray &bytes) const
{
    // Only a real answer to the request may fix the server's transfer port: a
    // late datagram of an earlier transfer from the same server must not.
    const TftpPacket::Parsed p = TftpPacket::parse(bytes);
    if (!p.valid)
        return false;
    // An error can answer a read as well as a write, so it is accepted before the kind is looked
    // at.
    if (p.opcode == TftpPacket::OpError)
        return true;
    if (m_kind == Writing)
        return (p.opcode == TftpPacket::OpAck && p.number == 0) || p.opcode == TftpPacket::OpOptionAck;
    return p.opcode == TftpPacket::OpData && p.number == 1;
}

void MyThread::deliver(const QByteArray &bytes, const QHostAddress &address, quint16 port)
{
    // Queued even when nothing else waits: if a receiver's event loop brings this call in while
    // ReciveData is running, that loop takes the datagram in its turn and the order is kept.
    m_inbox.append(Incoming{bytes, address, port});
    ReciveData();
}

void MyThread::onOwnSocketReadyRead()
{
    // As on the shared port: what arrives while a handler pumps events raises no
    // second readyRead, so it is read before leaving.
    QPointer<MyThread> self(this);
    // ReciveData can end with this object deleted, so self is tested before any member is read
    // again.
    while (self && m_ownSocket && m_ownSocket->hasPendingDatagrams()) {
        while (m_ownSocket->hasPendingDatagrams()) {
            const QNetworkDatagram d = m_ownSocket->receiveDatagram();
            m_inbox.append(Incoming{d.data(), tftpPlainAddress(d.senderAddress()), quint16(d.senderPort())});
        }
        ReciveData();
    }
}

void MyThread::ReciveData()
{
    // Handlers of our signals may pump events; datagrams arriving meanwhile wait
    // in the inbox for the loop below.
    if (m_inReceive)
        return;
    m_inReceive = true;
    QPointer<MyThread> self(this);
    while (!m_inbox.isEmpty()) {
        const Incoming in = m_inbox.takeFirst();
        handleDatagram(in);
        // The object is gone, so even m_inReceive must not be reset.
        if (!self)
            return;
    }
    m_inReceive = false;
}

void MyThread::handleDatagram(const Incoming &in)
{
    // Read before peerPort is set below; the same value selects the way of checking and tells
    // whether the port is still to be fixed.
    const bool first = peerPort == 0;
    if (!takesDatagram(in.address, in.port, in.bytes, first)) {
        // On a socket of our own, as on the shared port: a stray of our server is told to stop.
        if (udpSocket == m_ownSocket && m_ownSocket && in.address == tftpPlainAddress(serverIp)
            && tftpAnswersStray(in.bytes))
            m_ownSocket->writeDatagram(TftpPacket::error(5, QByteArrayLiteral("Unknown transfer ID")), in.address,
                                       in.port);
        return;
    }
    peerAddress = in.address;
    if (first) {
        peerPort = in.port;
        m_state = Transferring;
    }
    datagram = in.bytes;
    // Needed besides the check in on_timeOut: each step forward restarts the clock, so a slow but
    // steady transfer might never reach a tick.
    if (endedByDeadline())
        return;
    const TftpPacket::Parsed p = TftpPacket::parse(datagram);
    recvOpcode = p.opcode;
    if (!p.valid)
        return;
    switch (p.opcode) {
    case TftpPacket::OpData:
        if (m_kind == Reading)
            readStep(p.number, p.payload);
        break;
    case TftpPacket::OpAck:
        if (m_kind == Writing)
            writeStep(p.number, nullptr);
        break;
    case TftpPacket::OpOptionAck:
        // An OACK stands in for the acknowledgement of block 0; the options pointer is what tells
        // it from a plain ACK.
        if (m_kind == Writing)
            writeStep(0, &p.options);
        break;
    case TftpPacket::OpError:
        timeoutCount = 0;
        retryTimer.stop();
        errorCode = p.number;
        // Idle before any signal, so a receiver can start the next transfer at once. The server
        // has ended this one itself and is sent no error back.
        m_state = Idle;
        qWarning() << "MyThread::ReciveData()---error" << p.number << DatagramLog::cut(p.message);
        endAsFailed(kReceived + TftpPacket::errorText(p.number));
        break;
    default:
        break;
    }
}

// Each acknowledgement of blockNum releases the next block. With 700 bytes at 512, ACK 0 sends
// block 1 (512 bytes), ACK 1 sends block 2 (188 bytes, setting bSendOver), and ACK 2 ends the
// transfer.
void MyThread::writeStep(quint16 block, const QList<QPair<QByteArray, QByteArray>> *options)
{
    if (!m_blockSizeSettled) {
        // The first answer: an OACK carries the block size the server took; a
        // plain ACK 0 means it took no option, so RFC 1350's 512 bytes apply.
        if (block != 0)
            return;
        int size = TftpPacket::DefaultBlockSize;
        if (options) {
            TftpPacket::Parsed oack;
            oack.options = *options;
            const int offered = TftpPacket::optionBlockSize(oack);
            // The server may lower the size but not exceed the one requested. A negative result
            // leaves the default of 512.
            if (offered >= 0 && (offered < TftpPacket::MinBlockSize || offered > TFTP_BLOCK_SIZE)) {
                failLocally(QStringLiteral("块大小协商失败!"), 8, QByteArrayLiteral("Bad blksize"));
                return;
            }
            if (offered > 0)
                size = offered;
        }
        m_blockSize = size;
        m_blockSizeSettled = true;
        if (!TftpPacket::fitsBlockNumbers(qint64(fileSize), m_blockSize)) {
            failLocally(QStringLiteral("文件过大!"), 3, QByteArrayLiteral("File too large"));
            return;
        }
    } else if (options) {
        return; // a repeated OACK
    }
    // A stale or repeated acknowledgement changes nothing: re-sending on it would
    // double every later block (Sorcerer's Apprentice); the retry clock covers losses.
    if (block != blockNum)
        return;
    timeoutCount = 0;
    retryTimer.start(retryIntervalMs);
    ++blockNum;
    packetType = TftpPacket::OpData;
    appendMsg(kReceived + QStringLiteral("响应 ") + QString::number(blockNum));
    if (bSendOver) {
        // Goes before the signal: called afterwards, it would stop a transfer that a receiver of
        // transOver had just started, or touch a deleted object.
        finish();
        emit transOver();
        return;
    }
    SendFile(peerPort);
}

// Takes blocks strictly in sequence: the expected one is stored and acknowledged, a repeat of the
// last is only acknowledged, and others are dropped without an answer.
void MyThread::readStep(quint16 block, const QByteArray &payload)
{
    appendMsg(kReceived + QStringLiteral("数据包 ") + QString::number(block));
    packetType = TftpPacket::OpAck;
    // lastBlock 0 means nothing has been received yet, so a block 0 is not mistaken for a repeat.
    if (lastBlock != 0 && block == lastBlock) {
        // Our acknowledgement was lost: acknowledge again, store nothing.
        appendMsg(kSent + QStringLiteral("响应 ") + QString::number(block));
        SendFile(peerPort);
        return;
    }
    // After the largest block number the cast wraps to 0; the second test keeps a block 0 from
    // passing as the next one.
    if (block != quint16(lastBlock + 1) || lastBlock == TftpPacket::MaxBlockNumber)
        return;
    // Tested before appending, so the buffer never grows past MaxReadBytes.
    if (qint64(fileBuffer.size()) + payload.size() > MaxReadBytes) {
        failLocally(QStringLiteral("文件过大!"), 3, QByteArrayLiteral("File too large"));
        return;
    }
    fileBuffer.append(payload);
    lastBlock = block;
    blockNum = block;
    timeoutCount = 0;
    retryTimer.start(retryIntervalMs);
    appendMsg(kSent + QStringLiteral("响应 ") + QString::number(block));
    SendFile(peerPort);
    // The read request names no block size, so blocks are 512 bytes and a shorter one, possibly
    // empty, is the last. It has already been acknowledged above.
    if (payload.size() >= TftpPacket::DefaultBlockSize)
        return;
    finish();
    blockNum = 0;
    lastBlock = 0;
    // Content and address are taken into locals first, because a receiver of transOver may start
    // another read, which clears fileBuffer.
    const QByteArray file = fileBuffer;
    fileBuffer.clear();
    const QString ip = tftpPlainAddress(peerAddress).toString();
    QPointer<MyThread> self(this);
    emit transOver();
    if (self)
        emit sendReciveData(file, ip);
}

void MyThread::finish()
{
    timeoutCount = 0;
    retryTimer.stop();
    m_state = Idle;
}

// When it returns true the failure signals have already gone out and the object may be deleted, so
// callers leave without touching a member.
bool MyThread::endedByDeadline()
{
    if (m_state == Idle)
        return false;
    // A write is measured by its whole size, a read by what has arrived so far, so a read's
    // allowance grows with the data received.
    const quint64 bytes = m_kind == Writing ? fileSize : quint64(fileBuffer.size());
    const qint64 elapsed = TimeSource::nowMs() - m_startedMs;
    if (elapsed <= deadlineMsFor(bytes))
        return false;
    qWarning() << "MyThread---transfer over its deadline after" << elapsed << "ms," << bytes << "bytes";
    failLocally(QStringLiteral("传输超时!"), 0, QByteArrayLiteral("Transfer took too long"));
    return true;
}

void MyThread::failLocally(const QString &line, quint16 sendErrorCode, const QByteArray &errorMessage)
{
    // 0xFFFF stands for "send no error packet". Before the first accepted answer peerPort is 0 and
    // there is no transfer port to notify. This comes before finish(), while the transfer is still
    // current.
    if (sendErrorCode != 0xFFFF && peerPort != 0 && udpSocket)
        udpSocket->writeDatagram(TftpPacket::error(sendErrorCode, errorMessage), tftpPlainAddress(serverIp), peerPort);
    finish();
    qWarning() << "MyThread---" << fileName << tftpPlainAddress(serverIp).toString() << line;
    endAsFailed(line);
}

void MyThread::endAsFailed(const QString &line)
{
    // A receiver of showMsg may delete this object or start the next transfer.
    const quint64 serial = m_transferSerial;
    QPointer<MyThread> self(this);
    appendMsg(line);
    if (self && serial == m_transferSerial)
        emit transferFailed();
}

void MyThread::on_timeOut()
{
    if (m_state == Idle) {
        retryTimer.stop();
        return;
    }
    if (endedByDeadline())
        return;
    // Repeats the stored bytes unchanged, be it a request, a data block or an acknowledgement.
    if (udpSocket)
        udpSocket->writeDatagram(sendDatagram, tftpPlainAddress(serverIp), lastPort);
    ++timeoutCount;
    // The count returns to 0 with each step forward, so the limit applies to consecutive silent
    // ticks. With maxRetry 3, the fourth tick still sends once more and then gives up.
    if (timeoutCount > maxRetry) {
        timeoutCount = 0;
        retryTimer.stop();
        m_state = Idle;
        qWarning() << "MyThread::on_timeOut()---no answer from" << tftpPlainAddress(serverIp).toString();
        QPointer<MyThread> self(this);
        emit timeOut();
        // A receiver of timeOut may have begun a new transfer, which must not be reported as
        // failed.
        if (self && m_state == Idle)
            emit transferFailed();
    }
}

void MyThread::appendMsg(const QString &line)
{
    msgText += line;
    msgText += QLatin1Char('\n');
    if (msgText.size() > MaxMsgChars) {
        // Keeps about the newer half and cuts after a line break so no partial line is left. With
        // a limit of 1000 and 1001 characters the search starts at 501; a break at 520 removes 521
        // characters and leaves 480.
        const int cut = msgText.indexOf(QLatin1Char('\n'), msgText.size() - MaxMsgChars / 2);
        msgText.remove(0, cut < 0 ? msgText.size() : cut + 1);
    }
    emit showMsg();
}
