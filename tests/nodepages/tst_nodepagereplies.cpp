// Node replies written into the parameter tables of the input and output pages, as
// the link hands them over: only for the queried node while it is the visible
// current row, cleared when that row is hidden or gone; and once per page through
// the real link with fake nodes answering on 127.0.0.x.
#include "customizevolumeslider.h"
#include "fakenode.h"
#include "inputconfigurationwidget.h"
#include "inputoutputsettingswidget.h"
#include "msubcardmanage.h"
#include "nodepagesreset.h"
#include "outputconfigurationwidget.h"
#include "parametereditors.h"
#include "parameterrows.h"
#include "protocol/advancedrows.h"
#include "resources.h"
#include "udpcommunication.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {
// Order here is name, address, sync flag, role, uuid, version, which is not the column order of
// the node table. For uuid "in0" the name is the same text behind three spaces.
QStringList line(const QString &ip, const QString &uuid, const QString &sync = "true")
{
    return {"   " + uuid, ip, sync, "master", uuid, "v1"};
}

// A full encoder reply in which only the main stream's flag varies. The first sub stream has its
// own size with flag "0"; the second has flag "1" and no size, so its resolution text can come
// only from the flag. The audio fields let the same value serve setInputAudioInfo.
NODE_MEDIA_CONF encoderMedia(const QString &sameAsInput)
{
    NODE_MEDIA_CONF m;
    m.inputFormat = "1920x1080@60Hz";
    m.edid = "1080p";
    m.scanType = "P";
    m.inputModel = "HDMI";
    m.mainResolution = "1280x720";
    m.mainSameAsInput = sameAsInput;
    m.mainCodec = "H.265";
    m.mainFrameRate = "25";
    m.mainQuality = "高";
    m.sub0Resolution = "960x540";
    m.sub0SameAsInput = "0";
    m.sub1SameAsInput = "1";
    m.audioInputMode = "3.5mm";
    m.audioLoopOutMode = "HDMI";
    return m;
}
} // namespace

class TestNodePageReplies : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void onlyTheQueriedCurrentNode_data();
    void onlyTheQueriedCurrentNode();
    void sameAsInputTogglesFrameRate_data();
    void sameAsInputTogglesFrameRate();
    void inputAddressAndMessage();
    void inputAdvancedKinds_data();
    void inputAdvancedKinds();
    void outputDecodeAudioAndWallId();
    void outputAdvancedKinds();
    void clearedWhenCurrentRowHidden();
    void clearedWhenCurrentRowGone();
    void syncTexts();
    void englishTexts();
    void endToEndInput();
    void endToEndOutput();

private:
    // Makes row the current row and lets a query of its node run, the reply then
    // coming from that node.
    void query(NodePageBase *page, int row);
    // Reads the text of the current-value column, not the editor beside it. The two can differ, so
    // cases check editors separately through ParameterEditors.
    QString value(NodePageBase *page, int pg, int row) const { return page->settingsWidget()->currentValue(pg, row); }

    QTemporaryDir m_dir;
    UdpCommunication *link = nullptr;
    // Both pages are singletons that init replaces before every case, so a pointer taken from them
    // must not be kept across cases.
    InputConfigurationWidget *in = nullptr;
    OutputConfigurationWidget *out = nullptr;
};

void TestNodePageReplies::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // The saved node table lives in this directory. It is made here because the working directory
    // is a fresh temporary one.
    QDir().mkpath("config");
    initKitResources();
    link = UdpCommunication::getInstance();
    // Most cases call the page's writers directly and need no socket, so a shared network only
    // leaves the link unbound; the two end-to-end cases skip themselves.
    if (FakeNetwork::isIsolated()) {
        link->udpBind(QStringLiteral("127.0.0.1"));
        QVERIFY(link->isBound());
    }
}

// Gives each case new pages with three nodes per side in rows 0 to 2. Nodes that a case adds
// itself therefore start at row 3.
void TestNodePageReplies::init()
{
    // The query goes first, so the link no longer has a queried node while the pages are being
    // replaced.
    link->endQuery();
    link->bScan = false;
    // A null sender matches no node, so a reply is accepted only after query() or the real link
    // has set one.
    link->senderAddress = QHostAddress();
    resetNodePagesSingletons();
    // Removed between dropping the old pages and creating the new ones, so rows saved by an
    // earlier case cannot be loaded into this one.
    QFile::remove("config/inputOutput_Config.dat");
    in = InputConfigurationWidget::getInstance();
    out = OutputConfigurationWidget::getInstance();
    // Index i ends up in row i with an address ending in i + 1, so row 1 ends in 2 and row 2 in 3.
    // The uuids are in0 to in2 and out0 to out2.
    for (int i = 0; i < 3; ++i) {
        in->refreshInputNodeInfo(line(QString("10.0.0.%1").arg(i + 1), QString("in%1").arg(i)));
        out->refreshOutputNodeInfo(line(QString("10.0.1.%1").arg(i + 1), QString("out%1").arg(i)));
    }
}

