/*
 * Drives a NodeCommandExecutor through its public calls and compares the datagrams, notices and
 * host changes that come out. Host stands in for the settings page: a test fills in its rows and
 * pages, the executor reads them through the NodeCommandHost overrides, and writes back selection,
 * names, colour and chosen file. SendRecorder collects what leaves through the shared
 * UdpCommunication link, while FakeNode and FakeNodeConfig show what arrived and was applied.
 * setParameters, queryNodeRow and restoreDefaults return only after their series has run, with an
 * event loop turning in the pauses; tests use those pauses to start a second call or delete an
 * object. Uploads instead run on after the button handler returns, so their results are awaited.
 */
#include <QtTest>
#include <QEventLoop>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "basemapuploadsetup.h"
#include "fakenode.h"
#include "fakenodeconfig.h"
#include "faketftpserver.h"
#include "faketime.h"
#include "fhelper.h"
#include "messagecatcher.h"
#include "nodecommandexecutor.h"
#include "sendrecorder.h"
#include "timesource.h"
#include "tftp/mythread.h"
#include "tftpdprocess.h"
#include "udpcommunication.h"
#include "waiting_interface.h"

// The commands of the node settings page against fake nodes on 127.0.0.x: where each
// datagram goes, in which order and with which gaps, the name-change wait, the
// queries of a row click and restore defaults; the base-map upload against tftpd-hpa.
namespace {

using Side = Protocol::NodeSide;

// A node settings page reduced to what the commands read and write.
class Host : public NodeCommandHost
{
public:
    Side side = Side::Input;
    QWidget widget;
    // Index of the shown page and key into pages. Tests that leave it at 0 have the executor read
    // whatever stands under key 0.
    int page = 0;
    // Ticked and current values by page index, then by row index. A page without an entry reads as
    // an empty NodeRows, which is the same as nothing ticked.
    QMap<int, NodeRows> pages;
    int clears = 0;
    QList<NodeTableRow> rows;
    // The current row chooses the node that is queried after a run, and the selected row decides
    // whether setParameters may run at all. Both start at -1, meaning no row, and queryNodeRow
    // moves only the selected one, so tests set current themselves.
    int current = -1;
    int selected = -1;
    // New names by node uuid. A uuid without an entry gives an empty string, which the tests read
    // as "not renamed".
    QMap<QString, QString> names;
    QColor colour;
    QString chosenFile;
    int sliderResets = 0;

    Side nodeSide() const override { return side; }
    // The interface hands out a mutable widget from a const method, hence the cast; the widget
    // stays owned by this Host.
    QWidget *hostWidget() const override { return const_cast<QWidget *>(&widget); }
    int shownParameterPage() const override { return page; }
    NodeRows parameterRows(int p) const override { return pages.value(p); }
    void clearParameterPages() override { ++clears; }
    QList<NodeTableRow> nodeTableRows() const override { return rows; }
    int currentNodeRow() const override { return current; }
    int selectedNodeRow() const override { return selected; }
    void setSelectedNodeRow(int row) override { selected = row; }
    QStringList checkedNodeIpList() const override
    {
        QStringList out;
        for (const NodeTableRow &r : rows) {
            if (r.ticked && r.online)
                out << r.address;
        }
        // QList::value returns a default row for an index past the end, so a stale current index
        // does not assert here. Only the negative index needs its own test.
        if (out.isEmpty() && current >= 0 && rows.value(current).online
            && !rows.value(current).address.trimmed().isEmpty())
            out << rows.value(current).address.trimmed();
        return out;
    }
    void setNodeName(const NodeTableRow &node, const QString &name) override { names[node.uuid] = name; }
    QColor chosenColour() const override { return colour; }
    void setChosenColour(const QColor &c) override { colour = c; }
    void showChosenFile(const QString &path) override { chosenFile = path; }
    void resetColourSliders() override { ++sliderResets; }
};

// Builds one table row. Without a uuid it derives one from the address, so rows with different
// addresses also differ in uuid.
NodeTableRow nodeRow(const QString &address, bool online, bool ticked, const QString &uuid = QString())
{
    NodeTableRow r;
    r.address = address;
    r.online = online;
    r.ticked = ticked;
    r.uuid = uuid.isEmpty() ? QStringLiteral("uuid-") + address : uuid;
    return r;
}

// Builds a ticked parameter row. Which argument counts depends on the editor: the tests give Spin
// its numbers, Line its text and Choice a text, mostly with a position. The current field stays at
// its default and is set separately where a test needs it.
NodeRowValue ticked(NodeRowValue::Editor editor, const QString &text, QList<int> numbers = {}, int position = 0)
{
    NodeRowValue r;
    r.ticked = true;
    r.editor = editor;
    r.text = text;
    r.numbers = numbers;
    r.position = position;
    return r;
}

// "address:port text" of every send, in order.
QStringList sends(const SendRecorder &rec)
{
    QStringList out;
    for (const UdpCommunication::SendRecord &r : rec.records)
        out << r.address + QLatin1Char(':') + QString::number(r.port) + QLatin1Char(' ') + r.text;
    return out;
}

// The query texts are compared as whole strings, so a change in key order or spacing of the JSON
// counts as a difference.
const QString kVencQ = QStringLiteral(
    R"({"Function":"getSystemMsg","Type":"System","Value":{"get_venc_config":"echo"}})");
const QString kSoftQ = QStringLiteral(
    R"({"Function":"getSystemMsg","Type":"System","Value":{"get_software_config":"echo"}})");
const QString kNetQ = QStringLiteral(
    R"({"Function":"getSystemMsg","Type":"System","Value":{"get_net_config":"echo"}})");
// Payload expected from a ticked OsdX row whose spin value is 100.
const QString kOsdX = QStringLiteral(R"({"Function":"setOsd","Type":"System","Value":{"channel":"chn0","osd_x":100}})");

// The picture chooser answers from the test.
class Uploader : public BaseMapUploadSetUp
{
public:
    // Path handed back as the user's choice; tests change it between clicks to offer another
    // picture.
    QString answer;
    QStringList notices;
    // Runs while the picture dialog would be open (other handlers run then).
    std::function<void()> duringDialog;

protected:
    QString chooseImageFile(QWidget *, const QString &, const QString &, const QString &) override
    {
        // The answer is copied before the callback runs, because the member no longer exists if
        // the callback deletes this object. After the callback only the local copy is used.
        const QString chosen = answer;
        if (duringDialog)
            duringDialog(); // may delete this uploader
        return chosen;
    }
    // Notices raised through this hook are kept as "kind:text" and not shown, so what a
    // MessageCatcher sees comes from elsewhere.
    void showNotice(const QString &text, int kind) override { notices << QString::number(kind) + ":" + text; }
};

// Writes a 1920x1080 JPEG of one colour into the current directory, which initTestCase has moved
// to the temporary one, and returns its absolute path. The size argument is a minimum: an encoded
// picture that is already larger is kept whole.
QString jpgFile(const QString &name, qint64 bytes)
{
    QImage img(QSize(1920, 1080), QImage::Format_RGB32);
    img.fill(QColor(30, 60, 90));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "JPG", 50);
    // Zeros are appended after the end of the JPEG data, which raises the file size without
    // changing the decoded picture. So 300 * 1024 gives a file of exactly 307200 bytes if the
    // encoded picture is smaller.
    if (bytes > data.size())
        data.append(QByteArray(int(bytes - data.size()), '\0'));
    QFile f(name);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    f.close();
    return QDir::current().absoluteFilePath(name);
}

} // namespace

