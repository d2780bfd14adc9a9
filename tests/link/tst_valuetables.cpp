#include <QtTest>
#include <QCoreApplication>
#include <QSet>
#include <QTranslator>

#include "protocol/advancedrows.h"
#include "protocol/configreplies.h"
#include "protocol/valuetables.h"
#include "resources.h"

// The value tables shared by the reply parsers and the node commands, read both
// ways in both languages, and the row tables of the advanced-settings pages.
namespace {
struct NamedTable
{
    const char *name;
    const ValueTable *table;
};

const NamedTable kTables[] = {
    {"use", &ValueTables::kUse},
    {"enabledUnlessZero", &ValueTables::kEnabledUnlessZero},
    {"open", &ValueTables::kOpen},
    {"kvmEnable", &ValueTables::kKvmEnable},
    {"yesNo", &ValueTables::kYesNo},
    {"tickModule", &ValueTables::kTickModule},
    {"baseMapMode", &ValueTables::kBaseMapMode},
    {"lcdKind", &ValueTables::kLcdKind},
    {"led", &ValueTables::kLed},
    {"ioMode", &ValueTables::kIoMode},
    {"edid", &ValueTables::kEdid},
    {"scanType", &ValueTables::kScanType},
    {"codec", &ValueTables::kCodec},
    {"mainQuality", &ValueTables::kMainQuality},
    {"sub0Quality", &ValueTables::kSub0Quality},
    {"sub1Quality", &ValueTables::kSub1Quality},
};

const ValueTable *tableNamed(const QString &name)
{
    for (const NamedTable &t : kTables) {
        if (name == QLatin1String(t.name))
            return t.table;
    }
    return nullptr;
}

using Rows = QList<QList<int>>; // {row, first member, member count}

Rows rowsOf(const QList<AdvancedRow> &rows)
{
    Rows out;
    for (const AdvancedRow &r : rows)
        out.append({r.row, r.firstMember, r.memberCount});
    return out;
}

// The rows firstRow to lastRow of a group, one member each, from firstMember on.
Rows span(int firstRow, int lastRow, int firstMember)
{
    Rows out;
    for (int r = firstRow; r <= lastRow; ++r)
        out.append({r, firstMember + r - firstRow, 1});
    return out;
}
} // namespace

class TestValueTables : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void roundTrip_data();
    void roundTrip();
    void textsAreUnambiguous_data();
    void textsAreUnambiguous();
    void bothLanguages_data();
    void bothLanguages();
    void unknownValuesAndTexts_data();
    void unknownValuesAndTexts();
    void parserFollowsLanguage();
    void choicesShowTheCatalogue();

    void advancedRows_data();
    void advancedRows();
    void advancedRowsCoverMembersOnce_data();
    void advancedRowsCoverMembersOnce();
    void paramMembersByIndex();

private:
    void setEnglish(bool english);
    QTranslator *m_english = nullptr;
};

void TestValueTables::initTestCase()
{
    initKitResources();
    m_english = new QTranslator(this);
    QVERIFY(m_english->load(QStringLiteral(":/Language/en_CN.qm")));
}

void TestValueTables::cleanup()
{
    setEnglish(false);
}

void TestValueTables::setEnglish(bool english)
{
    if (english)
        QCoreApplication::installTranslator(m_english);
    else
        QCoreApplication::removeTranslator(m_english);
}

void TestValueTables::roundTrip_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("table");
    for (bool english : {false, true}) {
        for (const NamedTable &t : kTables)
            QTest::addRow("%s, %s", english ? "english" : "chinese", t.name) << english << QString(t.name);
    }
}

// value -> text -> value for every entry of every table, in both languages.
void TestValueTables::roundTrip()
{
    QFETCH(bool, english);
    QFETCH(QString, table);
    setEnglish(english);
    const ValueTable *t = tableNamed(table);
    QVERIFY(t);
    QVERIFY(t->size() > 0);
    for (int i = 0; i < t->size(); ++i) {
        const QString value = QLatin1String(t->entry(i).value);
        const QString text = t->text(value);
        QCOMPARE(text, t->entryText(i));
        QVERIFY2(!text.isEmpty(), qPrintable(value));
        bool ok = false;
        QCOMPARE(t->value(text, &ok), value);
        QVERIFY(ok);
        // The source text is recognised whatever the language.
        QCOMPARE(t->value(QString::fromUtf8(t->entry(i).source), &ok), value);
        QVERIFY(ok);
    }
}