void TestNodePageReplies::cleanupTestCase()
{
    // Ends the query before the pages go, and drops the pages while the application object still
    // exists, as widgets require.
    link->endQuery();
    resetNodePagesSingletons();
}

// Sets up all that a writer checks: the current row, the queried address and the sender. The
// sender is set by hand because cases then call the writers directly, without a datagram that
// would supply it.
void TestNodePageReplies::query(NodePageBase *page, int row)
{
    page->nodeTable()->setCurrentCell(row, 2);
    const QString ip = page->nodeTable()->item(row, 2)->text();
    link->startQuery(ip, page == in ? Protocol::NodeSide::Input : Protocol::NodeSide::Output);
    link->senderAddress = QHostAddress(ip);
}

void TestNodePageReplies::onlyTheQueriedCurrentNode_data()
{
    // Each situation other than the first breaks one condition of an otherwise valid query, so a
    // failing row points to the check that is missing.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("written");
    QTest::newRow("query of the current row") << "query" << true;
    QTest::newRow("no query") << "none" << false;
    QTest::newRow("reply from another node") << "other sender" << false;
    QTest::newRow("query of another row") << "other row" << false;
    QTest::newRow("current row hidden") << "hidden" << false;
}

// Every writer, the device message and peripheral replies (which the link hands on
// without a query) included, writes only the node being queried.
void TestNodePageReplies::onlyTheQueriedCurrentNode()
{
    QFETCH(QString, situation);
    QFETCH(bool, written);
    // Starts from a valid query of row 1 and then spoils one part of it. The other address belongs
    // to row 2, a node that is in the table, so a reply is not refused merely for being unknown.
    auto prepare = [&](NodePageBase *page, const QString &otherIp) {
        query(page, 1);
        if (situation == "none") {
            link->endQuery();
        } else if (situation == "other sender") {
            link->senderAddress = QHostAddress(otherIp);
        } else if (situation == "other row") {
            // Query and sender agree here; the only mismatch left is that row 1, not the queried
            // node, is current.
            link->startQuery(otherIp);
            link->senderAddress = QHostAddress(otherIp);
        } else if (situation == "hidden") {
            page->nodeTable()->setRowHidden(1, true);
        }
    };
    // One value serves both sides, since the input and the output page each show ioMode in their
    // own row.
    NODE_PARAM_CONF param;
    param.ioMode = "接收";
    const QString none;

    // Three writers for three different pages or replies share the one situation, so a writer that
    // forgets the check fails by itself.
    prepare(in, "10.0.0.3");
    in->setInputDeviceMsg("slot 4");
    in->setInputAdvancedInfo(param, int(InputAdvancedKind::Peripheral));
    in->setInputAddressInfo({"enc", "10.0.0.2"});
    QCOMPARE(value(in, NodePage::Network, NetworkRow::Location), written ? QString("slot 4") : none);
    QCOMPARE(value(in, NodePage::Advanced, InputAdvancedRow::IoMode), written ? QString("接收") : none);
    QCOMPARE(value(in, NodePage::Network, NetworkRow::Name), written ? QString("enc") : none);

    // The link holds a single query, so preparing the output page replaces the query made for the
    // input page. The input checks have to be finished by now.
    prepare(out, "10.0.1.3");
    out->setOutputDeviceMsg("slot 5");
    out->setOutputAdvancedInfo(param, int(OutputAdvancedKind::Peripheral));
    out->setOutputScodeInfo("wall-1");
    QCOMPARE(value(out, NodePage::Network, NetworkRow::Location), written ? QString("slot 5") : none);
    QCOMPARE(value(out, NodePage::Advanced, OutputAdvancedRow::IoMode), written ? QString("接收") : none);
    QCOMPARE(value(out, NodePage::Video, OutputVideoRow::WallUuid), written ? QString("wall-1") : none);
}

