// The node settings page both node pages embed: its parameter rows and editors, the
// discovery, reboot, search, page slide, target addresses, and the saved node tables.
#include "customizevolumeslider.h"
#include "fakenode.h"
#include "fhelper.h"
#include "inputoutputsettingstablewidget.h"
#include "inputoutputsettingswidget.h"
#include "linkreset.h"
#include "messagecatcher.h"
#include "msubcardmanage.h"
#include "mycombobox.h"
#include "nodecommandhandler.h"
#include "pagepeers.h"
#include "parametereditors.h"
#include "resources.h"
#include "savednodetables.h"
#include "scansetup.h"
#include "secondclick.h"
#include "sendrecorder.h"
#include "tablerowtick.h"
#include "udpcommunication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

using Page = std::unique_ptr<InputOutputSettingsWidget>;

// The page is created without a parent, so the returned unique_ptr is its only owner and a test
// may destroy it early with reset(). The string given to the constructor is what selects the input
// or the output side.
Page makePage(bool input)
{
    return Page(
        new InputOutputSettingsWidget(nullptr, input ? QStringLiteral("inSetting") : QStringLiteral("outSetting")));
}

// Seven cell texts of a node row.
QStringList cells(const QString &name, const QString &ip, const QString &status)
{
    // The positions matter: the tests read the name from column 0, the address from column 2 and
    // the status from column 3. The uuid is not a cell; appendNodeRow takes it separately.
    return {name, QString(), ip, status, QString(), QStringLiteral("v1"), QStringLiteral("master\n(已同步)")};
}

// Names the editor found in a parameter row. The first match wins, so the order of the lookups is
// part of the result: a row with a slider is reported as "slider" whatever else its cell holds,
// and "none" means that every lookup came back empty.
QString editorKind(const QTableWidget *t, int row)
{
    if (ParameterEditors::slider(t, row))
        return "slider";
    // comboBox() returns the base type for both kinds of combo, so only the cast to MyComboBox
    // tells the "history" ones from plain ones.
    if (QComboBox *c = ParameterEditors::comboBox(t, row))
        return qobject_cast<MyComboBox *>(c) ? "history" : "combo";
    if (ParameterEditors::lineEdit(t, row))
        return "line";
    const QList<QSpinBox *> spins = ParameterEditors::spinBoxes(t, row);
    // An address and a rectangle both consist of four spin boxes. A label inside the cell marks
    // the rectangle. The size is tested first, so the cell is only searched when four boxes were
    // found in it.
    if (spins.size() == 4 && !ParameterEditors::editorCell(t, row)->findChild<QLabel *>())
        return "address";
    if (spins.size() == 4)
        return "rect";
    if (spins.size() == 1)
        return "spin";
    // A button without text is taken for the colour swatch; one with a caption is an ordinary
    // button.
    if (QPushButton *b = ParameterEditors::button(t, row))
        return b->text().isEmpty() ? "colour" : "button";
    return "none";
}

// Answers the next scanSetup with OK or cancel.
void answerDialog(bool ok)
{
    // Has to be called before the click that opens the dialog, because that click does not return
    // until the dialog is answered. The choice is captured by value since the lambda runs after
    // answerDialog has returned.
    answerNextModal([ok](QWidget *modal) {
        auto *dialog = qobject_cast<scanSetup *>(modal);
        // A failed check leaves only the lambda: a modal of another type is reported as a failure
        // and none of its buttons is pressed.
        QVERIFY(dialog);
        (ok ? dialog->okButton() : dialog->cancelButton())->click();
    });
}

// Stands in for the real command handler and writes down each call as text, so a test can compare
// the calls and their order in one list without anything being sent to a node.
struct RecordingHandler : NodeCommandHandler
{
    QStringList calls;
    void getRightTableWidgetModifyValue(InputOutputSettingsWidget *) override { calls << "send"; }
    void restoreDefaults(InputOutputSettingsWidget *) override { calls << "restore"; }
    void queryNode(InputOutputSettingsWidget *page, int row, int column) override
    {
        // The uuid is asked from the page during the call. A click on column 2 of the first row
        // thus gives "query 0 2 u9" only if the page has already stored the clicked node before it
        // calls the handler.
        calls << QString("query %1 %2 %3").arg(row).arg(column).arg(page->clickedUuid());
    }
    void advancedButtonClicked(InputOutputSettingsWidget *, QPushButton *button) override
    {
        calls << "button " + button->objectName();
    }
};

// Counts how often the page asks for the input group dialog. It has an effect only while it is
// registered in Peers, which keeps a plain pointer to it.
struct GroupDialog : InputGroupDialogPeer
{
    int opened = 0;
    void openInputGroupDialog() override { ++opened; }
};

} // namespace

// Each test builds its own page, but the scan modes in FHelper, the link singleton, the current
// directory and the saved node file are shared by the whole process. init() resets the modes and
// the file; tests that depend on the link's state call resetLinkSingletons() themselves.
class TestNodeSettingsPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void parameterRows_data();
    void parameterRows();
    void tableShapes();
    void lcdCodes();
    void choiceTexts_data();
    void choiceTexts();
    void baseMapRule();
    void clearCurrentPage();

    void discovery_data();
    void discovery();
    void checkedNodeIpList_data();
    void checkedNodeIpList();
    void rebootTargets();
    void rebootTicksByMouse_data();
    void rebootTicksByMouse();
    void rebootNoticeOnlyFromTarget();
    void rebootPressedAgainMeanwhile();
    void rebootPageGoesMeanwhile_data();
    void rebootPageGoesMeanwhile();
    void search();
    void slideGuard();
    void sendButton();
    void barHooks();
    void clickedRowFollowsItsNode();

    void savedRowCodec_data();
    void savedRowCodec();
    void savedTablesSurviveRestart();

private:
    // Working directory of the whole run. It is a member so that it exists as long as the test
    // object and is deleted with it.
    QTemporaryDir m_dir;
};

void TestNodeSettingsPage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The current directory is changed before the relative "config" directory is made, so that
    // directory is created in the temporary one and not wherever the test was started.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QDir().mkpath("config");
}

// Qt Test calls this before every test function and again before every data row, so a mode set by
// one discovery row does not reach the next.
void TestNodeSettingsPage::init()
{
    FHelper::inputScanMode = 1;
    FHelper::outputScanMode = 1;
    // A new page loads the saved node table when it is built. A file left by an earlier test would
    // add rows in front and shift the row numbers the tests rely on.
    QFile::remove(NodeListFile::path());
}

// ---------------------------------------------------------------- rows

