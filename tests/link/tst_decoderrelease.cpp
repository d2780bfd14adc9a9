#include <QtTest>
#include <QApplication>

#include "fakelinkpeers.h"
#include "fakenode.h"
#include "udpcommunication.h"

// A decoder that reports a wall although no configured wall lists it is made a single
// full-HD screen outside every wall. Fake decoder on 127.0.0.4.
class TestDecoderRelease : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void release_data();
    void release();

private:
    UdpCommunication *link = nullptr;
    FakeLinkPeers *peers = nullptr;
    FakeNode *decoder = nullptr;
};

void TestDecoderRelease::initTestCase()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    link = UdpCommunication::getInstance();
    link->udpBind(QStringLiteral("127.0.0.1"));
    QVERIFY(link->isBound());
    decoder = new FakeNode(FakeNode::Output, QStringLiteral("127.0.0.4"), QStringLiteral("127.0.0.1"), this);
    QVERIFY2(decoder->start(), qPrintable(decoder->errorString()));
}

void TestDecoderRelease::init()
{
    peers = new FakeLinkPeers;
    decoder->clearReceived();
}

void TestDecoderRelease::cleanup()
{
    delete peers;
    peers = nullptr;
}

void TestDecoderRelease::release_data()
{
    QTest::addColumn<QByteArray>("scode");
    QTest::addColumn<QStringList>("wallIps");
    QTest::addColumn<bool>("query");
    QTest::addColumn<bool>("released");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("in no configured wall") << QByteArray("[media.scode];600001;1\n") << QStringList{"127.0.0.5"}
                                           << false << true << QStringList();
    QTest::newRow("queried: id shown, released") << QByteArray("{[media.scode];600001;}") << QStringList() << true
                                                 << true << QStringList{"600001"};
    QTest::newRow("reports no wall") << QByteArray("[media.scode];-1;\n") << QStringList() << true << false
                                     << QStringList{"-1"};
    QTest::newRow("listed by a wall, other id") << QByteArray("[media.scode];42;\n") << QStringList{"127.0.0.4"}
                                                << false << false << QStringList();
    QTest::newRow("no ; at all") << QByteArray("[media.scode]\n600001\n") << QStringList() << true << false
                                 << QStringList();
}

void TestDecoderRelease::release()
{
    QFETCH(QByteArray, scode);
    QFETCH(QStringList, wallIps);
    QFETCH(bool, query);
    QFETCH(bool, released);
    QFETCH(QStringList, shown);
    peers->wall.wallIps = wallIps;
    link->bQuery = false;
    if (query)
        link->startQuery(QStringLiteral("127.0.0.4"));

    // The decoder answers from its configuration port, as it answers get_media_message.
    QVERIFY(decoder->sendFrom(41234, QHostAddress(QStringLiteral("127.0.0.1")), 41234, scode));
    if (released) {
        QVERIFY(decoder->waitForDatagrams(2, 3000, 41234));
    } else {
        QTest::qWait(300);
    }
    QList<QByteArray> got;
    QList<qint64> times;
    for (const FakeDatagram &d : decoder->receivedOnPort(41234)) {
        got << d.bytes;
        times << d.msecsSinceEpoch;
    }
    if (released) {
        QCOMPARE(got, (QList<QByteArray>{"{SetVideoWall;-1;1920,1080;0,0,1920,1080}", "{SetWindows;-1;}"}));
        QVERIFY(times.at(1) - times.at(0) >= 5);
    } else {
        QCOMPARE(got, QList<QByteArray>());
    }
    QStringList ids;
    for (const PeerCall &call : peers->log.named(QStringLiteral("output.setOutputScodeInfo")))
        ids << call.args.value(0).toString();
    QCOMPARE(ids, shown);
}

VELKORA_ISOLATED_TEST_MAIN(TestDecoderRelease)
#include "tst_decoderrelease.moc"