void TestNodePageReplies::sameAsInputTogglesFrameRate_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("enabled");
    // The order matters: the flag "1" disables the frame rate first, so the case shows that a
    // later "0" enables it again and brings back the size.
    QTest::newRow("same, then own size") << "1"
                                         << "0"
                                         << "1280x720" << true;
    QTest::newRow("own size, then same") << "0"
                                         << "1"
                                         << "与输入分辨率一致" << false;
    // With "2" neither branch applies, so the text and the disabled editor from the first reply
    // remain.
    QTest::newRow("unknown flag leaves both") << "1"
                                              << "2"
                                              << "与输入分辨率一致" << false;
}

void TestNodePageReplies::sameAsInputTogglesFrameRate()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, shown);
    QFETCH(bool, enabled);
    query(in, 2);
    // Two replies in a row without clearing between them: the second has to undo what the first
    // did to the text and to the editor.
    in->setInputEncodeInfo(encoderMedia(first));
    in->setInputEncodeInfo(encoderMedia(second));
    const QTableWidget *video = in->parameterTable(NodePage::Video);
    QCOMPARE(value(in, NodePage::Video, InputVideoRow::MainResolution), shown);
    // A stream that follows the input has no frame rate of its own to choose, so the whole editor
    // cell is disabled, not just its text.
    QCOMPARE(ParameterEditors::editorCell(video, InputVideoRow::MainFrameRate)->isEnabled(), enabled);
    // The other streams follow their own flags.
    QCOMPARE(value(in, NodePage::Video, InputVideoRow::Sub1Resolution), QStringLiteral("960x540"));
    // The row names are one ahead of the fields: Sub1 rows show the sub0 values and Sub2 rows the
    // sub1 values.
    QVERIFY(ParameterEditors::editorCell(video, InputVideoRow::Sub1FrameRate)->isEnabled());
    QCOMPARE(value(in, NodePage::Video, InputVideoRow::Sub2Resolution), QStringLiteral("与输入分辨率一致"));
    QVERIFY(!ParameterEditors::editorCell(video, InputVideoRow::Sub2FrameRate)->isEnabled());

    QCOMPARE(value(in, NodePage::Video, InputVideoRow::VideoInfo), QStringLiteral("1920x1080@60Hz"));
    // The row called InputMode shows the scan type "P", not inputModel, which is "HDMI" in this
    // reply.
    QCOMPARE(value(in, NodePage::Video, InputVideoRow::InputMode), QStringLiteral("P"));
    QCOMPARE(value(in, NodePage::Video, InputVideoRow::MainCodec), QStringLiteral("H.265"));
    QCOMPARE(value(in, NodePage::Video, InputVideoRow::MainQuality), QStringLiteral("高"));
    // The stream texts are built from the node's address and a number, 0 for the main stream and 1
    // for the sub stream. The address ends in 3 because row 2 is queried.
    QCOMPARE(value(in, NodePage::Video, InputVideoRow::RtspMain), QStringLiteral("rtsp://10.0.0.3/0"));
    QCOMPARE(value(in, NodePage::Video, InputVideoRow::RtspSub), QStringLiteral("rtsp://10.0.0.3/1"));
    // The encoder reply leaves audio to this separate call, although both take the same structure.
    in->setInputAudioInfo(encoderMedia(first));
    QCOMPARE(value(in, NodePage::Audio, AudioRow::InputMode), QStringLiteral("3.5mm"));
    QCOMPARE(value(in, NodePage::Audio, AudioRow::OutputMode), QStringLiteral("HDMI"));
}