// Data-driven columns travel through QVariant, so both types must be known to the meta-type system
// before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(NodeTableRow)
Q_DECLARE_METATYPE(NodeRows)

class TestNodeCommandExecutor : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The fake nodes are started once in initTestCase and shared by all tests; clearNodes resets
    // their logs in between.
    FakeNodeSet m_nodes;
    // Runs parallel to m_nodes.nodes(): both are indexed by the last address byte minus 2.
    QList<std::shared_ptr<FakeNodeConfig>> m_configs;
    // The singleton that the executor sends through as well. Its flags outlast a test, so init
    // puts them back.
    UdpCommunication *link = nullptr;

    // Inputs 127.0.0.2-4, outputs 127.0.0.5-6.
    FakeNode *node(int host) const { return m_nodes.nodes().value(host - 2); }
    // Host 5 is index 3, the first output. Unlike node(), which gives null for an unknown host,
    // at() asserts on an index outside the list.
    FakeNodeConfig &config(int host) { return *m_configs.at(host - 2); }
    QString ip(int host) const { return QStringLiteral("127.0.0.%1").arg(host); }

    // Forgets what the nodes received and lets them acknowledge again. Their stored configuration
    // values are kept, so a node still holds what an earlier test or data row set.
    void clearNodes()
    {
        for (FakeNode *n : m_nodes.nodes())
            n->clearReceived();
        for (auto &c : m_configs) {
            c->commands.clear();
            c->acknowledge = true;
        }
    }

private slots:
    void initTestCase();
    void init();
    void destinations_data();
    void destinations();
    void pacingOfTheAdvancedSeries();
    void nameChangeWaitsForADestination_data();
    void nameChangeWaitsForADestination();
    void refusedRunsSendNothing_data();
    void refusedRunsSendNothing();
    void rowClickQueriesTheNode();
    void rowClickOnOfflineRow();
    void laterRowClickSupersedes();
    void crossNetworkQueries();
    void scanWindowOutlivesClicksAndSets_data();
    void scanWindowOutlivesClicksAndSets();
    void secondRunIsRefusedAloud();
    void restoreDefaults_data();
    void restoreDefaults();
    void executorGoesDuringAPause();
    void ownerGoesDuringADialog_data();
    void ownerGoesDuringADialog();
    void colourAndSliderButtons();
    void uploadRefusals();
    void uploadThenSetBaseMap();
    void uploadWatchdog();
    void uploadFailureNamesNodes_data();
    void uploadFailureNamesNodes();
};

// The order matters: the working directory moves first so that picture files land in the temporary
// directory, and the namespace is tested before any socket is bound. The link is bound before the
// fake nodes start.
void TestNodeCommandExecutor::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // A skip in initTestCase skips the whole class, so no test runs its traffic on a shared
    // network.
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    link = UdpCommunication::getInstance();
    link->udpBind(QStringLiteral("127.0.0.1"));
    QVERIFY(link->isBound());
    QVERIFY2(m_nodes.start(3, 2), qPrintable(m_nodes.errorString()));
    // Appending in the order of nodes() is what makes the index arithmetic in config() hold.
    for (FakeNode *n : m_nodes.nodes())
        m_configs << serveNodeConfiguration(*n);
}

// Runs before each test function and each data row, since nodes, scan modes and link are shared by
// them all.
void TestNodeCommandExecutor::init()
{
    clearNodes();
    // The scan modes are static and crossNetworkQueries leaves both at cross-network; without this
    // reset a later row click would query the multicast group and not the node.
    FHelper::inputScanMode = Protocol::kScanNormal;
    FHelper::outputScanMode = Protocol::kScanNormal;
    link->endQuery();
    link->bScan = false;
    link->bInputAdvancedQuery = false;
}

void TestNodeCommandExecutor::destinations_data()
{
    QTest::addColumn<QList<NodeTableRow>>("rows");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("expected");

    const QString a = ip(2), b = ip(3), c = ip(4);
    const QStringList tail{c + ":12345 " + kVencQ, c + ":16123 reply"};
    QTest::newRow("ticked online nodes in table order, queries to the current node")
        << QList<NodeTableRow>{nodeRow(b, true, true), nodeRow("127.0.0.9", false, true), nodeRow(c, true, false),
                               nodeRow(" " + a + " ", true, true)}
        << 2 << (QStringList{b + ":12345 " + kOsdX, a + ":12345 " + kOsdX} + tail);
    QTest::newRow("ticked nodes all offline: the current node")
        << QList<NodeTableRow>{nodeRow("127.0.0.9", false, true), nodeRow(c, true, false)} << 1
        << (QStringList{c + ":12345 " + kOsdX} + tail);
    QTest::newRow("no current row (table refilled): commands, no queries")
        << QList<NodeTableRow>{nodeRow(b, true, true)} << -1 << QStringList{b + ":12345 " + kOsdX};
    // Neither row is online, so checkedNodeIpList is empty and no command leaves, yet the current
    // node is still queried.
    QTest::newRow("current node offline too: only its queries")
        << QList<NodeTableRow>{nodeRow("127.0.0.9", false, true), nodeRow(c, false, false)} << 1 << tail;
}

