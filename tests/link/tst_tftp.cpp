/*
 * Tests the TFTP client MyThread in three steps: building and parsing packets without a network,
 * whole transfers against a fake server on loopback, and transfers against a real tftpd-hpa. A
 * send call starts a transfer and returns; the rest runs in the event loop, so tests wait for the
 * signals kept in a SignalLog and then examine what the server recorded. The clients share one
 * local UDP port, so answers must be told apart by the sender's address and port. Many tests
 * stretch the retry period and call on_timeOut() themselves, which makes the number of datagrams
 * exact.
 */
#include <QtTest>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <memory>

#include "faketftpserver.h"
#include "faketime.h"
#include "tftpdprocess.h"
#include "tftp/mythread.h"
#include "tftp/tftppacket.h"

namespace {

// The same size and seed give the same bytes, so a test can build the expected content again
// instead of keeping it.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char(gen.generate() & 0xFF);
    return b;
}

// Records the order of a client's signals.
struct SignalLog
{
    // Signal names in the order they arrived; comparing the whole list also catches signals that
    // should not have come.
    QStringList events;
    QByteArray readData;
    QString readIp;

    // The connections capture this log's address and last as long as the client, so the log must
    // neither move nor be destroyed while the client can still emit.
    void watch(MyThread *t)
    {
        QObject::connect(t, &MyThread::SendFileOver, [this] { events << "SendFileOver"; });
        QObject::connect(t, &MyThread::transOver, [this] { events << "transOver"; });
        QObject::connect(t, &MyThread::timeOut, [this] { events << "timeOut"; });
        QObject::connect(t, &MyThread::transferFailed, [this] { events << "transferFailed"; });
        QObject::connect(t, &MyThread::sendReciveData, [this](QByteArray data, QString ip) {
            events << "sendReciveData";
            readData = data;
            readIp = ip;
        });
    }
    int count(const QString &e) const { return events.count(e); }
};

// Gives the payload sizes in order of arrival. By default a block counts once however often it was
// sent, so retries do not disturb the comparison with the expected slicing.
QList<int> dataPayloadSizes(const FakeTftpServer &server, bool firstArrivalOnly = true)
{
    QList<int> sizes;
    QSet<quint16> seen;
    for (const auto &p : server.received) {
        const TftpPacket::Parsed parsed = TftpPacket::parse(p.bytes);
        if (parsed.opcode != TftpPacket::OpData)
            continue;
        if (firstArrivalOnly && seen.contains(parsed.number))
            continue;
        seen.insert(parsed.number);
        sizes << parsed.payload.size();
    }
    return sizes;
}

// Returns each arrival of the block as whole packets, so tests can check that a repeat is byte for
// byte the same as the first sending.
QList<QByteArray> dataPackets(const FakeTftpServer &server, quint16 block)
{
    QList<QByteArray> out;
    for (const auto &p : server.received) {
        const TftpPacket::Parsed parsed = TftpPacket::parse(p.bytes);
        if (parsed.opcode == TftpPacket::OpData && parsed.number == block)
            out << p.bytes;
    }
    return out;
}

// Puts the line end back so that the result compares with full message lines; a message without
// lines gives an empty string.
QString lastLine(const QString &msg)
{
    const QStringList lines = msg.split('\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last() + "\n";
}

} // namespace

// The members below are rebuilt by makeFakeAndClient() in the tests that need them and dropped in
// cleanup(); the real server, in contrast, is kept across tests.
class TestTftp : public QObject
{
    Q_OBJECT

private:
    // The fake server of most tests and a client aimed at it.
    std::unique_ptr<FakeTftpServer> fake;
    std::unique_ptr<MyThread> client;
    SignalLog log;

    // A retry period no test run reaches: tests that count datagrams expire the
    // clock themselves, so a late turn of a busy event loop adds no repeat.
    static constexpr int kTestDrivenClock = 3600 * 1000;

    // Port 0 lets the system choose a free port, which the client then takes from the fake.
    // Address and port are set before InitState() and the file name after it, the order used when
    // a client is restarted too.
    void makeFakeAndClient(const QHostAddress &address = QHostAddress("127.0.0.3"))
    {
        fake.reset(new FakeTftpServer);
        QVERIFY2(fake->listen(address, 0), "fake TFTP server cannot bind its address");
        client.reset(new MyThread);
        client->serverIp = address;
        client->serverPort = fake->port();
        client->InitState();
        client->fileName = "bk.jpg";
        // The log is emptied before the new client is connected to it, so counts never include
        // signals of an earlier client.
        log = SignalLog();
        log.watch(client.get());
    }

    // Real tftpd-hpa in the test namespace.
    TftpdProcess tftpd;

    // One server runs until a test needs other options: a restart waits for the
    // transfer processes of the old one to let go of the port.
    void requireTftpd(const QStringList &extra = QStringList())
    {
        // Only a server with exactly the wanted options is reused; other options lead to a new
        // start.
        if (tftpd.isRunning() && tftpd.extraOptions() == extra)
            return;
        QString reason;
        if (tftpd.start(QStringLiteral("127.0.0.2"), &reason, extra))
            return;
        // Our CI runs as real root with tftpd-hpa installed: there it must run.
        if (TftpdProcess::mustRun())
            QFAIL(qPrintable("real TFTP server unavailable: " + reason));
        QSKIP(qPrintable("real TFTP server unavailable: " + reason));
    }

    QString rootFile(const QString &name) const { return tftpd.rootPath() + "/" + name; }