void TestNodePageReplies::inputAddressAndMessage()
{
    query(in, 0);
    const QTableWidget *net = in->parameterTable(NodePage::Network);
    // Collects the box values in row order, so that a dotted quad can be compared as four numbers.
    auto boxes = [net](int row) {
        QList<int> values;
        for (const QSpinBox *box : ParameterEditors::spinBoxes(net, row))
            values << box->value();
        return values;
    };
    // The entries are name, address, mask, gateway and MAC, in that order. The address must reach
    // both the value text and the four boxes.
    in->setInputAddressInfo({"Hall", "192.168.1.10", "255.255.255.0", "192.168.1.1", "00:11:22:33:44:55"});
    QCOMPARE(value(in, NodePage::Network, NetworkRow::Ip), QStringLiteral("192.168.1.10"));
    QCOMPARE(boxes(NetworkRow::Ip), (QList<int>{192, 168, 1, 10}));
    QCOMPARE(boxes(NetworkRow::SubnetMask), (QList<int>{255, 255, 255, 0}));
    QCOMPARE(ParameterEditors::lineEdit(net, NetworkRow::Mac)->text(), QStringLiteral("00:11:22:33:44:55"));

    // A text that is no dotted quad leaves the boxes; missing entries read as empty.
    in->setInputAddressInfo({"Hall", "10.0.0"});
    QCOMPARE(value(in, NodePage::Network, NetworkRow::Ip), QStringLiteral("10.0.0"));
    // The text column now reads the incomplete address while the boxes keep the last full one,
    // 192, 168, 1, 10. Three parts are not enough to fill four boxes.
    QCOMPARE(boxes(NetworkRow::Ip), (QList<int>{192, 168, 1, 10}));
    // The earlier reply had a gateway, so an empty text here means that the short list cleared it
    // rather than left it.
    QCOMPARE(value(in, NodePage::Network, NetworkRow::Gateway), QString());
}

void TestNodePageReplies::inputAdvancedKinds_data()
{
    // The casts to int in the rows below are needed because QtTest requires the streamed type to
    // match the column's type exactly.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    QTest::newRow("osd") << 0 << int(InputAdvancedRow::OsdContent) << "Lobby";
    QTest::newRow("kvm") << 1 << int(InputAdvancedRow::KvmSingleControl) << "abs";
    QTest::newRow("sync") << 2 << int(InputAdvancedRow::SyncMasterIp) << "10.0.0.9";
    QTest::newRow("crop") << 3 << int(InputAdvancedRow::CropHeight) << "540";
    // A TTL of -1 is shown as it came; the writer does not treat a negative value as empty.
    QTest::newRow("network") << 4 << int(InputAdvancedRow::McastTtl) << "-1";
    QTest::newRow("lcd") << 5 << int(InputAdvancedRow::LcdCustomText) << "hello";
    QTest::newRow("product name") << 6 << int(InputAdvancedRow::ProductName) << "VK-HW";
    // Kind 7 appears twice because one peripheral reply fills the serial rows and the infrared row
    // together.
    QTest::newRow("rs232") << 7 << int(InputAdvancedRow::Rs232Baud) << "9600";
    QTest::newRow("ir") << 7 << int(InputAdvancedRow::IrSend) << "启用";
    // Kind 8 is past the known ones and must write nothing, even though the structure holds a text
    // for this row.
    QTest::newRow("unknown kind") << 8 << int(InputAdvancedRow::OsdContent) << "";
}

void TestNodePageReplies::inputAdvancedKinds()
{
    QFETCH(int, kind);
    QFETCH(int, row);
    QFETCH(QString, expected);
    // Values for all kinds are filled in at once, so the kind passed to the writer, and not an
    // empty field, decides which rows change.
    NODE_PARAM_CONF p;
    p.osdName = "Lobby";
    p.osdColor = "#ff8000";
    p.kvmChipModel = "abs";
    p.syncMasterIp = "10.0.0.9";
    p.cropHeight = "540";
    p.encoderTtl = "-1";
    p.lcdSmallBuf = "hello";
    p.hwName = "VK-HW";
    p.rs232Baud = "9600";
    p.irSend = "启用";
    query(in, 0);
    in->setInputAdvancedInfo(p, kind);
    // The page index 3 is the advanced page, the same one that NodePage::Advanced names below.
    QCOMPARE(value(in, 3, row), expected);
    // Rows no reply writes stay as they were.
    QCOMPARE(value(in, NodePage::Advanced, InputAdvancedRow::MasterSlave), QString());

    const QPushButton *colour = ParameterEditors::button(in->parameterTable(NodePage::Advanced),
                                                         InputAdvancedRow::OsdFontColour);
    QVERIFY(colour);
    // The colour reaches the button through its style sheet, and only with kind 0. For other kinds
    // the test makes sure that a filled osdColor does not leak onto the button.
    QCOMPARE(colour->styleSheet().contains("#ff8000"), kind == 0);
}

