/*
 * Drives a real settings page the way an operator would and checks the messages and widget changes
 * that follow. A case appends a row whose address belongs to a fake node, clicks it, fills editors
 * and asks the page's command handler to send, while a SendRecorder collects the texts for
 * comparison with exact JSON. The link and the scan modes are shared by the whole process, so they
 * are put back before each case. Without an isolated network the set-up skips, and Qt then runs
 * none of the cases.
 */
#include <QtTest>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "customizevolumeslider.h"
#include "fakenode.h"
#include "fakenodeconfig.h"
#include "fhelper.h"
#include "inputoutputsettingswidget.h"
#include "messagecatcher.h"
#include "nodepagecommands.h"
#include "parametereditors.h"
#include "parameterrows.h"
#include "sendrecorder.h"
#include "udpcommunication.h"

// The commands read from a real node settings page: which editor of which row feeds
// which key, on each parameter page of both sides, and the page's writes back (node
// name, cleared values, chosen file, sliders).
namespace {

using Side = Protocol::NodeSide;

// Column texts of a node row: name, ID, IP, status, state, version, role.
QStringList nodeTexts(const QString &name, const QString &ip, bool online = true)
{
    // The status text decides whether a row gets commands: restoreDefaultsFromTheBar ticks an
    // online and an offline row, and the offline one must receive nothing.
    return {name,
            QStringLiteral("1"),
            ip,
            online ? QStringLiteral("在线") : QStringLiteral("离线"),
            QString(),
            QStringLiteral("v1"),
            QStringLiteral("slave")};
}

// How a case sets up one row before "设置".
enum Action { Combo, Line, Spins, Slider, Current };
// One edit of a data-driven case. The action decides which field is read: Spins takes numbers, the
// others take text, and Slider converts it with toInt.
struct RowSetting
{
    int row;
    Action action;
    QString text;       // combo choice text, line text, slider value, current value
    // Needs exactly one entry per spin box of the row, four for a mask and one for OsdX, because
    // the sizes are compared before any box is set.
    QList<int> numbers; // spin boxes
    // False edits the row without ticking it. Current ignores this flag, since that branch goes
    // straight to the next setting.
    bool tick = true;
};

} // namespace

// Lets the list travel through addColumn and QFETCH. The macro specialises a global Qt template,
// so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<RowSetting>)

class TestNodePageCommands : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    FakeNodeSet m_nodes; // input 127.0.0.2, output 127.0.0.3
    // Keeps the served configurations alive for the whole run. Being declared after m_nodes, the
    // list is destroyed before the nodes are.
    QList<std::shared_ptr<FakeNodeConfig>> m_configs;
    UdpCommunication *link = nullptr;

    // The cast gives null if the page has a handler of another type. Callers use the result at
    // once, so they depend on the page having a NodePageCommands.
    static NodePageCommands *commandsOf(InputOutputSettingsWidget &page)
    {
        return dynamic_cast<NodePageCommands *>(page.commandHandler());
    }

    // A page with one online node row (the fake node of its side) clicked, showing pageIndex.
    void clickNode(InputOutputSettingsWidget &page, int pageIndex)
    {
        // The address doubles as the tail of the row's uuid, which is how renameWritesTheNodeTable
        // finds the row again after it has moved.
        const QString ip = page.isInputMode() ? QStringLiteral("127.0.0.2") : QStringLiteral("127.0.0.3");
        QVERIFY(page.appendNodeRow(nodeTexts(QStringLiteral("node"), ip), 0, QStringLiteral("uuid-") + ip));
        page.stackedWidget()->setCurrentIndex(pageIndex);
        // Making a cell current does not emit cellClicked, so the signal is emitted by hand to run
        // what a mouse click would run.
        page.nodeTable()->setCurrentCell(0, 2);
        emit page.nodeTable()->cellClicked(0, 2);
        // A failed check in this helper returns only from the helper; the calling case carries on
        // after it.
        QCOMPARE(page.clickedRow(), 0);
        QVERIFY(page.nodeTable()->isRowChecked(0));
    }