void TestNodeCommandExecutor::destinations()
{
    QFETCH(QList<NodeTableRow>, rows);
    QFETCH(int, current);
    QFETCH(QStringList, expected);
    Host host;
    host.rows = rows;
    host.current = current;
    // A selected row of -1 would be refused before anything is sent. The clamp to 0 lets the row
    // without a current node run, so that only the absent current row is under test.
    host.selected = qMax(current, 0);
    host.page = NodePage::Advanced;
    // One ticked row makes one datagram per destination, which keeps the expected list short.
    host.pages[NodePage::Advanced][InputAdvancedRow::OsdX] = ticked(NodeRowValue::Spin, QString(), {100});
    NodeCommandExecutor executor(&host);
    SendRecorder rec;
    // The call returns after the last send of the series, so the records can be compared at once.
    executor.setParameters();
    QCOMPARE(sends(rec), expected);
    // Without a current row no query was made, so there is no queried address to compare.
    if (current < 0)
        return;
    QCOMPARE(link->queryNodeIp, ip(4));
    // The nodes took them and answered the queries.
    for (const QString &line : expected) {
        // Only lines that carry the command name a node whose value must change; the query lines
        // are passed over.
        if (line.contains(QLatin1String("setOsd"))) {
            const int host = line.section(QLatin1Char(':'), 0, 0).section(QLatin1Char('.'), 3).trimmed().toInt();
            // Sending and applying are separate steps of the event loop, so the value is polled
            // and not read once.
            QTRY_COMPARE_WITH_TIMEOUT(config(host).values.value(QStringLiteral("kChn0_Osd_X")), QStringLiteral("100"),
                                      30000);
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(!node(4)->texts(16123).isEmpty(), 30000);
}

// Six ticked rows of the advanced page give nine sends. Two OSD rows share one setOsd, the IO mode
// brings its own IR-off and an IO on/off pair, and two queries close the series.
void TestNodeCommandExecutor::pacingOfTheAdvancedSeries()
{
    Host host;
    host.rows = {nodeRow(ip(2), true, true)};
    host.current = host.selected = 0;
    host.page = NodePage::Advanced;
    // The font colour row has no editor of its own; its value comes from the host's chosen colour
    // and arrives at the node as "#ff0000".
    host.colour = QColor(Qt::red);
    NodeRows &r = host.pages[NodePage::Advanced];
    r[InputAdvancedRow::OsdEnable] = ticked(NodeRowValue::Choice, QStringLiteral("启用"), {}, 1);
    r[InputAdvancedRow::OsdFontColour] = ticked(NodeRowValue::NoEditor, QString());
    r[InputAdvancedRow::CropX] = ticked(NodeRowValue::Spin, QString(), {4});
    r[InputAdvancedRow::Rs232Baud] = ticked(NodeRowValue::Choice, QStringLiteral("9600"), {}, 2);
    r[InputAdvancedRow::IoMode] = ticked(NodeRowValue::Choice, QStringLiteral("发送"), {}, 2);
    r[InputAdvancedRow::IrReceive] = ticked(NodeRowValue::Choice, QStringLiteral("启用"), {}, 1);
    NodeCommandExecutor executor(&host);
    SendRecorder rec;
    executor.setParameters();

    // Function or word of each send and the least gap before the next.
    const QList<QPair<QString, int>> expected = {{"setOsd", 50},      {"setViCrop", 50},       {"setUart", 50},
                                                 {"setIR", 20},       {"setIO", 50},           {"setIO", 20},
                                                 {"setIR", 50 + 100}, {"get_venc_config", 50}, {"reply", 0}};
    // The count is compared first, so the indexed reads below stay in range and an extra or lost
    // send is seen as such.
    QCOMPARE(rec.records.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const UdpCommunication::SendRecord &s = rec.records.at(i);
        QVERIFY2(s.text.contains(expected.at(i).first), qPrintable(s.text));
        // The last send has no successor and so no gap. The gaps are lower bounds only, so a slow
        // machine does not fail the test; before the first query at least 50 + 100 = 150 ms must
        // pass.
        if (i + 1 < rec.records.size()) {
            const qint64 gap = rec.records.at(i + 1).msecs - s.msecs;
            QVERIFY2(gap >= expected.at(i).second, qPrintable(QStringLiteral("%1: gap %2").arg(s.text).arg(gap)));
        }
    }
    // IO before IR: IR off, IO on, IO off, IR on.
    QCOMPARE(rec.records.at(3).text, NodeJsonCommand::irOff());
    QCOMPARE(rec.records.at(5).text, NodeJsonCommand::ioOff());
    // The end state shows that the order held: IR was switched off early in the series and must be
    // on after its last command.
    QTRY_COMPARE_WITH_TIMEOUT(config(2).values.value(QStringLiteral("kenIRRecv")), QStringLiteral("1"), 30000);
    // IO and colour were sent before the IR command awaited above, so they are read without a wait
    // of their own.
    QCOMPARE(config(2).values.value(QStringLiteral("kSet0IO")), QStringLiteral("0"));
    QCOMPARE(config(2).values.value(QStringLiteral("kChn0_Osd_Color")), QStringLiteral("#ff0000"));
}

void TestNodeCommandExecutor::nameChangeWaitsForADestination_data()
{
    QTest::addColumn<bool>("acknowledge");
    QTest::addColumn<bool>("otherNodeTalks");
    QTest::addColumn<bool>("renamed");
    QTest::newRow("acknowledged") << true << false << true;
    QTest::newRow("silent node") << false << false << false;
    QTest::newRow("only another node talks") << false << true << false;
}

// The host may show the new name only after the renamed node has acknowledged it. A node that
// stays silent costs the full wait, after which the run goes on to its query.
void TestNodeCommandExecutor::nameChangeWaitsForADestination()
{
    QFETCH(bool, acknowledge);
    QFETCH(bool, otherNodeTalks);
    QFETCH(bool, renamed);
    Host host;
    host.side = Side::Output;
    host.rows = {nodeRow(ip(5), true, false, QStringLiteral("dec-5"))};
    host.current = host.selected = 0;
    host.page = NodePage::Network;
    // Outer spaces must be trimmed and the inner quotes kept: the host sees 大厅 "2", while in the
    // JSON text the quotes are escaped.
    host.pages[NodePage::Network][NetworkRow::Name] = ticked(NodeRowValue::Line, QStringLiteral(" 大厅 \"2\" "));
    // Controls only the reply: a silent node still applies the name, as the value polled at the
    // end shows. clearNodes turns replies on again for the next row.
    config(5).acknowledge = acknowledge;
    if (otherNodeTalks) {
        // Fires at 100 ms, well inside the wait of at least 1000 ms, while setParameters is
        // turning the event loop. The text is an acknowledgement of setBasicConfig, so only the
        // sender's address tells that it does not count.
        QTimer::singleShot(100, node(6), [this] {
            node(6)->sendFrom(41234, QHostAddress(QStringLiteral("127.0.0.1")), 41234, "ACK setBasicConfig");
        });
    }
    NodeCommandExecutor executor(&host);
    SendRecorder rec;
    QElapsedTimer clock;
    clock.start();
    executor.setParameters();
    // The name is set, or left alone, by the time setParameters returns, so no polling is needed
    // here.
    QCOMPARE(host.names.value(QStringLiteral("dec-5")), renamed ? QStringLiteral("大厅 \"2\"") : QString());
    if (!renamed)
        QVERIFY(clock.elapsed() >= 1000);
    QCOMPARE(rec.records.first().text,
             QStringLiteral(R"({"Function":"setBasicConfig","Type":"System","Value":{"node_name":"大厅 \"2\""}})"));
    QTRY_COMPARE_WITH_TIMEOUT(config(5).values.value(QStringLiteral("kNodeName")), QStringLiteral("大厅 \"2\""), 30000);
    // The closing query goes out in all three cases; a wait that ran out does not cut the series
    // short.
    QCOMPARE(rec.records.last().text, kNetQ);
}

void TestNodeCommandExecutor::refusedRunsSendNothing_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<NodeRows>("rows");
    QTest::addColumn<QString>("notice");

    NodeRows nameAndIp;
    nameAndIp[NetworkRow::Name] = ticked(NodeRowValue::Line, QStringLiteral("New"));
    nameAndIp[NetworkRow::Ip] = ticked(NodeRowValue::Spin, QString(), {0, 0, 0, 0});
    QTest::newRow("bad address stops the name too") << 0 << nameAndIp << QStringLiteral("IP格式错误!");
    NodeRows gateway;
    gateway[NetworkRow::Gateway] = ticked(NodeRowValue::Spin, QString(), {0, 0, 0, 0});
    QTest::newRow("bad gateway") << 0 << gateway << QStringLiteral("网关格式错误!");
    QTest::newRow("nothing ticked") << 0 << NodeRows{} << QStringLiteral("请勾选要修改的参数!");
    // The current row is 0 here too, so the refusal depends on the selected row alone.
    QTest::newRow("no node row clicked") << -1 << nameAndIp << QStringLiteral("请选中要修改的节点!");
}