void TestNodePageReplies::outputDecodeAudioAndWallId()
{
    query(out, 2);
    CustomizeVolumeSlider *volume = ParameterEditors::slider(out->parameterTable(NodePage::Audio), AudioRow::Volume);
    QVERIFY(volume);
    // A position unlike the reported 70, so that the last slider check can tell whether the reply
    // moved it.
    volume->slider()->setValue(30);
    NODE_MEDIA_CONF m;
    m.maxDecodeResolution = "3840x2160";
    m.decodeChannels = "4";
    m.outputResolution = "1920x1080_60";
    m.outputInterface = "HDMI";
    m.forceOutput = "是";
    m.colourSpace = "RGB";
    m.kvmOsd = "开启";
    m.tickModule = "主";
    m.tickAuto = "关闭";
    m.decoderAudioInput = "HDMI";
    m.decoderAudioOutput = "3.5mm";
    m.decoderVolume = "70";
    out->setOutputDecodeInfo(m);
    out->setOutputAudioInfo(m);
    // The order follows the row numbers from MaxDecodeResolution on: index 0 is that row, index 2
    // the output resolution, index 8 the automatic tick. Inserting or moving a video row breaks
    // the match unless this list changes with it.
    const QStringList expected{"3840x2160", "4", "1920x1080_60", "HDMI", "是", "RGB", "开启", "主", "关闭"};
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(value(out, NodePage::Video, OutputVideoRow::MaxDecodeResolution + i), expected.at(i));
    QCOMPARE(value(out, NodePage::Audio, AudioRow::OutputMode), QStringLiteral("3.5mm"));
    QCOMPARE(value(out, NodePage::Audio, AudioRow::Volume), QStringLiteral("70"));
    // The volume reply changes only the value column, 70, and leaves the operator's slider at 30.
    // The colour sliders in outputAdvancedKinds behave differently and follow the reply.
    QCOMPARE(volume->slider()->value(), 30);

    // The state is matched by address, not by selection: an address ending in 3 is row 2, and the
    // text goes into column 4.
    out->setOutputNodeState("10.0.1.3", "1080P60");
    QCOMPARE(out->nodeTable()->item(2, 4)->text(), QStringLiteral("1080P60"));
}

void TestNodePageReplies::outputAdvancedKinds()
{
    query(out, 0);
    const QTableWidget *adv = out->parameterTable(NodePage::Advanced);
    NODE_PARAM_CONF p;
    p.ctrlProtocol = "json";
    p.osdDebug = "1(仅显示IP)";
    p.baseMapMode = "图片";
    p.picturePath = "bk.jpg";
    p.pictureX = "0";
    p.pictureY = "0";
    p.pictureWidth = "1920";
    p.pictureHeight = "1080";
    // A placeholder used as data. It has to come out unchanged in the crop text; filling the text
    // by chained arg() calls would put the next value in its place.
    p.pictureCropWidth = "%1";
    p.luma = "50";
    // Not a number on purpose, to see what the slider does with it.
    p.contrast = "loud";
    p.tickModule = "从";
    out->setOutputAdvancedInfo(p, int(OutputAdvancedKind::System));
    QCOMPARE(value(out, NodePage::Advanced, OutputAdvancedRow::Protocol), QStringLiteral("json"));
    QCOMPARE(value(out, NodePage::Advanced, OutputAdvancedRow::IpShowMode), QStringLiteral("1(仅显示IP)"));

    out->setOutputAdvancedInfo(p, int(OutputAdvancedKind::BaseMap));
    QCOMPARE(value(out, NodePage::Advanced, OutputAdvancedRow::BaseMapSize),
             QStringLiteral("X: 0 Y: 0 W: 1920 H: 1080"));
    QCOMPARE(value(out, NodePage::Advanced, OutputAdvancedRow::BaseMapCrop), QStringLiteral("X:  Y:  W: %1 H: "));
    // The reply also selects the mode in the editor, and that selection is what switches the rows
    // checked next.
    QCOMPARE(ParameterEditors::comboBox(adv, OutputAdvancedRow::BaseMapMode)->currentText(), QStringLiteral("图片"));
    // The picture mode shows its rows.
    QVERIFY(!adv->isRowHidden(OutputAdvancedRow::BaseMapName));
    // The two sets of rows exclude each other: in picture mode the background colour has no use
    // and is hidden.
    QVERIFY(adv->isRowHidden(OutputAdvancedRow::BackgroundColour));

    out->setOutputAdvancedInfo(p, int(OutputAdvancedKind::Colour));
    QCOMPARE(value(out, NodePage::Advanced, OutputAdvancedRow::Luma), QStringLiteral("50"));
    // A colour reply sets the value text, the slider and the slider's label, and all three must
    // agree on 50.
    QCOMPARE(ParameterEditors::slider(adv, OutputAdvancedRow::Luma)->slider()->value(), 50);
    QCOMPARE(ParameterEditors::slider(adv, OutputAdvancedRow::Luma)->valueLabel()->text(), QStringLiteral("50"));
    // Moves the slider off 0 first. The unreadable "loud" then takes it back to 0, which could not
    // be seen if it had been there already.
    ParameterEditors::slider(adv, OutputAdvancedRow::Contrast)->slider()->setValue(40);
    out->setOutputAdvancedInfo(p, int(OutputAdvancedKind::Colour));
    QCOMPARE(ParameterEditors::slider(adv, OutputAdvancedRow::Contrast)->slider()->value(), 0);
    QCOMPARE(value(out, NodePage::Advanced, OutputAdvancedRow::MasterSlave), QStringLiteral("从"));

    p.luma = "10";
    // Kind 5 must leave the colour rows alone: luma is 10 in the structure now, but the page goes
    // on showing 50.
    out->setOutputAdvancedInfo(p, 5);
    QCOMPARE(value(out, NodePage::Advanced, OutputAdvancedRow::Luma), QStringLiteral("50"));
}