    void writeRootFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(rootFile(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // tftpd-hpa serves only files that are readable by everyone unless told otherwise, so the
        // read permission for others is needed for the read tests.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                         | QFileDevice::ReadOther);
    }

    // An unreadable file gives a marker instead of empty bytes, so it cannot be taken for an empty
    // file and shows up clearly in a failed comparison.
    QByteArray readRootFile(const QString &name) const
    {
        QFile f(rootFile(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Builds a client for the real server on its default port. The caller deletes it while the
    // watching log still exists; the parent only cleans up after a test that ended early.
    MyThread *realClient(const QString &name, SignalLog *watch)
    {
        auto *t = new MyThread(this);
        t->serverIp = QHostAddress("127.0.0.2");
        t->InitState();
        t->fileName = name;
        if (watch)
            watch->watch(t);
        return t;
    }

private slots:
    void cleanup()
    {
        // Client and fake go after each row. Their callbacks capture local variables of the test
        // by reference and must not run once a later row is under way.
        client.reset();
        fake.reset();
    }

    void cleanupTestCase() { tftpd.stop(); }

    // ---------------------------------------------------------------- packets

    void packetBytes_data()
    {
        QTest::addColumn<QByteArray>("built");
        QTest::addColumn<QByteArray>("expected");
        // Two opcode bytes, then name and mode, each ended by a zero byte: 2 + 7 + 6 = 15. The
        // literal is split after \x01 because the following "b" would otherwise be read as another
        // hex digit.
        QTest::newRow("read request") << TftpPacket::readRequest("bk.jpg", "octet")
                                      << QByteArray("\x00\x01"
                                                    "bk.jpg\0octet\0",
                                                    15);
        // The write request asks for 1428-byte blocks through an option pair appended to the usual
        // fields: 2 + 7 + 6 + 8 + 5 = 28 bytes.
        QTest::newRow("write request") << TftpPacket::writeRequest("bk.jpg", "octet", 1428)
                                       << QByteArray("\x00\x02"
                                                     "bk.jpg\0octet\0blksize\0"
                                                     "1428\0",
                                                     28);
        QTest::newRow("utf-8 name") << TftpPacket::readRequest(QString::fromUtf8("底图.jpg"), "octet")
                                    << QByteArray("\x00\x01", 2) + QString::fromUtf8("底图.jpg").toUtf8()
                                           + QByteArray("\0octet\0", 7);
        // Block numbers are sent high byte first, so 0x0102 becomes 01 02.
        QTest::newRow("data") << TftpPacket::data(0x0102, "xyz") << QByteArray("\x00\x03\x01\x02xyz", 7);
        // An empty block is still a full packet of four bytes; it ends files whose size is an
        // exact multiple of the block size.
        QTest::newRow("empty data") << TftpPacket::data(3, QByteArray()) << QByteArray("\x00\x03\x00\x03", 4);
        QTest::newRow("ack 65535") << TftpPacket::ack(0xFFFF) << QByteArray("\x00\x04\xff\xff", 4);
        QTest::newRow("error") << TftpPacket::error(3, "full")
                               << QByteArray("\x00\x05\x00\x03"
                                             "full\0",
                                             9);
    }
    void packetBytes()
    {
        QFETCH(QByteArray, built);
        QFETCH(QByteArray, expected);
        // Compared as hex text so that a mismatch in the binary parts can be read in the output.
        QCOMPARE(built.toHex(' '), expected.toHex(' '));
    }

    void parsePackets_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("opcode");
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("text"); // DATA payload or ERROR message
        QTest::addColumn<int>("blksize");
        // In the last column -1 means that no blksize option was found, which differs from 0, an
        // option without a usable number.
        QTest::newRow("empty") << QByteArray() << false << 0 << 0 << QByteArray() << -1;
        // Too short for a block number: the packet is invalid, yet its opcode is still reported.
        QTest::newRow("3 bytes ack") << QByteArray("\x00\x04\x00", 3) << false << 4 << 0 << QByteArray() << -1;
        QTest::newRow("ack") << QByteArray("\x00\x04\x12\x34", 4) << true << 4 << 0x1234 << QByteArray() << -1;
        QTest::newRow("data") << QByteArray("\x00\x03\x00\x01"
                                            "ab",
                                            6)
                              << true << 3 << 1 << QByteArray("ab") << -1;
        // The message ends at the first zero byte; what follows it is dropped.
        QTest::newRow("error") << QByteArray("\x00\x05\x00\x06"
                                             "exists\0junk",
                                             15)
                               << true << 5 << 6 << QByteArray("exists") << -1;
        // Without a closing zero the message runs to the end of the datagram and the packet still
        // counts as valid.
        QTest::newRow("error unterminated") << QByteArray("\x00\x05\x00\x01"
                                                          "gone",
                                                          8)
                                            << true << 5 << 1 << QByteArray("gone") << -1;
        // Option names are matched without regard to case.
        QTest::newRow("oack") << QByteArray("\x00\x06"
                                            "BLKSIZE\0"
                                            "512\0",
                                            14)
                              << true << 6 << 0 << QByteArray() << 512;
        QTest::newRow("oack other option") << QByteArray("\x00\x06"
                                                         "tsize\0"
                                                         "9\0",
                                                         10)
                                           << true << 6 << 0 << QByteArray() << -1;
        QTest::newRow("oack unterminated") << QByteArray("\x00\x06"
                                                         "blksize\0"
                                                         "1428",
                                                         14)
                                           << true << 6 << 0 << QByteArray() << 1428;
        // A value that is no plain number becomes 0, which lies below the smallest block size and
        // so leads to a refusal later.
        QTest::newRow("oack not a number") << QByteArray("\x00\x06"
                                                         "blksize\0"
                                                         "-1\0",
                                                         13)
                                           << true << 6 << 0 << QByteArray() << 0;
        // A value too large for the range is held at 65536 instead of overflowing, so it still
        // compares as larger than the 1428 asked for.
        QTest::newRow("oack huge") << QByteArray("\x00\x06"
                                                 "blksize\0"
                                                 "99999999999\0",
                                                 22)
                                   << true << 6 << 0 << QByteArray() << 65536;
        QTest::newRow("unknown opcode") << QByteArray("\x00\x09\x00\x01", 4) << false << 9 << 1 << QByteArray() << -1;
    }
    void parsePackets()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QFETCH(int, opcode);
        QFETCH(int, number);
        QFETCH(QByteArray, text);
        QFETCH(int, blksize);
        const TftpPacket::Parsed p = TftpPacket::parse(bytes);
        QCOMPARE(p.valid, valid);
        // The opcode is checked for invalid packets too; the other fields have a meaning only when
        // the packet is valid.
        QCOMPARE(int(p.opcode), opcode);
        if (valid) {
            QCOMPARE(int(p.number), number);
            QCOMPARE(p.opcode == TftpPacket::OpError ? p.message : p.payload, text);
            QCOMPARE(TftpPacket::optionBlockSize(p), blksize);
        }
    }

    // Checks no values: the test passes when parsing survives 50 random datagrams of each length
    // from 0 to 63. The fixed seed makes a failure repeatable.
    void parseTakesAnyBytes()
    {
        QRandomGenerator gen(7);
        for (int len = 0; len < 64; ++len) {
            for (int round = 0; round < 50; ++round) {
                QByteArray b(len, Qt::Uninitialized);
                for (int i = 0; i < len; ++i)
                    b[i] = char(gen.bounded(256));
                if (len >= 2 && round % 2)
                    b[1] = char(1 + round % 6); // hit every known opcode
                const TftpPacket::Parsed p = TftpPacket::parse(b);
                TftpPacket::optionBlockSize(p);
            }
        }
    }

    void blockSlicing_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<QList<int>>("payloads");
        // 3000 = 2 * 1428 + 144, and the short third block tells the receiver that the file is
        // complete.
        QTest::newRow("3000 at 1428") << 3000 << 1428 << QList<int>{1428, 1428, 144};
        // 2856 is exactly two blocks. Neither is short, so an empty third one has to mark the end.
        QTest::newRow("2856 at 1428 ends empty") << 2856 << 1428 << QList<int>{1428, 1428, 0};
        QTest::newRow("empty file") << 0 << 1428 << QList<int>{0};
        QTest::newRow("1024 at 512") << 1024 << 512 << QList<int>{512, 512, 0};
        QTest::newRow("1 byte") << 1 << 512 << QList<int>{1};
    }
    void blockSlicing()
    {
        QFETCH(int, size);
        QFETCH(int, blockSize);
        QFETCH(QList<int>, payloads);
        const QByteArray file = randomBytes(size, 1);
        QList<int> got;
        QByteArray joined;
        // Walks the blocks as the client numbers them, from 1 to the last. Even an empty file has
        // block 1, so the loop runs at least once.
        for (quint16 k = 1; k <= TftpPacket::lastBlockNumber(size, blockSize); ++k) {
            const QByteArray p = TftpPacket::blockPayload(file, k, blockSize);
            got << p.size();
            joined += p;
        }
        QCOMPARE(got, payloads);
        // The payloads put together must give the file back, so no byte is lost or doubled at a
        // block border.
        QCOMPARE(joined, file);
    }

    // Block numbers have 16 bits, so 65535 is the last one. A file of exactly 65535 * 1428 bytes
    // fills that block and would need an empty block 65536 after it, so the limit is one byte
    // less.
    void blockNumberLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<bool>("fits");
        QTest::newRow("last block 65535 at 1428") << qint64(65535) * 1428 - 1 << 1428 << true;
        QTest::newRow("would need block 65536 at 1428") << qint64(65535) * 1428 << 1428 << false;
        QTest::newRow("last block 65535 at 512") << qint64(65535) * 512 - 1 << 512 << true;
        QTest::newRow("would wrap at 512") << qint64(65535) * 512 << 512 << false;
    }
    void blockNumberLimit()
    {
        QFETCH(qint64, size);
        QFETCH(int, blockSize);
        QFETCH(bool, fits);
        QCOMPARE(TftpPacket::fitsBlockNumbers(size, blockSize), fits);
    }