// Each data row runs two refusals: its own on the network page, then the same one on the video
// page.
void TestNodeCommandExecutor::refusedRunsSendNothing()
{
    QFETCH(int, selected);
    QFETCH(NodeRows, rows);
    QFETCH(QString, notice);
    Host host;
    host.rows = {nodeRow(ip(2), true, true)};
    host.current = 0;
    host.selected = selected;
    host.pages[NodePage::Network] = rows;
    NodeCommandExecutor executor(&host);
    MessageCatcher catcher;
    SendRecorder rec;
    executor.setParameters();
    QVERIFY(rec.records.isEmpty());
    QCOMPARE(catcher.lastNoticeText(), notice);
    QCOMPARE(catcher.lastNoticeKind(), 1);

    // A value that cannot stand bare refuses the page's whole series.
    host.selected = 0;
    host.page = NodePage::Video;
    // Only the resolution is ticked, but the command also carries the current values of its
    // companion rows. The frame rate 30 can be written, while the empty quality cannot, so nothing
    // of the series is sent.
    NodeRows &video = host.pages[NodePage::Video];
    video[InputVideoRow::MainResolution] = ticked(NodeRowValue::Choice, QStringLiteral("1920x1080"), {}, 2);
    video[InputVideoRow::MainFrameRate].current = QStringLiteral("30");
    video[InputVideoRow::MainQuality].current = QString(); // quality never reported
    executor.setParameters();
    QVERIFY(rec.records.isEmpty());
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("参数值无效!"));
}

// A click clears the parameter pages, moves the selection and sends the queries of the shown page.
// The clicked node is in row 1, so a query to the first row would be noticed.
void TestNodeCommandExecutor::rowClickQueriesTheNode()
{
    Host host;
    host.rows = {nodeRow(ip(3), true, false), nodeRow(ip(2), true, false)};
    host.current = 1;
    host.page = NodePage::Advanced;
    NodeCommandExecutor executor(&host);
    QStringList handled;
    link->setDispatchTrace([&](const char *handler, const QString &) {
        if (link->senderAddress.toString().endsWith(ip(2)))
            handled << QLatin1String(handler);
    });
    SendRecorder rec;
    executor.queryNodeRow(1, 3);
    QCOMPARE(host.selected, 1);
    QCOMPARE(host.clears, 1);
    QCOMPARE(rec.texts(ip(2)), (QStringList{kVencQ, "getKvmInfo", "replyoled", "reply", "FIND_NODE_UNI"}));
    QVERIFY(link->bInputAdvancedQuery);
    // This handler is polled for, and the others are looked up afterwards without a wait.
    QTRY_VERIFY_WITH_TIMEOUT(handled.contains("setNodeInformation"), 30000);
    // The trace holds a reference to the local list, so it must be taken off before the function
    // returns.
    link->setDispatchTrace(nullptr);
    for (const char *h :
         {"setVideoInformation", "setSerialInformation", "setOledInformation", "setPeripheralInformation"})
        QVERIFY2(handled.contains(h), h);

    // The output page asks its own services.
    host.side = Side::Output;
    // The page index stays at advanced while the side changes, so the different query list comes
    // from the side alone.
    host.rows = {nodeRow(ip(5), true, false)};
    host.current = 0;
    rec.clear();
    executor.queryNodeRow(0, 0);
    QCOMPARE(rec.texts(ip(5)), (QStringList{kSoftQ, "replyoled", "reply"}));
    // The input click above had set this flag; the output click must take it back.
    QVERIFY(!link->bInputAdvancedQuery);
    QCOMPARE(link->queryNodeIp, ip(5));
}

// Two rows that cannot be queried: one offline, one online with an unusable address. Both clicks
// still clear the pages and move the selection.
void TestNodeCommandExecutor::rowClickOnOfflineRow()
{
    Host host;
    host.rows = {nodeRow(ip(2), false, false), nodeRow(QStringLiteral("not an address"), true, false)};
    host.current = 0;
    NodeCommandExecutor executor(&host);
    // Opens a query to another node beforehand, so that the last line shows the click ending it
    // and not merely starting none.
    link->startQuery(ip(3));
    SendRecorder rec;
    executor.queryNodeRow(0, 1);
    executor.queryNodeRow(1, 1);
    QVERIFY(rec.records.isEmpty());
    QCOMPARE(host.clears, 2);
    QCOMPARE(host.selected, 1);
    QVERIFY(!link->bQuery);
}

// The second click runs nested inside the first call, in the event loop of its pause, and sends
// its whole series there. When control returns to the first call, it must notice that it was
// overtaken and send nothing more.
void TestNodeCommandExecutor::laterRowClickSupersedes()
{
    Host host;
    host.rows = {nodeRow(ip(2), true, false), nodeRow(ip(3), true, false)};
    host.current = 0;
    host.page = NodePage::Advanced;
    NodeCommandExecutor executor(&host);
    SendRecorder rec;
    QTimer::singleShot(20, &executor, [&] {
        host.current = 1;
        executor.queryNodeRow(1, 0);
    });
    executor.queryNodeRow(0, 0);
    // The first series stopped at the pause in which the second click came.
    QCOMPARE(rec.texts(ip(3)).size(), 5);
    // The first node got fewer than its five queries, so its series was really cut off.
    QVERIFY(rec.texts(ip(2)).size() < 5);
    // Had the first call gone on after the nested one, the last datagram would have gone to
    // 127.0.0.2.
    QCOMPARE(rec.records.last().address, ip(3));
    QCOMPARE(link->queryNodeIp, ip(3));
}