void TestNodeSettingsPage::parameterRows_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("hidden");
    // Choices "count:first|last", or a spin range "min..max", or "".
    QTest::addColumn<QString>("detail");

    // Turns the UTF-8 literals into QStrings and appends one data row. The arguments have the same
    // order as the columns declared above; a new column needs a new argument here and a QFETCH in
    // parameterRows().
    auto add = [](const char *name, bool input, int page, int row, const char *label, bool tick, const char *editor,
                  bool hidden, const char *detail) {
        QTest::newRow(name) << input << page << row << QString::fromUtf8(label) << tick << QString(editor) << hidden
                            << QString::fromUtf8(detail);
    };
    // The range does not include 0, so this row also covers the case where the box has to start at
    // its minimum, 1.
    add("net keyboard id", true, NodePage::Network, NetworkRow::KeyboardId, "键盘ID:", true, "spin", true, "1..64");
    add("net name", false, NodePage::Network, NetworkRow::Name, "名称:", true, "line", false, "");
    add("net gateway", true, NodePage::Network, NetworkRow::Gateway, "网关:", true, "address", false, "");
    add("net mac", true, NodePage::Network, NetworkRow::Mac, "MAC:", true, "line", true, "");
    add("net location", false, NodePage::Network, NetworkRow::Location, "位置信息:", false, "none", true, "");
    add("in video info", true, NodePage::Video, InputVideoRow::VideoInfo, "视频信息:", false, "none", false, "");
    add("in edid", true, NodePage::Video, InputVideoRow::Edid, "输入EDID:", true, "combo", true, "3:1080p|自定义");
    add("in main resolution", true, NodePage::Video, InputVideoRow::MainResolution, "主码流编码分辨率:", true, "combo",
        false, "17:与输入分辨率一致|320x180");
    add("in main frame rate", true, NodePage::Video, InputVideoRow::MainFrameRate, "主码流帧率:", true, "history",
        false, "");
    add("in main quality", true, NodePage::Video, InputVideoRow::MainQuality, "主码流画质:", true, "combo", true,
        "4:低|极高");
    add("in sub1 quality", true, NodePage::Video, InputVideoRow::Sub1Quality, "次码流1画质:", true, "combo", true,
        "2:低|高");
    // The two quality rows above have a tick and a combo; this one must have neither, and stays
    // hidden.
    add("in sub2 quality has nothing", true, NodePage::Video, InputVideoRow::Sub2Quality, "次码流2画质:", false, "none",
        true, "");
    add("in rtsp sub", true, NodePage::Video, InputVideoRow::RtspSub, "rtep辅流地址:", false, "none", true, "");
    add("out decode channels", false, NodePage::Video, OutputVideoRow::DecodeChannels, "解码通道:", true, "spin", true,
        "1..32");
    add("out resolution", false, NodePage::Video, OutputVideoRow::OutputResolution, "输出分辨率:", true, "combo", false,
        "7:3840x2160_30|1024x768_60");
    add("out wall uuid", false, NodePage::Video, OutputVideoRow::WallUuid, "视频墙UUID:", true, "none", true, "");
    add("in audio in", true, NodePage::Audio, AudioRow::InputMode, "音频输入模式:", true, "combo", false,
        "2:HDMI|3.5mm");
    add("in audio loop", true, NodePage::Audio, AudioRow::OutputMode, "音频环出模式:", true, "combo", true,
        "2:HDMI|3.5mm");
    add("out audio in", false, NodePage::Audio, AudioRow::InputMode, "音频输入模式:", true, "combo", true,
        "2:HDMI|3.5mm");
    add("out audio out", false, NodePage::Audio, AudioRow::OutputMode, "音频输出模式:", true, "combo", false,
        "2:HDMI|3.5mm");
    add("out volume", false, NodePage::Audio, AudioRow::Volume, "音频输出音量:", true, "slider", false, "");
    add("in osd header", true, NodePage::Advanced, InputAdvancedRow::OsdHeader, "OSD台标", false, "none", false, "");
    add("in font colour", true, NodePage::Advanced, InputAdvancedRow::OsdFontColour, "字体颜色:", true, "colour", false,
        "");
    add("in kvm enable", true, NodePage::Advanced, InputAdvancedRow::KvmCoordinateMode, "坐标模式选择:", true, "combo",
        true, "2:不启用|启用");
    add("in kvm mode", true, NodePage::Advanced, InputAdvancedRow::KvmSingleControl, "KVM单人控使能:", true, "combo",
        true, "2:rel|abs");
    add("in sync times", true, NodePage::Advanced, InputAdvancedRow::SyncTimes, "次数:", true, "spin", true, "1..2");
    add("in crop width", true, NodePage::Advanced, InputAdvancedRow::CropWidth, "裁剪宽度:[256,总宽-x]", true, "spin",
        false, "0..9999");
    // Here 0 lies inside the range, so the box must start at 0 and not at its minimum of -1.
    add("in mcast level", true, NodePage::Advanced, InputAdvancedRow::McastLevel, "组播优选等级:", true, "spin", true,
        "-1..9999");
    add("in ttl", true, NodePage::Advanced, InputAdvancedRow::McastTtl, "组播TTL:", true, "spin", true, "-9999..9999");
    add("in lcd text", true, NodePage::Advanced, InputAdvancedRow::LcdCustomText, "自定义字符:", true, "line", true,
        "");
    add("in led", true, NodePage::Advanced, InputAdvancedRow::LcdLed, "LED灯:", true, "combo", true, "2:关|开");
    add("in config import", true, NodePage::Advanced, InputAdvancedRow::ConfigImport, "配置导入:", false, "none", true,
        "");
    add("in baud", true, NodePage::Advanced, InputAdvancedRow::Rs232Baud, "波特率:", true, "combo", false,
        "7:2400|115200");
    add("in io", true, NodePage::Advanced, InputAdvancedRow::IoMode, "IO状态:", true, "combo", false, "3:关闭|发送");
    add("in ir send", true, NodePage::Advanced, InputAdvancedRow::IrSend, "红外发送:", true, "combo", false,
        "2:禁用|启用");
    add("out protocol", false, NodePage::Advanced, OutputAdvancedRow::Protocol, "协议版本:", true, "combo", true,
        "2:json|scode");
    add("out ttl", false, NodePage::Advanced, OutputAdvancedRow::McastTtl, "组播TTL:", true, "spin", true, "0..9999");
    add("out ip show", false, NodePage::Advanced, OutputAdvancedRow::IpShowMode, "IP显示模式:", true, "combo", true,
        "3:0(不显示)|2(显示更多信息)");
    add("out custom field", false, NodePage::Advanced, OutputAdvancedRow::LcdCustomShow, "自定义字段:", true, "combo",
        true, "2:关闭|开启");
    add("out base map mode", false, NodePage::Advanced, OutputAdvancedRow::BaseMapMode, "底图模式:", true, "combo",
        false, "2:纯色|图片");
    add("out base size", false, NodePage::Advanced, OutputAdvancedRow::BaseMapSize, "底图大小:", true, "rect", true,
        "");
    add("out select file", false, NodePage::Advanced, OutputAdvancedRow::SelectFile, "选择文件:", false, "button", true,
        "");
    add("out luma", false, NodePage::Advanced, OutputAdvancedRow::Luma, "亮度:", true, "slider", false, "");
    add("out restore colours", false, NodePage::Advanced, OutputAdvancedRow::RestoreColours, "恢复默认:", false,
        "button", false, "");
    add("out sys msg", false, NodePage::Advanced, OutputAdvancedRow::SysMsg, "系统信息[sys_msg]", true, "none", true,
        "");
    add("out master slave", false, NodePage::Advanced, OutputAdvancedRow::MasterSlave, "主从模式:", true, "combo",
        false, "2:从|主");
    add("out ir send", false, NodePage::Advanced, OutputAdvancedRow::IrSend, "红外发送:", true, "combo", false,
        "2:禁用|启用");
}

void TestNodeSettingsPage::parameterRows()
{
    QFETCH(bool, input);
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(QString, label);
    QFETCH(bool, tick);
    QFETCH(QString, editor);
    QFETCH(bool, hidden);
    QFETCH(QString, detail);

    // A fresh page for every data row, so the visibility and starting values checked below are
    // those the constructor leaves behind.
    Page p = makePage(input);
    InputOutputSetRightTableWidget *t = p->parameterTable(page);
    QVERIFY(t->item(row, 0));
    QCOMPARE(t->item(row, 0)->text(), label);
    QCOMPARE(bool(TableRowTick::find(t, row)), tick);
    QCOMPARE(editorKind(t, row), editor);
    QCOMPARE(t->isRowHidden(row), hidden);
    // Example: "3:1080p|自定义" splits at the colon into the count "3" and the two ends "1080p" and
    // "自定义". Only the count and the first and last choice are compared here; choiceTexts()
    // compares complete lists for a selection of the combos.
    if (detail.contains(':')) {
        const QComboBox *c = ParameterEditors::comboBox(t, row);
        const QString count = detail.section(':', 0, 0);
        const QStringList ends = detail.section(':', 1).split('|');
        QCOMPARE(QString::number(c->count()), count);
        QCOMPARE(c->itemText(0), ends.at(0));
        QCOMPARE(c->itemText(c->count() - 1), ends.at(1));
        QCOMPARE(c->currentIndex(), 0);
    } else if (detail.contains("..")) {
        // For "1..64" the expected start is max(0, 1) = 1, for "-9999..9999" it is max(0, -9999) =
        // 0.
        const QSpinBox *s = ParameterEditors::spinBox(t, row);
        QCOMPARE(QString("%1..%2").arg(s->minimum()).arg(s->maximum()), detail);
        // Starts at 0, or at the minimum when 0 is outside the range.
        QCOMPARE(s->value(), qMax(0, s->minimum()));
    }
}