void TestValueTables::textsAreUnambiguous_data()
{
    roundTrip_data();
}

// Within one table no two entries share a value or a shown text, so a text always
// sends the value it was shown for.
void TestValueTables::textsAreUnambiguous()
{
    QFETCH(bool, english);
    QFETCH(QString, table);
    setEnglish(english);
    const ValueTable *t = tableNamed(table);
    QSet<QString> values;
    QSet<QString> texts;
    for (int i = 0; i < t->size(); ++i) {
        values.insert(QLatin1String(t->entry(i).value));
        texts.insert(t->entryText(i));
    }
    QCOMPARE(values.size(), t->size());
    QCOMPARE(texts.size(), t->size());
}

void TestValueTables::bothLanguages_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("english");

    // clang-format off
    QTest::newRow("use 0") << "use" << "0" << "禁用" << "Stopt use";
    QTest::newRow("use 1") << "use" << "1" << "启用" << "Start use";
    QTest::newRow("open 0") << "open" << "0" << "关闭" << "Close";
    QTest::newRow("kvm 0") << "kvmEnable" << "0" << "不启用" << "Not use";
    QTest::newRow("force 1") << "yesNo" << "1" << "是" << "YES";
    QTest::newRow("master") << "tickModule" << "master" << "主" << "Master";
    QTest::newRow("slave") << "tickModule" << "slave" << "从" << "Slave";
    QTest::newRow("pure") << "baseMapMode" << "pure" << "纯色" << "Solid color";
    QTest::newRow("lcd off") << "lcdKind" << "2" << "关闭" << "Close";
    QTest::newRow("lcd big, never translated") << "lcdKind" << "0" << "大液晶" << "大液晶";
    QTest::newRow("led 1") << "led" << "1" << "开" << "Open";
    QTest::newRow("io receive") << "ioMode" << "1" << "接收" << "Receive";
    QTest::newRow("io send") << "ioMode" << "2" << "发送" << "Send";
    QTest::newRow("quality, never translated") << "mainQuality" << "20000" << "极高" << "极高";
    QTest::newRow("codec") << "codec" << "265" << "H.265" << "H.265";
    // clang-format on
}

// The shown text follows the active language; a text is read back in either
// language while the English catalogue is active.
void TestValueTables::bothLanguages()
{
    QFETCH(QString, table);
    QFETCH(QString, value);
    QFETCH(QString, chinese);
    QFETCH(QString, english);
    const ValueTable *t = tableNamed(table);

    QCOMPARE(t->text(value), chinese);
    QCOMPARE(t->value(chinese), value);

    setEnglish(true);
    QCOMPARE(t->text(value), english);
    bool ok = false;
    QCOMPARE(t->value(english, &ok), value);
    QVERIFY(ok);
    QCOMPARE(t->value(chinese, &ok), value);
    QVERIFY(ok);
}

void TestValueTables::unknownValuesAndTexts_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");

    // clang-format off
    QTest::newRow("as received") << "use" << "on" << "on";
    QTest::newRow("as received, empty") << "open" << "" << "";
    QTest::newRow("lcd 10 as received") << "lcdKind" << "10" << "10";
    QTest::newRow("fallback enabled") << "enabledUnlessZero" << "2" << "启用";
    QTest::newRow("fallback enabled, missing") << "enabledUnlessZero" << "" << "启用";
    QTest::newRow("fallback send") << "ioMode" << "7" << "发送";
    QTest::newRow("fallback send, missing") << "ioMode" << "" << "发送";
    QTest::newRow("empty codec") << "codec" << "97" << "";
    QTest::newRow("empty quality") << "sub0Quality" << "20000" << "";
    QTest::newRow("empty edid") << "edid" << "3" << "";
    // clang-format on
}

// What a table shows for a value it does not list, and that a text no entry
// matches is sent unchanged.
void TestValueTables::unknownValuesAndTexts()
{
    QFETCH(QString, table);
    QFETCH(QString, value);
    QFETCH(QString, text);
    const ValueTable *t = tableNamed(table);
    QCOMPARE(t->text(value), text);

    bool ok = true;
    QCOMPARE(t->value(QStringLiteral("30,\"x\":1"), &ok), QStringLiteral("30,\"x\":1"));
    QVERIFY(!ok);
    // Without the catalogue an English text is not one of the table's texts.
    QCOMPARE(ValueTables::kUse.value(QStringLiteral("Start use"), &ok), QStringLiteral("Start use"));
    QVERIFY(!ok);
}