void TestNodeCommandExecutor::crossNetworkQueries()
{
    // Nodes of another segment answer to the wall group: every encoder the query does not
    // name, only the named decoder.
    QStringList heard;
    link->setDispatchTrace([&](const char *handler, const QString &) {
        const QString h = QLatin1String(handler);
        if (h == QLatin1String("setVideoInformation") || h == QLatin1String("setNetInformation"))
            heard << h + QLatin1Char(' ') + link->senderAddress.toString().section(QLatin1Char(':'), -1);
    });
    Host host;
    host.rows = {nodeRow(ip(3), true, false)};
    host.current = 0;
    host.page = NodePage::Video;
    NodeCommandExecutor executor(&host);
    SendRecorder rec;
    FHelper::inputScanMode = Protocol::kScanCrossNetwork;
    executor.queryNodeRow(0, 0);
    // One datagram to the group replaces the series addressed to the node.
    QCOMPARE(rec.records.size(), 1);
    QCOMPARE(rec.records.first().address, QStringLiteral("224.168.1.1"));
    // Three input nodes are running and each answers once. The queried address must remain that of
    // the clicked row although other nodes answered as well.
    QTRY_COMPARE_WITH_TIMEOUT(heard.size(), 3, 30000);
    QCOMPARE(link->queryNodeIp, ip(3));

    // The input answers must be gone before the output half, which compares the whole list.
    heard.clear();
    host.side = Side::Output;
    host.rows = {nodeRow(ip(6), true, false)};
    host.page = NodePage::Network;
    FHelper::outputScanMode = Protocol::kScanCrossNetwork;
    executor.queryNodeRow(0, 0);
    QTRY_COMPARE_WITH_TIMEOUT(heard, QStringList{"setNetInformation " + ip(6)}, 30000);
    // Gives the other decoder time for an unwanted answer; the comparison above could succeed
    // before one came in.
    QTest::qWait(100);
    QCOMPARE(heard.size(), 1);
    link->setDispatchTrace(nullptr);
    // The unnamed decoder recorded no command.
    QCOMPARE(config(5).commands.size(), 0);
}

void TestNodeCommandExecutor::scanWindowOutlivesClicksAndSets_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("clickEndsScan");
    // Covers both sides with every page index below NodePage::Count, so a new page joins the test
    // by itself and then needs a row that sends something.
    for (int side : {int(Side::Input), int(Side::Output)}) {
        for (int page = 0; page < NodePage::Count; ++page) {
            // Only the input page's advanced click ends the window.
            const bool ends = side == int(Side::Input) && page == NodePage::Advanced;
            QTest::addRow("%s page %d", side == int(Side::Input) ? "input" : "output", page) << side << page << ends;
        }
    }
}

// Discovery answers that come after a row click or a "设置" are still listed: the scan
// window ends by its own timer, a new scan or the input advanced click only.
void TestNodeCommandExecutor::scanWindowOutlivesClicksAndSets()
{
    QFETCH(int, side);
    QFETCH(int, page);
    QFETCH(bool, clickEndsScan);
    Host host;
    host.side = Side(side);
    // The first input node or the first output node, whichever fits the side under test.
    const int address = host.side == Side::Input ? 2 : 5;
    host.rows = {nodeRow(ip(address), true, true)};
    host.current = 0;
    host.page = page;
    NodeCommandExecutor executor(&host);
    SendRecorder rec;

    // Set by hand as if a scan had just begun; no scan timer is started here, so a cleared flag
    // comes from the click.
    link->bScan = true;
    executor.queryNodeRow(0, 2);
    QVERIFY(!rec.records.isEmpty());
    QCOMPARE(link->bScan, !clickEndsScan);

    // Raised again because the advanced click on the input side has just cleared it, and the set
    // must be judged from an open window. The click also selected row 0, without which
    // setParameters would be refused.
    link->bScan = true;
    // A row whose series sends something on this page.
    const bool input = host.side == Side::Input;
    // A reference into the host's map, so the row ticked below is what the executor reads.
    NodeRows &rows = host.pages[page];
    // Each branch ticks one row that exists on the given page and side. The int casts bring the
    // input and output enums to one key type.
    if (page == NodePage::Network)
        rows[NetworkRow::Name] = ticked(NodeRowValue::Line, QStringLiteral("n"));
    else if (page == NodePage::Audio && input)
        rows[AudioRow::InputMode] = ticked(NodeRowValue::Choice, QStringLiteral("HDMI"));
    else if (page == NodePage::Advanced) // the output side sends only the follow-up queries
        rows[input ? int(InputAdvancedRow::OsdX) : int(OutputAdvancedRow::IgmpInterval)] = ticked(NodeRowValue::Spin,
                                                                                                  QString(), {10});
    else if (page == NodePage::Audio) // only the follow-up queries
        rows[AudioRow::Interface] = ticked(NodeRowValue::NoEditor, QString());
    else
        rows[input ? int(InputVideoRow::Interface) : int(OutputVideoRow::Interface)] = ticked(NodeRowValue::NoEditor,
                                                                                              QString());
    rec.clear();
    executor.setParameters();
    QVERIFY(!rec.records.isEmpty());
    // Holds on the input advanced page as well: there the click ends the window, but a set does
    // not.
    QVERIFY(link->bScan);
}

// A "设置" or "恢复默认" while a series still runs is refused with a notice.
void TestNodeCommandExecutor::secondRunIsRefusedAloud()
{
    Host host;
    host.rows = {nodeRow(ip(2), true, true)};
    host.current = host.selected = 0;
    host.page = NodePage::Advanced;
    host.pages[NodePage::Advanced][InputAdvancedRow::OsdX] = ticked(NodeRowValue::Spin, QString(), {100});
    NodeCommandExecutor executor(&host);
    // Answers yes, so a restore that got as far as its question would go on to send.
    executor.setConfirm([](int, const QString &, const QString &) { return true; });
    MessageCatcher catcher;
    SendRecorder rec;
    QStringList during;
    // Inside the first series' first pause.
    QTimer::singleShot(20, &executor, [&] {
        // Both calls come back at once because the outer series is still running; only their
        // notices are left to read.
        executor.setParameters();
        during << catcher.lastNoticeText();
        // Cleared between the two calls so that the second text cannot be a leftover of the first.
        // This is also why a single notice remains at the end.
        catcher.clear();
        executor.restoreDefaults();
        during << catcher.lastNoticeText();
    });
    executor.setParameters();
    QCOMPARE(during, (QStringList{"上一条设置尚未完成!", "上一条设置尚未完成!"}));
    QCOMPARE(catcher.notices.size(), 1);
    QCOMPARE(catcher.lastNoticeKind(), 1);
    // Only the first series went out.
    QCOMPARE(rec.texts(ip(2), 12345).count(kOsdX), 1);
    // A "del" on this port would mean that the refused restore had sent its series after all.
    QVERIFY(rec.texts(ip(2), 16123).count(QStringLiteral("del")) == 0);

    // Once it ended, the next one runs.
    catcher.clear();
    rec.clear();
    // The busy state ends with the series, so the same call is now accepted without a notice.
    executor.setParameters();
    QVERIFY(catcher.notices.isEmpty());
    QCOMPARE(rec.texts(ip(2), 12345).count(kOsdX), 1);
}