private slots:
    void initTestCase();
    void init();
    void setReadsTheEditors_data();
    void setReadsTheEditors();
    void renameWritesTheNodeTable();
    void rowClickClearsEveryPage();
    void restoreDefaultsFromTheBar();
    void advancedButtons();
};

void TestNodePageCommands::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Relative paths now resolve inside the temporary directory, so files written by the pages do
    // not land in the build tree.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // Comes before the bind and the fake nodes, so that no socket is opened on a shared network.
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    link = UdpCommunication::getInstance();
    link->udpBind(QStringLiteral("127.0.0.1"));
    QVERIFY(link->isBound());
    QVERIFY2(m_nodes.start(1, 1), qPrintable(m_nodes.errorString()));
    for (FakeNode *n : m_nodes.nodes())
        m_configs << serveNodeConfiguration(*n);
}

void TestNodePageCommands::init()
{
    // These are statics, so a mode left by one case would still hold in the next.
    FHelper::inputScanMode = Protocol::kScanNormal;
    FHelper::outputScanMode = Protocol::kScanNormal;
    // Clicking a row starts a query on the shared link, and it would otherwise outlive the case's
    // page.
    link->endQuery();
}

void TestNodePageCommands::setReadsTheEditors_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<QList<RowSetting>>("settings");
    QTest::addColumn<QString>("expected"); // the first command to the node

    const int in = int(Side::Input), out = int(Side::Output);
    // Only the mask is ticked, yet the command carries address, gateway and MAC too: values of
    // unticked rows are filled in from the current column.
    QTest::newRow("in net: mask editor")
        << in << 0
        << QList<RowSetting>{{NetworkRow::Ip, Current, "127.0.0.2"},
                             {NetworkRow::Gateway, Current, "127.0.0.1"},
                             {NetworkRow::Mac, Current, "02:00:00:00:01:02"},
                             {NetworkRow::SubnetMask, Spins, QString(), {255, 255, 0, 0}}}
        << R"({"Function":"setNet","Type":"System","Value":[{"gateway":"127.0.0.1","ip":"127.0.0.2","mac":"02:00:00:00:01:02","mask":"255.255.0.0","name":"eth0"}]})";
    // The codec choice H.265 becomes the number 265, and the current text 1920x1080 is split into
    // venc_w 1920 and venc_h 1080. High quality gives the 15000 bit rate here.
    QTest::newRow("in video: main codec")
        << in << 1
        << QList<RowSetting>{{InputVideoRow::Edid, Current, "1080p"},
                             {InputVideoRow::MainResolution, Current, "1920x1080"},
                             {InputVideoRow::MainFrameRate, Current, "30"},
                             {InputVideoRow::MainQuality, Current, "高"},
                             {InputVideoRow::MainCodec, Combo, "H.265"}}
        << R"({"Function":"setVenc","Type":"System","Value":{"bit_rate":15000,"channel":"chn0","name":"main","venc_dstframerate":30,"venc_h":1080,"venc_same_as_input":0,"venc_type":265,"venc_w":1920}})";
    // Choosing the input's resolution sends venc_same_as_input 1 with width and height 0. H.264
    // goes out as 96, and the rows called Sub1 address the stream named sub0.
    QTest::newRow("in video: typed frame rate of sub stream 1")
        << in << 1
        << QList<RowSetting>{{InputVideoRow::Sub1Resolution, Combo, "与输入分辨率一致"},
                             {InputVideoRow::Sub1Codec, Current, "H.264"},
                             {InputVideoRow::Sub1FrameRate, Line, "25"},
                             {InputVideoRow::Sub1Quality, Current, "低"}}
        << R"({"Function":"setVenc","Type":"System","Value":{"bit_rate":4000,"channel":"chn0","name":"sub0","venc_dstframerate":25,"venc_h":0,"venc_same_as_input":1,"venc_type":96,"venc_w":0}})";
    // The yes/no text turns into a JSON boolean, so "否" is sent as false rather than as a string.
    QTest::newRow("out video: output format")
        << out << 1
        << QList<RowSetting>{{OutputVideoRow::OutputResolution, Current, "1920x1080_60"},
                             {OutputVideoRow::ForceOutput, Current, "否"},
                             {OutputVideoRow::ColorSpace, Current, "RGB"},
                             {OutputVideoRow::OutputFormat, Combo, "DVI"}}
        << R"({"Function":"setVo","Type":"System","Value":{"force_output":false,"intfsync":"1920x1080_60","vo_output_colorspace":"RGB","vo_output_model":"DVI"}})";
    QTest::newRow("in audio: input mode")
        << in << 2 << QList<RowSetting>{{AudioRow::OutputMode, Current, "HDMI"}, {AudioRow::InputMode, Combo, "3.5mm"}}
        << R"({"Function":"setAudio","Type":"System","Value":{"ai_codformat":0,"ai_mode":"3.5mm","ao_mode":"HDMI"}})";
    // The slider's 30 is sent as 30 - 100 = -70.
    QTest::newRow("out audio: volume slider")
        << out << 2
        << QList<RowSetting>{{AudioRow::InputMode, Current, "HDMI"},
                             {AudioRow::OutputMode, Current, "HDMI"},
                             {AudioRow::Volume, Slider, "30"}}
        << R"({"Function":"setAudio","Type":"System","Value":{"in_mode":"HDMI","out_mode":"HDMI","volume":-70}})";
    // Blanks around the text are dropped while the inner quotes stay and are escaped. The position
    // is a JSON number, and the vertical one is absent because its row was not set.
    QTest::newRow("in advanced: logo position and text")
        << in << 3
        << QList<RowSetting>{{InputAdvancedRow::OsdContent, Line, " Hall \"A\" "},
                             {InputAdvancedRow::OsdX, Spins, QString(), {100}}}
        << R"({"Function":"setOsd","Type":"System","Value":{"channel":"chn0","osd_name":"Hall \"A\"","osd_x":100}})";
    QTest::newRow("out advanced: contrast slider")
        << out << 3 << QList<RowSetting>{{OutputAdvancedRow::Contrast, Slider, "60"}}
        << R"({"Function":"setWhiteBalance","Type":"System","Value":{"contrast":60}})";
    // The mode comes first and stays unticked: choosing it brings up the picture rows, but the
    // mode itself must not appear in the command.
    QTest::newRow("out advanced: picture name shown by the picture mode")
        << out << 3
        << QList<RowSetting>{{OutputAdvancedRow::BaseMapMode, Combo, "图片", {}, false},
                             {OutputAdvancedRow::BaseMapName, Line, "bk.jpg"},
                             {OutputAdvancedRow::BaseMapSize, Spins, QString(), {0, 0, 1920, 1080}}}
        << R"({"Function":"setBaseMap","Type":"System","Value":{"picture_path":"bk.jpg","picture_size":[0,0,1920,1080]}})";
    // Two rows are ticked but only the first message is compared, so this fixes that the role
    // command leads, with "主" sent as "master".
    QTest::newRow("out advanced: serial and master role")
        << out << 3
        << QList<RowSetting>{{OutputAdvancedRow::MasterSlave, Combo, "主"},
                             {OutputAdvancedRow::Rs232Baud, Combo, "9600"}}
        << R"({"Function":"setTickMaster","Type":"System","Value":{"module":"master"}})";
}

