#include <QtTest>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "basemapsetup.h"
#include "waiting_interface.h"
#include "fakenode.h"
#include "tftp/mythread.h"
#include "faketftpserver.h"
#include "tftpdprocess.h"
#include "udpcommunication.h"

namespace {

// The picture chooser answers from the test.
class Dialog : public BaseMapSetUp
{
public:
    QString answer;
    QString askedDir;
    int asked = 0;
    QStringList notices;
    std::function<void()> noticed; // called as each notice is shown

protected:
    void showNotice(const QString &text, int kind) override
    {
        notices << QString::number(kind) + ":" + text;
        if (noticed)
            noticed();
    }
    QString chooseImageFile(const QString &, const QString &dir, const QString &) override
    {
        ++asked;
        askedDir = dir;
        return answer;
    }
};

SCREEN_CONF wall(const QString &layout, const QStringList &all, const QStringList &bound,
                 const QString &own = QStringLiteral("-1"))
{
    SCREEN_CONF s;
    s.nOutPutIp = own;
    s.nScreenConf.layout = layout;
    s.nScreenConf.allBindIpList = all;
    s.nScreenConf.bindIpList = bound;
    s.nScreenConf.nSpliceUuid = 600001;
    return s;
}

QStringList ipsOf(const BaseMapSetUp &d)
{
    QStringList out;
    for (const BaseMapWidget *t : d.baseMapWidgetList)
        out << t->strIp;
    return out;
}

QStringList captionsOf(const BaseMapSetUp &d)
{
    QStringList out;
    for (const BaseMapWidget *t : d.baseMapWidgetList)
        out << t->strCaption;
    return out;
}

// A picture whose every pixel tells its own position.
QImage positionPicture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    return img;
}

QByteArray encoded(const QImage &img, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format, quality);
    return bytes;
}

QString savePicture(const QImage &img, const QString &name)
{
    img.save(name, "PNG");
    return QDir::current().absoluteFilePath(name);
}

const QString kSetBaseMap = QStringLiteral(
    "{\"Function\":\"setBaseMap\",\"Type\":\"System\",\"Value\":{\"model\":\"picture\",\"picture_path\":\"bk.jpg\"}}");

} // namespace

