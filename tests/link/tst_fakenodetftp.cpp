/*
 * Runs the service over real loopback UDP sockets and checks both the packets it answers with and
 * the files left in its folder. Before each test function and data row, init() starts a new
 * service on a new temporary directory, and cleanup() stops it again. The round trip is driven by
 * the client class and judged by its signals. The other tests build raw packets with number() and
 * request() and pass them to exchange(), which sends one datagram and takes one answer. Files are
 * checked on disk through file(), not through the service.
 */
#include <QtTest>
#include <QApplication>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <memory>

#include "fakenode.h"
#include "fakenodetftp.h"
#include "tftp/mythread.h"

// The fake decoders' TFTP service takes the base map the client uploads and serves it
// back, with the client's own TFTP client on the other end; whatever else arrives is
// refused the way a TFTP server refuses it. The service listens on 127.0.0.6, port 69.
class TestFakeNodeTftp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void clientWritesAndReadsBack_data();
    void clientWritesAndReadsBack();
    void requestsRefused_data();
    void requestsRefused();
    void brokenUploadKeepsOldFile();

private:
    QByteArray file(const QString &name) const;
    // Sends bytes from socket to the service and returns the first answer (empty when
    // none came within waitMs).
    static QByteArray exchange(QUdpSocket &socket, const QByteArray &bytes, quint16 port, int waitMs = 20000,
                               quint16 *fromPort = nullptr);

    const QString ip = QStringLiteral("127.0.0.6");
    // Declared before server, so that on destruction the service goes first and its folder after
    // it, the same order as in cleanup().
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeNodeTftp> server;
};

namespace {
// TFTP numbers are two bytes, high byte first: 5 becomes 00 05, and 77 becomes 00 4D.
QByteArray number(quint16 v)
{
    return QByteArray(1, char(v >> 8)) + char(v & 0xFF);
}

// Builds a read (1) or write (2) request. The options are appended as they are, so the caller
// supplies the zero byte after each option name and value, and must give QByteArray an explicit
// length or it would stop at the first zero.
QByteArray request(quint16 op, const QByteArray &name, const QByteArray &mode = "octet",
                   const QByteArray &options = QByteArray())
{
    return number(op) + name + '\0' + mode + '\0' + options;
}

// The i / 251 term keeps the bytes from repeating every 256: byte 0 is 0, but byte 256 is 7936 +
// 1, which the mask turns into 1. Swapped or repeated 512-byte stretches would otherwise look the
// same.
QByteArray pattern(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + i / 251) & 0xFF);
    return b;
}
} // namespace

// A skip in initTestCase() skips the test functions too, so the fixed address and port are not
// claimed outside the private namespace.
void TestFakeNodeTftp::initTestCase()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
}

void TestFakeNodeTftp::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    server = std::make_unique<FakeNodeTftp>(ip, dir->filePath(QStringLiteral("tftp")));
    QVERIFY2(server->start(), qPrintable(server->errorString()));
    QCOMPARE(server->port(), quint16(69));
}

void TestFakeNodeTftp::cleanup()
{
    server.reset();
    dir.reset();
}