// Row counts of every table, "HDMI0" before any answer, header rows spanning the row.
void TestNodeSettingsPage::tableShapes()
{
    for (bool input : {true, false}) {
        Page p = makePage(input);
        // The counts are listed in the order of the page numbers, because the loop below uses the
        // page number as index into this list.
        const QList<int> counts = input ? QList<int>{NetworkRow::Count, InputVideoRow::Count, AudioRow::kInputCount,
                                                     InputAdvancedRow::Count}
                                        : QList<int>{NetworkRow::Count, OutputVideoRow::Count, AudioRow::kOutputCount,
                                                     OutputAdvancedRow::Count};
        for (int page = 0; page < NodePage::Count; ++page)
            QCOMPARE(p->parameterTable(page)->rowCount(), counts.at(page));
        // The row number from the input side's enum is used on the output page as well, so "HDMI0"
        // has to stand at the same row of the video table on both sides.
        QCOMPARE(p->currentValue(NodePage::Video, InputVideoRow::Interface), QStringLiteral("HDMI0"));
        QCOMPARE(p->currentValue(NodePage::Audio, AudioRow::Interface), QStringLiteral("HDMI0"));
        QCOMPARE(p->currentValue(NodePage::Network, NetworkRow::KeyboardId), QString());
        // The two header constants belong to different enums, hence the casts to int. The span of
        // 4 includes column 3, although that column is hidden.
        QCOMPARE(p->advancedTable()->columnSpan(
                     input ? int(InputAdvancedRow::Rs232Header) : int(OutputAdvancedRow::Rs232Header), 0),
                 4);
        QVERIFY(p->advancedTable()->isColumnHidden(3));

        // Shown rows of the advanced table.
        QList<int> shown;
        for (int r = 0; r < p->advancedTable()->rowCount(); ++r)
            if (!p->advancedTable()->isRowHidden(r))
                shown << r;
        QList<int> expected;
        // Adds both ends and everything between them. The blocks are added in ascending order, as
        // the loop above collects the shown rows; otherwise equal sets of rows would compare as
        // different lists.
        auto range = [&expected](int a, int b) {
            for (int r = a; r <= b; ++r)
                expected << r;
        };
        // The namespaces are opened inside their own branch because both contain names such as
        // Rs232Header and IrSend. The ranges depend on the order of the constants: a row inserted
        // into a shown block is expected to be visible as well.
        if (input) {
            using namespace InputAdvancedRow;
            range(OsdHeader, OsdY);
            range(CropHeader, CropHeight);
            range(Rs232Header, IrSend);
        } else {
            using namespace OutputAdvancedRow;
            range(BaseMapHeader, BackgroundColour);
            range(ColourHeader, RestoreColours);
            range(MasterSlaveHeader, IrSend);
        }
        QCOMPARE(shown, expected);

        // The bar: row 2 has the input-group button on the input page only.
        QCOMPARE(p->barRow2().size(), input ? 3 : 2);
        // barButton() gives null for a button the page does not have, so the conversion to bool
        // checks presence on the input side and absence on the output side.
        QCOMPARE(bool(p->barButton(InputOutputSettingsWidget::InputGroupButton)), input);
        QCOMPARE(p->barButton(InputOutputSettingsWidget::SelectAllButton)->text(), QStringLiteral("全选"));
        QCOMPARE(p->stackedWidget()->objectName(), QStringLiteral("inputOutputSettingStackedWidget"));
        QVERIFY(p->pageButtons().at(0)->isChecked());
    }
}

void TestNodeSettingsPage::lcdCodes()
{
    for (bool input : {true, false}) {
        Page p = makePage(input);
        const QComboBox *c = ParameterEditors::comboBox(p->advancedTable(), input ? int(InputAdvancedRow::LcdKind)
                                                                                  : int(OutputAdvancedRow::LcdKind));
        // The code of a choice is kept in its item data and differs from its position: index 2
        // carries "4" and the last one, index 6, "关闭", carries "2". Code that sent the index
        // instead of the data would select another display.
        QStringList codes;
        for (int i = 0; i < c->count(); ++i)
            codes << c->itemData(i).toString();
        QCOMPARE(codes, (QStringList{"0", "1", "4", "3", "5", "6", "2"}));
        QCOMPARE(c->itemText(6), QStringLiteral("关闭"));
    }
}

void TestNodeSettingsPage::choiceTexts_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("chinese");
    QTest::addColumn<QStringList>("english");

    auto add = [](const char *name, bool input, int page, int row, const QString &chinese, const QString &english) {
        QTest::newRow(name) << input << page << row << chinese.split('|') << english.split('|');
    };
    // The English column is compared letter by letter with what the loaded catalogue gives, so a
    // changed translation needs the same change here.
    add("in osd enable", true, NodePage::Advanced, InputAdvancedRow::OsdEnable, "禁用|启用", "Stopt use|Start use");
    add("in kvm", true, NodePage::Advanced, InputAdvancedRow::KvmCoordinateMode, "不启用|启用", "Not use|Start use");
    add("in lcd kind", true, NodePage::Advanced, InputAdvancedRow::LcdKind,
        "大液晶|小液晶|0.96双色4pin|0.96双色7pin|1.29单色4pin|1.29单色7pin|关闭",
        "Large LCD|Small LCD|0.96 dual color 4pin|0.96 dual color 7pin|1.29 monochrome 4pin|1.29 monochrome 7pin|Close");
    add("in lcd cpu", true, NodePage::Advanced, InputAdvancedRow::LcdCpu, "关闭|开启", "Close|Open");
    add("in led", true, NodePage::Advanced, InputAdvancedRow::LcdLed, "关|开", "Close|Open");
    add("in io", true, NodePage::Advanced, InputAdvancedRow::IoMode, "关闭|接收|发送", "Close|Receive|Send");
    // Both columns are equal on purpose: the second pass shows that the catalogue leaves these
    // technical values alone.
    add("in baud", true, NodePage::Advanced, InputAdvancedRow::Rs232Baud, "2400|4800|9600|19200|38400|57600|115200",
        "2400|4800|9600|19200|38400|57600|115200");
    add("in parity", true, NodePage::Advanced, InputAdvancedRow::Rs232Parity, "N|E|O", "N|E|O");
    add("in edid", true, NodePage::Video, InputVideoRow::Edid, "1080p|4k|自定义", "1080p|4k|Custom");
    add("in scan", true, NodePage::Video, InputVideoRow::InputMode, "P|I", "P|I");
    add("in codec", true, NodePage::Video, InputVideoRow::Sub1Codec, "H.264|H.265", "H.264|H.265");
    add("in main quality", true, NodePage::Video, InputVideoRow::MainQuality, "低|中|高|极高",
        "Low|Middle|High|Extremely high");
    add("in sub1 quality", true, NodePage::Video, InputVideoRow::Sub1Quality, "低|高", "Low|High");
    add("out force", false, NodePage::Video, OutputVideoRow::ForceOutput, "否|是", "NO|YES");
    add("out video master", false, NodePage::Video, OutputVideoRow::MasterSlave, "从|主", "Slave|Master");
    add("out video kvm", false, NodePage::Video, OutputVideoRow::KvmEnable, "关闭|开启", "Close|Open");
    add("out base map", false, NodePage::Advanced, OutputAdvancedRow::BaseMapMode, "纯色|图片", "Solid color|Picture");
    add("out igmp", false, NodePage::Advanced, OutputAdvancedRow::IgmpEnable, "关闭|开启", "Close|Open");
    add("out master", false, NodePage::Advanced, OutputAdvancedRow::MasterSlave, "从|主", "Slave|Master");
    add("out ir send", false, NodePage::Advanced, OutputAdvancedRow::IrSend, "禁用|启用", "Stopt use|Start use");
}