// Values of a node are never left beside another node's row: when the row is hidden
// (a scan marks it offline in the default group, another group is chosen) the pages
// are emptied, and later replies of that query are dropped.
void TestNodePageReplies::clearedWhenCurrentRowHidden()
{
    // Row 1 is filled through two writers, so that the clearing can be checked on the network and
    // the video page.
    query(in, 1);
    in->setInputDeviceMsg("slot 4");
    in->setInputEncodeInfo(encoderMedia("0"));
    // Adding the group also filters the table by it. Row 1 is not a member, gets hidden, and so
    // takes its values with it.
    in->addInputGroup("A", 1);
    QVERIFY(in->nodeTable()->isRowHidden(1));
    QCOMPARE(value(in, NodePage::Network, NetworkRow::Location), QString());
    QCOMPARE(value(in, NodePage::Video, InputVideoRow::VideoInfo), QString());
    // The query is still running and row 1 is still current; being hidden is the only reason why
    // this reply is dropped.
    in->setInputDeviceMsg("slot 4");
    QCOMPARE(value(in, NodePage::Network, NetworkRow::Location), QString());

    // Back in the default group the row is visible again, but offline rows are not.
    in->setInputHeaderViewComboBoxCurruntGroupIndex(in->groupComboBox()->itemText(0));
    // Showing the row does not bring the old values back. The same query counts again, though, so
    // a new reply is written.
    in->setInputDeviceMsg("slot 4");
    QCOMPARE(value(in, NodePage::Network, NetworkRow::Location), QStringLiteral("slot 4"));
    // Changing the status text alone hides nothing; the filter has to run again, which the next
    // call does.
    in->nodeTable()->item(1, 3)->setText("离线");
    in->onComboBoxActivated();
    QCOMPARE(value(in, NodePage::Network, NetworkRow::Location), QString());

    // Filtering that keeps the row visible keeps the values.
    query(in, 2);
    in->setInputDeviceMsg("slot 6");
    // A new node makes the table filter once more. The current row stays visible throughout, so
    // its values must not be cleared.
    in->refreshInputNodeInfo(line("10.0.0.9", "in9"));
    QCOMPARE(value(in, NodePage::Network, NetworkRow::Location), QStringLiteral("slot 6"));
}

void TestNodePageReplies::clearedWhenCurrentRowGone()
{
    query(out, 1);
    out->setOutputDeviceMsg("slot 5");
    // Saves the three rows so that the read below can rebuild the table from the file. The current
    // row then no longer is the one whose values are shown.
    out->writeNodeTable();
    out->settingsWidget()->readOutputConfig();
    // Still 3 and not 6: reading replaces the rows rather than appending to them.
    QCOMPARE(out->nodeTable()->rowCount(), 3);
    QCOMPARE(value(out, NodePage::Network, NetworkRow::Location), QString());
}