// The marker keeps a file that can't be opened apart from an empty one, which gives an empty
// array.
QByteArray TestFakeNodeTftp::file(const QString &name) const
{
    QFile f(QDir(server->folder()).filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Takes whatever datagram is first in the socket's queue. One left over from an earlier exchange
// would be returned at once as the answer, so callers must read each expected answer or use a new
// socket. fromPort is left untouched when nothing arrives.
QByteArray TestFakeNodeTftp::exchange(QUdpSocket &socket, const QByteArray &bytes, quint16 port, int waitMs,
                                      quint16 *fromPort)
{
    socket.writeDatagram(bytes, QHostAddress(QStringLiteral("127.0.0.6")), port);
    QElapsedTimer timer;
    timer.start();
    // qWait() keeps the event loop running, so objects living in this thread can work while the
    // test waits.
    while (!socket.hasPendingDatagrams() && timer.elapsed() < waitMs)
        QTest::qWait(5);
    // The socket is asked again instead of the timer, because a datagram may have come in during
    // the last wait.
    if (!socket.hasPendingDatagrams())
        return QByteArray();
    const QNetworkDatagram d = socket.receiveDatagram();
    if (fromPort)
        *fromPort = quint16(d.senderPort());
    return d.data();
}

// TFTP ends a transfer with a block shorter than the block size. So 1428 and 2856 bytes need an
// empty last block, while 1429 leaves one byte for block 2. The largest size, 307205 bytes, takes
// 215 full blocks and a last one of 185 bytes.
void TestFakeNodeTftp::clientWritesAndReadsBack_data()
{
    QTest::addColumn<int>("size");
    // Around the client's block of 1428 bytes, and a base map of a realistic size.
    for (int size : {1, 1427, 1428, 1429, 2 * 1428, 300 * 1024 + 5})
        QTest::addRow("%d bytes", size) << size;
}

void TestFakeNodeTftp::clientWritesAndReadsBack()
{
    QFETCH(int, size);
    const QByteArray picture = pattern(size);
    QSignalSpy written(server.get(), &FakeNodeTftp::fileWritten);

    MyThread client;
    QSignalSpy over(&client, &MyThread::transOver);
    client.serverIp = QHostAddress(ip);
    client.InitState();
    client.fileName = QStringLiteral("bk.jpg");
    QVERIFY(client.SendWriteReq(picture));
    QTRY_COMPARE_WITH_TIMEOUT(over.count(), 1, 20000);
    QCOMPARE(client.errorCode, quint16(0));
    QCOMPARE(written.count(), 1);
    QCOMPARE(written.first().first().toString(), QStringLiteral("bk.jpg"));
    QCOMPARE(file(QStringLiteral("bk.jpg")), picture);

    // What the base-map dialog reads when it opens.
    QSignalSpy read(&client, &MyThread::sendReciveData);
    client.InitState();
    client.fileName = QStringLiteral("bk.jpg");
    QVERIFY(client.SendReadReq());
    QTRY_COMPARE_WITH_TIMEOUT(read.count(), 1, 20000);
    QCOMPARE(read.first().at(0).toByteArray(), picture);
    QCOMPARE(read.first().at(1).toString(), ip);

    // A second upload replaces the picture whole.
    const QByteArray smaller = pattern(100).toUpper();
    client.InitState();
    client.fileName = QStringLiteral("bk.jpg");
    QVERIFY(client.SendWriteReq(smaller));
    // The spy has counted since the first upload: one for that, one for the read and one for this
    // upload.
    QTRY_COMPARE_WITH_TIMEOUT(over.count(), 3, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(written.count(), 2, 20000);
    QCOMPARE(file(QStringLiteral("bk.jpg")), smaller);
}

void TestFakeNodeTftp::requestsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("answer"); // the start of the first answer; empty: none
    // Opcode 5 marks an error and the next two bytes are its code. Rows give only these four
    // bytes, so the message text that follows is left open.
    const QByteArray error = number(5);
    QTest::newRow("missing file") << request(1, "missing.jpg") << error + number(1);
    // init() names the folder "tftp", so this path would lead back into it; it is still to be
    // refused.
    QTest::newRow("parent folder") << request(1, "../tftp/bk.jpg") << error + number(2);
    QTest::newRow("absolute path") << request(1, "/etc/passwd") << error + number(2);
    QTest::newRow("subfolder") << request(2, "sub/bk.jpg") << error + number(2);
    QTest::newRow("hidden") << request(2, ".bk.jpg") << error + number(2);
    QTest::newRow("empty name") << request(2, "") << error + number(2);
    QTest::newRow("netascii") << request(2, "bk.jpg", "netascii") << error + number(4);
    // Drops the zero byte that ends the mode.
    QTest::newRow("no end") << request(2, "bk.jpg").chopped(1) << error + number(4);
    QTest::newRow("no mode") << number(1) + "bk.jpg" + '\0' << error + number(4);
    QTest::newRow("data to the request port") << number(3) + number(1) + "x" << error + number(4);
    QTest::newRow("unknown opcode") << number(77) + "x" << error + number(4);
    // Options it does not take are passed over; the read starts with block 1.
    QTest::newRow("bad block size") << request(1, "old.jpg", "octet", QByteArray("blksize\0abc\0", 12))
                                    << number(3) + number(1) + "old picture";
    // The literal is split because "\00" would be read as a single octal escape. Its length is 5 +
    // 1 + 1 + 1 = 8. The upper-case mode must be accepted as well.
    QTest::newRow("unknown option") << request(1, "old.jpg", "OCTET",
                                               QByteArray("tsize\0"
                                                          "0\0",
                                                          8))
                                    << number(3) + number(1) + "old picture";
    QTest::newRow("block size") << request(1, "old.jpg", "octet",
                                           QByteArray("blksize\0"
                                                      "1428\0",
                                                      13))
                                << number(6) + "blksize" + '\0' + "1428" + '\0';
    // Errors are never answered, nor datagrams too short to be anything.
    QTest::newRow("error") << error + number(0) + "x" + '\0' << QByteArray();
    QTest::newRow("one byte") << QByteArray(1, '\1') << QByteArray();
}

void TestFakeNodeTftp::requestsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, answer);
    QVERIFY(QDir().mkpath(server->folder()));
    QFile old(QDir(server->folder()).filePath(QStringLiteral("old.jpg")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();

    QUdpSocket socket;
    QVERIFY(socket.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    // Expected silence costs the whole wait, so those rows wait only 300 ms.
    const QByteArray got = exchange(socket, bytes, 69, answer.isEmpty() ? 300 : 20000);
    QCOMPARE(got.left(answer.size()), answer);
    // With an empty answer the comparison above takes left(0) and passes for any reply, so silence
    // needs its own check.
    if (answer.isEmpty())
        QVERIFY(got.isEmpty());
    // Nothing was written, and the service still serves.
    QCOMPARE(QDir(server->folder()).entryList(QDir::Files), QStringList({"old.jpg"}));
    // A new socket, so that a further packet of the first exchange can't be taken for this answer.
    QUdpSocket next;
    QVERIFY(next.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    QCOMPARE(exchange(next, request(1, "old.jpg"), 69), number(3) + number(1) + "old picture");
}

void TestFakeNodeTftp::brokenUploadKeepsOldFile()
{
    QVERIFY(QDir().mkpath(server->folder()));
    QFile old(QDir(server->folder()).filePath(QStringLiteral("bk.jpg")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();

    QUdpSocket client;
    QVERIFY(client.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    quint16 transfer = 0;
    QCOMPARE(exchange(client,
                      request(2, "bk.jpg", "octet",
                              QByteArray("blksize\0"
                                         "512\0",
                                         12)),
                      69, 20000, &transfer),
             number(6) + "blksize" + '\0' + "512" + '\0');
    // The transfer runs on a port of its own. Later blocks must go there, as data sent to port 69
    // is refused.
    QVERIFY(transfer != 69);
    // A full 512-byte block means that more follows, so the upload is still open after this
    // acknowledgement.
    QCOMPARE(exchange(client, number(3) + number(1) + QByteArray(512, 'a'), transfer), number(4) + number(1));
    // Half a picture so far: the old one stays.
    QCOMPARE(file(QStringLiteral("bk.jpg")), QByteArray("old picture"));

    // Another port is not the transfer's client: told so, and the transfer goes on.
    QUdpSocket stranger;
    QVERIFY(stranger.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    // Code 5 is TFTP's unknown transfer ID. Only the first four bytes are compared, leaving out
    // the message.
    QCOMPARE(exchange(stranger, number(3) + number(2) + "zz", transfer).left(4), number(5) + number(5));
    // A repeated block is acknowledged again and taken once; out of order, not at all.
    QCOMPARE(exchange(client, number(3) + number(1) + QByteArray(512, 'a'), transfer), number(4) + number(1));
    // Block 2 is due, so block 3 must bring no answer within 300 ms.
    QCOMPARE(exchange(client, number(3) + number(3) + "late", transfer, 300), QByteArray());
    // Three bytes are less than the block size of 512, which ends the upload.
    QCOMPARE(exchange(client, number(3) + number(2) + "end", transfer), number(4) + number(2));
    // 515 bytes in all: block 1 is in once although sent twice, and neither "zz" nor "late" got
    // in.
    QCOMPARE(file(QStringLiteral("bk.jpg")), QByteArray(512, 'a') + "end");
}

VELKORA_ISOLATED_TEST_MAIN(TestFakeNodeTftp)
#include "tst_fakenodetftp.moc"