// The choices of the parameter combos in both languages, as the pages are built.
void TestNodeSettingsPage::choiceTexts()
{
    QFETCH(bool, input);
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(QStringList, chinese);
    QFETCH(QStringList, english);
    // Comes before the load below, which reads the catalogue from a resource path and not from a
    // file on disk.
    initKitResources();
    QTranslator catalogue;
    QVERIFY(catalogue.load(QStringLiteral(":/Language/en_CN.qm")));
    // The Chinese pass runs first, with no translator installed; its call to removeTranslator()
    // then has nothing to remove.
    for (bool inEnglish : {false, true}) {
        if (inEnglish)
            QCoreApplication::installTranslator(&catalogue);
        // The page is built while the translator is installed, and the translator is taken out
        // directly afterwards. What is compared are therefore the texts fixed during construction,
        // not texts translated later on.
        Page p = makePage(input);
        QCoreApplication::removeTranslator(&catalogue);
        const QComboBox *c = ParameterEditors::comboBox(p->parameterTable(page), row);
        QVERIFY(c);
        QStringList texts;
        for (int i = 0; i < c->count(); ++i)
            texts << c->itemText(i);
        QCOMPARE(texts, inEnglish ? english : chinese);
    }
}

void TestNodeSettingsPage::baseMapRule()
{
    Page p = makePage(false);
    InputOutputSetRightTableWidget *t = p->advancedTable();
    // Reads the visibility again on each call, so the same lambda can be used before and after a
    // change of mode. It looks only at the rows from the background colour to the upload file.
    auto visible = [t] {
        QList<int> rows;
        for (int r = OutputAdvancedRow::BackgroundColour; r <= OutputAdvancedRow::UploadFile; ++r)
            if (!t->isRowHidden(r))
                rows << r;
        return rows;
    };
    using namespace OutputAdvancedRow;
    QCOMPARE(visible(), QList<int>{BackgroundColour});
    QComboBox *mode = ParameterEditors::comboBox(t, OutputAdvancedRow::BaseMapMode);
    // The change signal of the combo is delivered directly, so the rows are already switched when
    // setCurrentIndex() returns and no waiting is needed.
    mode->setCurrentIndex(1);
    // The crop row stays hidden in both modes.
    QCOMPARE(visible(), (QList<int>{BaseMapName, BaseMapSize, SelectFile, UploadFile}));
    // Going back to the first mode shows that the rule works in both directions and does not
    // merely hide or show rows once.
    mode->setCurrentIndex(0);
    QCOMPARE(visible(), QList<int>{BackgroundColour});
}

void TestNodeSettingsPage::clearCurrentPage()
{
    Page p = makePage(true);
    InputOutputSetRightTableWidget *net = p->networkTable();
    // Every row gets a value first, so that a row the clearing skips is noticed in the loop
    // further down. A new page shows the network table, which is therefore the one cleared.
    for (int r = 0; r < net->rowCount(); ++r)
        p->setCurrentValue(NodePage::Network, r, "x");
    ParameterEditors::spinBox(net, NetworkRow::KeyboardId)->setValue(9);
    ParameterEditors::lineEdit(net, NetworkRow::Name)->setText("name");
    for (QSpinBox *s : ParameterEditors::spinBoxes(net, NetworkRow::Gateway))
        s->setValue(7);
    QCOMPARE(p->modifiedValue(NodePage::Network, NetworkRow::Gateway), QStringLiteral("7.7.7.7"));
    p->clearCurrentPageValues();
    for (int r = 0; r < net->rowCount(); ++r)
        QCOMPARE(p->currentValue(NodePage::Network, r), QString());
    QCOMPARE(ParameterEditors::spinBox(net, NetworkRow::KeyboardId)->value(), 1);
    QCOMPARE(p->modifiedValue(NodePage::Network, NetworkRow::Name), QString());
    QCOMPARE(p->modifiedValue(NodePage::Network, NetworkRow::Gateway), QStringLiteral("0.0.0.0"));

    // The advanced page of the input side: values below row 0, editable combos, line
    // edits and the colour button; a fixed combo keeps its choice.
    p->stackedWidget()->setCurrentIndex(3);
    // The page had to be switched first, because clearCurrentPageValues() works on the table shown
    // at that moment.
    InputOutputSetRightTableWidget *adv = p->advancedTable();
    p->setCurrentValue(NodePage::Advanced, InputAdvancedRow::OsdContent, "logo");
    ParameterEditors::lineEdit(adv, InputAdvancedRow::OsdContent)->setText("typed");
    // Index 3 of 2400, 4800, 9600, 19200 is "19200". The same value is expected after the
    // clearing, since a combo with fixed choices has no empty state to return to.
    ParameterEditors::comboBox(adv, InputAdvancedRow::Rs232Baud)->setCurrentIndex(3);
    p->clearCurrentPageValues();
    QCOMPARE(p->currentValue(NodePage::Advanced, InputAdvancedRow::OsdContent), QString());
    QCOMPARE(p->modifiedValue(NodePage::Advanced, InputAdvancedRow::OsdContent), QString());
    QCOMPARE(p->modifiedValue(NodePage::Advanced, InputAdvancedRow::Rs232Baud), QStringLiteral("19200"));
    QCOMPARE(ParameterEditors::button(adv, InputAdvancedRow::OsdFontColour)->styleSheet(),
             QStringLiteral("background-color: #000000;color: #000000;"));

    p->stackedWidget()->setCurrentIndex(1);
    auto *history = qobject_cast<MyComboBox *>(
        ParameterEditors::comboBox(p->videoTable(), InputVideoRow::MainFrameRate));
    history->setEditText("30");
    p->setCurrentValue(NodePage::Video, InputVideoRow::Interface, "HDMI1");
    // Unlike on the network page, where even the first row is emptied, the Interface value has to
    // survive here, while the typed frame rate has to go.
    p->clearCurrentPageValues();
    QCOMPARE(history->currentText(), QString());
    QCOMPARE(p->currentValue(NodePage::Video, InputVideoRow::Interface), QStringLiteral("HDMI1"));
}

// ---------------------------------------------------------------- discovery

void TestNodeSettingsPage::discovery_data()
{
    // Mode 1 asks within the own network and mode 2 across networks. For other modes nothing is
    // sent, but discovery() still expects the rest of the scan to take place: rows marked offline,
    // query ended, scan window open.
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("sent"); // "address:port text", or "" for nothing
    QTest::newRow("input normal") << true << 1 << "239.255.255.250:11 FIND_NODE_UNI";
    QTest::newRow("input cross") << true << 2 << "239.255.255.250:3701 FIND_NODE_MULTICAST:41234";
    QTest::newRow("input other") << true << 3 << "";
    QTest::newRow("output normal") << false << 1 << "239.255.255.250:3700 FIND_NODE_UNI";
    QTest::newRow("output cross") << false << 2 << "239.255.255.250:3700 FIND_NODE_MULTICAST:41234";
    QTest::newRow("output other") << false << 0 << "";
}