void TestNodeCommandExecutor::restoreDefaults_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<QList<NodeTableRow>>("rows");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("addresses"); // in order, each with its whole series
    QTest::addColumn<bool>("audioDefault");
    QTest::addColumn<QString>("notice");

    const QString started = QStringLiteral("节点开始重启!"), missing = QStringLiteral("请选中或者勾选节点!");
    QTest::newRow("input, ticked rows, offline skipped")
        << int(Side::Input)
        << QList<NodeTableRow>{nodeRow(ip(3), true, true), nodeRow("127.0.0.9", false, true),
                               nodeRow(ip(2), true, true), nodeRow(ip(4), true, false)}
        << 3 << QStringList{ip(3), ip(2)} << true << started;
    // Restoring differs from setting here: checkedNodeIpList would leave out this offline row, but
    // restoreDefaults takes the current row as it is.
    QTest::newRow("output, current row without its status tested")
        << int(Side::Output) << QList<NodeTableRow>{nodeRow(ip(5), false, false)} << 0 << QStringList{ip(5)} << false
        << started;
    // The current row is the same offline row and would be accepted on its own, as the case above
    // shows. A ticked row therefore rules out the fallback, even when it is offline.
    QTest::newRow("every ticked row offline")
        << int(Side::Input) << QList<NodeTableRow>{nodeRow("127.0.0.9", false, true)} << 0 << QStringList{} << false
        << missing;
    QTest::newRow("no ticked and no current row")
        << int(Side::Output) << QList<NodeTableRow>{nodeRow(ip(5), true, false)} << -1 << QStringList{} << false
        << missing;
}

void TestNodeCommandExecutor::restoreDefaults()
{
    QFETCH(int, side);
    QFETCH(QList<NodeTableRow>, rows);
    QFETCH(int, current);
    QFETCH(QStringList, addresses);
    QFETCH(bool, audioDefault);
    QFETCH(QString, notice);
    Host host;
    host.side = Side(side);
    host.rows = rows;
    host.current = current;
    NodeCommandExecutor executor(&host);
    int confirmations = 0;
    // Answers yes only to the expected mode and title, so a different question leads to no sends
    // and a failed comparison.
    executor.setConfirm([&](int mode, const QString &title, const QString &) {
        ++confirmations;
        return mode == 1 && title == QStringLiteral("恢复默认");
    });
    MessageCatcher catcher;
    SendRecorder rec;
    executor.restoreDefaults();
    // The question is put once in each case, also in those that find no node, so it comes before
    // the search for targets.
    QCOMPARE(confirmations, 1);
    // The expected steps come from the same builder that makes the command series. The test
    // therefore covers targets, order, pauses and notices, while the payload texts are taken as
    // given.
    QList<NodeStep> expected;
    for (const QString &a : addresses)
        expected += NodeCommands::restoreDefaults(Side(side), a, audioDefault);
    QStringList expectedSends;
    // One entry per expected send, holding the pause after it. The steps send, pause of 50, send
    // give {50, 0}. A pause must follow a send, as last() needs a non-empty list.
    QList<int> gaps;
    for (const NodeStep &s : expected) {
        if (s.kind == NodeStep::Pause)
            gaps.last() = s.ms;
        else {
            expectedSends << s.address + QLatin1Char(':') + QString::number(s.port) + QLatin1Char(' ') + s.text;
            gaps << 0;
        }
    }
    QCOMPARE(sends(rec), expectedSends);
    // The pauses asked for between two sends (a reply wait adds its own).
    for (int i = 0; i + 1 < rec.records.size(); ++i)
        QVERIFY(rec.pausesBefore.at(i + 1) >= gaps.at(i));
    // The executor's own success or refusal notice is the last one, with kind 0 for a started
    // restart and 1 for a refusal.
    QCOMPARE(catcher.lastNoticeText(), notice);
    QCOMPARE(catcher.lastNoticeKind(), notice == QStringLiteral("节点开始重启!") ? 0 : 1);

    // A refused confirmation sends nothing.
    rec.clear();
    executor.setConfirm([](int, const QString &, const QString &) { return false; });
    executor.restoreDefaults();
    QVERIFY(rec.records.isEmpty());
}

// The page (and its executor) goes in the first pause of a restore-defaults series:
// nothing more is sent, no notice, and the guard is never touched again (the
// sanitizer build reports any use).
void TestNodeCommandExecutor::executorGoesDuringAPause()
{
    Host host;
    host.rows = {nodeRow(ip(2), true, true), nodeRow(ip(3), true, true)};
    host.current = 0;
    // The QPointer turns null when the object is deleted, which lets the test see the deletion
    // without touching the object.
    QPointer<NodeCommandExecutor> executor = new NodeCommandExecutor(&host);
    executor->setConfirm([](int, const QString &, const QString &) { return true; });
    MessageCatcher catcher;
    SendRecorder rec;
    // The watch is called as a pause begins and only posts a zero timer, so the deletion happens
    // in the pause's event loop while restoreDefaults is still on the stack.
    TimeSource::setPauseWatch([&](int) { QTimer::singleShot(0, [&] { delete executor.data(); }); });
    executor->restoreDefaults();
    // The watch is static and refers to a local variable, so it is removed as soon as the call is
    // over.
    TimeSource::setPauseWatch(nullptr);
    QVERIFY(executor.isNull());
    // Two nodes were due a whole series each; one datagram means that the run stopped at its first
    // pause.
    QCOMPARE(rec.records.size(), 1);
    QVERIFY(catcher.notices.isEmpty());
}

// A modal dialog runs other handlers: the page, with its executor or its uploader, may
// be deleted before the dialog returns. Nothing of them is touched afterwards, nothing
// is sent and nothing is said (the sanitizer build reports any use).
void TestNodeCommandExecutor::ownerGoesDuringADialog_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<bool>("uploaderGoes"); // else the executor goes
    QTest::newRow("restore-defaults question") << "restore" << false;
    QTest::newRow("colour dialog") << "colour" << false;
    QTest::newRow("picture dialog, executor goes") << "picture" << false;
    QTest::newRow("picture dialog, uploader goes") << "picture" << true;
}

