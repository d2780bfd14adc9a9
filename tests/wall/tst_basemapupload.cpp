/*
 * Drives the uploader of a base map picture through choosing a file, checking it and sending it
 * over TFTP, against servers on loopback addresses. Each test has the same path: the overridden
 * chooser supplies a path, setNodeIpList follows selectImageFile, and uploadBaseMap then ends in a
 * finish or a failed signal, which Ends records in order. Results are read from the files the
 * servers hold, the recorded notices and the uploader's own state. The tests share one temporary
 * working directory and one accepted picture, both set up in initTestCase, so nothing may run
 * before it.
 */
#include <QtTest>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include "basemapuploadsetup.h"
#include "fakenode.h"
#include "faketftpserver.h"
#include "tftpdprocess.h"

namespace {

// The picture chooser answers from the test; notices are recorded.
class Uploader : public BaseMapUploadSetUp
{
public:
    QString answer;
    QString askedDir;
    QStringList notices;

protected:
    // Stands in for a modal dialog, which would block the test. The directory offered is kept so
    // that selectRemembersPath can tell the default from a remembered path; an empty answer acts
    // as a cancel.
    QString chooseImageFile(QWidget *, const QString &, const QString &dir, const QString &) override
    {
        askedDir = dir;
        return answer;
    }
    // Stored as kind, colon, text, so a notice of kind 1 reads "1:..." and the expected strings in
    // checks_data compare both parts at once.
    void showNotice(const QString &text, int kind) override { notices << QString::number(kind) + ":" + text; }
};

// Signals in order.
struct Ends
{
    QStringList events;
    // Call this before uploadBaseMap, because a failure can be signalled before that call returns.
    // The lambdas hold this object's address, so it must not be copied or moved once it is
    // watching.
    void watch(BaseMapUploadSetUp *u)
    {
        QObject::connect(u, &BaseMapUploadSetUp::uploadBaseMapFinish, [this] { events << "finish"; });
        QObject::connect(u, &BaseMapUploadSetUp::uploadBaseMapFailed, [this] { events << "failed"; });
    }
};

// A JPG of the given size whose file is padded with zero bytes after its end
// marker to exactly `bytes` bytes (decoders stop at the marker).
QString jpgFile(const QString &name, const QSize &size, qint64 bytes)
{
    // One flat colour at quality 50 keeps the encoded data small, which leaves room to pad a full
    // 1920x1080 picture up to sizes near the lower limit.
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(30, 60, 90));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", 50);
    // Padding can only enlarge: if the encoded picture is already longer than the requested size,
    // the file keeps its encoded length. That is why checks() confirms the size on disk before
    // relying on it.
    if (bytes > data.size())
        data.append(QByteArray(int(bytes - data.size()), '\0'));
    // The name is relative to the working directory, as is the absolute path returned below, so
    // the directory must be set before this is called.
    QFile f(name);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    f.close();
    return QDir::current().absoluteFilePath(name);
}

const QString kAccepted = QStringLiteral("accepted.jpg");

} // namespace