void TestNodeSettingsPage::discovery()
{
    QFETCH(bool, input);
    QFETCH(int, mode);
    QFETCH(QString, sent);
    // Comes before the page is built and the link is fetched, so flags left by an earlier data row
    // cannot satisfy the checks on bScan and the clicked flags.
    resetLinkSingletons();
    (input ? FHelper::inputScanMode : FHelper::outputScanMode) = mode;
    Page p = makePage(input);
    // One row is online in Chinese and the next in English; the scan must turn both into the same
    // offline text.
    p->appendNodeRow(cells("a", "10.0.0.1", "在线"), 0, "u1");
    p->appendNodeRow(cells("b", "10.0.0.2", "On line"), 0, "u2");
    // Red gives the address a colour that is neither the default nor white, so that a repaint to
    // white can be told apart at the end of the test.
    p->nodeTable()->item(1, 2)->setForeground(QColor(255, 0, 0));
    UdpCommunication *link = UdpCommunication::getInstance();
    // Puts the link into a running query, which the scan is expected to end. Without this, the
    // check that bQuery is false would prove nothing.
    link->startQuery("10.0.0.1");
    QSignalSpy offline(p.get(), &InputOutputSettingsWidget::nodeRowsMarkedOffline);

    // Created after startQuery(), so that the records contain only what the scan itself sends.
    SendRecorder recorder;
    p->scanNodeInformation();

    QStringList got;
    for (const auto &r : recorder.records)
        got << QString("%1:%2 %3").arg(r.address).arg(r.port).arg(r.text);
    // The whole list is compared: exactly one datagram with the right address, port and text, or
    // none at all. A second, unwanted request would fail here too.
    QCOMPARE(got, sent.isEmpty() ? QStringList() : QStringList{sent});
    QVERIFY(!link->bQuery);
    QVERIFY(link->bScan);
    QVERIFY(input ? link->isInputConfigurationButClicked : link->isOutputConfigurationButClicked);
    QCOMPARE(offline.count(), 1);
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(p->nodeTable()->item(r, 3)->text(), QStringLiteral("离线"));
        QCOMPARE(p->nodeTable()->item(r, 3)->foreground().color(), QColor(255, 0, 0));
    }
    // Across networks the input side's addresses turn white before any answer.
    const QColor ip = p->nodeTable()->item(1, 2)->foreground().color();
    // One comparison covers all six data rows. Both sides are true only for the input page in mode
    // 2; in the other five cases the address must not be white.
    QCOMPARE(ip == QColor(255, 255, 255), input && mode == 2);
}

// ---------------------------------------------------------------- targets

void TestNodeSettingsPage::checkedNodeIpList_data()
{
    QTest::addColumn<QStringList>("rows"); // "ip|status|ticked"
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("expected");
    // Three rows are ticked, the second is offline and drops out, and the fourth is online but not
    // ticked. The spaces around the first address stay, whereas the current row used as a fallback
    // is trimmed, as the next case shows.
    QTest::newRow("ticked online, untrimmed, in order")
        << QStringList{" 10.0.0.1 |在线|1", "10.0.0.2|离线|1", "10.0.0.3|On line|1", "10.0.0.4|在线|0"} << -1
        << QStringList{" 10.0.0.1 ", "10.0.0.3"};
    QTest::newRow("none ticked: current online, trimmed")
        << QStringList{"10.0.0.1|在线|0", " 10.0.0.2 |On line|0"} << 1 << QStringList{"10.0.0.2"};
    QTest::newRow("ticked offline current is skipped") << QStringList{"10.0.0.1|离线|1"} << 0 << QStringList{};
    QTest::newRow("current offline") << QStringList{"10.0.0.1|Off line|0"} << 0 << QStringList{};
    // The address consists of spaces only. Trimmed it is empty, and an empty address must not get
    // into the list even though the row is online.
    QTest::newRow("current with empty address") << QStringList{"  |在线|0"} << 0 << QStringList{};
    QTest::newRow("nothing") << QStringList{"10.0.0.1|在线|0"} << -1 << QStringList{};
}

void TestNodeSettingsPage::checkedNodeIpList()
{
    QFETCH(QStringList, rows);
    QFETCH(int, current);
    QFETCH(QStringList, expected);
    Page p = makePage(false);
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList f = rows.at(i).split('|');
        QVERIFY(p->appendNodeRow(cells("n", f.at(0), f.at(1)), 0, QString("u%1").arg(i)));
        p->nodeTable()->setRowChecked(i, f.at(2) == "1");
    }
    // The cell -1, -1 takes the current row away, which is needed for the cases where no fallback
    // may apply.
    p->nodeTable()->setCurrentCell(current, current < 0 ? -1 : 2);
    QCOMPARE(p->getCheckedNodeIpList(), expected);
}

// ---------------------------------------------------------------- reboot

void TestNodeSettingsPage::rebootTargets()
{
    resetLinkSingletons();
    Page p = makePage(true);
    // Offline and with spaces around the address: unlike getCheckedNodeIpList(), the reboot has to
    // accept this row and trim its address.
    p->appendNodeRow(cells("a", " 10.0.0.1 ", "离线"), 0, "u1");
    p->appendNodeRow(cells("b", "10.0.0.2", "在线"), 0, "u2");
    QPushButton *reboot = p->barButton(InputOutputSettingsWidget::RebootButton);
    // Both helpers stay active for the whole test, so their lists grow from step to step. That is
    // why they are cleared before a step that expects exact contents.
    MessageCatcher notices;
    SendRecorder recorder;

    // Declined: nothing.
    answerDialog(false);
    reboot->click();
    QVERIFY(recorder.records.isEmpty());
    QVERIFY(notices.notices.isEmpty());

    // Nothing ticked and no current row.
    answerDialog(true);
    reboot->click();
    QVERIFY(recorder.records.isEmpty());
    QCOMPARE(notices.lastNoticeText(), QStringLiteral("请选中或者勾选节点!"));
    QCOMPARE(notices.lastNoticeKind(), 1);

    // A ticked offline row is rebooted too, at its trimmed address; the link is not
    // bound, so no answer comes and no notice either.
    notices.clear();
    p->nodeTable()->setRowChecked(0, true);
    p->nodeTable()->setCurrentCell(1, 2);
    answerDialog(true);
    reboot->click();
    QCOMPARE(recorder.texts(), QStringList{"[RESET]"});
    QCOMPARE(recorder.records.at(0).address, QStringLiteral("10.0.0.1"));
    QCOMPARE(int(recorder.records.at(0).port), 12345);
    QVERIFY(notices.notices.isEmpty());

    // No tick: the current row (output port on the output page).
    Page out = makePage(false);
    out->appendNodeRow(cells("c", "10.0.0.3", "离线"), 0, "u3");
    out->nodeTable()->setCurrentCell(0, 2);
    recorder.clear();
    answerDialog(true);
    out->barButton(InputOutputSettingsWidget::RebootButton)->click();
    QCOMPARE(recorder.records.size(), 1);
    QCOMPARE(recorder.records.at(0).address, QStringLiteral("10.0.0.3"));
    // The output page uses another port than the input page above, 41234 in place of 12345.
    QCOMPARE(int(recorder.records.at(0).port), 41234);
}

void TestNodeSettingsPage::rebootTicksByMouse_data()
{
    QTest::addColumn<bool>("input");
    QTest::newRow("input page") << true;
    QTest::newRow("output page") << false;
}