class TestBaseMapSetUp : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        if (!FakeNetwork::isIsolated())
            QSKIP("needs a private network namespace");
        UdpCommunication::getInstance()->udpBind(QStringLiteral("127.0.0.1"));
        QVERIFY(UdpCommunication::getInstance()->isBound());
    }

    void init() { QDir(QStringLiteral("config")).removeRecursively(); }

    void commandText()
    {
        QCOMPARE(BaseMapSetUp::setBaseMapCommand(), kSetBaseMap);
        QCOMPARE(kSetBaseMap.size(), 93);
    }

    // One tile per screen, numbered from 1, bound to the per-screen addresses in
    // order; rows or columns of 0 give no tiles.
    void tiles_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("all");
        QTest::addColumn<QString>("own");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<QStringList>("ips");
        QTest::newRow("1x1 without list: the screen's address")
            << "1x1" << QStringList() << "127.0.0.9" << 1 << 1 << QStringList{"127.0.0.9"};
        QTest::newRow("2x3 with four addresses") << "2x3" << QStringList{"-1", "-1", "-1", "-1"} << "" << 2 << 3
                                                 << QStringList{"-1", "-1", "-1", "-1", "", ""};
        QTest::newRow("0 rows") << "0x3" << QStringList{"-1"} << "" << 0 << 3 << QStringList();
        QTest::newRow("0 columns") << "3x0" << QStringList{"-1"} << "" << 3 << 0 << QStringList();
        QTest::newRow("no layout") << "" << QStringList{"-1"} << "" << 0 << 0 << QStringList();
    }
    void tiles()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, all);
        QFETCH(QString, own);
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(QStringList, ips);
        Dialog d;
        d.setScreenGroup(wall(layout, all, {}, own));
        QCOMPARE(d.nRows, rows);
        QCOMPARE(d.nCols, cols);
        QCOMPARE(ipsOf(d), ips);
        QStringList captions;
        for (int i = 1; i <= ips.size(); ++i)
            captions << QString::number(i);
        QCOMPARE(captionsOf(d), captions);
        // Browsing on a wall without tiles divides by nothing.
        d.answer = savePicture(positionPicture(30, 30), QStringLiteral("small.png"));
        d.onOpenButClicked();
    }

    void tileAddresses_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<bool>("usable");
        QTest::newRow("node") << "192.168.1.50" << true;
        QTest::newRow("leading zeros") << "192.168.001.050" << true;
        QTest::newRow("no decoder") << "-1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("name") << "decoder-1" << false;
        QTest::newRow("IPv6") << "::1" << false;
        QTest::newRow("multicast") << "224.168.1.1" << false;
    }
    void tileAddresses()
    {
        QFETCH(QString, ip);
        QFETCH(bool, usable);
        QCOMPARE(BaseMapSetUp::isTileAddress(ip), usable);
    }

    // One tile per screen: a wall layout text asking for more screens than a wall
    // holds (5184) gives no more tiles than that.
    void layoutTextCapped_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::newRow("2x3") << "2x3" << 2 << 3;
        QTest::newRow("72x72") << "72x72" << 72 << 72;
        QTest::newRow("2000000000 rows") << "2000000000x99999" << 5184 << 1;
        QTest::newRow("100x100") << "100x100" << 100 << 51;
        QTest::newRow("1x99999") << "1x99999" << 1 << 5184;
    }
    void layoutTextCapped()
    {
        QFETCH(QString, layout);
        QFETCH(int, rows);
        QFETCH(int, cols);
        int r = -1;
        int c = -1;
        BaseMapSetUp::layoutRowsColumns(layout, &r, &c);
        QCOMPARE(r, rows);
        QCOMPARE(c, cols);
    }

    // Pieces of W / columns by H / rows; the remainder pixels are left out.
    void cutSizes_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("piece");
        QTest::newRow("1920x1080 on 2x3") << "2x3" << QSize(1920, 1080) << QSize(640, 540);
        QTest::newRow("1000x1000 on 3x3") << "3x3" << QSize(1000, 1000) << QSize(333, 333);
        QTest::newRow("1x1 whole picture") << "1x1" << QSize(300, 200) << QSize(300, 200);
    }
    void cutSizes()
    {
        QFETCH(QString, layout);
        QFETCH(QSize, picture);
        QFETCH(QSize, piece);
        const QImage source = positionPicture(picture.width(), picture.height());
        Dialog d;
        d.setScreenGroup(wall(layout, {}, {}));
        d.answer = savePicture(source, QStringLiteral("cut.png"));
        d.onOpenButClicked();
        QCOMPARE(d.strFilePath, d.answer);
        for (int r = 0; r < d.nRows; ++r) {
            for (int c = 0; c < d.nCols; ++c) {
                const QImage img = d.baseMapWidgetList.at(r * d.nCols + c)->image();
                QCOMPARE(img.size(), piece);
                QCOMPARE(img.pixel(0, 0), source.pixel(c * piece.width(), r * piece.height()));
                QCOMPARE(img.pixel(piece.width() - 1, piece.height() - 1),
                         source.pixel((c + 1) * piece.width() - 1, (r + 1) * piece.height() - 1));
            }
        }
    }

    // The chosen path is remembered; a cancel empties every tile and keeps it.
    void rememberedPathAndCancel()
    {
        Dialog d;
        d.setScreenGroup(wall(QStringLiteral("1x2"), {}, {}));
        d.answer = savePicture(positionPicture(20, 10), QStringLiteral("pick.png"));
        d.onOpenButClicked();
        QVERIFY(d.askedDir.endsWith(QLatin1Char('/')));
        QVERIFY(!d.baseMapWidgetList.at(1)->image().isNull());
        QSettings s(QStringLiteral("config/UpgradeFilePath.dat"), QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("BaseMapFilePath/Path")).toString(), d.answer);

        const QString remembered = d.answer;
        d.answer.clear();
        d.onOpenButClicked();
        QCOMPARE(d.askedDir, remembered);
        QVERIFY(d.strFilePath.isEmpty());
        for (const BaseMapWidget *t : d.baseMapWidgetList)
            QVERIFY(t->image().isNull());
        s.sync();
        QCOMPARE(s.value(QStringLiteral("BaseMapFilePath/Path")).toString(), remembered);
    }

    // Against tftpd-hpa on two decoders: the read-back fills each node's tile with
    // its own picture; an upload writes each piece as bk.jpg, and "setBaseMap" follows
    // only once the node has the whole file, once per tile and finished upload. A
    // tile without picture and a tile without node are neither written nor set.
    void readBackAndUpload()
    {
        TftpdProcess servers[2];
        const QStringList ips{QStringLiteral("127.0.0.3"), QStringLiteral("127.0.0.4")};
        for (int i = 0; i < 2; ++i) {
            QString reason;
            if (!servers[i].start(ips.at(i), &reason)) {
                if (TftpdProcess::mustRun())
                    QFAIL(qPrintable(reason));
                QSKIP(qPrintable(reason));
            }
        }
        const QColor colours[2] = {Qt::red, Qt::green};
        for (int i = 0; i < 2; ++i) {
            QImage img(8, 8, QImage::Format_RGB32);
            img.fill(colours[i]);
            QVERIFY(servers[i].writeFile(QStringLiteral("bk.jpg"), encoded(img, "PNG")));
        }
        FakeNode node0(FakeNode::Output, ips.at(0));
        FakeNode node1(FakeNode::Output, ips.at(1));
        QVERIFY2(node0.start(), qPrintable(node0.errorString()));
        QVERIFY2(node1.start(), qPrintable(node1.errorString()));
        // What each node's file held when its "setBaseMap" arrived.
        QList<QByteArray> fileAtCommand[2];
        node0.addHandler([&](FakeNode &, const FakeDatagram &) {
            fileAtCommand[0] << servers[0].file(QStringLiteral("bk.jpg"));
            return true;
        });
        node1.addHandler([&](FakeNode &, const FakeDatagram &) {
            fileAtCommand[1] << servers[1].file(QStringLiteral("bk.jpg"));
            return true;
        });

        Dialog d;
        // The end of the opening animation starts the count afresh: let it end first, so
        // the count does not depend on whether the reads beat the animation.
        QTRY_VERIFY_WITH_TIMEOUT(!d.waitingInterface->isHidden(), 30000);
        // Tile 3 has no node ("-1"), tile 4 none at all.
        d.setScreenGroup(wall(QStringLiteral("2x2"), {ips.at(0), ips.at(1), QStringLiteral("-1")}, ips));
        QTRY_VERIFY_WITH_TIMEOUT(
            !d.baseMapWidgetList.at(0)->image().isNull() && !d.baseMapWidgetList.at(1)->image().isNull(), 30000);
        QCOMPARE(d.baseMapWidgetList.at(0)->image().pixelColor(4, 4), QColor(Qt::red));
        QCOMPARE(d.baseMapWidgetList.at(1)->image().pixelColor(4, 4), QColor(Qt::green));
        QVERIFY(d.baseMapWidgetList.at(2)->image().isNull());
        QVERIFY(d.baseMapWidgetList.at(3)->image().isNull());
        QCOMPARE(d.nFinishCount, 2);

        d.answer = savePicture(positionPicture(400, 200), QStringLiteral("wall.png"));
        d.onOpenButClicked();
        // Tile 2 loses its picture: it must not be written or set.
        d.baseMapWidgetList.at(1)->setProperty("background-image", QImage());
        const QByteArray piece0 = encoded(d.baseMapWidgetList.at(0)->image(), "JPG", 100);

        d.uploadBtn->click();
        QTRY_COMPARE_WITH_TIMEOUT(node0.receivedOnPort(41234).size(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(servers[0].file(QStringLiteral("bk.jpg")), piece0, 30000);
        QTest::qWait(500);
        QCOMPARE(QString::fromUtf8(node0.receivedOnPort(41234).at(0).bytes), kSetBaseMap);
        QCOMPARE(fileAtCommand[0], QList<QByteArray>{piece0});
        QCOMPARE(node1.receivedOnPort(41234).size(), 0);
        QCOMPARE(servers[1].file(QStringLiteral("bk.jpg")), encoded(
                                                                [] {
                                                                    QImage img(8, 8, QImage::Format_RGB32);
                                                                    img.fill(Qt::green);
                                                                    return img;
                                                                }(),
                                                                "PNG"));

        // A second upload: one more command per finished upload, none twice.
        d.uploadBtn->click();
        QTRY_COMPARE_WITH_TIMEOUT(node0.receivedOnPort(41234).size(), 2, 30000);
        QTest::qWait(500);
        QCOMPARE(node0.receivedOnPort(41234).size(), 2);
        QCOMPARE(fileAtCommand[0].size(), 2);
        QCOMPARE(fileAtCommand[0].at(1), piece0);
    }

    // A node that never acknowledges the last block gets the block but no
    // "setBaseMap": the command waits for the final acknowledgement.
    void noCommandWithoutFinalAck()
    {
        FakeTftpServer server;
        if (!server.listen(QHostAddress(QStringLiteral("127.0.0.5")), 69))
            QSKIP("cannot bind port 69 on 127.0.0.5");
        server.onData = [](quint16, int) { return false; };
        FakeNode node(FakeNode::Output, QStringLiteral("127.0.0.5"));
        QVERIFY2(node.start(), qPrintable(node.errorString()));

        Dialog d;
        d.setScreenGroup(wall(QStringLiteral("1x1"), {QStringLiteral("127.0.0.5")}, {QStringLiteral("127.0.0.5")}));
        d.answer = savePicture(positionPicture(12, 12), QStringLiteral("tiny.png"));
        d.onOpenButClicked();
        int sendFileOver = 0;
        connect(d.threadList.at(0), &MyThread::SendFileOver, this, [&] { ++sendFileOver; });
        d.uploadBtn->click();
        QTRY_VERIFY_WITH_TIMEOUT(server.dataCount(1) >= 2, 30000); // the last block, re-sent
        QCOMPARE(sendFileOver, 1);
        QTest::qWait(300);
        QCOMPARE(node.receivedOnPort(41234).size(), 0);
        QCOMPARE(d.nFinishCount, 0);
    }

    // An upload that fails is not taken for success: once the overlay is gone and every
    // transfer has ended, one notice names the nodes whose upload failed (an ERROR
    // reply, no answer), and only those.
    void failedUploadsNamed()
    {
        const QStringList ips{QStringLiteral("127.0.0.5"), QStringLiteral("127.0.0.6"), QStringLiteral("127.0.0.7")};
        FakeTftpServer good, refusing, silent;
        for (FakeTftpServer *s : {&good, &refusing, &silent}) {
            const QHostAddress address(ips.at(int(s == &refusing) + 2 * int(s == &silent)));
            if (!s->listen(address, 69))
                QSKIP("cannot bind port 69 on the test addresses");
        }
        refusing.errorOnRequest = 3; // disk full
        silent.ignoreRequests = 1000;

        Dialog d;
        d.setScreenGroup(wall(QStringLiteral("1x3"), ips, ips));
        d.answer = savePicture(positionPicture(60, 20), QStringLiteral("three.png"));
        d.onOpenButClicked();
        // The silent node is given up on after the overlay has gone.
        d.threadList.at(2)->maxRetry = 6;
        QElapsedTimer clock;
        // What held when the notice came.
        qint64 noticeAfter = -1;
        bool overlayShown = true;
        bool silentRunning = true;
        d.notices.clear(); // the read-back fails without a word
        d.noticed = [&] {
            noticeAfter = clock.elapsed();
            overlayShown = !d.waitingInterface->isHidden();
            silentRunning = d.threadList.at(2)->isBusy();
        };
        clock.start();
        d.uploadBtn->click();
        QVERIFY(!d.waitingInterface->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(good.writeComplete, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(d.notices.size(), 1, 60000);
        QCOMPARE(d.notices.first(), QString::fromUtf8("1:底图上传失败: 127.0.0.6, 127.0.0.7"));
        QVERIFY2(noticeAfter >= BaseMapSetUp::OverlayMs, qPrintable(QString::number(noticeAfter)));
        QVERIFY(!overlayShown);
        QVERIFY(!silentRunning);
        QTest::qWait(300);
        QCOMPARE(d.notices.size(), 1);

        // A successful upload stays silent.
        d.baseMapWidgetList.at(1)->setProperty("background-image", QImage());
        d.baseMapWidgetList.at(2)->setProperty("background-image", QImage());
        const int requestsBefore = good.requests.size();
        d.uploadBtn->click();
        QTRY_COMPARE_WITH_TIMEOUT(good.requests.size(), requestsBefore + 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!d.threadList.at(0)->isBusy() && good.writeComplete, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(d.waitingInterface->isHidden(), 30000);
        QTest::qWait(300);
        QCOMPARE(d.notices.size(), 1);
    }
};

VELKORA_ISOLATED_TEST_MAIN(TestBaseMapSetUp)
#include "tst_basemapsetup.moc"