class TestBaseMapUpload : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString accepted; // a picture that passes every check

    // An uploader holding the accepted picture and the given nodes.
    void prepare(Uploader &u, const QStringList &nodes)
    {
        u.answer = accepted;
        u.selectImageFile();
        // The order matters: the node list is handed over once a picture is chosen, since a
        // refused picture also affects which list is kept, as checks() shows.
        u.setNodeIpList(nodes);
        QVERIFY(u.bImageValid);
        QCOMPARE(u.m_nodeIpList, nodes);
    }

    // Starts servers[i] on ips[i], so the array needs at least as many elements as the list; an
    // empty list starts none and succeeds. It returns false instead of skipping because QSKIP only
    // leaves the function it stands in, so the test itself must skip. Where the servers are
    // mandatory, a failed start aborts the whole program.
    bool startServers(TftpdProcess *servers, const QStringList &ips)
    {
        for (int i = 0; i < ips.size(); ++i) {
            QString reason;
            if (!servers[i].start(ips.at(i), &reason)) {
                if (TftpdProcess::mustRun())
                    qFatal("%s", qPrintable(reason));
                qWarning("%s", qPrintable(reason));
                return false;
            }
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Must come before the picture is written and before any uploader is used: the settings
        // path "config/..." and the picture names are relative, so they land in the temporary
        // directory.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        if (!FakeNetwork::isIsolated())
            QSKIP("needs a private network namespace");
        accepted = jpgFile(kAccepted, QSize(1920, 1080), 300 * 1024);
    }

    // Qt Test runs this before each test function and each data row, so a path remembered by one
    // case never becomes the starting directory of the next.
    void init() { QDir(QStringLiteral("config")).removeRecursively(); }

    void selectRemembersPath()
    {
        Uploader u;
        QCOMPARE(u.bImageValid, false);
        u.answer = accepted;
        QCOMPARE(u.selectImageFile(), accepted);
        QCOMPARE(u.askedDir, BaseMapUploadSetUp::defaultPicturePath());
        QVERIFY(u.askedDir.endsWith(QLatin1Char('/')));
        QSettings s(QStringLiteral("config/UpgradeFilePath.dat"), QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("UpgradeFilePath/Path")).toString(), accepted);
        // A cancel returns an empty path, yet the chooser was opened at the picture picked before,
        // and the stored path must survive the cancel.
        u.answer.clear();
        QCOMPARE(u.selectImageFile(), QString());
        QCOMPARE(u.askedDir, accepted);
        // Rereads the file, so the comparison sees what the uploader's own settings object left
        // there and not values loaded earlier.
        s.sync();
        QCOMPARE(s.value(QStringLiteral("UpgradeFilePath/Path")).toString(), accepted);
    }

    // The four checks of the picture, at their limits.
    void checks_data()
    {
        QTest::addColumn<QString>("file"); // "" = the chooser was cancelled
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("notice");
        QTest::newRow("missing") << "missing.jpg" << QSize() << qint64(0) << "1:文件不存在!";
        QTest::newRow("cancelled") << "" << QSize() << qint64(0) << "1:文件不存在!";
        QTest::newRow("not a picture") << "text.jpg" << QSize() << qint64(0) << "1:图片打开失败!";
        QTest::newRow("1920x1200") << "tall.jpg" << QSize(1920, 1200) << qint64(300 * 1024)
                                   << "1:图片分辨率必须为1920x1080!";
        QTest::newRow("1080x1920") << "turned.jpg" << QSize(1080, 1920) << qint64(300 * 1024)
                                   << "1:图片分辨率必须为1920x1080!";
        // The size is judged in whole KB: 204799 bytes / 1024 gives 199 and is refused, while one
        // byte more gives 200 and passes.
        QTest::newRow("199 KB") << "small.jpg" << QSize(1920, 1080) << qint64(200 * 1024 - 1)
                                << "1:图片大小需在200KB~10M之内!";
        QTest::newRow("exactly 200 KB") << "min.jpg" << QSize(1920, 1080) << qint64(204800) << "";
        // The upper limit has the same rounding: 10241 * 1024 - 1 bytes still counts as 10240 KB
        // and passes, and the next byte makes it 10241 and is refused.
        QTest::newRow("10240 KB") << "max.jpg" << QSize(1920, 1080) << qint64(10241 * 1024 - 1) << "";
        QTest::newRow("10241 KB") << "big.jpg" << QSize(1920, 1080) << qint64(10241 * 1024)
                                  << "1:图片大小需在200KB~10M之内!";
    }
    void checks()
    {
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QFETCH(qint64, bytes);
        QFETCH(QString, notice);
        QString path;
        if (!file.isEmpty()) {
            path = QDir::current().absoluteFilePath(file);
            // An invalid size marks the rows without a generated picture. Of these, only text.jpg
            // is written; missing.jpg gets a path but no file, and the cancelled row keeps an
            // empty path.
            if (size.isValid()) {
                path = jpgFile(file, size, bytes);
                QCOMPARE(QFileInfo(path).size(), bytes);
            } else if (file == QLatin1String("text.jpg")) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                // 300 KB lies inside the size limits, so the refusal can only come from the
                // content not being a picture.
                f.write(QByteArray(300 * 1024, 'x'));
            }
        }
        Uploader u;
        // An earlier accepted picture and list.
        prepare(u, {QStringLiteral("127.0.0.3")});
        // Kept to show that a refused picture does not replace the bytes of the one accepted
        // before.
        const QByteArray earlier = u.imageByteArray;
        u.answer = path;
        u.selectImageFile();
        u.setNodeIpList({QStringLiteral("127.0.0.4"), QStringLiteral("127.0.0.5")});
        // The whole list is compared, so it also proves that prepare() raised no notice and that a
        // refusal is reported once, not by both calls.
        QCOMPARE(u.notices, notice.isEmpty() ? QStringList() : QStringList{notice});
        QCOMPARE(u.bImageValid, notice.isEmpty());
        if (notice.isEmpty()) {
            QCOMPARE(u.m_nodeIpList, (QStringList{"127.0.0.4", "127.0.0.5"}));
            // These two bytes open every JPEG file, so the data held for upload must be a JPEG,
            // not just something that decodes to the right size.
            QVERIFY(u.imageByteArray.startsWith("\xFF\xD8"));
            QCOMPARE(QImage::fromData(u.imageByteArray).size(), QSize(1920, 1080));
        } else {
            // A missing file leaves the list; any other refusal empties it.
            const bool missing = notice.contains(QString::fromUtf8("文件不存在"));
            QCOMPARE(u.m_nodeIpList, missing ? QStringList{"127.0.0.3"} : QStringList());
            QCOMPARE(u.imageByteArray, earlier);
        }
        if (!path.isEmpty())
            QFile::remove(path);
    }

    // Three nodes that all take the file: one finish signal, sent only once every
    // node acknowledged the whole file, and no failure.
    void threeNodesFinish()
    {
        const QStringList ips{QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4"), QStringLiteral("127.0.0.5")};
        TftpdProcess servers[3];
        if (!startServers(servers, ips))
            QSKIP("real TFTP server unavailable");
        Uploader u;
        prepare(u, ips);
        Ends ends;
        ends.watch(&u);
        // The files are copied inside the signal handler. Reading them after the wait would also
        // pass if the signal came early and the last blocks arrived a moment later.
        QList<QByteArray> filesAtFinish;
        connect(&u, &BaseMapUploadSetUp::uploadBaseMapFinish, this, [&] {
            for (const TftpdProcess &s : servers)
                filesAtFinish << s.file(QStringLiteral("bk.jpg"));
        });
        u.uploadBaseMap();
        QTRY_COMPARE_WITH_TIMEOUT(ends.events, QStringList{"finish"}, 30000);
        QCOMPARE(u.reciveCount, 3);
        for (const QByteArray &f : filesAtFinish)
            QCOMPARE(f, u.imageByteArray);
        // Waits past the watchdog interval to show that it adds no failure, and no second finish,
        // after a completed upload.
        QTest::qWait(BaseMapUploadSetUp::WatchdogMs + 500);
        QCOMPARE(ends.events, QStringList{"finish"});
    }

    // Every upload ends with a signal.
    void failures_data()
    {
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<int>("servers");       // tftpd on the first this-many addresses
        QTest::addColumn<QString>("fake");      // "" none, "error", "silent" on 127.0.0.6
        QTest::addColumn<int>("withinMs");      // generous bound for the failure signal
        QTest::addColumn<int>("uploaded");      // nodes that must hold the file
        QTest::addColumn<QStringList>("named"); // what a failure notice names
        const QString a = QStringLiteral("127.0.0.3");
        const QString b = QStringLiteral("127.0.0.4");
        const QString f = QStringLiteral("127.0.0.6");
        QTest::newRow("empty list: at once") << QStringList() << 0 << "" << 0 << 0 << QStringList();
        QTest::newRow("only empty addresses: at once") << QStringList{"", ""} << 0 << "" << 0 << 0 << QStringList();
        QTest::newRow("unusable address: at once") << QStringList{"-1"} << 0 << "" << 0 << 0 << QStringList{"-1"};
        // One real transfer succeeds, but the two empty entries keep the total at three, so the
        // upload still fails. Empty addresses are not named, hence the empty last column.
        QTest::newRow("empty entries still count") << QStringList{a, "", ""} << 1 << "" << 8000 << 1 << QStringList();
        QTest::newRow("node answers with an error") << QStringList{a, f} << 1 << "error" << 8000 << 1 << QStringList{f};
        // The two good nodes must still hold the whole file although the third makes the upload as
        // a whole fail.
        QTest::newRow("node never answers") << QStringList{a, b, f} << 2 << "silent" << 20000 << 2 << QStringList{f};
        // No transfer ever finishes: the client gives up after its retries.
        QTest::newRow("the only node never answers") << QStringList{f} << 0 << "silent" << 30000 << 0 << QStringList{f};
    }
    void failures()
    {
        QFETCH(QStringList, nodes);
        QFETCH(int, servers);
        QFETCH(QString, fake);
        QFETCH(int, withinMs);
        QFETCH(int, uploaded);
        QFETCH(QStringList, named);
        TftpdProcess real[2];
        // Real servers take the leading addresses of the row, so rows must list those nodes first
        // and may use at most two. With 0 the list is empty and nothing is started.
        if (!startServers(real, nodes.mid(0, servers)))
            QSKIP("real TFTP server unavailable");
        std::unique_ptr<FakeTftpServer> fakeServer;
        if (!fake.isEmpty()) {
            fakeServer.reset(new FakeTftpServer);
            QVERIFY(fakeServer->listen(QHostAddress(QStringLiteral("127.0.0.6")), 69));
            if (fake == QLatin1String("error"))
                fakeServer->errorOnRequest = 2;
            else
                fakeServer->ignoreRequests = 1000;
        }
        Uploader u;
        u.answer = accepted;
        u.selectImageFile();
        u.setNodeIpList(nodes);
        Ends ends;
        ends.watch(&u);
        QElapsedTimer t;
        t.start();
        u.uploadBaseMap();
        // A bound of 0 means the signal must come from within uploadBaseMap itself: the plain
        // comparison runs no event loop, so a queued or delayed signal would fail here.
        if (withinMs == 0) {
            QCOMPARE(ends.events, QStringList{"failed"});
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(ends.events, QStringList{"failed"}, withinMs);
        }
        QCOMPARE(u.failedNodes(), named);
        for (int i = 0; i < uploaded; ++i)
            QCOMPARE(real[i].file(QStringLiteral("bk.jpg")), u.imageByteArray);
        // The wait above stops at the first match, so this extra time lets a second failure or a
        // late finish show up.
        QTest::qWait(300);
        QCOMPARE(ends.events, QStringList{"failed"});
    }

    // Only the first 100 addresses are uploaded to; the list still counts whole.
    void beyondHundredNotUploaded()
    {
        TftpdProcess real[1];
        if (!startServers(real, {QStringLiteral("127.0.0.3")}))
            QSKIP("real TFTP server unavailable");
        QStringList nodes;
        // Empty entries fill the allowed places without starting transfers, which puts the only
        // real address at index MaxNodes, just past the limit. A failure is therefore due before
        // uploadBaseMap returns.
        for (int i = 0; i < BaseMapUploadSetUp::MaxNodes; ++i)
            nodes << QString();
        nodes << QStringLiteral("127.0.0.3");
        Uploader u;
        u.answer = accepted;
        u.selectImageFile();
        u.setNodeIpList(nodes);
        Ends ends;
        ends.watch(&u);
        u.uploadBaseMap();
        QCOMPARE(ends.events, QStringList{"failed"});
        QCOMPARE(u.failedNodes(), QStringList{QStringLiteral("127.0.0.3")}); // past the 100th
        // Gives a wrongly started transfer time to reach the server; checking at once would pass
        // even if one were under way.
        QTest::qWait(500);
        QVERIFY(!real[0].hasFile(QStringLiteral("bk.jpg")));
    }
};

VELKORA_ISOLATED_TEST_MAIN(TestBaseMapUpload)
#include "tst_basemapupload.moc"