void TestNodePageReplies::syncTexts()
{
    // The new rows are 3 and 4 on the input page and 3 to 5 on the output page, after the three
    // from init. The second flag is "TRUE" to show that only the lower-case "true" counts as
    // synchronised.
    in->refreshInputNodeInfo({"a", "10.0.0.7", "true", "master", "s1", "v"});
    in->refreshInputNodeInfo({"a", "10.0.0.8", "TRUE", "slave", "s2", "v"});
    out->refreshOutputNodeInfo({"a", "10.0.1.7", "true", "master", "s1", "v"});
    out->refreshOutputNodeInfo({"a", "10.0.1.8", "true", "slave", "s2", "v"});
    out->refreshOutputNodeInfo({"a", "10.0.1.9", "false", "master", "s3", "v"});
    const QTableWidget *it = in->nodeTable();
    const QTableWidget *ot = out->nodeTable();
    // The input page puts the sync text on a line of its own; the output page keeps it on the same
    // line as the role.
    QCOMPARE(it->item(3, 6)->text(), QStringLiteral("master\n(已同步)"));
    QCOMPARE(it->item(4, 6)->text(), QStringLiteral("slave\n(未同步)"));
    QCOMPARE(ot->item(3, 6)->text(), QStringLiteral("master(已同步)"));
    // A synchronised master is blue and a synchronised slave green. An unsynchronised node is
    // white, here tried with a master and in englishTexts with a slave.
    QCOMPARE(ot->item(3, 6)->foreground().color(), QColor(0, 154, 244));
    QCOMPARE(ot->item(4, 6)->foreground().color(), QColor(51, 183, 139));
    QCOMPARE(ot->item(5, 6)->text(), QStringLiteral("master(未同步)"));
    QCOMPARE(ot->item(5, 6)->foreground().color(), QColor(255, 255, 255));
    QCOMPARE(ot->item(5, 1)->text(), QStringLiteral("-1"));
}

void TestNodePageReplies::englishTexts()
{
    QTranslator english;
    // The catalogue is a compiled-in resource, registered by initKitResources in the set-up;
    // without that the load fails.
    QVERIFY(english.load(QStringLiteral(":/Language/en_CN.qm")));
    QCoreApplication::installTranslator(&english);
    // Texts are translated when a page is built and a row is added, so the pages from the regular
    // init would still show the source language.
    init(); // pages built under the English catalogue
    QCOMPARE(in->groupComboBox()->itemText(0), QStringLiteral("Default group"));
    QCOMPARE(in->nodeTable()->item(0, 3)->text(), QStringLiteral("On line"));
    QCOMPARE(in->nodeTable()->item(0, 6)->text(), QStringLiteral("master\n(synchronized)"));
    out->refreshOutputNodeInfo({"a", "10.0.1.7", "false", "slave", "e1", "v"});
    QCOMPARE(out->nodeTable()->item(3, 6)->text(), QStringLiteral("slave(unsynchronized)"));
    QCOMPARE(out->nodeTable()->item(3, 6)->foreground().color(), QColor(255, 255, 255));
    // Online rows in English are listed in the default group.
    QVERIFY(!in->nodeTable()->isRowHidden(0));
    // The master/slave column and the advanced page's group of that name.
    for (NodePageBase *page : {static_cast<NodePageBase *>(in), static_cast<NodePageBase *>(out)})
        QCOMPARE(page->nodeTable()->horizontalHeaderItem(6)->text(), QStringLiteral("Master-slave"));
    QCOMPARE(out->parameterTable(NodePage::Advanced)->item(OutputAdvancedRow::MasterSlaveHeader, 0)->text(),
             QStringLiteral("Master-slave"));

    query(in, 0);
    in->setInputEncodeInfo(encoderMedia("1"));
    QCOMPARE(value(in, NodePage::Video, InputVideoRow::MainResolution),
             QStringLiteral("Consistent with input resolution"));
    // Texts the link prepared are written as they come.
    QCOMPARE(value(in, NodePage::Video, InputVideoRow::MainQuality), QStringLiteral("高"));
    // If a check above fails and returns early, the translator's destructor removes it from the
    // application instead, so later cases do not run in English.
    QCoreApplication::removeTranslator(&english);
}