void TestNodePageCommands::setReadsTheEditors()
{
    QFETCH(int, side);
    QFETCH(int, pageIndex);
    QFETCH(QList<RowSetting>, settings);
    QFETCH(QString, expected);
    InputOutputSettingsWidget page(nullptr, side == int(Side::Input) ? "inSetting" : "outSetting");
    clickNode(page, pageIndex);
    InputOutputSetRightTableWidget *table = page.parameterTable(pageIndex);
    for (const RowSetting &s : settings) {
        switch (s.action) {
        case Combo: {
            QComboBox *combo = ParameterEditors::comboBox(table, s.row);
            QVERIFY2(combo, qPrintable(QString::number(s.row)));
            // findText returns -1 for an unknown text, and setting that index would clear the
            // combo without any error, so the index is checked first.
            const int index = combo->findText(s.text);
            QVERIFY2(index >= 0, qPrintable(s.text));
            combo->setCurrentIndex(index);
            break;
        }
        case Line:
            // A null line edit means the row is an editable combo instead, so one action serves
            // both kinds of row.
            if (QLineEdit *edit = ParameterEditors::lineEdit(table, s.row)) {
                edit->setText(s.text);
            } else {
                QComboBox *combo = ParameterEditors::comboBox(table, s.row); // a history combo
                QVERIFY2(combo && combo->isEditable(), qPrintable(QString::number(s.row)));
                combo->setEditText(s.text);
            }
            break;
        case Spins: {
            const QList<QSpinBox *> spins = ParameterEditors::spinBoxes(table, s.row);
            QCOMPARE(spins.size(), s.numbers.size());
            for (int i = 0; i < spins.size(); ++i)
                spins.at(i)->setValue(s.numbers.at(i));
            break;
        }
        case Slider: {
            CustomizeVolumeSlider *slider = ParameterEditors::slider(table, s.row);
            QVERIFY(slider);
            slider->slider()->setValue(s.text.toInt());
            break;
        }
        // The continue applies to the for loop and so skips the tick below: the row only supplies
        // a known value and does not count as edited.
        case Current:
            page.setCurrentValue(pageIndex, s.row, s.text);
            continue;
        }
        if (s.tick)
            table->setRowChecked(s.row, true);
    }
    // Created after the click on purpose. The click itself sends query messages, and recording
    // those would make sent.first() something other than the command.
    SendRecorder rec;
    page.commandHandler()->getRightTableWidgetModifyValue(&page);
    // The node list holds the input node at 0 and the output node at 1, following start(1, 1).
    const QStringList sent = rec.texts(m_nodes.nodes().at(side == int(Side::Input) ? 0 : 1)->ip());
    QVERIFY2(!sent.isEmpty(), "nothing sent");
    QCOMPARE(sent.first(), expected);
}