void TestNodeCommandExecutor::ownerGoesDuringADialog()
{
    QFETCH(QString, dialog);
    QFETCH(bool, uploaderGoes);
    Host host;
    host.side = Side::Output;
    host.rows = {nodeRow(ip(5), true, true)};
    host.current = 0;
    QPointer<NodeCommandExecutor> executor = new NodeCommandExecutor(&host);
    QPointer<Uploader> uploader = new Uploader;
    executor->setUploader(uploader);
    // The size matches the picture accepted in uploadRefusals, so an empty result here is not due
    // to a rejected file.
    uploader->answer = jpgFile(QStringLiteral("gone.jpg"), 300 * 1024);
    // What the page's deletion does while a dialog is open: the owner goes in the
    // dialog's event loop.
    auto ownerGoes = [&] {
        // The cast gives both branches of the conditional the common type QObject pointer. The
        // pointer is then captured by value, as the timer runs after this variable may have gone
        // out of use.
        QObject *victim = uploaderGoes ? static_cast<QObject *>(uploader.data()) : executor.data();
        QTimer::singleShot(0, [victim] { delete victim; });
        // Stands for the dialog's own loop: the zero timer deletes the owner at once, and 20 ms
        // later the loop ends and the chooser returns to a caller whose owner is gone.
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    };
    // The answer is yes, and the colour chooser returns a valid red, so the caller has every
    // reason to go on except that its owner no longer exists.
    executor->setConfirm([&](int, const QString &, const QString &) {
        ownerGoes();
        return true;
    });
    executor->setColourChooser([&] {
        ownerGoes();
        return QColor(Qt::red);
    });
    uploader->duringDialog = ownerGoes;
    MessageCatcher catcher;
    SendRecorder rec;
    QPushButton button;
    if (dialog == QLatin1String("restore")) {
        executor->restoreDefaults();
    } else if (dialog == QLatin1String("colour")) {
        button.setObjectName(QStringLiteral("chooseOutputColorBut"));
        executor->onAdvancedButton(&button);
        // The button belongs to the test and outlives the executor; its look must not change after
        // the deletion.
        QVERIFY(button.styleSheet().isEmpty());
    } else {
        button.setObjectName(QStringLiteral("selectFileBut"));
        executor->onAdvancedButton(&button);
    }
    QVERIFY(uploaderGoes ? uploader.isNull() : executor.isNull());
    QVERIFY(rec.records.isEmpty());
    QVERIFY(catcher.notices.isEmpty());
    QVERIFY(!host.colour.isValid());
    QVERIFY(host.chosenFile.isEmpty());
    // Deletes whichever of the two is left; the QPointer of the other one is null, and deleting
    // null does nothing.
    delete executor.data();
    delete uploader.data();
}

void TestNodeCommandExecutor::colourAndSliderButtons()
{
    Host host;
    NodeCommandExecutor executor(&host);
    QPushButton button;
    // The executor tells its buttons apart by object name, so the spelling here must match the one
    // it compares with, letter for letter.
    button.setObjectName(QStringLiteral("chooseIntputColorBut"));
    executor.setColourChooser([] { return QColor(0x12, 0xab, 0xef); });
    executor.onAdvancedButton(&button);
    QCOMPARE(host.colour, QColor(0x12, 0xab, 0xef));
    // Background and text get the same colour, here from 0x12, 0xab, 0xef.
    QCOMPARE(button.styleSheet(), QStringLiteral("background-color: #12abef;color: #12abef;"));
    // A cancelled dialog: the colour is forgotten, the button keeps its look.
    executor.setColourChooser([] { return QColor(); });
    executor.onAdvancedButton(&button);
    QVERIFY(!host.colour.isValid());
    QCOMPARE(button.styleSheet(), QStringLiteral("background-color: #12abef;color: #12abef;"));

    QPushButton reset;
    reset.setObjectName(QStringLiteral("restoreDefaultBut"));
    SendRecorder rec;
    executor.onAdvancedButton(&reset);
    QCOMPARE(host.sliderResets, 1);
    QVERIFY(rec.records.isEmpty());
}

void TestNodeCommandExecutor::uploadRefusals()
{
    Host host;
    host.side = Side::Output;
    NodeCommandExecutor executor(&host);
    Uploader uploader;
    // The uploader stays owned by the caller. Declared after the executor, it is destroyed before
    // it, so the executor must not rely on it during its own destruction.
    executor.setUploader(&uploader);
    MessageCatcher catcher;
    QPushButton upload;
    upload.setObjectName(QStringLiteral("uploadFileBut"));
    // No picture has been chosen yet, which is a different refusal from a chosen picture that does
    // not qualify.
    executor.onAdvancedButton(&upload);
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("文件错误!"));

    QPushButton select;
    select.setObjectName(QStringLiteral("selectFileBut"));
    // Same picture content as the accepted one below, only padded to 100 KiB and not 300, so the
    // file size alone makes the difference.
    uploader.answer = jpgFile(QStringLiteral("small.jpg"), 100 * 1024);
    executor.onAdvancedButton(&select);
    // The path is shown even for a picture that will be refused; the refusal comes with the upload
    // click.
    QCOMPARE(host.chosenFile, uploader.answer);
    executor.onAdvancedButton(&upload);
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("图片不符合标准，请重新选择!"));

    // A good picture, but no node to take it: an upload to nobody never reports back.
    uploader.answer = jpgFile(QStringLiteral("good.jpg"), 300 * 1024);
    executor.onAdvancedButton(&select);
    QVERIFY(uploader.bImageValid);
    executor.onAdvancedButton(&upload);
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("请选中或者勾选节点!"));
    QVERIFY(!executor.uploadRunning());
}