// An input node answers its encoder query through the real link; another node's
// answer during the query changes only its own state column.
void TestNodePageReplies::endToEndInput()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs the test network namespace");
    FakeNode queried(FakeNode::Input, "127.0.0.2");
    FakeNode other(FakeNode::Input, "127.0.0.3");
    QVERIFY2(queried.start(), qPrintable(queried.errorString()));
    QVERIFY2(other.start(), qPrintable(other.errorString()));
    in->refreshInputNodeInfo(line("127.0.0.2", "fake2"));
    in->refreshInputNodeInfo(line("127.0.0.3", "fake3"));
    in->nodeTable()->setCurrentCell(3, 2);
    // Unlike in query(), no sender is set: here the link must take it from the datagrams that
    // arrive.
    link->startQuery("127.0.0.2", Protocol::NodeSide::Input);

    // Builds the section text a node sends, with only the input width and the same-as-input flag
    // varying. The own size stays 1280x720, so it is shown for flag "0" only.
    auto venc = [](const QByteArray &width, const QByteArray &same) {
        return "[venc]\nkChn0_VI_W=" + width + "\nkChn0_VI_H=1080\nkChn0_SrcFrmRate=60\nkChn0_M_VENC_SAME_INPUT=" + same
               + "\nkChn0_M_VENC_W=1280\nkChn0_M_VENC_H=720\nkChn0_Osd_Name=Gate\n";
    };
    QVERIFY(other.sendFrom(12345, QHostAddress("127.0.0.1"), 41234, venc("3840", "1")));
    // Waiting here makes sure the other node's answer has been handled before the queried node
    // speaks. The state column is updated for any known node, queried or not, which is why it can
    // serve as the signal.
    QTRY_VERIFY_WITH_TIMEOUT(in->nodeTable()->item(4, 4)->text().contains("3840"), 30000);
    QVERIFY(queried.sendFrom(12345, QHostAddress("127.0.0.1"), 41234, venc("1920", "0")));
    // The macro keeps the event loop running while it waits, for up to 30 seconds; a plain
    // comparison would run before the datagram was read.
    QTRY_VERIFY_WITH_TIMEOUT(in->nodeTable()->item(3, 4)->text().contains("1920"), 30000);
    QVERIFY(value(in, NodePage::Video, InputVideoRow::VideoInfo).contains("1920"));
    QVERIFY(value(in, NodePage::Video, InputVideoRow::MainResolution).contains("1280"));
    QCOMPARE(value(in, NodePage::Video, InputVideoRow::RtspMain), QStringLiteral("rtsp://127.0.0.2/0"));
    // One datagram feeds more than the video page: its OSD name lands on the advanced page as
    // well.
    QCOMPARE(value(in, NodePage::Advanced, InputAdvancedRow::OsdContent), QStringLiteral("Gate"));
    link->endQuery();
}

void TestNodePageReplies::endToEndOutput()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs the test network namespace");
    FakeNode decoder(FakeNode::Output, "127.0.0.4");
    QVERIFY2(decoder.start(), qPrintable(decoder.errorString()));
    out->refreshOutputNodeInfo(line("127.0.0.4", "fake4"));
    out->nodeTable()->setCurrentCell(3, 2);
    link->startQuery("127.0.0.4", Protocol::NodeSide::Output);
    // Output nodes answer from another port than input nodes, 41234 instead of 12345, and with a
    // section named software.
    QVERIFY(decoder.sendFrom(41234, QHostAddress("127.0.0.1"), 41234,
                             "[software]\nkVdecWidth=3840\nkVdecHeight=2160\nkVoIntfSync=1920x1080_60\n"
                             "kLuma=64\nkBaseMapModel=picture\n"));
    // The output page uses the reported output format as the state text, so the wait can look for
    // the exact string.
    QTRY_COMPARE_WITH_TIMEOUT(out->nodeTable()->item(3, 4)->text(), QStringLiteral("1920x1080_60"), 30000);
    // Width and height arrive as two keys and are joined with an x, 3840 and 2160 giving
    // 3840x2160.
    QCOMPARE(value(out, NodePage::Video, OutputVideoRow::MaxDecodeResolution), QStringLiteral("3840x2160"));
    QCOMPARE(value(out, NodePage::Video, OutputVideoRow::OutputResolution), QStringLiteral("1920x1080_60"));
    QCOMPARE(value(out, NodePage::Advanced, OutputAdvancedRow::Luma), QStringLiteral("64"));
    QCOMPARE(
        ParameterEditors::slider(out->parameterTable(NodePage::Advanced), OutputAdvancedRow::Luma)->slider()->value(),
        64);
    // The node's word "picture" is turned into the display text before the page gets it, since the
    // writers store texts as they come.
    QCOMPARE(value(out, NodePage::Advanced, OutputAdvancedRow::BaseMapMode), QStringLiteral("图片"));
    link->endQuery();
}

// Supplies the main function. The moc include has to follow the class, because the generated code
// refers to its full definition.
VELKORA_ISOLATED_TEST_MAIN(TestNodePageReplies)
#include "tst_nodepagereplies.moc"
