#include <QtTest>
#include <QApplication>

#include "fakelinkpeers.h"
#include "fakenode.h"
#include "msubcardmanage.h"
#include "udpcommunication.h"

// A decoder that reports a wall although no configured wall lists it is made a single
// full-HD screen outside every wall. Fake decoder on 127.0.0.4, known to the registry;
// a host on 127.0.0.5 the client never found.
class TestDecoderRelease : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void release_data();
    void release();
    void strangerIsNotAnswered();
    void floodGetsOneSequenceAtATime();
    void handlerDoesNotPause();

private:
    // Milliseconds between the link's first two sends to the decoder: taken from the
    // send trace, since the fake node reads both late when the test thread is busy.
    qint64 releaseGap() const;

    UdpCommunication *link = nullptr;
    QList<UdpCommunication::SendRecord> sends;
    FakeLinkPeers *peers = nullptr;
    FakeNode *decoder = nullptr;
    FakeNode *stranger = nullptr;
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
    stranger = new FakeNode(FakeNode::Output, QStringLiteral("127.0.0.5"), QStringLiteral("127.0.0.1"), this);
    QVERIFY2(stranger->start(), qPrintable(stranger->errorString()));
    SUB_CARD_CONF known;
    known.node_model = QStringLiteral("output");
    known.uuid = decoder->uuid();
    known.node_ip = decoder->ip();
    known.online = true;
    QVERIFY(MSubCardManage::getInstance()->setOutputCardConf(known));
}

void TestDecoderRelease::init()
{
    peers = new FakeLinkPeers;
    sends.clear();
    link->setSendTrace([this](const UdpCommunication::SendRecord &record) { sends << record; });
    decoder->clearReceived();
    stranger->clearReceived();
}

void TestDecoderRelease::cleanup()
{
    link->setSendTrace(nullptr);
    delete peers;
    peers = nullptr;
}

qint64 TestDecoderRelease::releaseGap() const
{
    QList<qint64> times;
    for (const UdpCommunication::SendRecord &record : sends) {
        if (record.address == decoder->ip() && record.port == 41234)
            times << record.msecs;
    }
    return times.size() >= 2 ? times.at(1) - times.at(0) : -1;
}

void TestDecoderRelease::release_data()
{
    QTest::addColumn<QByteArray>("scode");
    QTest::addColumn<QStringList>("wallIps");
    QTest::addColumn<bool>("query");
    QTest::addColumn<bool>("released");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("in no configured wall")
        << QByteArray("[media.scode];600001;1\n") << QStringList{"127.0.0.5"} << false << true << QStringList();
    QTest::newRow("queried: id shown, released")
        << QByteArray("{[media.scode];600001;}") << QStringList() << true << true << QStringList{"600001"};
    QTest::newRow("reports no wall") << QByteArray("[media.scode];-1;\n") << QStringList() << true << false
                                     << QStringList{"-1"};
    QTest::newRow("listed by a wall, other id")
        << QByteArray("[media.scode];42;\n") << QStringList{"127.0.0.4"} << false << false << QStringList();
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
        QVERIFY(decoder->waitForDatagrams(2, 30000, 41234));
    } else {
        QTest::qWait(300);
    }
    QList<QByteArray> got;
    for (const FakeDatagram &d : decoder->receivedOnPort(41234))
        got << d.bytes;
    if (released) {
        QCOMPARE(got, (QList<QByteArray>{"{SetVideoWall;-1;1920,1080;0,0,1920,1080}", "{SetWindows;-1;}"}));
        QVERIFY2(releaseGap() >= 5, qPrintable(QString::number(releaseGap())));
    } else {
        QCOMPARE(got, QList<QByteArray>());
    }
    QStringList ids;
    for (const PeerCall &call : peers->log.named(QStringLiteral("output.setOutputScodeInfo")))
        ids << call.args.value(0).toString();
    QCOMPARE(ids, shown);
    // Let the sequence end before the next case.
    QTRY_VERIFY_WITH_TIMEOUT(!link->isReleasing(decoder->ip()), 30000);
}

