#include <QtTest>

#include "describedsteps.h"
#include "protocol/nodeplans.h"

// The push after a scan and the node reboot as data: every datagram with its
// destination and port, every pause, every point where events are handled or the
// link updates its state, in order.
namespace {

const QString kGetVenc = R"({"Function":"getSystemMsg","Type":"System","Value":{"get_venc_config":"echo"}})";
const QString kSetVenc =
    R"({"Function":"setVenc","Type":"System","Value":{"channel":"chn0","name":"sub1","profile":2,"sw_color":0,"venc_dstframerate":30,"venc_enable":1,"venc_h":270,"venc_same_as_input":0,"venc_type":96,"venc_w":480}})";
const QString kGetSoftware = R"({"Function":"getSystemMsg","Type":"System","Value":{"get_software_config":"echo"}})";

QString audioMulticast(const QString &group, int port)
{
    return QStringLiteral(R"({"Function":"setAuMulticast","Type":"System","Value":{"mcast_enable":1,"mcast_ip":")")
           + group + QStringLiteral(R"(","mcast_port":)") + QString::number(port)
           + QStringLiteral(R"(,"name":"hdmi0"}})");
}

} // namespace

class TestNodePlans : public QObject
{
    Q_OBJECT
private slots:
    void inputPush();
    void outputPush_data();
    void outputPush();
    void reboot();
};

// Pushed inputs get their three settings 3 ms apart, each after opening the answer
// window; an input not pushed (a custom stream) only lets events through.
void TestNodePlans::inputPush()
{
    const QList<NodePlans::ScannedInput> inputs = {{"10.0.0.3", "224.168.0.3", 30012, true},
                                                   {"10.0.0.150", "224.168.0.150", 30600, false},
                                                   {"10.0.0.2", "224.168.0.2", 30008, true}};
    QCOMPARE(
        described(NodePlans::inputPush(inputs)),
        QStringList({"update scan window 10.0.0.3", "10.0.0.3:12345 " + kGetVenc, "pause 3",
                     "10.0.0.3:12345 " + audioMulticast("224.168.0.3", 30012), "pause 3", "10.0.0.3:12345 " + kSetVenc,
                     "events", "events", "update scan window 10.0.0.2", "10.0.0.2:12345 " + kGetVenc, "pause 3",
                     "10.0.0.2:12345 " + audioMulticast("224.168.0.2", 30008), "pause 3", "10.0.0.2:12345 " + kSetVenc,
                     "events"}));
    QVERIFY(NodePlans::inputPush({}).isEmpty());
}

void TestNodePlans::outputPush_data()
{
    QTest::addColumn<bool>("push");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("after the output page's scan")
        << true << QStringList{"10.0.0.4:41234 " + kGetSoftware, "events", "10.0.0.5:41234 " + kGetSoftware, "events"};
    QTest::newRow("a scan without follow-up") << false << QStringList{"events", "events"};
}

void TestNodePlans::outputPush()
{
    QFETCH(bool, push);
    QFETCH(QStringList, steps);
    QCOMPARE(described(NodePlans::outputPush({"10.0.0.4", "10.0.0.5"}, push)), steps);
}

// One reboot word per target, each waiting for its own node, in the order given.
void TestNodePlans::reboot()
{
    QCOMPARE(described(NodePlans::reboot({"10.0.0.1", "10.0.0.3"}, 12345)),
             QStringList({"ask 10.0.0.1:12345 [RESET]", "ask 10.0.0.3:12345 [RESET]"}));
    QCOMPARE(described(NodePlans::reboot({"10.0.0.9"}, 41234)), QStringList{"ask 10.0.0.9:41234 [RESET]"});
    QVERIFY(NodePlans::reboot({}, 12345).isEmpty());
}

QTEST_APPLESS_MAIN(TestNodePlans)
#include "tst_nodeplans.moc"
