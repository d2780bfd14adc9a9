#include <QtTest>

#include "nodereply.h"

class TestNodeReply : public QObject
{
    Q_OBJECT
private slots:
    void readingRules_data();
    void readingRules();
    void recordDefaults();
    void anyBytesAreSafe();
};

void TestNodeReply::readingRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("value");

    const QString venc = QStringLiteral("[venc]");
    QTest::newRow("plain key") << "[venc]\nkChn0_M_VENC_W=1920\nkChn0_M_VENC_H=1080\n"
                               << venc << "kChn0_M_VENC_H" << true << "1080";
    QTest::newRow("value keeps later separators") << "[venc]\nkViSyncIpMap=a=b=c\n"
                                                  << venc << "kViSyncIpMap" << true << "a=b=c";
    QTest::newRow("missing key is empty") << "[venc]\nkA=1\n" << venc << "kB" << true << "";
    QTest::newRow("tag line with carriage return") << "[venc]\r\nkA=1\r\n" << venc << "kA" << false << "";
    QTest::newRow("carriage return stays in the value") << "[venc]\nkA=1\r\n\n" << venc << "kA" << true << "1\r";
    QTest::newRow("tag not on the first line") << "x\n[venc]\nkA=1\n" << venc << "kA" << false << "";
    QTest::newRow("last line without line feed is dropped") << "[venc]\nkA=1\nkB=2" << venc << "kB" << true << "";
    QTest::newRow("line before the last is read") << "[venc]\nkA=1\nkB=2" << venc << "kA" << true << "1";
    QTest::newRow("first of two lines wins") << "[venc]\nkA=1\nkA=2\n" << venc << "kA" << true << "1";
    QTest::newRow("shorter key takes the longer key's earlier line") << "[venc]\nkChn0_VI_Width=1920\nkChn0_VI_W=1280\n"
                                                                     << venc << "kChn0_VI_W" << true << "1920";
    QTest::newRow("case-sensitive key") << "[venc]\nKA=1\n" << venc << "kA" << true << "";
    QTest::newRow("tag alone") << "[venc]" << venc << "kA" << true << "";
    QTest::newRow("empty text") << "" << venc << "kA" << false << "";
    QTest::newRow("line without separator") << "[venc]\nkA\n" << venc << "kA" << true << "";
    QTest::newRow("sys_msg uses colon") << "[sys_msg]\nuuid:abc\nlocation:hall=2"
                                        << "[sys_msg]"
                                        << "location" << true << "hall=2";
    QTest::newRow("sys_msg keeps the last line") << "[sys_msg]\nuuid:abc"
                                                 << "[sys_msg]"
                                                 << "uuid" << true << "abc";
    QTest::newRow("net drops the last line") << "[net]\nkEth0Ip=1.2.3.4\nkEth0Mask=255.0.0.0"
                                             << "[net]"
                                             << "kEth0Mask" << true << "";
    QTest::newRow("untagged peripheral reply, nothing dropped") << "k232uartspeed=9600\nken232=1"
                                                                << ""
                                                                << "ken232" << true << "1";
}

void TestNodeReply::readingRules()
{
    QFETCH(QString, text);
    QFETCH(QString, tag);
    QFETCH(QString, key);
    QFETCH(bool, valid);
    QFETCH(QString, value);

    const NodeIniReply reply = tag.isEmpty() ? NodeIniReply::untagged(text) : NodeIniReply::section(text, tag);
    QCOMPARE(reply.isValid(), valid);
    QCOMPARE(reply.value(key), value);
}

void TestNodeReply::recordDefaults()
{
    const NODE_PARAM_CONF param;
    QCOMPARE(param.osdEnable, QString());
    QCOMPARE(param.hwName, QString());
    QCOMPARE(param.rs232Enable, QString());
    QCOMPARE(param.rs232Baud, QStringLiteral("115200"));
    QCOMPARE(param.rs232DataBits, QStringLiteral("8"));
    QCOMPARE(param.rs232StopBits, QStringLiteral("1"));
    QCOMPARE(param.rs232Parity, QStringLiteral("N"));
    QCOMPARE(param.irSend, QString());
    // 61 members, 33 members and the 5 codes kept beside them: a member added or lost
    // in the middle shows here.
    QCOMPARE(sizeof(NODE_PARAM_CONF), 61 * sizeof(QString));
    QCOMPARE(sizeof(NODE_MEDIA_CONF), (33 + 5) * sizeof(QString));

    const NODE_MEDIA_CONF media;
    QCOMPARE(media.inputFormat, QString());
    QCOMPARE(media.mainResolution, QStringLiteral("0X0@0Hz"));
    QCOMPARE(media.decoderVolume, QStringLiteral("0"));
    QCOMPARE(media.tickAuto, QString());

    NODE_PARAM_CONF copy = param;
    copy.hwName = QStringLiteral("VK");
    QCOMPARE(param.hwName, QString());
}

void TestNodeReply::anyBytesAreSafe()
{
    // Replies come from the network: arbitrary bytes must read without harm.
    QRandomGenerator gen(7);
    const QStringList tags = {QStringLiteral("[net]"), QStringLiteral("[sys_msg]"), QString()};
    for (int i = 0; i < 300; ++i) {
        QByteArray bytes(int(gen.bounded(64)), '\0');
        for (char &c : bytes)
            c = char(gen.bounded(256));
        if (i % 3 == 0)
            bytes.prepend("[net]\n");
        const QString text = QString::fromUtf8(bytes);
        for (const QString &tag : tags) {
            const NodeIniReply reply = tag.isEmpty() ? NodeIniReply::untagged(text) : NodeIniReply::section(text, tag);
            reply.value(QStringLiteral("k"));
            reply.value(QString());
        }
    }
}

QTEST_GUILESS_MAIN(TestNodeReply)
#include "tst_nodereply.moc"