// As the operator does it: a click on the first node's row, then on the third node's
// tick box; the reboot goes to both, and a box clicked again is unticked.
void TestNodeSettingsPage::rebootTicksByMouse()
{
    QFETCH(bool, input);
    resetLinkSingletons();
    Page p = makePage(input);
    p->appendNodeRow(cells("a", "10.0.0.1", "在线"), 0, "u1");
    p->appendNodeRow(cells("b", "10.0.0.2", "在线"), 0, "u2");
    p->appendNodeRow(cells("c", "10.0.0.3", "在线"), 0, "u3");
    InputOutputSettingsTableWidget *t = p->nodeTable();
    // The click positions are computed from the real layout, so the page needs a size and has to
    // be exposed before cells and tick boxes have usable coordinates.
    p->resize(1200, 700);
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.get()));
    // Delivered to what lies on top at the point, as the window system does.
    auto click = [&p, t](const QPoint &onViewport) {
        // The event goes to the window and not to the viewport, so the point is converted from
        // viewport to page coordinates. Sent to the viewport directly, it would miss a tick box
        // lying on top of it.
        QTest::mouseClick(p->windowHandle(), Qt::LeftButton, {}, t->viewport()->mapTo(p.get(), onViewport));
    };
    // Returns the centre of the tick box in viewport coordinates. The point (-1, -1) means that
    // the box does not exist or is not visible yet; the QTRY_VERIFY below polls for this.
    auto tickBox = [t](int row) -> QPoint {
        QCheckBox *box = t->cellWidget(row, 0) ? t->cellWidget(row, 0)->findChild<QCheckBox *>() : nullptr;
        return box && box->isVisible() ? box->mapTo(t->viewport(), box->rect().center()) : QPoint(-1, -1);
    };
    QTRY_VERIFY(tickBox(2).x() >= 0);
    click(t->visualRect(t->model()->index(0, 2)).center());
    click(tickBox(2));
    // The click on the address cell has ticked row 0 and the click on the box has ticked row 2.
    // Row 1 was not touched and must stay out of the reboot.
    QVERIFY(t->isRowChecked(0) && !t->isRowChecked(1) && t->isRowChecked(2));

    MessageCatcher notices;
    SendRecorder recorder;
    answerDialog(true);
    p->barButton(InputOutputSettingsWidget::RebootButton)->click();
    const quint16 port = input ? 12345 : 41234;
    QCOMPARE(recorder.texts("10.0.0.1", port), QStringList{"[RESET]"});
    QCOMPARE(recorder.texts("10.0.0.3", port), QStringList{"[RESET]"});
    // The two checks before look at one address each; the total of 2 rules out a datagram to the
    // second node.
    QCOMPARE(recorder.records.size(), 2);

    click(tickBox(0));
    QVERIFY(!t->isRowChecked(0) && t->isRowChecked(2));
    recorder.clear();
    answerDialog(true);
    p->barButton(InputOutputSettingsWidget::RebootButton)->click();
    QCOMPARE(recorder.texts(), QStringList{"[RESET]"});
    QCOMPARE(recorder.records.at(0).address, QStringLiteral("10.0.0.3"));
}

// "节点开始重启!" comes only when the node rebooted answers, not when another node
// happens to send something during the wait.
void TestNodeSettingsPage::rebootNoticeOnlyFromTarget()
{
    // The test binds the link and two nodes to loopback addresses with fixed ports, which could
    // collide with other programs outside a network namespace of its own.
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    resetLinkSingletons();
    UdpCommunication *link = UdpCommunication::getInstance();
    link->udpBind("127.0.0.1");
    QVERIFY(link->isBound());
    FakeNode target(FakeNode::Input, "127.0.0.2");
    FakeNode other(FakeNode::Input, "127.0.0.3");
    QVERIFY2(target.start(), qPrintable(target.errorString()));
    QVERIFY2(other.start(), qPrintable(other.errorString()));
    // Captured by reference, so changing it between the two presses changes the behaviour of the
    // handler that is already installed.
    bool targetAnswers = false;
    // Only a datagram that is exactly "[RESET]" is taken over. In the first round the other node
    // sends the "ACK" from the same port the target would use, so the sender's address is the only
    // thing that differs.
    target.addHandler([&](FakeNode &node, const FakeDatagram &d) {
        if (d.bytes != "[RESET]")
            return false;
        if (targetAnswers)
            node.reply(d, "ACK");
        else
            other.sendFrom(12345, QHostAddress("127.0.0.1"), Protocol::kLinkPort, "ACK");
        return true;
    });

    Page p = makePage(true);
    p->appendNodeRow(cells("a", "127.0.0.2", "在线"), 0, "u1");
    p->nodeTable()->setRowChecked(0, true);
    MessageCatcher notices;

    answerDialog(true);
    p->barButton(InputOutputSettingsWidget::RebootButton)->click();
    QCOMPARE(target.texts(12345), QList<QByteArray>{"[RESET]"});
    // Another node's datagram came during the wait; it does not count.
    QVERIFY(link->bReplyReceived);
    QVERIFY(notices.notices.isEmpty());

    targetAnswers = true;
    answerDialog(true);
    p->barButton(InputOutputSettingsWidget::RebootButton)->click();
    // The first round left no notice, so exactly one now belongs to the second press.
    QCOMPARE(notices.notices.size(), 1);
    QCOMPARE(notices.lastNoticeText(), QStringLiteral("节点开始重启!"));
    QCOMPARE(notices.lastNoticeKind(), 0);
}

// A press while the reboot question is up starts nothing; the first series goes on.
void TestNodeSettingsPage::rebootPressedAgainMeanwhile()
{
    resetLinkSingletons();
    Page p = makePage(true);
    p->appendNodeRow(cells("a", "10.0.0.1", "在线"), 0, "u1");
    p->nodeTable()->setRowChecked(0, true);
    QPushButton *reboot = p->barButton(InputOutputSettingsWidget::RebootButton);
    SendRecorder recorder;
    // Starts as true so that the test also fails if the dialog never opens and the lambda below
    // does not run.
    bool secondOpened = true;
    answerNextModal([&](QWidget *modal) {
        // The second press happens while the first question is still open. Only afterwards is the
        // first one accepted, so the single "[RESET]" at the end comes from the first series.
        secondOpened = secondClickOpensModal([reboot] { reboot->click(); });
        qobject_cast<scanSetup *>(modal)->okButton()->click();
    });
    reboot->click();
    QVERIFY(!secondOpened);
    QCOMPARE(recorder.texts(), QStringList{"[RESET]"});
}

void TestNodeSettingsPage::rebootPageGoesMeanwhile_data()
{
    QTest::addColumn<bool>("duringQuestion");
    QTest::newRow("during the question") << true;
    QTest::newRow("during the first reply wait") << false;
}