void TestNodePageCommands::renameWritesTheNodeTable()
{
    InputOutputSettingsWidget page(nullptr, "outSetting");
    clickNode(page, 0);
    ParameterEditors::lineEdit(page.networkTable(), NetworkRow::Name)->setText(QStringLiteral("大厅一"));
    page.networkTable()->setRowChecked(NetworkRow::Name, true);
    // The row moves while the wait runs: the name still lands on the node's row.
    QTimer::singleShot(10, &page, [&] { page.nodeTable()->insertRow(0); });
    // The call lets events run before it writes the name, long enough for the 10 ms timer to
    // insert its row.
    page.commandHandler()->getRightTableWidgetModifyValue(&page);
    const int row = page.rowOfUuid(QStringLiteral("uuid-127.0.0.3"));
    // Confirms that the insertion really took place and pushed the node from row 0 to row 1;
    // without it the next check would pass even for a remembered row number.
    QCOMPARE(row, 1);
    QCOMPARE(page.nodeTable()->item(row, 0)->text(), QStringLiteral("大厅一"));
}

void TestNodePageCommands::rowClickClearsEveryPage()
{
    InputOutputSettingsWidget page(nullptr, "inSetting");
    // Leftovers are planted on two pages that are not showing, because the click has to empty
    // hidden pages as well as page 0.
    page.setCurrentValue(NodePage::Video, InputVideoRow::MainQuality, QStringLiteral("高"));
    page.setCurrentValue(NodePage::Advanced, InputAdvancedRow::OsdX, QStringLiteral("9"));
    // Here the recorder starts before the click, since the click's own messages are what is
    // counted.
    SendRecorder rec;
    clickNode(page, 0);
    QVERIFY(page.currentValue(NodePage::Video, InputVideoRow::MainQuality).isEmpty());
    QVERIFY(page.currentValue(NodePage::Advanced, InputAdvancedRow::OsdX).isEmpty());
    // The interface text is no node value, so it must still read HDMI0 after the clearing.
    QCOMPARE(page.currentValue(NodePage::Video, InputVideoRow::Interface), QStringLiteral("HDMI0"));
    // The click queried the node of the row.
    QCOMPARE(rec.texts(QStringLiteral("127.0.0.2"), 12345).size(), 2);
    QCOMPARE(link->queryNodeIp, QStringLiteral("127.0.0.2"));
}