// The parsers show through the same tables, so their output follows the language.
void TestValueTables::parserFollowsLanguage()
{
    const QString peripheral = QStringLiteral("ken232=0\nk232uartspeed=9600\nkSet0IO=1");
    QCOMPARE(ConfigReplies::parsePeripheral(peripheral).rs232Enable, QStringLiteral("禁用"));
    setEnglish(true);
    const NODE_PARAM_CONF p = ConfigReplies::parsePeripheral(peripheral);
    QCOMPARE(p.rs232Enable, QStringLiteral("Stopt use"));
    QCOMPARE(p.ioMode, QStringLiteral("Receive"));
    QCOMPARE(p.irSend, QStringLiteral("Start use"));
    const ConfigReplies::VencReply venc = ConfigReplies::parseVenc(
        QStringLiteral("[venc]\nkChn0_M_BitRate=4000\nkChn0_Osd_Enable=1\n"));
    QCOMPARE(venc.media.mainQuality, QStringLiteral("低"));
    QCOMPARE(venc.param.osdEnable, QStringLiteral("Start use"));
}

// The pages' choice lists show an entry through the catalogue, also an entry whose
// reply text stays the node's word.
void TestValueTables::choicesShowTheCatalogue()
{
    const ValueTable &lcd = ValueTables::kLcdKind;
    const ValueTable &quality = ValueTables::kMainQuality;
    QCOMPARE(lcd.indexOf("0"), 0);
    QCOMPARE(lcd.indexOf("7"), -1);
    QCOMPARE(ValueTables::kTickModule.indexOf("slave"), 1);
    QCOMPARE(lcd.choiceText(lcd.indexOf("0")), QStringLiteral("大液晶"));
    setEnglish(true);
    QCOMPARE(lcd.choiceText(lcd.indexOf("0")), QStringLiteral("Large LCD"));
    QCOMPARE(lcd.text(QStringLiteral("0")), QStringLiteral("大液晶"));
    QCOMPARE(quality.choiceText(quality.indexOf("20000")), QStringLiteral("Extremely high"));
    QCOMPARE(quality.text(QStringLiteral("20000")), QStringLiteral("极高"));
    QCOMPARE(ValueTables::kCodec.choiceText(0), QStringLiteral("H.264"));
    // A choice shown in English is read back as its value.
    QCOMPARE(quality.value(QStringLiteral("Extremely high")), QStringLiteral("20000"));
}

void TestValueTables::advancedRows_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("kind");
    QTest::addColumn<Rows>("rows");

    using namespace InputAdvancedRow;
    QTest::newRow("input osd") << true << int(InputAdvancedKind::Osd) << span(OsdEnable, OsdY, 0);
    QTest::newRow("input kvm") << true << int(InputAdvancedKind::Kvm) << span(KvmCoordinateMode, KvmSingleControl, 6);
    QTest::newRow("input sync") << true << int(InputAdvancedKind::Sync) << span(SyncEnable, SyncQueue, 8);
    QTest::newRow("input crop") << true << int(InputAdvancedKind::Crop) << span(CropEnable, CropHeight, 12);
    QTest::newRow("input network") << true << int(InputAdvancedKind::Network) << span(McastLevel, FixedMac, 17);
    QTest::newRow("input lcd") << true << int(InputAdvancedKind::Lcd) << span(LcdKind, LcdLed, 20);
    QTest::newRow("input hardware name") << true << int(InputAdvancedKind::HardwareName)
                                         << span(ProductName, ProductName, 28);
    QTest::newRow("input peripheral") << true << int(InputAdvancedKind::Peripheral)
                                      << span(Rs232Enable, Rs232Parity, 53) + span(IoMode, IoMode, 58)
                                             + span(IrReceive, IrSend, 59);
    QTest::newRow("input unknown") << true << 8 << Rows();
    QTest::newRow("input negative") << true << -1 << Rows();

    namespace Out = OutputAdvancedRow;
    QTest::newRow("output system") << false << int(OutputAdvancedKind::System)
                                   << span(Out::Protocol, Out::IpShowMode, 29);
    QTest::newRow("output lcd") << false << int(OutputAdvancedKind::Lcd) << span(Out::LcdKind, Out::LcdLed, 20);
    QTest::newRow("output base map") << false << int(OutputAdvancedKind::BaseMap)
                                     << span(Out::BaseMapMode, Out::BaseMapName, 36)
                                            + Rows{{Out::BaseMapSize, 39, 4}, {Out::BaseMapCrop, 43, 4}};
    QTest::newRow("output colour") << false << int(OutputAdvancedKind::Colour)
                                   << span(Out::Luma, Out::Saturation, 47)
                                          + span(Out::AutoElection, Out::MasterSlave, 51);
    QTest::newRow("output peripheral") << false << int(OutputAdvancedKind::Peripheral)
                                       << span(Out::Rs232Enable, Out::Rs232Parity, 53)
                                              + span(Out::IoMode, Out::IoMode, 58)
                                              + span(Out::IrReceive, Out::IrSend, 59);
    QTest::newRow("output unknown") << false << 5 << Rows();
}