// The page may be destroyed while the series waits: nothing more is sent and the
// series does not touch the page again (the sanitizer build reports it if it does).
void TestNodeSettingsPage::rebootPageGoesMeanwhile()
{
    QFETCH(bool, duringQuestion);
    resetLinkSingletons();
    Page p = makePage(true);
    p->appendNodeRow(cells("a", "10.0.0.1", "在线"), 0, "u1");
    p->appendNodeRow(cells("b", "10.0.0.2", "在线"), 0, "u2");
    p->nodeTable()->setRowChecked(0, true);
    p->nodeTable()->setRowChecked(1, true);
    // Becomes null as soon as the page is destroyed. It is also used for the click, since the
    // unique_ptr is emptied while that click is still running.
    QPointer<InputOutputSettingsWidget> watch(p.get());
    SendRecorder recorder;
    if (!duringQuestion) {
        // Replaces the recorder's trace: the page goes in the pause after the first send.
        UdpCommunication::getInstance()->setSendTrace([&](const UdpCommunication::SendRecord &record) {
            // The recorder no longer gets the records by itself after its trace was replaced, so
            // they are appended by hand and texts() can be used as in the other case.
            recorder.records.append(record);
            // The page is destroyed from the event loop and not inside the trace call, which is
            // still running within the send. The count limits this to the first datagram.
            if (recorder.records.size() == 1)
                QTimer::singleShot(0, [&p] { p.reset(); });
        });
    }
    answerNextModal([&](QWidget *modal) {
        if (duringQuestion)
            p.reset();
        // In the first case the page is already gone when OK is clicked, so the dialog must not be
        // destroyed together with the page. The accepted answer then has to lead to no datagram.
        qobject_cast<scanSetup *>(modal)->okButton()->click();
    });
    MessageCatcher notices;
    watch->barButton(InputOutputSettingsWidget::RebootButton)->click();
    QVERIFY(!watch);
    // Two nodes are ticked, but after the loss of the page only the first may have been sent to:
    // one "[RESET]" in the second case, none in the first.
    QCOMPARE(recorder.texts(), duringQuestion ? QStringList() : QStringList{"[RESET]"});
    QVERIFY(notices.notices.isEmpty());
}

// ---------------------------------------------------------------- search, slide

void TestNodeSettingsPage::search()
{
    Page p = makePage(false);
    for (const char *ip : {"192.168.1.1", "192.168.1.10", "192.168.1.2"})
        p->appendNodeRow(cells("Node", ip, "在线"), 0, ip);
    auto shown = [&p] {
        QList<int> rows;
        for (int r = 0; r < p->nodeTable()->rowCount(); ++r)
            if (!p->nodeTable()->isRowHidden(r))
                rows << r;
        return rows;
    };
    MessageCatcher notices;
    // Spaces alone count as an empty search. The notice appears and the rows keep their
    // visibility.
    p->searchEdit()->setText("   ");
    p->searchButton()->click();
    QCOMPARE(notices.lastNoticeText(), QStringLiteral("搜索文本不能为空!"));
    QCOMPARE(shown(), (QList<int>{0, 1, 2}));

    p->searchEdit()->setText(" 192.168.1.1 ");
    p->searchButton()->click();
    QCOMPARE(shown(), (QList<int>{0, 1}));
    // Any column, any case.
    p->searchEdit()->setText("node");
    p->searchButton()->click();
    QCOMPARE(shown(), (QList<int>{0, 1, 2}));
    p->searchEdit()->setText("nothing");
    p->searchButton()->click();
    QCOMPARE(shown(), QList<int>{});
    // A row added later by discovery is visible.
    p->appendNodeRow(cells("late", "10.0.0.9", "在线"), 0, "late");
    // The three old rows remain hidden by the last search; only the new row, number 3, is visible.
    // Adding a row neither applies the filter to it nor removes the filter from the others.
    QCOMPARE(shown(), QList<int>{3});
}

void TestNodeSettingsPage::slideGuard()
{
    Page p = makePage(true);
    p->resize(1200, 700);
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.get()));
    const QList<QPushButton *> &pages = p->pageButtons();

    pages.at(2)->click();
    QVERIFY(p->isSliding());
    // currentPage() already names the new page while the slide is running, so isSliding() is the
    // only sign that the movement has not ended.
    QCOMPARE(p->currentPage(), 2);
    // A press during the slide selects its button and records its page, but the
    // stack stays where the running slide takes it.
    pages.at(3)->click();
    QVERIFY(pages.at(3)->isChecked());
    QVERIFY(!pages.at(2)->isChecked());
    // From here on the recorded target and the page shown differ: targetPage() is 3, but the stack
    // ends at 2. The press is not carried out later, when the slide is over.
    QCOMPARE(p->targetPage(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(!p->isSliding(), 30000);
    QCOMPARE(p->currentPage(), 2);
    QVERIFY(!p->stackedWidget()->widget(0)->isVisible());

    // Back to page 0; the old page is hidden when the slide ends.
    pages.at(0)->click();
    QVERIFY(p->isSliding());
    QTRY_VERIFY_WITH_TIMEOUT(!p->isSliding(), 30000);
    QCOMPARE(p->currentPage(), 0);
    QVERIFY(!p->stackedWidget()->widget(2)->isVisible());
    // The slide moves the page widgets, so the arriving one has to end exactly at the origin;
    // otherwise it would stay partly outside the stack.
    QCOMPARE(p->stackedWidget()->widget(0)->geometry().topLeft(), QPoint(0, 0));

    // The page already shown: nothing but its selection.
    pages.at(0)->click();
    QVERIFY(!p->isSliding());
    QVERIFY(pages.at(0)->isChecked());
}

// ---------------------------------------------------------------- hooks

void TestNodeSettingsPage::sendButton()
{
    Page p = makePage(true);
    RecordingHandler handler;
    p->setCommandHandler(&handler);
    MessageCatcher notices;
    QPushButton *send = p->barButton(InputOutputSettingsWidget::SendButton);

    answerDialog(false);
    send->click();
    QVERIFY(handler.calls.isEmpty());

    // The question is still asked and accepted in this mode. The refusal comes after it, as a
    // notice of kind 1, and the handler must not be called.
    FHelper::inputScanMode = 2;
    answerDialog(true);
    send->click();
    QVERIFY(handler.calls.isEmpty());
    QCOMPARE(notices.lastNoticeText(), QStringLiteral("当前节点不支持跨网段修改!"));
    QCOMPARE(notices.lastNoticeKind(), 1);

    FHelper::inputScanMode = 1;
    answerDialog(true);
    send->click();
    // Exactly one entry: neither the declined nor the refused attempt was kept and made up for
    // later.
    QCOMPARE(handler.calls, QStringList{"send"});
}

void TestNodeSettingsPage::barHooks()
{
    Page in = makePage(true);
    Page out = makePage(false);
    RecordingHandler handler;
    in->setCommandHandler(&handler);

    // Input groups: nothing without a registered dialog, the dialog when there is one.
    in->barButton(InputOutputSettingsWidget::InputGroupButton)->click();
    GroupDialog dialog;
    // The same button was clicked once before the registration and is clicked once after it, so a
    // count of 1 shows that the first click had no effect.
    Peers<InputGroupDialogPeer>::set(&dialog);
    in->barButton(InputOutputSettingsWidget::InputGroupButton)->click();
    // Taken out before the checks, because a failing QCOMPARE leaves the function at once and the
    // registry would keep a pointer to the local dialog.
    Peers<InputGroupDialogPeer>::remove(&dialog);
    QCOMPARE(dialog.opened, 1);

    in->barButton(InputOutputSettingsWidget::RestoreDefaultsButton)->click();
    ParameterEditors::button(in->advancedTable(), InputAdvancedRow::OsdFontColour)->click();
    QCOMPARE(handler.calls, (QStringList{"restore", "button chooseIntputColorBut"}));

    // "全选" and "反选": every row on the output page, nothing here on the input page.
    for (Page *p : {&in, &out}) {
        (*p)->appendNodeRow(cells("a", "10.0.0.1", "在线"), 0, "u1");
        (*p)->appendNodeRow(cells("b", "10.0.0.2", "离线"), 0, "u2");
        (*p)->nodeTable()->setRowChecked(1, true);
    }
    auto ticks = [](const Page &p) {
        return QList<bool>{p->nodeTable()->isRowChecked(0), p->nodeTable()->isRowChecked(1)};
    };
    // Row 1 alone is ticked at the start, so inverting gives {true, false} and selecting
    // everything then gives {true, true}.
    out->barButton(InputOutputSettingsWidget::InvertSelectButton)->click();
    QCOMPARE(ticks(out), (QList<bool>{true, false}));
    out->barButton(InputOutputSettingsWidget::SelectAllButton)->click();
    QCOMPARE(ticks(out), (QList<bool>{true, true}));
    // On the input page the ticks must stay {false, true}. Had both buttons worked, the result
    // would be {false, false}; with the inversion alone it would be {true, false}, so either would
    // be noticed.
    in->barButton(InputOutputSettingsWidget::SelectAllButton)->click();
    in->barButton(InputOutputSettingsWidget::InvertSelectButton)->click();
    QCOMPARE(ticks(in), (QList<bool>{false, true}));

    // The scan button rests for two seconds.
    QPushButton *scan = in->barButton(InputOutputSettingsWidget::ScanButton);
    scan->click();
    QVERIFY(!scan->isEnabled());
    // The long limit only allows for a slow machine; the check passes as soon as the button is
    // enabled again.
    QTRY_VERIFY_WITH_TIMEOUT(scan->isEnabled(), 30000);
}

// The clicked node is remembered by its uuid: a sort moves it, the page still finds it.
void TestNodeSettingsPage::clickedRowFollowsItsNode()
{
    Page p = makePage(false);
    RecordingHandler handler;
    p->setCommandHandler(&handler);
    // The three addresses are chosen so that sorting by number and sorting by text give different
    // orders.
    p->appendNodeRow(cells("a", "10.0.0.9", "在线"), 0, "u9");
    p->appendNodeRow(cells("b", "10.0.0.10", "在线"), 0, "u10");
    p->appendNodeRow(cells("c", "10.0.0.2", "在线"), 0, "u2");
    QCOMPARE(p->clickedRow(), -1);
    QTableWidget *t = p->nodeTable();
    p->resize(1200, 700);
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.get()));
    // A real mouse click, so the whole way from the table to the page and on to the handler is
    // covered, including the tick it sets in the row.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, 2)).center());
    QCOMPARE(handler.calls, QStringList{"query 0 2 u9"});
    QCOMPARE(p->clickedRow(), 0);
    QVERIFY(t->item(0, 0) && p->nodeTable()->isRowChecked(0));

    t->sortItems(2, Qt::AscendingOrder);
    // By number the order is .2, .9, .10, which puts the clicked node in row 1. Sorted as text it
    // would be .10, .2, .9 and the node would be in row 2.
    QCOMPARE(t->item(1, 2)->text(), QStringLiteral("10.0.0.9"));
    QCOMPARE(p->clickedRow(), 1);
    t->removeRow(1);
    // With its row gone the node is no longer found and the page reports -1, not the row that has
    // moved up into its place.
    QCOMPARE(p->clickedRow(), -1);
}