void TestNodePageCommands::restoreDefaultsFromTheBar()
{
    InputOutputSettingsWidget page(nullptr, "inSetting");
    QVERIFY(page.appendNodeRow(nodeTexts("a", "127.0.0.2"), 0, "a"));
    QVERIFY(page.appendNodeRow(nodeTexts("b", "127.0.0.9", false), 0, "b"));
    page.nodeTable()->setRowChecked(0, true);
    page.nodeTable()->setRowChecked(1, true);
    // Answers the confirmation in code; a real dialog would block the case.
    commandsOf(page)->executor()->setConfirm([](int, const QString &, const QString &) { return true; });
    MessageCatcher catcher;
    SendRecorder rec;
    page.barButton(InputOutputSettingsWidget::RestoreDefaultsButton)->click();
    QCOMPARE(rec.texts().size(), 4);
    QVERIFY(rec.texts(QStringLiteral("127.0.0.9")).isEmpty());
    // The reset text must be the last one to the node, behind the messages that go out before the
    // restart.
    QCOMPARE(rec.texts(QStringLiteral("127.0.0.2")).last(), QStringLiteral("[RESET]"));
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("节点开始重启!"));
}

void TestNodePageCommands::advancedButtons()
{
    InputOutputSettingsWidget page(nullptr, "outSetting");
    InputOutputSetRightTableWidget *table = page.advancedTable();
    // Moves two of the four sliders away from 50, so the check below can tell a reset from an
    // untouched slider.
    for (int r : {int(OutputAdvancedRow::Luma), int(OutputAdvancedRow::Hue)})
        ParameterEditors::slider(table, r)->slider()->setValue(80);
    SendRecorder rec;
    ParameterEditors::button(table, OutputAdvancedRow::RestoreColours)->click();
    for (int r : {int(OutputAdvancedRow::Luma), int(OutputAdvancedRow::Contrast), int(OutputAdvancedRow::Hue),
                  int(OutputAdvancedRow::Saturation)})
        QCOMPARE(ParameterEditors::slider(table, r)->slider()->value(), 50);
    // The button only moves the editors; nothing goes to a node until the values are set.
    QVERIFY(rec.records.isEmpty());

    commandsOf(page)->executor()->setColourChooser([] { return QColor(0, 0x80, 0xff); });
    QPushButton *colour = page.findChild<QPushButton *>(QStringLiteral("chooseOutputColorBut"));
    QVERIFY(colour);
    colour->click();
    QCOMPARE(page.inOuttputColorTemp, QColor(0, 0x80, 0xff));
    // Text and background get the same colour, which leaves a plain swatch: the components 0, 0x80
    // and 0xff read as #0080ff.
    QCOMPARE(colour->styleSheet(), QStringLiteral("background-color: #0080ff;color: #0080ff;"));

    // The upload button without a picture.
    MessageCatcher catcher;
    QPushButton *upload = page.findChild<QPushButton *>(QStringLiteral("uploadFileBut"));
    QVERIFY(upload);
    upload->click();
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("文件错误!"));
    QVERIFY(commandsOf(page)->executor()->uploader());
}

// The moc output is included below because the Q_OBJECT class is defined in a source file, not in
// a header.
VELKORA_ISOLATED_TEST_MAIN(TestNodePageCommands)
#include "tst_nodepagecommands.moc"