void TestValueTables::advancedRows()
{
    QFETCH(bool, input);
    QFETCH(int, kind);
    QFETCH(Rows, rows);
    QCOMPARE(rowsOf(input ? AdvancedRows::inputRows(kind) : AdvancedRows::outputRows(kind)), rows);
}

void TestValueTables::advancedRowsCoverMembersOnce_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<QList<int>>("members");
    QList<int> in;
    for (int m = 0; m <= 28; ++m)
        in << m;
    for (int m = 53; m <= 60; ++m)
        in << m;
    QList<int> out;
    for (int m = 20; m <= 27; ++m)
        out << m;
    for (int m = 29; m <= 60; ++m)
        out << m;
    QTest::newRow("input") << true << in;
    QTest::newRow("output") << false << out;
}

// Every member a side shows lands in exactly one row, and no two members share a row.
void TestValueTables::advancedRowsCoverMembersOnce()
{
    QFETCH(bool, input);
    QFETCH(QList<int>, members);
    QList<int> seen;
    QSet<int> rows;
    for (int kind = 0; kind < 8; ++kind) {
        for (const AdvancedRow &r : input ? AdvancedRows::inputRows(kind) : AdvancedRows::outputRows(kind)) {
            QVERIFY2(!rows.contains(r.row), qPrintable(QString::number(r.row)));
            rows.insert(r.row);
            for (int m = r.firstMember; m < r.firstMember + r.memberCount; ++m)
                seen << m;
        }
    }
    std::sort(seen.begin(), seen.end());
    QCOMPARE(seen, members);
}

void TestValueTables::paramMembersByIndex()
{
    NODE_PARAM_CONF p;
    p.osdEnable = QStringLiteral("a");
    p.hwName = QStringLiteral("b");
    p.ctrlProtocol = QStringLiteral("c");
    p.pictureX = QStringLiteral("1");
    p.pictureY = QStringLiteral("2");
    p.pictureWidth = QStringLiteral("3");
    p.pictureHeight = QStringLiteral("%1");
    p.tickAuto = QStringLiteral("d");
    p.tickModule = QStringLiteral("e");
    p.irSend = QStringLiteral("f");
    QCOMPARE(AdvancedRows::member(p, 0), QStringLiteral("a"));
    QCOMPARE(AdvancedRows::member(p, 28), QStringLiteral("b"));
    QCOMPARE(AdvancedRows::member(p, 29), QStringLiteral("c"));
    QCOMPARE(AdvancedRows::member(p, 51), QStringLiteral("d"));
    QCOMPARE(AdvancedRows::member(p, 52), QStringLiteral("e"));
    QCOMPARE(AdvancedRows::member(p, 54), QStringLiteral("115200"));
    QCOMPARE(AdvancedRows::member(p, 57), QStringLiteral("N"));
    QCOMPARE(AdvancedRows::member(p, 60), QStringLiteral("f"));
    QCOMPARE(AdvancedRows::member(p, 61), QString());
    QCOMPARE(AdvancedRows::member(p, -1), QString());
    // The rectangle row is filled in one pass: a "%1" in a member stays as it is.
    QCOMPARE(AdvancedRows::cellText(p, {OutputAdvancedRow::BaseMapSize, 39, 4}),
             QStringLiteral("X: 1 Y: 2 W: 3 H: %1"));
    QCOMPARE(AdvancedRows::cellText(p, {InputAdvancedRow::ProductName, 28, 1}), QStringLiteral("b"));
}

QTEST_GUILESS_MAIN(TestValueTables)
#include "tst_valuetables.moc"