// ---------------------------------------------------------------- saved tables

void TestNodeSettingsPage::savedRowCodec_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("backCells");
    QTest::addColumn<QString>("backUuid");
    // The text is made of the cells, then the uuid, then the group, joined by semicolons. An empty
    // cell stays as an empty field, so the cells after it keep their positions.
    QTest::newRow("plain") << QStringList{"a", "", "10.0.0.1"} << "u1" << 3 << "a;;10.0.0.1;u1;3"
                           << QStringList{"a", "", "10.0.0.1"} << "u1";
    // A semicolon inside a value is replaced by a space before joining, since it would otherwise
    // add a field. This cannot be reversed: "x;y" comes back as "x y".
    QTest::newRow("separators from the network")
        << QStringList{"x;y", "v;2"} << "u;1" << 0 << "x y;v 2;u 1;0" << QStringList{"x y", "v 2"} << "u 1";
    // The shortest valid row: an empty uuid and the group. When decoding, the last field is the
    // group and the one before it the uuid; whatever precedes them are the cells, here none.
    QTest::newRow("no cells") << QStringList{} << "" << -2 << ";-2" << QStringList{} << "";
}

void TestNodeSettingsPage::savedRowCodec()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, uuid);
    QFETCH(int, group);
    QFETCH(QString, text);
    QFETCH(QStringList, backCells);
    QFETCH(QString, backUuid);
    SavedNodeTables::Row row{cells, uuid, group};
    QCOMPARE(SavedNodeTables::encodeRow(row), text);
    SavedNodeTables::Row back;
    QVERIFY(SavedNodeTables::decodeRow(text, &back));
    QCOMPARE(back.cells, backCells);
    QCOMPARE(back.uuid, backUuid);
    QCOMPARE(back.group, group);

    // A group that is not a number reads as 0; one field is no row.
    QVERIFY(SavedNodeTables::decodeRow("a;u;x", &back));
    QCOMPARE(back.group, 0);
    // Without a second field there is no place for a uuid, so decodeRow() returns false and gives
    // no row.
    QVERIFY(!SavedNodeTables::decodeRow("lonely", &back));
}

void TestNodeSettingsPage::savedTablesSurviveRestart()
{
    {
        // The inner block ends the life of this page and of the settings object, so the pages
        // built afterwards have to get their rows from the file.
        Page in = makePage(true);
        // The leading spaces of the name have to survive, while the semicolons in the name and in
        // the uuid come back as spaces.
        in->appendNodeRow(cells("   enc;1", "10.0.0.1", "在线"), 2, "uu;1");
        in->appendNodeRow(cells("enc2", "10.0.0.2", "离线"), 0, "uu2");
        QVERIFY(in->writeTableConfig("InputTable"));
        // A row of the wrong length in the file is refused; the others come back.
        QSettings settings(NodeListFile::path(), QSettings::IniFormat);
        settings.beginWriteArray("OutputTable");
        settings.setArrayIndex(0);
        // Nine fields: seven cells, the uuid "o1" and the group 0. The second entry has only four,
        // which leaves two cells and is too few for a node row.
        settings.setValue("RowData", "dec;-1;10.0.1.1;在线;;v;m;o1;0");
        settings.setArrayIndex(1);
        settings.setValue("RowData", "short;10.0.1.2;o2;0");
        settings.endArray();
    }
    Page in = makePage(true);
    QTableWidget *t = in->nodeTable();
    QCOMPARE(t->rowCount(), 2);
    QCOMPARE(t->item(0, 0)->text(), QStringLiteral("   enc 1"));
    QCOMPARE(in->uuidOfRow(0), QStringLiteral("uu 1"));
    // The group is not shown in a column of its own; it is kept as user data on the name cell.
    QCOMPARE(t->item(0, 0)->data(Qt::UserRole).toInt(), 2);
    QCOMPARE(t->item(1, 3)->text(), QStringLiteral("离线"));
    QCOMPARE(in->rowOfUuid("uu2"), 1);

    Page out = makePage(false);
    QCOMPARE(out->nodeTable()->rowCount(), 1);
    QCOMPARE(out->nodeTable()->item(0, 2)->text(), QStringLiteral("10.0.1.1"));
    // The output side's row carries the USB and mouse icons.
    QCOMPARE(out->nodeTable()->cellWidget(0, 7)->findChildren<QPushButton *>().size(), 2);

    // An empty table writes size 0 and leaves the other array alone.
    in->nodeTable()->setRowCount(0);
    // Writing an empty table has to replace the two entries saved before, not just skip the
    // writing, or the old nodes would be back at the next start.
    QVERIFY(in->writeTableConfig("InputTable"));
    QSettings settings(NodeListFile::path(), QSettings::IniFormat);
    QCOMPARE(settings.value("InputTable/size").toInt(), 0);
    QVERIFY(!settings.contains("InputTable/1/RowData"));
    // Still 2: the output page refused the short row when loading, but this did not remove the row
    // from the file.
    QCOMPARE(settings.value("OutputTable/size").toInt(), 2);
}

VELKORA_ISOLATED_TEST_MAIN(TestNodeSettingsPage)
#include "tst_nodesettingspage.moc"