    void errorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QString::fromUtf8("未定义错误!");
        QTest::newRow("1") << 1 << QString::fromUtf8("文件未找到!");
        QTest::newRow("2") << 2 << QString::fromUtf8("非法操作!");
        QTest::newRow("3") << 3 << QString::fromUtf8("磁盘满!");
        QTest::newRow("4") << 4 << QString::fromUtf8("非法操作码!");
        QTest::newRow("5") << 5 << QString::fromUtf8("未知发送ID!");
        QTest::newRow("6") << 6 << QString::fromUtf8("文件已经存在!");
        QTest::newRow("7") << 7 << QString::fromUtf8("没有当前用户!");
        // 8 has no text of its own in this table and falls back to the text of code 0.
        QTest::newRow("8") << 8 << QString::fromUtf8("未定义错误!");
    }
    void errorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(TftpPacket::errorText(quint16(code)), text);
    }

    // ------------------------------------------------------- client and fake

    void writeToFake_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("oack"); // the fake's oackBlockSize
        QTest::addColumn<QList<int>>("payloads");
        // For the fake, -1 means that it grants the size asked for, 0 that it answers with a plain
        // ACK and no options, and another number that it grants that size instead.
        QTest::newRow("3000, OACK 1428") << 3000 << -1 << QList<int>{1428, 1428, 144};
        QTest::newRow("2856, OACK 1428, empty last block") << 2856 << -1 << QList<int>{1428, 1428, 0};
        // A plain ACK 0 means that the server ignored the option, so the client must fall back to
        // 512: 1200 = 512 + 512 + 176.
        QTest::newRow("1200, plain ACK 0 means 512") << 1200 << 0 << QList<int>{512, 512, 176};
        // A smaller size granted by the server is in force at once: 1100 = 600 + 500.
        QTest::newRow("1100, OACK lowers to 600") << 1100 << 600 << QList<int>{600, 500};
    }
    void writeToFake()
    {
        QFETCH(int, size);
        QFETCH(int, oack);
        QFETCH(QList<int>, payloads);
        makeFakeAndClient();
        fake->oackBlockSize = oack;
        const QByteArray data = randomBytes(size, quint32(size));
        // Stays -1 if the signal never comes, which no row expects.
        int dataBlocksAtSendFileOver = -1;
        // Counts the blocks the fake has at the moment the signal is raised. For three blocks it
        // must be 2, because the third leaves only after the handlers have returned.
        connect(client.get(), &MyThread::SendFileOver, this,
                [&] { dataBlocksAtSendFileOver = dataPayloadSizes(*fake).size(); });
        client->retryIntervalMs = kTestDrivenClock;

        QVERIFY(client->SendWriteReq(data));
        QTRY_COMPARE_WITH_TIMEOUT(log.count("transOver"), 1, 30000);

        QCOMPARE(client->localPort(), quint16(Protocol::kTftpLocalPort));
        // Exactly one request: with the retry clock out of the way, a second one could only come
        // from the client's own logic.
        QCOMPARE(fake->requests.size(), 1);
        QCOMPARE(fake->requests.first(), QByteArray("\x00\x02"
                                                    "bk.jpg\0octet\0blksize\0"
                                                    "1428\0",
                                                    28));
        QCOMPARE(fake->received.first().fromPort, quint16(Protocol::kTftpLocalPort));
        QCOMPARE(fake->written, data);
        QVERIFY(fake->writeComplete);
        QCOMPARE(dataPayloadSizes(*fake), payloads);
        // The last block is announced before it leaves; completion is its acknowledgement.
        QCOMPARE(dataBlocksAtSendFileOver, payloads.size() - 1);
        // A handler may rely on this order: SendFileOver when the last block is about to leave,
        // transOver when the server has confirmed it.
        QCOMPARE(log.events, QStringList({"SendFileOver", "transOver"}));
        QVERIFY(!client->isBusy());
        QVERIFY(client->msgText.startsWith(QString::fromUtf8("发送:写文件请求\n接收:响应 1\n发送:数据包 1\n")));
    }

    // Only the acknowledgement of the last block ends a write; stale and
    // repeated acknowledgements neither end it nor trigger extra blocks.
    void onlyFinalAckEndsWrite()
    {
        makeFakeAndClient();
        // 3000 bytes make three blocks at 1428, so block 3 is the last one.
        const QByteArray data = randomBytes(3000, 3);
        // The callback gets the block number and how often that block has arrived, counted from 1.
        // Returning false keeps the fake from acknowledging it.
        fake->onData = [&](quint16 block, int arrival) {
            if (block == 3 && arrival == 1) {
                // Instead of ACK 3: a stale ACK 2 and an older ACK 1.
                fake->sendFromTransferPort(TftpPacket::ack(2));
                fake->sendFromTransferPort(TftpPacket::ack(1));
                return false;
            }
            return true;
        };
        // The retry clock is stretched so that only the stale acknowledgements could
        // bring another block here; the test makes the clock's expiry itself.
        client->retryIntervalMs = kTestDrivenClock;
        QVERIFY(client->SendWriteReq(data));
        QTRY_COMPARE_WITH_TIMEOUT(fake->dataCount(3), 1, 30000);
        // The stale acknowledgements need time to be read before their lack of effect means
        // anything.
        QTest::qWait(600);
        // The last block has been announced but not confirmed, so transOver must still be missing.
        QCOMPARE(log.events, QStringList({"SendFileOver"}));
        QCOMPARE(fake->dataCount(2), 1);
        QCOMPARE(fake->dataCount(3), 1);
        // The retry clock re-sends exactly the last block, whose ACK ends the write.
        QMetaObject::invokeMethod(client.get(), "on_timeOut");
        QTRY_COMPARE_WITH_TIMEOUT(log.count("transOver"), 1, 30000);
        const QList<QByteArray> sent3 = dataPackets(*fake, 3);
        // One original and one repeat with the same bytes: the retry sends the stored packet again
        // and does not move on.
        QCOMPARE(sent3.size(), 2);
        QCOMPARE(sent3.at(1), sent3.at(0));
        QCOMPARE(log.events, QStringList({"SendFileOver", "transOver"}));
        QCOMPARE(fake->written, data);
    }

    void writeSurvivesFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("sendsOfBlock2");
        QTest::addColumn<int>("requests");
        // The two numbers are the expected sendings of block 2 and of the request. Only what was
        // lost is sent twice.
        QTest::newRow("lost request") << "lose request" << 1 << 2;
        QTest::newRow("lost block 2") << "lose data 2" << 2 << 1;
        // If each repeated ACK 1 brought block 2 again, each extra block would bring another ACK,
        // and the doubling would go on to the end of the file.
        QTest::newRow("repeated ACK 1 while block 2 is out") << "repeat ack 1" << 1 << 1;
    }
    void writeSurvivesFaults()
    {
        QFETCH(QString, fault);
        QFETCH(int, sendsOfBlock2);
        QFETCH(int, requests);
        makeFakeAndClient();
        // 4000 = 2 * 1428 + 1144, so block 2 lies in the middle with a block before and after it.
        const QByteArray data = randomBytes(4000, 4);
        if (fault == "lose request")
            fake->ignoreRequests = 1;
        // For the repeated ACK the fake sends ACK 1 once more before its regular ACK 2; for the
        // lost block it stays silent on the first arrival.
        fake->onData = [&](quint16 block, int arrival) {
            if (block == 2 && arrival == 1 && fault == "lose data 2")
                return false;
            if (block == 2 && arrival == 1 && fault == "repeat ack 1")
                fake->sendFromTransferPort(TftpPacket::ack(1));
            return true;
        };
        client->retryIntervalMs = kTestDrivenClock;
        QVERIFY(client->SendWriteReq(data));
        // The clock expires once the loss has happened.
        if (fault == "lose request") {
            // The clock may expire only after the fake has received and dropped the request;
            // earlier, the repeat would be the datagram it drops or the one it answers by chance.
            QTRY_COMPARE_WITH_TIMEOUT(fake->requests.size(), 1, 30000);
            client->on_timeOut();
        } else if (fault == "lose data 2") {
            QTRY_COMPARE_WITH_TIMEOUT(fake->dataCount(2), 1, 30000);
            client->on_timeOut();
        }
        QTRY_COMPARE_WITH_TIMEOUT(log.count("transOver"), 1, 30000);
        QCOMPARE(fake->written, data);
        QCOMPARE(fake->dataCount(2), sendsOfBlock2);
        // Block 3 goes out once in each row, so a repeat of an earlier packet does not ripple on
        // to later blocks.
        QCOMPARE(fake->dataCount(3), 1);
        QCOMPARE(fake->requests.size(), requests);
        // A repeated request must equal the first one, file name and options included.
        QCOMPARE(fake->requests.last(), fake->requests.first());
        const QList<QByteArray> sent2 = dataPackets(*fake, 2);
        QCOMPARE(sent2.last(), sent2.first());
    }

    void unansweredRequestFails_data()
    {
        QTest::addColumn<bool>("write");
        QTest::newRow("write") << true;
        QTest::newRow("read") << false;
    }
    void unansweredRequestFails()
    {
        QFETCH(bool, write);
        makeFakeAndClient();
        fake->ignoreRequests = 1000;
        // Two expiries pass: the first repeats the request, the second repeats it once more and
        // ends the transfer. That makes the three requests counted below.
        client->maxRetry = 1; // gives up on the 2nd expiry
        QVERIFY(write ? client->SendWriteReq("abc") : client->SendReadReq());
        QTRY_COMPARE_WITH_TIMEOUT(log.count("timeOut"), 1, 30000);
        // Giving up raises timeOut first and then transferFailed, which also ends transfers that
        // fail for other reasons.
        QCOMPARE(log.events, QStringList({"timeOut", "transferFailed"}));
        // The last repeat goes out as the client gives up; the fake reads it after.
        QTRY_COMPARE_WITH_TIMEOUT(fake->requests.size(), 3, 30000);
        QCOMPARE(fake->requests.at(2), fake->requests.at(0));
        QVERIFY(!client->isBusy());
        // Longer than the normal retry time of 1000 ms, so a clock left running would show as a
        // fourth request.
        QTest::qWait(1200);
        QCOMPARE(fake->requests.size(), 3);
    }

    void errorReplyEndsTransfer_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("line");
        QTest::newRow("write, file exists") << true << 6 << QString::fromUtf8("接收:文件已经存在!\n");
        QTest::newRow("read, not found") << false << 1 << QString::fromUtf8("接收:文件未找到!\n");
        // 0x99 is no code with a text of its own: errorCode ends as 0x99 while the message shows
        // the text of code 0.
        QTest::newRow("write, code 0") << true << 0x99 << QString::fromUtf8("接收:未定义错误!\n");
    }
    void errorReplyEndsTransfer()
    {
        QFETCH(bool, write);
        QFETCH(int, code);
        QFETCH(QString, line);
        makeFakeAndClient();
        fake->errorOnRequest = quint16(code);
        int shown = 0;
        connect(client.get(), &MyThread::showMsg, this, [&] { ++shown; });
        client->retryIntervalMs = kTestDrivenClock;
        QVERIFY(write ? client->SendWriteReq("abc") : client->SendReadReq());
        // errorCode is what the test waits for; the error arrives through the event loop some time
        // after the send call has returned.
        QTRY_COMPARE_WITH_TIMEOUT(client->errorCode, quint16(code), 30000);
        QCOMPARE(lastLine(client->msgText), line);
        QCOMPARE(shown, 2); // the request line and the error line
        QVERIFY(!client->isBusy());
        client->on_timeOut(); // an expiry after the error repeats nothing
        QTest::qWait(300);
        QCOMPARE(fake->requests.size(), 1);
        // An error reply ends the transfer with transferFailed alone: timeOut stays reserved for a
        // silent server.
        QCOMPARE(log.events, QStringList({"transferFailed"}));
    }

    void refusedBlockSizeStopsWrite_data()
    {
        QTest::addColumn<int>("oack");
        // A server may lower the 1428 that was asked for but not raise it, and 8 is the smallest
        // size the option allows.
        QTest::newRow("larger than asked") << 2000;
        QTest::newRow("below 8") << 4;
    }
    void refusedBlockSizeStopsWrite()
    {
        QFETCH(int, oack);
        makeFakeAndClient();
        fake->oackBlockSize = oack;
        client->retryIntervalMs = kTestDrivenClock;
        QVERIFY(client->SendWriteReq(randomBytes(3000, 5)));
        QTRY_VERIFY_WITH_TIMEOUT(!client->isBusy(), 30000);
        // Two datagrams in all: the request and the error that answers the bad option. The second
        // may still be on its way when the client stops, hence the wait.
        QTRY_COMPARE_WITH_TIMEOUT(fake->received.size(), 2, 30000);
        const TftpPacket::Parsed p = TftpPacket::parse(fake->received.last().bytes);
        QCOMPARE(int(p.opcode), int(TftpPacket::OpError));
        // Code 8 is the one RFC 2347 sets aside for refusing an option negotiation.
        QCOMPARE(int(p.number), 8);
        QVERIFY(dataPayloadSizes(*fake).isEmpty());
        QCOMPARE(log.events, QStringList({"transferFailed"}));
    }

    // A file whose block numbers would wrap is refused, never wrapped.
    void fileTooLargeForBlockNumbers()
    {
        makeFakeAndClient();
        // Too large even at 1428 bytes: refused before anything is sent.
        QVERIFY(!client->SendWriteReq(QByteArray(65535 * 1428, 'x')));
        QTest::qWait(200);
        QVERIFY(fake->received.isEmpty());
        // The refusal is reported through the message text and the false result, with nothing on
        // the wire.
        QCOMPARE(lastLine(client->msgText), QString::fromUtf8("文件过大!\n"));

        // Fits at 1428 but not at the 512 the server leaves in force.
        fake->oackBlockSize = 0;
        client->retryIntervalMs = kTestDrivenClock;
        // 65535 * 512 = 33553920 bytes end in block 23498 at 1428 bytes, so the request may go
        // out. At 512 they would need block 65536, which the client learns only from the plain
        // ACK.
        QVERIFY(client->SendWriteReq(QByteArray(65535 * 512, 'x')));
        QTRY_VERIFY_WITH_TIMEOUT(!client->isBusy(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(fake->received.size(), 2, 30000);
        const TftpPacket::Parsed p = TftpPacket::parse(fake->received.last().bytes);
        QCOMPARE(int(p.opcode), int(TftpPacket::OpError));
        // The size check runs again after the server's answer and before block 1, so the server
        // never holds part of a file that cannot be finished.
        QVERIFY(dataPayloadSizes(*fake).isEmpty());
        QCOMPARE(log.events, QStringList({"transferFailed", "transferFailed"})); // the refusal and the stop
    }

    void writeWithoutBytes_data()
    {
        QTest::addColumn<QString>("folder"); // "" none, "tmp" a folder with bk.jpg, "empty" one without
        QTest::addColumn<bool>("sent");
        QTest::newRow("no folder") << "" << false;
        QTest::newRow("folder without the picture") << "empty" << false;
        QTest::newRow("folder with the picture") << "tmp" << true;
    }
    void writeWithoutBytes()
    {
        QFETCH(QString, folder);
        QFETCH(bool, sent);
        makeFakeAndClient();
        // Declared outside the branches so that the folder still exists when the client reads from
        // it.
        QTemporaryDir dir;
        if (folder == "tmp") {
            QImage img(40, 30, QImage::Format_RGB32);
            img.fill(Qt::red);
            QVERIFY(img.save(dir.path() + "/bk.jpg", "JPG"));
        }
        if (!folder.isEmpty())
            client->filePath = dir.path();
        // Empty data makes the client look for its fileName in filePath, and the result tells
        // whether it found a picture to send.
        QCOMPARE(client->SendWriteReq(QByteArray()), sent);
        if (sent) {
            QTRY_COMPARE_WITH_TIMEOUT(log.count("transOver"), 1, 30000);
            // FF D8 is the start mark of a JPEG file. After it the picture is decoded and its size
            // compared; the bytes themselves are not.
            QVERIFY(fake->written.startsWith("\xFF\xD8"));
            QImage back;
            QVERIFY(back.loadFromData(fake->written, "JPG"));
            QCOMPARE(back.size(), QSize(40, 30));
        } else {
            QTest::qWait(200);
            QVERIFY(fake->received.isEmpty());
            // A refused start must leave the client idle, so that it can be used again, with a
            // message that says why.
            QVERIFY(!client->isBusy());
            QVERIFY(!client->msgText.isEmpty());
        }
    }

    void readFromFake_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("fault");
        // Read requests carry no blksize option, so blocks have 512 bytes: 1024 is two full blocks
        // and needs an empty third one.
        QTest::newRow("1024: two full blocks and an empty one") << 1024 << "";
        QTest::newRow("1000") << 1000 << "";
        QTest::newRow("empty file") << 0 << "";
        // 1500 = 512 + 512 + 476, so block 2 is a full block in the middle. Storing its second
        // arrival would make the file 512 bytes too long.
        QTest::newRow("block 2 arrives twice") << 1500 << "repeat data 2";
        QTest::newRow("ACK 1 lost") << 1500 << "lose ack 1";
    }
    void readFromFake()
    {
        QFETCH(int, size);
        QFETCH(QString, fault);
        makeFakeAndClient();
        fake->content = randomBytes(size, quint32(size + 9));
        if (fault == "repeat data 2")
            fake->repeatData.insert(2);
        if (fault == "lose ack 1")
            fake->loseAckOnce.insert(1);
        client->retryIntervalMs = kTestDrivenClock;
        QVERIFY(client->SendReadReq());
        if (fault == "lose ack 1") {
            // Waits until ACK 1 has reached the fake and been dropped; an expiry before that would
            // not be the repair of a loss.
            QTRY_COMPARE_WITH_TIMEOUT(fake->ackArrivals.value(1), 1, 30000);
            client->on_timeOut();
        }
        QTRY_COMPARE_WITH_TIMEOUT(log.count("sendReciveData"), 1, 30000);
        // For a read, transOver comes before the data, so a handler of transOver cannot count on
        // having the bytes yet.
        QCOMPARE(log.events, QStringList({"transOver", "sendReciveData"}));
        QCOMPARE(log.readData, fake->content);
        QCOMPARE(log.readIp, QString("127.0.0.3"));
        QCOMPARE(fake->requests.first(), QByteArray("\x00\x01"
                                                    "bk.jpg\0octet\0",
                                                    15));
        // The client is finished once it holds the last block; the fake only after it has read the
        // final ACK, which is a little later.
        QTRY_VERIFY_WITH_TIMEOUT(fake->readComplete, 30000);
        if (fault == "repeat data 2")
            QCOMPARE(fake->ackArrivals.value(2), 2); // acknowledged again, stored once
        if (fault == "lose ack 1")
            QCOMPARE(fake->ackArrivals.value(1), 2); // the expiry re-sent it
    }

    // A failed read leaves nothing behind for the next one.
    void readAfterFailedReadStartsClean()
    {
        makeFakeAndClient();
        fake->content = randomBytes(1500, 11);
        // The loss leaves the client holding blocks 1 and 2, 1024 bytes, when it gives up.
        fake->loseAckOnce.insert(2);
        client->maxRetry = 0; // give up at the first expiry
        QVERIFY(client->SendReadReq());
        QTRY_COMPARE_WITH_TIMEOUT(log.count("timeOut"), 1, 30000);
        fake->loseAckOnce.clear();
        client->maxRetry = 10;
        // InitState() has to drop those bytes. If they stayed, the second read would give 1024 +
        // 1500 bytes.
        client->InitState();
        QVERIFY(client->SendReadReq());
        QTRY_COMPARE_WITH_TIMEOUT(log.count("sendReciveData"), 1, 30000);
        QCOMPARE(log.readData, fake->content);
    }

    void readIsCapped()
    {
        makeFakeAndClient();
        // The fake never sends a short block, so nothing but the client's own cap can end this
        // read.
        fake->endlessRead = true;
        QVERIFY(client->SendReadReq());
        // The cap of 16 MiB takes 32768 blocks, each with its own round trip, so this wait is
        // longer than the others.
        QTRY_VERIFY_WITH_TIMEOUT(!client->isBusy(), 120000);
        QCOMPARE(log.events, QStringList({"transferFailed"}));
        // The error packet leaves as the client stops; the fake reads it after.
        QTRY_COMPARE_WITH_TIMEOUT(int(TftpPacket::parse(fake->received.last().bytes).opcode), int(TftpPacket::OpError),
                                  30000);
        // 16 MiB / 512 = 32768 different block numbers were acknowledged, still below the 16-bit
        // limit, so none of them was used twice.
        QCOMPARE(fake->ackArrivals.size(), MyThread::MaxReadBytes / 512);
    }

    // ---------------------------------------------------------------- overall deadline
    void deadlineFromSize_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<qint64>("ms");
        // The deadline allows one second per 16 KiB but never less than a minute.
        QTest::newRow("empty file: a minute") << quint64(0) << qint64(60000);
        QTest::newRow("a minute's worth at the slow rate") << quint64(60 * 16 * 1024) << qint64(60000);
        // 1048576 / 16384 = 64 seconds, the first row where the size counts more than the minimum.
        QTest::newRow("1 MiB") << quint64(1024 * 1024) << qint64(64000);
        QTest::newRow("10 MiB, the largest base map") << quint64(10 * 1024 * 1024) << qint64(640000);
        QTest::newRow("16 MiB, the read cap") << quint64(MyThread::MaxReadBytes) << qint64(1024000);
    }
    void deadlineFromSize()
    {
        QFETCH(quint64, bytes);
        QFETCH(qint64, ms);
        QCOMPARE(MyThread::deadlineMsFor(bytes), ms);
    }

    // A server that answers every packet just inside the retry time is legal packet by
    // packet but keeps a transfer going for hours: the transfer ends as failed once it
    // is over its deadline, and the server is told to stop. A slow transfer that keeps
    // inside its deadline still completes.
    void slowServerMeetsDeadline_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("blockSize"); // write: what the server takes, 0 = plain ACK (512)
        QTest::addColumn<int>("size");      // read: 0 = endless
        QTest::addColumn<bool>("fails");
        // 4000 bytes make 125 blocks of 32 and an empty one. At 0.99 s each that is about 125 s,
        // twice the minute allowed.
        QTest::newRow("write of 32-byte blocks") << true << 32 << 4000 << true;
        // At 512 bytes the same file needs 8 blocks, about 8 s, and must get through although each
        // answer is just as slow.
        QTest::newRow("write of 512-byte blocks in time") << true << 0 << 4000 << false;
        QTest::newRow("endless read at 512 bytes a second") << false << 0 << 0 << true;
        QTest::newRow("short read in time") << false << 0 << 3000 << false;
    }
    void slowServerMeetsDeadline()
    {
        QFETCH(bool, write);
        QFETCH(int, blockSize);
        QFETCH(int, size);
        QFETCH(bool, fails);
        constexpr int kStepMs = 990; // each answer just inside the 1000 ms retry time
        // The test moves this clock by hand, so a minute passes without waiting. The deadline is
        // measured on it, while the retry timer is kept out of the way by its long period.
        FakeTime time;
        makeFakeAndClient();
        client->retryIntervalMs = kTestDrivenClock;
        const QByteArray data = randomBytes(size, 21);
        if (write) {
            fake->oackBlockSize = blockSize;
            // Time moves before the fake acknowledges the block, so the client sees the new time
            // when it reads that ACK.
            fake->onData = [&](quint16, int) {
                time.advance(kStepMs);
                return true;
            };
        } else {
            // Size 0 stands for a read without end in this table, not for an empty file.
            fake->endlessRead = size == 0;
            fake->content = data;
            fake->onAck = [&](quint16, int) { time.advance(kStepMs); };
        }
        const qint64 start = time.now();
        // -1 means that the transfer has not failed; the rows that must complete check that it is
        // still -1 at the end.
        qint64 failedAfter = -1;
        connect(client.get(), &MyThread::transferFailed, this, [&] { failedAfter = time.now() - start; });
        QVERIFY(write ? client->SendWriteReq(data) : client->SendReadReq());
        if (!fails) {
            if (write) {
                QTRY_COMPARE_WITH_TIMEOUT(log.count("transOver"), 1, 60000);
                QCOMPARE(fake->written, data);
            } else {
                QTRY_COMPARE_WITH_TIMEOUT(log.count("sendReciveData"), 1, 60000);
                QCOMPARE(log.readData, data);
            }
            QCOMPARE(failedAfter, qint64(-1));
            return;
        }
        // Steps of 990 ms first pass 60000 at the 61st, at 60390. The range checked next allows
        // one step beyond the deadline because the client looks at the time when an answer
        // arrives.
        QTRY_VERIFY_WITH_TIMEOUT(failedAfter >= 0, 60000);
        // Ended by the first answer past the deadline (a minute for these sizes).
        QVERIFY2(failedAfter > MyThread::MinDeadlineMs && failedAfter <= MyThread::MinDeadlineMs + kStepMs,
                 qPrintable(QString::number(failedAfter)));
        QVERIFY(!client->isBusy());
        // A missed deadline raises transferFailed without timeOut, which tells it from running out
        // of retries.
        QCOMPARE(log.events, QStringList({"transferFailed"}));
        QCOMPARE(lastLine(client->msgText), QString::fromUtf8("传输超时!\n"));
        QTRY_COMPARE_WITH_TIMEOUT(int(TftpPacket::parse(fake->received.last().bytes).opcode), int(TftpPacket::OpError),
                                  30000);
        // Nothing more leaves: an expiry after the end repeats nothing.
        const int sent = fake->received.size();
        client->on_timeOut();
        QTest::qWait(200);
        QCOMPARE(fake->received.size(), sent);
    }

    // The deadline also runs while nothing arrives: the retry clock's next expiry
    // past it ends the transfer instead of repeating the packet again.
    void deadlinePassedWhileWaiting()
    {
        FakeTime time;
        makeFakeAndClient();
        fake->ignoreRequests = 1000;
        client->retryIntervalMs = kTestDrivenClock;
        QVERIFY(client->SendWriteReq("abc"));
        QTRY_COMPARE_WITH_TIMEOUT(fake->requests.size(), 1, 30000);
        // One millisecond past the minimum, which applies here because the file has three bytes.
        time.advance(MyThread::MinDeadlineMs + 1);
        client->on_timeOut();
        QCOMPARE(log.events, QStringList({"transferFailed"}));
        QVERIFY(!client->isBusy());
        QTest::qWait(200);
        // An expiry within the deadline would have sent the request again; this one must not.
        QCOMPARE(fake->requests.size(), 1);
    }

    // Datagrams from another node, or from the server's address but not its
    // transfer port, are ignored.
    void foreignDatagramsIgnored()
    {
        makeFakeAndClient();
        const QByteArray data = randomBytes(3000, 12);
        bool released = false;
        // Holds back the ACK of block 1 until released is set, so the client is still waiting when
        // the foreign packets arrive. The other blocks are acknowledged as usual.
        fake->onData = [&](quint16 block, int) { return block != 1 || released; };
        QVERIFY(client->SendWriteReq(data));
        QTRY_COMPARE_WITH_TIMEOUT(fake->dataCount(1), 1, 30000);

        // One socket has a different address, the other has the server's address with a different
        // port; the client has to check both parts of the sender.
        QUdpSocket otherNode, otherPort;
        QVERIFY(otherNode.bind(QHostAddress("127.0.0.4"), 0));
        QVERIFY(otherPort.bind(QHostAddress("127.0.0.3"), 0));
        // A forged ACK 1 is exactly what the client is waiting for, so taking it would show at
        // once as block 2 at the fake.
        otherNode.writeDatagram(TftpPacket::ack(1), QHostAddress::LocalHost, Protocol::kTftpLocalPort);
        otherPort.writeDatagram(TftpPacket::ack(1), QHostAddress::LocalHost, Protocol::kTftpLocalPort);
        otherPort.writeDatagram(TftpPacket::error(1, "x"), QHostAddress::LocalHost, Protocol::kTftpLocalPort);
        QTest::qWait(300);
        // Block 2 is counted, not block 1: the retry clock runs at its normal pace here and may
        // repeat block 1 meanwhile.
        QCOMPARE(fake->dataCount(2), 0);
        // The foreign error packet must not end the transfer or leave its code behind either.
        QCOMPARE(client->errorCode, quint16(0));
        QVERIFY(client->isBusy());

        released = true; // the retry re-sends block 1; the real ACK goes on
        QTRY_COMPARE_WITH_TIMEOUT(log.count("transOver"), 1, 30000);
        QCOMPARE(fake->written, data);
        // The server's other port is told it has no transfer here, ERROR 5 "Unknown
        // transfer ID" (RFC 1350), which ends that stale server process: left running,
        // it could hand the next request to this server the wrong file. Once only (an
        // error is not answered); a host we do not talk to gets nothing.
        QTRY_VERIFY_WITH_TIMEOUT(otherPort.hasPendingDatagrams(), 30000);
        const TftpPacket::Parsed told = TftpPacket::parse(otherPort.receiveDatagram().data());
        QCOMPARE(int(told.opcode), int(TftpPacket::OpError));
        QCOMPARE(int(told.number), 5);
        QCOMPARE(told.message, QByteArray("Unknown transfer ID"));
        QTest::qWait(200);
        QVERIFY(!otherPort.hasPendingDatagrams());
        QVERIFY(!otherNode.hasPendingDatagrams());
    }

    // Before the server's first answer, a late datagram of an earlier transfer
    // from the same server must not take over the new transfer.
    void lateDatagramDoesNotClaimNewTransfer()
    {
        makeFakeAndClient();
        // With the first request dropped, the client does not yet know the server's transfer port
        // for about one retry period, which is when the old datagrams arrive.
        fake->ignoreRequests = 1; // the real answer comes to the repeated request
        const QByteArray data = randomBytes(2000, 15);
        QVERIFY(client->SendWriteReq(data));
        QUdpSocket oldTransfer;
        QVERIFY(oldTransfer.bind(QHostAddress("127.0.0.3"), 0));
        // The answer to a write request is an option reply or ACK 0, so ACK 5 cannot belong to it.
        // Accepting its port would tie the new transfer to the wrong sender.
        oldTransfer.writeDatagram(TftpPacket::ack(5), QHostAddress::LocalHost, Protocol::kTftpLocalPort);
        oldTransfer.writeDatagram(TftpPacket::data(7, "old"), QHostAddress::LocalHost, Protocol::kTftpLocalPort);
        QTRY_COMPARE_WITH_TIMEOUT(log.count("transOver"), 1, 30000);
        QCOMPARE(fake->written, data);
        // All it gets back is ERROR 5 "Unknown transfer ID": that ends the stale server
        // process, which could otherwise hand the next request the wrong file.
        int told = 0;
        // How many replies come back is left open, but each of them must be ERROR 5.
        while (oldTransfer.hasPendingDatagrams()) {
            const TftpPacket::Parsed p = TftpPacket::parse(oldTransfer.receiveDatagram().data());
            QCOMPARE(int(p.opcode), int(TftpPacket::OpError));
            QCOMPARE(int(p.number), 5);
            ++told;
        }
        QVERIFY(told > 0);
    }

    // A busy client's retry clock can expire while the server's answer waits unread:
    // the request leaves again and the server answers it from a second transfer port.
    // The client goes on with the first answer; the second is ignored.
    void repeatedRequestKeepsFirstAnswer_data()
    {
        QTest::addColumn<bool>("write");
        QTest::newRow("write") << true;
        QTest::newRow("read") << false;
    }
    void repeatedRequestKeepsFirstAnswer()
    {
        QFETCH(bool, write);
        makeFakeAndClient();
        const QByteArray data = randomBytes(3000, 16);
        fake->content = data;
        // Only the expiry made here repeats anything.
        client->retryIntervalMs = kTestDrivenClock;
        QVERIFY(write ? client->SendWriteReq(data) : client->SendReadReq());
        // Called before the event loop has run again, so the first answer cannot have been read
        // yet and both requests reach the server.
        client->on_timeOut();
        if (write) {
            QTRY_COMPARE_WITH_TIMEOUT(log.count("transOver"), 1, 30000);
            QCOMPARE(fake->written, data);
            // A second sending of block 1 would mean that the client had also taken up the second
            // answer.
            QCOMPARE(fake->dataCount(1), 1);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(log.count("sendReciveData"), 1, 30000);
            QCOMPARE(log.readData, data);
            QTRY_VERIFY_WITH_TIMEOUT(fake->readComplete, 30000);
            QCOMPARE(fake->ackArrivals.value(1), 1);
        }
        QCOMPARE(fake->requests.size(), 2);
        QCOMPARE(fake->requests.at(1), fake->requests.at(0));
        // Confirms the setting itself: the fake really opened a transfer for each request, so
        // there was a second answer to ignore.
        QCOMPARE(fake->transfersStarted(), 2);
        QVERIFY(!client->isBusy());
    }

    // The second answer to a repeated request keeps coming until its sender is told to
    // stop: it must not pass for the answer to the next request to that server.
    void lateSecondAnswerDoesNotTakeNextTransfer_data()
    {
        QTest::addColumn<bool>("write");
        QTest::newRow("write") << true;
        QTest::newRow("read") << false;
    }
    void lateSecondAnswerDoesNotTakeNextTransfer()
    {
        QFETCH(bool, write);
        makeFakeAndClient();
        const QByteArray data = randomBytes(3000, 18);
        fake->content = data;
        client->retryIntervalMs = kTestDrivenClock;
        QVERIFY(write ? client->SendWriteReq(data) : client->SendReadReq());
        // Creates the second transfer on the server as in the previous test, but here it is
        // followed into the next request.
        client->on_timeOut();
        QTRY_COMPARE_WITH_TIMEOUT(log.count("transOver"), 1, 30000);
        QCOMPARE(fake->transfersStarted(), 2);
        // The second answer's sender was told it has no transfer with us (ERROR 5
        // "Unknown transfer ID"): that ends it, so it cannot pass for the answer to the
        // next request and hand that one the wrong file, as checked below.
        QTRY_COMPARE_WITH_TIMEOUT(fake->unchosenTransfers(), 0, 30000);

        // The next request to the same server, answered "file not found"; a second
        // answer still running would send its first packet again right now.
        fake->errorOnRequest = 1;
        // The same client and the same local port are used again, so a leftover sender would still
        // have the right address to reach the new transfer.
        client->InitState();
        client->fileName = "next.jpg";
        QVERIFY(write ? client->SendWriteReq(data) : client->SendReadReq());
        // Sends again from any transfer that was not told to stop. Such a packet would arrive
        // before or beside the real answer, which is the error.
        fake->resendFromUnchosenTransfers();
        QTRY_COMPARE_WITH_TIMEOUT(client->errorCode, quint16(1), 30000);
        QVERIFY(!client->isBusy());
        // Still the one from the first transfer; the second request ended with an error and must
        // not report success.
        QCOMPARE(log.count("transOver"), 1);
    }

    // A receiver may pump events inside a signal that a datagram raised (a pause, a
    // dialog): what reaches the shared port meanwhile is still read afterwards.
    void handlerPumpingEventsLeavesPortListening()
    {
        FakeTftpServer first, second;
        QVERIFY(first.listen(QHostAddress("127.0.0.3"), 0));
        QVERIFY(second.listen(QHostAddress("127.0.0.4"), 0));
        // Two clients on one local port: the handler of the first starts the second while the
        // port's datagram is still being handled.
        MyThread a, b;
        SignalLog la, lb;
        for (auto pair : {std::make_pair(&a, &first), std::make_pair(&b, &second)}) {
            pair.first->serverIp = pair.second->address();
            pair.first->serverPort = pair.second->port();
            pair.first->InitState();
            pair.first->fileName = "bk.jpg";
            // No repeat can hide a missed answer: if the port stopped listening, the second
            // transfer would simply stand still.
            pair.first->retryIntervalMs = kTestDrivenClock;
        }
        la.watch(&a);
        lb.watch(&b);
        const QByteArray data = randomBytes(1000, 17);
        bool answeredInside = false;
        connect(&a, &MyThread::transOver, this, [&] {
            if (!b.SendWriteReq(data))
                return;
            // The answer reaches the shared port while this handler still runs.
            answeredInside = QTest::qWaitFor([&] { return second.requests.size() == 1; }, 30000);
            // These extra rounds let the answer reach the shared port, and let its read
            // notification fire, before the handler returns.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
        });
        QVERIFY(a.SendWriteReq(data));
        QTRY_COMPARE_WITH_TIMEOUT(la.count("transOver"), 1, 30000);
        QVERIFY(answeredInside);
        // The second transfer has to finish after the nested event loop is left, so what arrived
        // inside it was kept and read.
        QTRY_COMPARE_WITH_TIMEOUT(lb.count("transOver"), 1, 30000);
        QCOMPARE(second.written, data);
        QCOMPARE(second.requests.size(), 1);
    }

    // A base-map upload talks to up to 200 nodes at once, all from port 6666.
    void manyNodesAtOnce()
    {
        const int n = 120;
        std::vector<std::unique_ptr<FakeTftpServer>> servers;
        std::vector<std::unique_ptr<MyThread>> clients;
        QList<SignalLog> logs;
        // The list is filled before any client is connected, because appending later could move
        // the logs that the connections point to.
        for (int i = 0; i < n; ++i)
            logs.append(SignalLog());
        for (int i = 0; i < n; ++i) {
            servers.emplace_back(new FakeTftpServer);
            QVERIFY(servers.back()->listen(QHostAddress(QString("127.0.1.%1").arg(i + 1)), 6969));
            clients.emplace_back(new MyThread);
            logs[i].watch(clients.back().get());
        }
        // A second loop, so that all the servers listen before the first request leaves.
        for (int i = 0; i < n; ++i) {
            MyThread *t = clients[size_t(i)].get();
            t->serverIp = QHostAddress(QString("127.0.1.%1").arg(i + 1));
            t->serverPort = 6969;
            t->InitState();
            t->fileName = "bk.jpg";
            // Transfers are counted here, not retries: a starved event loop must not
            // turn a late answer into a give-up.
            t->maxRetry = 255;
            // Size and content differ from node to node, so an answer handed to the wrong client
            // shows up as a wrong file and not as a lucky match.
            QVERIFY(t->SendWriteReq(randomBytes(5000 + i, quint32(i))));
        }
        for (int i = 0; i < n; ++i) {
            QTRY_COMPARE_WITH_TIMEOUT(logs[i].count("transOver"), 1, 30000);
            QCOMPARE(servers[size_t(i)]->written, randomBytes(5000 + i, quint32(i)));
            QCOMPARE(clients[size_t(i)]->localPort(), quint16(Protocol::kTftpLocalPort));
        }
        // Read everything back at once.
        for (int i = 0; i < n; ++i) {
            // Each server gives back what it has just received, so the expected bytes can be built
            // again from the same size and seed.
            servers[size_t(i)]->content = servers[size_t(i)]->written;
            clients[size_t(i)]->InitState();
            QVERIFY(clients[size_t(i)]->SendReadReq());
        }
        for (int i = 0; i < n; ++i) {
            QTRY_COMPARE_WITH_TIMEOUT(logs[i].count("sendReciveData"), 1, 30000);
            QCOMPARE(logs[i].readData, randomBytes(5000 + i, quint32(i)));
            QCOMPARE(logs[i].readIp, QString("127.0.1.%1").arg(i + 1));
        }
    }

    // A receiver of SendFileOver may start the next transfer on the same object:
    // the old last block must then not be sent into it.
    void restartFromSendFileOver()
    {
        makeFakeAndClient();
        const QByteArray second = randomBytes(2000, 14);
        bool restarted = false;
        // The second transfer raises SendFileOver as well; without the flag the handler would
        // restart for ever.
        connect(client.get(), &MyThread::SendFileOver, this, [&] {
            if (restarted)
                return;
            restarted = true;
            client->InitState();
            client->fileName = "second.jpg";
            client->SendWriteReq(second);
        });
        client->retryIntervalMs = kTestDrivenClock;
        // 1000 bytes are a single block, so the signal comes as soon as the server answers the
        // request, before any data has left.
        QVERIFY(client->SendWriteReq(randomBytes(1000, 13)));
        QTRY_COMPARE_WITH_TIMEOUT(log.count("transOver"), 1, 30000);
        QCOMPARE(fake->requests.size(), 2);
        // If the old block were still sent after the handler returned, it would go out as block 1
        // of the second file, or to a server port that no longer matters.
        QCOMPARE(fake->written, second);
    }

    // ------------------------------------------------------- real tftpd-hpa

    void realServerWriteAndRead_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("refuseBlksize");
        // 1428 and 2856 are exact multiples at the large block size and need the empty last block.
        // 700001 bytes take 491 blocks at 1428 and 1368 at 512.
        const QList<int> sizes{1, 1428, 3000, 2856, 700001};
        for (bool refuse : {false, true}) {
            for (int size : sizes)
                QTest::addRow("%d bytes%s", size, refuse ? ", blksize refused" : "") << size << refuse;
        }
    }
    void realServerWriteAndRead()
    {
        QFETCH(int, size);
        QFETCH(bool, refuseBlksize);
        // With the option refused the server answers with a plain ACK 0, which takes the client
        // through its 512-byte path.
        requireTftpd(refuseBlksize ? QStringList{"--refuse", "blksize"} : QStringList());
        SignalLog w;
        MyThread *t = realClient("bk.jpg", &w);
        // The seed depends on the option as well as the size, so a file left over from the other
        // run with the same size cannot pass for this one.
        const QByteArray data = randomBytes(size, quint32(size) * 3 + refuseBlksize);
        // A real event loop: QTRY's polling sleeps between rounds and would set the pace.
        QSignalSpy written(t, &MyThread::transOver);
        QVERIFY(t->SendWriteReq(data));
        QVERIFY(written.wait(30000));
        QCOMPARE(w.events, QStringList({"SendFileOver", "transOver"}));
        // Reads the file from the server's folder after transOver: the last ACK must mean that the
        // content is there.
        QCOMPARE(readRootFile("bk.jpg"), data);

        t->InitState();
        t->fileName = "bk.jpg";
        // The spy is made before the request so that a quick answer cannot slip past it.
        QSignalSpy read(t, &MyThread::sendReciveData);
        QVERIFY(t->SendReadReq());
        QVERIFY(read.wait(30000));
        QCOMPARE(w.readData, data);
        QCOMPARE(w.readIp, QString("127.0.0.2"));
        delete t;
    }

    // The real server answers a repeated request from a second process: the client
    // finishes with the first, and the file is whole.
    void realServerRepeatedRequest_data()
    {
        QTest::addColumn<bool>("write");
        QTest::newRow("write") << true;
        QTest::newRow("read") << false;
    }
    void realServerRepeatedRequest()
    {
        QFETCH(bool, write);
        requireTftpd();
        SignalLog w;
        MyThread *t = realClient("again.jpg", &w);
        t->retryIntervalMs = kTestDrivenClock;
        // Large enough for hundreds of blocks, so the server's second process has time to get in
        // the way while the first is still at work.
        const QByteArray data = randomBytes(700001, 77);
        if (!write)
            writeRootFile("again.jpg", data);
        QVERIFY(write ? t->SendWriteReq(data) : t->SendReadReq());
        // Runs directly after the request, before any answer is read, so the server sees the
        // request twice.
        t->on_timeOut();
        if (write) {
            QTRY_COMPARE_WITH_TIMEOUT(w.count("transOver"), 1, 30000);
            QVERIFY(readRootFile("again.jpg") == data);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(w.count("sendReciveData"), 1, 30000);
            QVERIFY(w.readData == data);
        }
        // The expiry made above is a normal repeat and must not be reported as giving up.
        QCOMPARE(w.count("timeOut"), 0);
        delete t;
    }

    void realServerOverwriteAndMissing()
    {
        requireTftpd();
        SignalLog w;
        MyThread *t = realClient("bk.jpg", &w);
        QVERIFY(t->SendWriteReq(randomBytes(5000, 21)));
        QTRY_COMPARE_WITH_TIMEOUT(w.count("transOver"), 1, 30000);
        t->InitState();
        t->fileName = "bk.jpg";
        // The second file is shorter than the first, so bytes left from the old one would show as
        // a tail.
        const QByteArray shorter = randomBytes(1000, 22);
        QVERIFY(t->SendWriteReq(shorter));
        // The log is kept across both writes, so the second completion brings the count to 2.
        QTRY_COMPARE_WITH_TIMEOUT(w.count("transOver"), 2, 30000);
        QCOMPARE(readRootFile("bk.jpg"), shorter);

        t->InitState();
        t->fileName = "missing.jpg";
        QVERIFY(t->SendReadReq());
        // Code 1 is the server's own "file not found", here from the real program and not from the
        // fake.
        QTRY_COMPARE_WITH_TIMEOUT(t->errorCode, quint16(1), 30000);
        QCOMPARE(lastLine(t->msgText), QString::fromUtf8("接收:文件未找到!\n"));
        QVERIFY(!t->isBusy());
        // A failed read must not hand out data, not even an empty array.
        QCOMPARE(w.count("sendReciveData"), 0);
        delete t;
    }

    // Several transfers with one server at the same moment, writes and a read.
    void realServerConcurrentTransfers()
    {
        // The seven clients share the local port and the server's address, so the port of each
        // server process is the one thing that tells their packets apart.
        requireTftpd();
        const QByteArray readBack = randomBytes(20000, 30);
        writeRootFile("existing.jpg", readBack);
        const int writers = 6;
        QList<SignalLog> logs;
        // One log more than there are writers, for the reader. All are added before realClient()
        // takes their addresses, since a growing list could move them.
        for (int i = 0; i <= writers; ++i)
            logs.append(SignalLog());
        QList<MyThread *> clients;
        for (int i = 0; i < writers; ++i) {
            clients << realClient(QString("tile%1.jpg").arg(i), &logs[i]);
            QVERIFY(clients.last()->SendWriteReq(randomBytes(30000 + i * 999, quint32(40 + i))));
        }
        clients << realClient("existing.jpg", &logs[writers]);
        QVERIFY(clients.last()->SendReadReq());
        for (int i = 0; i < writers; ++i) {
            QTRY_COMPARE_WITH_TIMEOUT(logs[i].count("transOver"), 1, 30000);
            // Each file has its own size and seed, so blocks that went into another transfer would
            // be noticed.
            QCOMPARE(readRootFile(QString("tile%1.jpg").arg(i)), randomBytes(30000 + i * 999, quint32(40 + i)));
        }
        QTRY_COMPARE_WITH_TIMEOUT(logs[writers].count("sendReciveData"), 1, 30000);
        QCOMPARE(logs[writers].readData, readBack);
        // Deleted while logs still exists, because the clients' connections point into that list.
        qDeleteAll(clients);
    }
};

QTEST_MAIN(TestTftp)
#include "tst_tftp.moc"