// Any host may send a "[media.scode]" reply; only a decoder the client found is
// answered with release commands.
void TestDecoderRelease::strangerIsNotAnswered()
{
    const QByteArray scode("[media.scode];600001;\n");
    QVERIFY(stranger->sendFrom(41234, QHostAddress(QStringLiteral("127.0.0.1")), 41234, scode));
    QVERIFY(decoder->sendFrom(41234, QHostAddress(QStringLiteral("127.0.0.1")), 41234, scode));
    // The decoder's reply was handled after the stranger's: its pair arriving means
    // the stranger's reply has been handled too.
    QVERIFY(decoder->waitForDatagrams(2, 30000, 41234));
    QTest::qWait(50);
    QCOMPARE(stranger->received().size(), 0);
    // Let the sequence end before the next case.
    QTRY_VERIFY_WITH_TIMEOUT(!link->isReleasing(decoder->ip()), 30000);
}

// A decoder that keeps reporting gets one release sequence at a time; the reports
// that arrive while it runs are dropped, a report after it ends starts the next one.
void TestDecoderRelease::floodGetsOneSequenceAtATime()
{
    const QByteArray scode("[media.scode];600001;\n");
    int handled = 0;
    link->setDispatchTrace([&](const char *handler, const QString &) {
        if (qstrcmp(handler, "setMediaInformation") == 0)
            ++handled;
    });
    for (int i = 0; i < 30; ++i)
        QVERIFY(decoder->sendFrom(41234, QHostAddress(QStringLiteral("127.0.0.1")), 41234, scode));
    QTRY_COMPARE_WITH_TIMEOUT(handled, 30, 30000);
    QVERIFY(decoder->waitForDatagrams(2, 30000, 41234));
    QTest::qWait(200);
    QList<FakeDatagram> got = decoder->receivedOnPort(41234);
    QCOMPARE(got.size(), 2);
    QCOMPARE(got.at(0).bytes, QByteArray("{SetVideoWall;-1;1920,1080;0,0,1920,1080}"));
    QCOMPARE(got.at(1).bytes, QByteArray("{SetWindows;-1;}"));
    QVERIFY2(releaseGap() >= 5, qPrintable(QString::number(releaseGap())));

    // The sequence is over: the next report is answered again.
    QVERIFY(decoder->sendFrom(41234, QHostAddress(QStringLiteral("127.0.0.1")), 41234, scode));
    QVERIFY(decoder->waitForDatagrams(4, 30000, 41234));
    got = decoder->receivedOnPort(41234);
    QCOMPARE(got.at(2).bytes, QByteArray("{SetVideoWall;-1;1920,1080;0,0,1920,1080}"));
    QCOMPARE(got.at(3).bytes, QByteArray("{SetWindows;-1;}"));
    link->setDispatchTrace(nullptr);
    // Let the sequence end before the next case.
    QTRY_VERIFY_WITH_TIMEOUT(!link->isReleasing(decoder->ip()), 30000);
}

// The gap between the two commands is kept by a timer: handling the reply runs no
// other event, so nothing else waits behind it in the receive path.
void TestDecoderRelease::handlerDoesNotPause()
{
    bool otherEventRan = false;
    QTimer::singleShot(0, this, [&] { otherEventRan = true; });
    link->senderAddress = QHostAddress(decoder->ip());
    link->setMediaInformation(QStringLiteral("[media.scode];600001;\n"));
    QVERIFY(!otherEventRan);
    QVERIFY(decoder->waitForDatagrams(2, 30000, 41234));
    QVERIFY(otherEventRan);
    // Let the sequence end before the next case.
    QTRY_VERIFY_WITH_TIMEOUT(!link->isReleasing(decoder->ip()), 30000);
}

VELKORA_ISOLATED_TEST_MAIN(TestDecoderRelease)
#include "tst_decoderrelease.moc"