void TestNodeCommandExecutor::uploadThenSetBaseMap()
{
    TftpdProcess tftpd;
    QString reason;
    // Without a usable tftpd the test is skipped, unless mustRun() demands it, in which case the
    // reason becomes a failure.
    if (!tftpd.start(ip(5), &reason)) {
        if (TftpdProcess::mustRun())
            QFAIL(qPrintable(reason));
        QSKIP(qPrintable(reason));
    }
    Host host;
    host.side = Side::Output;
    host.rows = {nodeRow(ip(5), true, true)};
    host.current = 0;
    NodeCommandExecutor executor(&host);
    Uploader uploader;
    executor.setUploader(&uploader);
    uploader.answer = jpgFile(QStringLiteral("upload.jpg"), 300 * 1024);
    QPushButton select, upload;
    select.setObjectName(QStringLiteral("selectFileBut"));
    upload.setObjectName(QStringLiteral("uploadFileBut"));
    executor.onAdvancedButton(&select);

    // When "setBaseMap" leaves, the node must hold the whole picture.
    QByteArray heldAtSetBaseMap = "<none>";
    SendRecorder rec;
    link->setSendTrace([&](const UdpCommunication::SendRecord &r) {
        rec.records << r;
        if (r.text.contains(QLatin1String("setBaseMap")))
            heldAtSetBaseMap = tftpd.file(QStringLiteral("bk.jpg"));
    });
    MessageCatcher catcher;
    executor.onAdvancedButton(&upload);
    // The click only starts the transfer. The busy dialog stays visible until the outcome has been
    // announced, which is awaited below.
    QVERIFY(executor.uploadRunning());
    QVERIFY(executor.busyDialog() && executor.busyDialog()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(catcher.lastNoticeText(), QStringLiteral("底图上传成功!"), 30000);
    QVERIFY(!executor.busyDialog()->isVisible());
    // The picture travels by TFTP, so the only datagram on the link is the command to show it.
    QCOMPARE(rec.texts(), QStringList{NodeJsonCommand::setBaseMapPicture()});
    QCOMPARE(rec.records.first().address, ip(5));
    QCOMPARE(rec.records.first().port, quint16(41234));
    QCOMPARE(heldAtSetBaseMap, uploader.imageByteArray);
    // The command has left, but the node applies it in its own turn, hence the polling.
    QTRY_COMPARE_WITH_TIMEOUT(config(5).values.value(QStringLiteral("kBaseMapModel")), QStringLiteral("picture"),
                              30000);

    // A failure report after the finish of the same upload says nothing.
    catcher.clear();
    emit uploader.uploadBaseMapFailed();
    QVERIFY(catcher.notices.isEmpty());
}

void TestNodeCommandExecutor::uploadWatchdog()
{
    Host host;
    host.side = Side::Output;
    host.rows = {nodeRow(ip(6), true, true)}; // no TFTP server there
    NodeCommandExecutor executor(&host);
    Uploader uploader;
    executor.setUploader(&uploader);
    // The uploader's own reports are not heard: only the page's watchdog can end it.
    QObject::disconnect(&uploader, SIGNAL(uploadBaseMapFailed()), &executor, nullptr);
    // A short limit in place of the executor's own. It is set, and the failure signal
    // disconnected, after setUploader and before the upload click.
    executor.setUploadWatchdogMs(300);
    uploader.answer = jpgFile(QStringLiteral("watch.jpg"), 300 * 1024);
    QPushButton select, upload;
    select.setObjectName(QStringLiteral("selectFileBut"));
    upload.setObjectName(QStringLiteral("uploadFileBut"));
    executor.onAdvancedButton(&select);
    MessageCatcher catcher;
    SendRecorder rec;
    executor.onAdvancedButton(&upload);
    QTRY_COMPARE_WITH_TIMEOUT(catcher.lastNoticeText(), QStringLiteral("底图上传失败: 127.0.0.6"), 30000);
    QVERIFY(!executor.busyDialog()->isVisible());
    // The upload counts as over once the failure is announced, so a finish signal from then on
    // belongs to nothing.
    QVERIFY(!executor.uploadRunning());
    // A late finish of that upload sends nothing.
    emit uploader.uploadBaseMapFinish();
    // The command to show the picture follows a finish only after kFinishDelayMs; twice that time
    // is enough for a wrongly scheduled one to appear.
    QTest::qWait(executor.kFinishDelayMs * 2);
    QVERIFY(rec.records.isEmpty());
}

// A failed upload names the nodes that did not get the picture, whatever ended their
// transfer; the nodes that got it are not named and no node is told to show it.
void TestNodeCommandExecutor::uploadFailureNamesNodes_data()
{
    QTest::addColumn<QString>("server");    // how the TFTP server on 127.0.0.7 behaves
    QTest::addColumn<bool>("withGoodNode"); // tftpd-hpa on 127.0.0.5 takes the picture too
    QTest::newRow("ERROR reply, beside a node that takes it") << "error" << true;
    QTest::newRow("no answer") << "silent" << false;
    QTest::newRow("over the transfer's deadline") << "slow" << false;
}

void TestNodeCommandExecutor::uploadFailureNamesNodes()
{
    QFETCH(QString, server);
    QFETCH(bool, withGoodNode);
    TftpdProcess tftpd;
    if (withGoodNode) {
        QString reason;
        if (!tftpd.start(ip(5), &reason)) {
            if (TftpdProcess::mustRun())
                QFAIL(qPrintable(reason));
            QSKIP(qPrintable(reason));
        }
    }
    FakeTftpServer fake;
    // Port 69 is the standard TFTP port, and the address lies outside those of the fake nodes, so
    // this server alone answers there.
    QVERIFY(fake.listen(QHostAddress(ip(7)), 69));
    // Filled only for the deadline case; the others run on real time. Declared before the executor
    // and the uploader, the fake clock outlives both.
    std::unique_ptr<FakeTime> time;
    qint64 start = 0;
    if (server == QLatin1String("error")) {
        fake.errorOnRequest = 3;
    } else if (server == QLatin1String("silent")) {
        // Far more than the few requests a client sends with maxRetry at 2, so no request is
        // answered.
        fake.ignoreRequests = 1000;
    } else {
        // Every block acknowledged just inside the retry time, 32 bytes at a time:
        // about two days for this picture.
        time.reset(new FakeTime);
        start = time->now();
        fake.oackBlockSize = 32;
        // Each data block moves the fake clock by 990 ms before it is acknowledged. No single wait
        // runs out, so only the limit on the whole transfer can end it.
        fake.onData = [&](quint16, int) {
            time->advance(990);
            return true;
        };
    }
    Host host;
    host.side = Side::Output;
    if (withGoodNode)
        host.rows << nodeRow(ip(5), true, true);
    host.rows << nodeRow(ip(7), true, true);
    NodeCommandExecutor executor(&host);
    Uploader uploader;
    executor.setUploader(&uploader);
    // The transfer clients exist as soon as the uploader does, so their limit can be lowered
    // before the upload starts.
    for (MyThread *client : uploader.threadList)
        client->maxRetry = 2; // a silent node is given up on after three seconds
    uploader.answer = jpgFile(QStringLiteral("named.jpg"), 300 * 1024);
    QPushButton select, upload;
    select.setObjectName(QStringLiteral("selectFileBut"));
    upload.setObjectName(QStringLiteral("uploadFileBut"));
    executor.onAdvancedButton(&select);
    MessageCatcher catcher;
    SendRecorder rec;
    executor.onAdvancedButton(&upload);
    QTRY_VERIFY_WITH_TIMEOUT(!executor.uploadRunning(), 60000);
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("底图上传失败: 127.0.0.7"));
    QCOMPARE(catcher.lastNoticeKind(), int(FHelper::ErrorNotice));
    QVERIFY(!executor.busyDialog()->isVisible());
    // The failure of one node does not spoil the transfer to the other: the good node holds the
    // whole picture.
    if (withGoodNode)
        QCOMPARE(tftpd.file(QStringLiteral("bk.jpg")), uploader.imageByteArray);
    if (time) {
        // Measured on the fake clock, the transfer must have run past the minimum deadline before
        // it was given up, so the failure did not come from an early error.
        QVERIFY(time->now() - start > MyThread::MinDeadlineMs);
        time->advance(10000); // the notice's own timers end before the clock goes
    }
    // Even the node that received the picture gets no command to show it, because the upload as a
    // whole failed.
    QVERIFY(rec.records.isEmpty());
}

// The test class is declared in a .cpp file, so its moc output has to be included here, after the
// class, for the Q_OBJECT parts to link.
VELKORA_ISOLATED_TEST_MAIN(TestNodeCommandExecutor)
#include "tst_nodecommandexecutor.moc"
