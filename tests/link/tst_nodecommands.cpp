/*
 * Checks, case by case, which commands NodeCommands and NodeJsonCommand build from the rows of a
 * settings page. Small helpers make row values, and the baseline functions give a page where
 * nothing is ticked; a case then replaces the few rows it is about. The slots ending in _data fill
 * tables, and the slot of the same name without that ending runs once per table row. Plans are
 * turned into text by described() and compared as whole lists, so a changed port, key order, pause
 * or step order fails the case.
 */
#include <QtTest>
#include <QCoreApplication>
#include <QTranslator>

#include "describedsteps.h"
#include "protocol/nodecommands.h"

// The node configuration commands, queries and restore-default series, byte for byte,
// with their order and pauses, for both kinds of node.
namespace {

using Side = Protocol::NodeSide;

// Rows as the pages hand them over.
NodeRowValue cur(const QString &current)
{
    // Leaves ticked and editor at the defaults of NodeRowValue, so this is a row that merely
    // reports something, such as the MAC address. The other row helpers except reported() start
    // from it.
    NodeRowValue r;
    r.current = current;
    return r;
}
// Both position and text are filled in because commands differ in which of them they take: the IO
// mode at position 2 is expected as "state":2, while the serial speed at position 2 is expected as
// its text, 9600. Leaving out current makes a row for which the node has reported nothing.
NodeRowValue choice(int position, const QString &text, const QString &current = QString())
{
    NodeRowValue r = cur(current);
    r.ticked = true;
    r.editor = NodeRowValue::Choice;
    r.position = position;
    r.text = text;
    return r;
}
// A ticked row with a free text editor. The text is passed on untouched, blanks and quotes
// included, so trimming and escaping are left to the code under test.
NodeRowValue line(const QString &text, const QString &current = QString())
{
    NodeRowValue r = cur(current);
    r.ticked = true;
    r.editor = NodeRowValue::Line;
    r.text = text;
    return r;
}
// The list holds one number per part of the editor: four for an address or a picture size, one for
// a font size or a coordinate. The number of parts is not checked here, which lets a case pass an
// address of three parts.
NodeRowValue spin(QList<int> numbers, const QString &current = QString())
{
    NodeRowValue r = cur(current);
    r.ticked = true;
    r.editor = NodeRowValue::Spin;
    r.numbers = numbers;
    return r;
}
// The label is the text shown beside the slider, not the value that is sent. For the volume the
// two differ: label 30 is expected to go out as -70.
NodeRowValue slider(const QString &label, const QString &current = QString())
{
    NodeRowValue r = cur(current);
    r.ticked = true;
    r.editor = NodeRowValue::Slider;
    r.text = label;
    return r;
}
// A row whose current text stayed empty: the node's code has no text on the page.
NodeRowValue reported(const QString &code)
{
    NodeRowValue r;
    // The code is set while current stays empty; that combination is what makes the raw code go
    // back to the node, as EDID code 5 does in sets_data().
    r.reported = code;
    return r;
}

// Works on its own copy and keeps the editor's content. A case can therefore show that the content
// of an unticked editor is ignored: with the slider at 50 and the current text at 70, the 70
// counts.
NodeRowValue unticked(NodeRowValue r)
{
    r.ticked = false;
    return r;
}
// Changes the visibility and leaves the tick alone, so a row can be ticked and hidden at once.
// Such a row must add nothing to a command.
NodeRowValue hidden(NodeRowValue r)
{
    r.shown = false;
    return r;
}

// clang-format off
const QString kNetQ = QStringLiteral(R"({"Function":"getSystemMsg","Type":"System","Value":{"get_net_config":"echo"}})");
// The follow-up query for the encoder settings. It is compared as a plain string, so the order of
// its keys and the absence of spaces are part of the expectation.
const QString kVencQ = QStringLiteral(R"({"Function":"getSystemMsg","Type":"System","Value":{"get_venc_config":"echo"}})");
// Used for output nodes after video, audio and advanced changes, where input nodes get the encoder
// query instead.
const QString kSoftQ = QStringLiteral(R"({"Function":"getSystemMsg","Type":"System","Value":{"get_software_config":"echo"}})");
// Goes out together with the software query on the output video page; the other pages do without
// it.
const QString kMediaQ = QStringLiteral(R"({"Function":"getSystemMsg","Type":"System","Value":{"get_media_message":"echo"}})");
// clang-format on
const QString kLogQ = QStringLiteral(R"({"Function":"getLog","Type":"System","Value":{"get_sys_msg":"echo"}})");

// Network rows of a node that answered.
NodeRows networkRows()
{
    // Nothing is ticked and the editors of the three addresses hold the same values as the current
    // texts. Passed unchanged, these rows must give NothingTicked.
    NodeRows rows;
    rows[NetworkRow::Name] = unticked(line(QString(), QStringLiteral("Hall")));
    rows[NetworkRow::Ip] = unticked(spin({10, 0, 0, 5}, QStringLiteral("10.0.0.5")));
    rows[NetworkRow::SubnetMask] = unticked(spin({255, 255, 255, 0}, QStringLiteral("255.255.255.0")));
    rows[NetworkRow::Gateway] = unticked(spin({10, 0, 0, 1}, QStringLiteral("10.0.0.1")));
    // The MAC address has no editor, but setNet carries it, so it has to come from the current
    // text.
    rows[NetworkRow::Mac] = cur(QStringLiteral("02:00:00:00:01:05"));
    return rows;
}

// Input video rows of a node that answered: main 1920x1080 H.264 30 fps 高, sub0
// 960x540 H.264 30 fps 低.
NodeRows inputVideoRows()
{
    // One encoder command describes a whole stream, so the rows a case leaves alone matter too:
    // their current texts fill the remaining fields. The Sub1 rows end up in the command for the
    // stream named "sub0".
    NodeRows rows;
    // The command carries a number in place of this text: the input mode case expects "edid":1 for
    // "4k".
    rows[InputVideoRow::Edid] = cur(QStringLiteral("4k"));
    rows[InputVideoRow::InputMode] = unticked(choice(0, QStringLiteral("P"), QStringLiteral("P")));
    rows[InputVideoRow::MainResolution] = unticked(choice(2, QStringLiteral("1920x1080"), QStringLiteral("1920x1080")));
    rows[InputVideoRow::MainCodec] = unticked(choice(0, QStringLiteral("H.264"), QStringLiteral("H.264")));
    rows[InputVideoRow::MainFrameRate] = unticked(choice(0, QStringLiteral("30"), QStringLiteral("30")));
    // The quality word stands for a bit rate in the command. The cases expect 15000 for this one,
    // 20000 for 极高 and 4000 for 低.
    rows[InputVideoRow::MainQuality] = cur(QStringLiteral("高"));
    rows[InputVideoRow::Sub1Resolution] = unticked(choice(10, QStringLiteral("960x540"), QStringLiteral("960x540")));
    rows[InputVideoRow::Sub1Codec] = unticked(choice(0, QStringLiteral("H.264"), QStringLiteral("H.264")));
    rows[InputVideoRow::Sub1FrameRate] = unticked(choice(0, QStringLiteral("30"), QStringLiteral("30")));
    rows[InputVideoRow::Sub1Quality] = cur(QStringLiteral("低"));
    return rows;
}

// Rows of an output node that answered, nothing ticked. They feed two commands: the decoder size
// and channel count go into setVdec, the other four into setVo, and a tick in one group must not
// bring out the command of the other.
NodeRows outputVideoRows()
{
    NodeRows rows;
    rows[OutputVideoRow::MaxDecodeResolution] = unticked(
        choice(0, QStringLiteral("1920x1080"), QStringLiteral("1920x1080")));
    rows[OutputVideoRow::DecodeChannels] = cur(QStringLiteral("16"));
    rows[OutputVideoRow::OutputResolution] = unticked(
        choice(1, QStringLiteral("1920x1080_60"), QStringLiteral("1920x1080_60")));
    rows[OutputVideoRow::OutputFormat] = unticked(choice(0, QStringLiteral("HDMI"), QStringLiteral("HDMI")));
    // Sent as a bare JSON boolean, not as this word: 否 becomes false and 是 becomes true.
    rows[OutputVideoRow::ForceOutput] = cur(QStringLiteral("否"));
    rows[OutputVideoRow::ColorSpace] = cur(QStringLiteral("RGB"));
    return rows;
}

// Takes the rows by value and returns the changed copy, so calls can be nested and the baseline
// stays as it was. The whole row is replaced: a value built without a current text also wipes the
// one the baseline had.
NodeRows with(NodeRows rows, int row, const NodeRowValue &value)
{
    rows[row] = value;
    return rows;
}

// Makes the English catalogue's words of the settings page active.
class English : public QTranslator
{
public:
    // The lookup goes by the Chinese source text and ignores the context, so it works for whatever
    // class asks. These four words are the ones englishChoicesMapLikeChinese() relies on; a new
    // English word in that test needs an entry here as well.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        Q_UNUSED(context);
        const QString s = QString::fromUtf8(source);
        if (s == QStringLiteral("低"))
            return QStringLiteral("Low");
        if (s == QStringLiteral("极高"))
            return QStringLiteral("Extremely high");
        if (s == QStringLiteral("与输入分辨率一致"))
            return QStringLiteral("Consistent with input resolution");
        if (s == QStringLiteral("否"))
            return QStringLiteral("NO");
        // A null string tells Qt that this translator has no entry, so the search goes on and ends
        // at the source text. Text outside the list above thus stays Chinese.
        return QString();
    }
    // A QTranslator without a loaded file reports itself as empty. This one answers from code, so
    // it has to say otherwise for Qt to take it as a catalogue with content.
    bool isEmpty() const override { return false; }
};

} // namespace

// Qt Test stores table cells by meta-type, so addColumn() and QFETCH need both types declared. The
// declarations have to stand at global scope, outside the unnamed namespace, and before their
// first use. Side is an alias of Protocol::NodeSide and needs none of its own.
Q_DECLARE_METATYPE(NodeRows)
Q_DECLARE_METATYPE(Protocol::NodeSide)

class TestNodeCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the table for a test by name: the slot name plus "_data". Renaming one of a
    // pair without the other cuts the test off from its rows.
    void fillsInOnePass_data();
    void fillsInOnePass();
    void sets_data();
    void sets();
    void refusals_data();
    void refusals();
    void englishChoicesMapLikeChinese();
    void rowClickQueries_data();
    void rowClickQueries();
    void restoreDefaults();
    void fixedTexts();
};

// A placeholder between quotes takes free text, which is escaped as a JSON string. A bare
// placeholder takes a whole number or the words true and false; other values make fill() return
// false. The first value belongs to %1, the second to %2 and so on.
void TestNodeCommands::fillsInOnePass_data()
{
    QTest::addColumn<QString>("tmpl");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");

    const QString quoted = QStringLiteral(R"({"node_name":"%1"})");
    // clang-format off
    QTest::newRow("plain") << quoted << QStringList{"Hall 2"} << true << QStringLiteral(R"({"node_name":"Hall 2"})");
    QTest::newRow("chinese as is") << quoted << QStringList{"大厅"} << true << QStringLiteral(R"({"node_name":"大厅"})");
    // The value a"b\c has to become a\"b\\c. Without the escapes the quote would end the string
    // early and the rest would be read as JSON.
    QTest::newRow("quote and backslash") << quoted << QStringList{R"(a"b\c)"} << true
                                         << QStringLiteral(R"({"node_name":"a\"b\\c"})");
    QTest::newRow("control characters")
        << quoted << QStringList{QStringLiteral("a\nb\tc") + QChar(0x01) + QChar(0x1f)} << true
        << QStringLiteral(R"({"node_name":"a\nb\tc\u0001\u001f"})");
    // The value "%2" goes in for %1 and must survive. Replacing one placeholder after the other
    // would find it again in the second round and give "a":"7".
    QTest::newRow("placeholder inside a value") << QStringLiteral(R"({"a":"%1","b":%2})") << QStringList{"%2", "7"}
                                                << true << QStringLiteral(R"({"a":"%2","b":7})");
    // Passing the value through an integer would lose the sign. The volume command depends on it,
    // since a slider at 100 is sent as -0.
    QTest::newRow("minus zero stays") << QStringLiteral(R"({"volume":%1})") << QStringList{"-0"} << true
                                      << QStringLiteral(R"({"volume":-0})");
    // JSON has no numbers with leading zeros, so 025 becomes 25 and -007 becomes -7. At least one
    // digit has to remain: 000 ends as 0, and -00 as -0 with its sign kept.
    QTest::newRow("leading zeros dropped") << QStringLiteral(R"({"r":%1,"s":%2,"t":%3,"u":%4})")
                                           << QStringList{"025", "-007", "000", "-00"} << true
                                           << QStringLiteral(R"({"r":25,"s":-7,"t":0,"u":-0})");
    QTest::newRow("booleans") << QStringLiteral(R"({"a":%1,"b":%2})") << QStringList{"true", "false"} << true
                              << QStringLiteral(R"({"a":true,"b":false})");
    // Put in as it is, this text would close the number and add a second key, "venc_w", to the
    // command. It is refused as a whole and not cut down to the leading 30.
    QTest::newRow("injected bare value") << QStringLiteral(R"({"r":%1})") << QStringList{R"(30,"venc_w":1)"}
                                         << false << QString();
    // An empty value would leave {"r":}, which is not JSON.
    QTest::newRow("empty bare value") << QStringLiteral(R"({"r":%1})") << QStringList{QString()} << false << QString();
    QTest::newRow("lone minus") << QStringLiteral(R"({"r":%1})") << QStringList{"-"} << false << QString();
    // 29.97 would be a valid JSON number, but a bare value has to be a whole one.
    QTest::newRow("decimal point") << QStringLiteral(R"({"r":%1})") << QStringList{"29.97"} << false << QString();
    // The words are case-sensitive, as JSON has true and false in lower case.
    QTest::newRow("True is not a word") << QStringLiteral(R"({"r":%1})") << QStringList{"True"} << false << QString();
    // clang-format on
}

void TestNodeCommands::fillsInOnePass()
{
    QFETCH(QString, tmpl);
    QFETCH(QStringList, values);
    QFETCH(bool, ok);
    QFETCH(QString, expected);
    QString out;
    // The return value is checked first. The text is compared just for accepted values, so this
    // test does not settle what out holds after a refusal.
    QCOMPARE(NodeJsonCommand::fill(tmpl, values, &out), ok);
    if (ok)
        QCOMPARE(out, expected);
}

// The steps column holds the complete expected plan in the notation of described(): a word for the
// target, a port and the text, or "pause" and its length. In these cases page commands go to port
// 12345 for input nodes and 41234 for output nodes, while serial, IO and IR commands go to 16123
// for both.
void TestNodeCommands::sets_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("page");
    QTest::addColumn<NodeRows>("rows");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QStringList>("steps");

    const Side in = Side::Input, out = Side::Output;
    const int net = NodePage::Network, video = NodePage::Video, audio = NodePage::Audio, advanced = NodePage::Advanced;
    // A default-constructed QColor is invalid, which here means that no colour was chosen.
    const QColor none;

    // ----- network page
    // clang-format off
    QTest::newRow("net: name only, escaped; input follow-ups")
        << in << net << with(networkRows(), NetworkRow::Name, line(QStringLiteral(" Hall \"B\" "), QStringLiteral("Hall"))) << none
        << QStringList{QStringLiteral(R"(name 12345 {"Function":"setBasicConfig","Type":"System","Value":{"node_name":"Hall \"B\""}})"),
                       "pause 50", "current 12345 " + kNetQ, "pause 50", "current 12345 " + kVencQ};
    // The name itself contains placeholders, which must reach the node as plain text. The
    // follow-up also shows a difference between the sides: an output node is asked for its network
    // settings and the plan ends with a pause, where an input node gets the encoder query too.
    QTest::newRow("net: a placeholder in the name is text")
        << out << net << with(networkRows(), NetworkRow::Name, line(QStringLiteral("%1 %2"), QStringLiteral("Hall"))) << none
        << QStringList{QStringLiteral(R"(name 41234 {"Function":"setBasicConfig","Type":"System","Value":{"node_name":"%1 %2"}})"),
                       "pause 50", "current 41234 " + kNetQ, "pause 50"};
    QTest::newRow("net: only the mask, the rest from the current values")
        << in << net << with(networkRows(), NetworkRow::SubnetMask, spin({255, 255, 0, 0}, QStringLiteral("255.255.255.0"))) << none
        << QStringList{QStringLiteral(R"(dest 12345 {"Function":"setNet","Type":"System","Value":[{"gateway":"10.0.0.1","ip":"10.0.0.5","mac":"02:00:00:00:01:05","mask":"255.255.0.0","name":"eth0"}]})"),
                       "pause 50", "current 12345 " + kNetQ, "pause 50", "current 12345 " + kVencQ};
    // clang-format on
    {
        NodeRows rows = with(networkRows(), NetworkRow::Name, line(QStringLiteral("Dec"), QStringLiteral("Hall")));
        rows[NetworkRow::Ip] = spin({192, 168, 1, 20}, QStringLiteral("10.0.0.5"));
        // clang-format off
        QTest::newRow("net: name and address of an output node")
            << out << net << rows << none
            << QStringList{QStringLiteral(R"(name 41234 {"Function":"setBasicConfig","Type":"System","Value":{"node_name":"Dec"}})"),
                           QStringLiteral(R"(dest 41234 {"Function":"setNet","Type":"System","Value":[{"gateway":"10.0.0.1","ip":"192.168.1.20","mac":"02:00:00:00:01:05","mask":"255.255.255.0","name":"eth0"}]})"),
                           "pause 50", "current 41234 " + kNetQ, "pause 50"};
        // clang-format on
    }

    // ----- input video page
    const QString venc = QStringLiteral(
        R"({"Function":"setVenc","Type":"System","Value":{"bit_rate":%1,"channel":"chn0","name":"%2","venc_dstframerate":%3,"venc_h":%4,"venc_same_as_input":%5,"venc_type":%6,"venc_w":%7}})");
    // Arguments come in the order of the placeholders, which follows the sorted keys of the
    // command. Mind that the height is the fourth argument and the width the last, with the
    // same-as-input flag and the codec number between them.
    auto vencText = [&](const char *rate, const char *name, const char *fps, const char *h, const char *same,
                        const char *type, const char *w) {
        QString t = venc;
        const char *const parts[] = {rate, name, fps, h, same, type, w};
        // "%%1" with argument 7 gives "%7", because the first percent sign is not followed by a
        // digit and stays. Counting down would also keep "%1" from matching the start of a
        // two-digit placeholder if the template grew that far.
        for (int i = 6; i >= 0; --i)
            t.replace(QStringLiteral("%%1").arg(i + 1), QString::fromUtf8(parts[i]));
        return t;
    };
    // clang-format off
    QTest::newRow("video in: main type only, quality 极高 sets the bit rate")
        << in << video
        << with(with(inputVideoRows(), InputVideoRow::MainQuality, cur(QStringLiteral("极高"))), InputVideoRow::MainCodec,
                choice(1, QStringLiteral("H.265"), QStringLiteral("H.264")))
        << none
        << QStringList{"dest 12345 " + vencText("20000", "main", "30", "1080", "0", "265", "1920"), "pause 100",
                       "current 12345 " + kVencQ};
    // The current text names no size, so width and height go out as 0 and the flag is 1. The
    // ticked row is given by its number, 6, which ties this case to the numbering of
    // InputVideoRow.
    QTest::newRow("video in: current resolution same as input")
        << in << video
        << with(with(inputVideoRows(), InputVideoRow::MainResolution, unticked(choice(0, QStringLiteral("与输入分辨率一致"),
                                                           QStringLiteral("与输入分辨率一致")))),
                6, choice(0, QStringLiteral("H.264")))
        << none
        << QStringList{"dest 12345 " + vencText("15000", "main", "30", "0", "1", "96", "0"), "pause 100",
                       "current 12345 " + kVencQ};
    // The chosen size clears the flag: the current text says same as input, yet the command has to
    // carry 1920, 1080 and a 0.
    QTest::newRow("video in: 1920x1080 chosen over same as input")
        << in << video
        << with(inputVideoRows(), InputVideoRow::MainResolution, choice(2, QStringLiteral("1920x1080"), QStringLiteral("与输入分辨率一致")))
        << none
        << QStringList{"dest 12345 " + vencText("15000", "main", "30", "1080", "0", "96", "1920"), "pause 100",
                       "current 12345 " + kVencQ};
    // Here the flag turns to 1 while width and height still come from the current text, 960x540.
    // The choice itself has no size to offer.
    QTest::newRow("video in: same as input chosen keeps the current size")
        << in << video << with(inputVideoRows(), InputVideoRow::Sub1Resolution, choice(0, QStringLiteral("与输入分辨率一致"), QStringLiteral("960x540")))
        << none
        << QStringList{"dest 12345 " + vencText("4000", "sub0", "30", "540", "1", "96", "960"), "pause 100",
                       "current 12345 " + kVencQ};
    // With no current size to fall back on, zeros are accepted because the flag makes them
    // meaningful. Without that choice a missing size is a refusal, see the codec case in
    // refusals_data().
    QTest::newRow("video in: same as input chosen, no size ever reported")
        << in << video << with(inputVideoRows(), InputVideoRow::Sub1Resolution, choice(0, QStringLiteral("与输入分辨率一致"), QString()))
        << none
        << QStringList{"dest 12345 " + vencText("4000", "sub0", "30", "0", "1", "96", "0"), "pause 100",
                       "current 12345 " + kVencQ};
    // clang-format on
    {
        // Ticks in three groups give three commands in a fixed order: input mode, main stream, sub
        // stream. A pause of 100 follows every one of them, and a single encoder query closes the
        // plan.
        NodeRows rows = with(inputVideoRows(), InputVideoRow::InputMode,
                             choice(1, QStringLiteral("I"), QStringLiteral("P")));
        rows[InputVideoRow::MainFrameRate] = choice(0, QStringLiteral("25"), QStringLiteral("30"));
        rows[InputVideoRow::Sub1FrameRate] = choice(0, QStringLiteral("15"), QStringLiteral("30"));
        // clang-format off
        QTest::newRow("video in: input mode, main and sub0 in order")
            << in << video << rows << none
            << QStringList{QStringLiteral(R"(dest 12345 {"Function":"setBasicConfig","Type":"System","Value":{"edid":1,"vi_input_model":"HDMI","vi_module":1}})"),
                           "pause 100", "dest 12345 " + vencText("15000", "main", "25", "1080", "0", "96", "1920"),
                           "pause 100", "dest 12345 " + vencText("4000", "sub0", "15", "540", "0", "96", "960"),
                           "pause 100", "current 12345 " + kVencQ};
        // clang-format on
    }

    // clang-format off
    QTest::newRow("video in: typed frame rate with leading zeros")
        << in << video << with(inputVideoRows(), InputVideoRow::MainFrameRate, choice(0, QStringLiteral("025"), QStringLiteral("30"))) << none
        << QStringList{"dest 12345 " + vencText("15000", "main", "25", "1080", "0", "96", "1920"), "pause 100",
                       "current 12345 " + kVencQ};
    // clang-format on
    {
        // Codes the page has no text for (a bit rate between the quality levels, an
        // EDID or codec it does not list) go back as the node reported them.
        NodeRows rows = with(inputVideoRows(), InputVideoRow::MainResolution,
                             choice(3, QStringLiteral("1280x720"), QStringLiteral("1920x1080")));
        // The input mode command carries the EDID as well, so this code has to come out as
        // "edid":5 although the EDID row is not ticked.
        rows[InputVideoRow::Edid] = reported(QStringLiteral("5"));
        rows[InputVideoRow::InputMode] = choice(1, QStringLiteral("I"), QStringLiteral("P"));
        // 8000 lies between the 4000 of 低 and the 15000 of 高 and has to stay 8000, not move to the
        // nearest level.
        rows[InputVideoRow::MainQuality] = reported(QStringLiteral("8000"));
        // The editor stands at H.264, but the row is unticked and its current text is empty. The
        // reported 26 must win; taking the editor's text would send 96 and change the codec of the
        // node unasked.
        rows[InputVideoRow::Sub1Codec] = unticked(choice(0, QStringLiteral("H.264"), QString()));
        rows[InputVideoRow::Sub1Codec].reported = QStringLiteral("26");
        // This tick is what brings out the sub stream command. Without it the codes 26 and 6000
        // would not appear in the plan.
        rows[InputVideoRow::Sub1FrameRate] = choice(0, QStringLiteral("15"), QStringLiteral("30"));
        rows[InputVideoRow::Sub1Quality] = reported(QStringLiteral("6000"));
        // clang-format off
        QTest::newRow("video in: codes without a text go back as reported")
            << in << video << rows << none
            << QStringList{QStringLiteral(R"(dest 12345 {"Function":"setBasicConfig","Type":"System","Value":{"edid":5,"vi_input_model":"HDMI","vi_module":1}})"),
                           "pause 100", "dest 12345 " + vencText("8000", "main", "30", "720", "0", "96", "1280"),
                           "pause 100", "dest 12345 " + vencText("6000", "sub0", "15", "540", "0", "26", "960"),
                           "pause 100", "current 12345 " + kVencQ};
        // clang-format on
    }
    {
        // A shown text wins over the code kept beside it; a ticked choice over both.
        NodeRows rows = with(inputVideoRows(), InputVideoRow::MainCodec, choice(1, QStringLiteral("H.265"), QString()));
        // The choice H.265 is expected as 265, so the code kept beside the ticked row must not get
        // through.
        rows[InputVideoRow::MainCodec].reported = QStringLiteral("26");
        rows[InputVideoRow::MainQuality].reported = QStringLiteral("15000");
        QTest::newRow("video in: the shown text and the choice come before a kept code")
            << in << video << rows << none
            << QStringList{"dest 12345 " + vencText("15000", "main", "30", "1080", "0", "265", "1920"), "pause 100",
                           "current 12345 " + kVencQ};
    }

    // ----- output video page
    // clang-format off
    QTest::newRow("video out: decoder size from the choice")
        << out << video << with(outputVideoRows(), OutputVideoRow::MaxDecodeResolution, choice(1, QStringLiteral("3840x2160"), QStringLiteral("1920x1080")))
        << none
        << QStringList{QStringLiteral(R"(dest 41234 {"Function":"setVdec","Type":"System","Value":{"max_height":2160,"max_vdec_chn":16,"max_width":3840}})"),
                       "pause 50", "current 41234 " + kSoftQ, "pause 50", "current 41234 " + kMediaQ};
    // Ticking the format sends the whole setVo command: resolution, colour space and forced output
    // are taken from their current texts. The word 是 becomes the boolean true, without quotes.
    QTest::newRow("video out: output format, forced output from its current word")
        << out << video << with(with(outputVideoRows(), OutputVideoRow::ForceOutput, cur(QStringLiteral("是"))), OutputVideoRow::OutputFormat, choice(1, QStringLiteral("DVI")))
        << none
        << QStringList{QStringLiteral(R"(dest 41234 {"Function":"setVo","Type":"System","Value":{"force_output":true,"intfsync":"1920x1080_60","vo_output_colorspace":"RGB","vo_output_model":"DVI"}})"),
                       "pause 50", "current 41234 " + kSoftQ, "pause 50", "current 41234 " + kMediaQ};
    // clang-format on

    // ----- audio pages
    NodeRows inAudio;
    // For input nodes the choice goes out as its text, "3.5mm", and the unticked output mode is
    // filled in from its current text.
    inAudio[AudioRow::InputMode] = choice(1, QStringLiteral("3.5mm"), QStringLiteral("HDMI"));
    inAudio[AudioRow::OutputMode] = cur(QStringLiteral("HDMI"));
    // clang-format off
    QTest::newRow("audio in")
        << in << audio << inAudio << none
        << QStringList{QStringLiteral(R"(dest 12345 {"Function":"setAudio","Type":"System","Value":{"ai_codformat":0,"ai_mode":"3.5mm","ao_mode":"HDMI"}})"),
                       "pause 100", "current 12345 " + kVencQ};
    // clang-format on
    NodeRows outAudio;
    // The baseline for three cases. The volume row is ticked and has different values in both
    // places, label 30 and current 70, so the result tells which one was used.
    outAudio[AudioRow::InputMode] = cur(QStringLiteral("HDMI"));
    outAudio[AudioRow::OutputMode] = unticked(choice(1, QStringLiteral("3.5mm"), QStringLiteral("3.5mm")));
    outAudio[AudioRow::Volume] = slider(QStringLiteral("30"), QStringLiteral("70"));
    // The volume is sent as a distance from 100 with a minus sign in front: label 30 gives -70, 70
    // gives -30 and 100 gives -0. It goes in without quotes, as a number.
    const QString outAudioTmpl = QStringLiteral(
        R"(dest 41234 {"Function":"setAudio","Type":"System","Value":{"in_mode":"HDMI","out_mode":"%1","volume":%2}})");
    // clang-format off
    QTest::newRow("audio out: volume only, slider at 30")
        << out << audio << outAudio << none
        << QStringList{outAudioTmpl.arg("3.5mm", "-70"), "pause 100", "current 41234 " + kSoftQ};
    // 100 minus 100 leaves 0 and the sign stays, which is why fill() has to keep "-0".
    QTest::newRow("audio out: slider at 100 sends -0")
        << out << audio << with(outAudio, AudioRow::Volume, slider(QStringLiteral("100"))) << none
        << QStringList{outAudioTmpl.arg("3.5mm", "-0"), "pause 100", "current 41234 " + kSoftQ};
    // Two things are mixed up easily here: the slider stands at 50, but its row is unticked, so
    // the current 70 counts and gives -30. Reading the editor would send -50 and change the volume
    // along with the output mode.
    QTest::newRow("audio out: output mode only, the shown 70 goes back as -30")
        << out << audio << with(with(outAudio, AudioRow::OutputMode, choice(0, QStringLiteral("HDMI"))), AudioRow::Volume, unticked(slider("50", "70")))
        << none << QStringList{outAudioTmpl.arg("HDMI", "-30"), "pause 100", "current 41234 " + kSoftQ};
    // clang-format on

    // ----- input advanced page
    const QStringList inTail{"pause 100", "current 12345 " + kVencQ, "pause 50", "current 16123 reply"};
    // Unlike the encoder and audio commands, the advanced ones carry just the ticked rows. The
    // unticked enable row therefore leaves no osd_enable key in the text, and a node keeps its
    // setting for it.
    NodeRows osdX;
    osdX[InputAdvancedRow::OsdEnable] = unticked(choice(1, QStringLiteral("启用")));
    osdX[InputAdvancedRow::OsdX] = spin({100});
    // clang-format off
    QTest::newRow("advanced in: only 坐标X")
        << in << advanced << osdX << none
        << QStringList{QStringLiteral(R"(dest 12345 {"Function":"setOsd","Type":"System","Value":{"channel":"chn0","osd_x":100}})"),
                       "pause 50"} + inTail;
    // clang-format on
    NodeRows osd;
    // The switch goes out as its position, 1, and not as the word 启用.
    osd[InputAdvancedRow::OsdEnable] = choice(1, QStringLiteral("启用"));
    // The blanks at both ends are trimmed and the inner quotes escaped, so the node gets Cam \"1\"
    // with its inner blank kept.
    osd[InputAdvancedRow::OsdContent] = line(QStringLiteral("  Cam \"1\" "));
    osd[InputAdvancedRow::OsdFontSize] = spin({32});
    // The colour row has no editor value; it contributes its tick, and the colour itself reaches
    // buildSet() as a separate argument. QColor(255, 16, 0) becomes "#ff1000", two lower-case hex
    // digits per part.
    osd[InputAdvancedRow::OsdFontColour] = NodeRowValue();
    osd[InputAdvancedRow::OsdFontColour].ticked = true;
    // clang-format off
    QTest::newRow("advanced in: logo with colour")
        << in << advanced << osd << QColor(255, 16, 0)
        << QStringList{QStringLiteral(R"(dest 12345 {"Function":"setOsd","Type":"System","Value":{"channel":"chn0","osd_enable":1,"osd_name":"Cam \"1\"","osd_size":32,"osd_color":"#ff1000"}})"),
                       "pause 50"} + inTail;
    // A tick without a valid colour is not an error: sets() still expects NoError, and the plan
    // consists of the follow-up queries alone, with no empty setOsd in front.
    QTest::newRow("advanced in: colour row without a chosen colour sends nothing")
        << in << advanced << NodeRows{{InputAdvancedRow::OsdFontColour, osd[InputAdvancedRow::OsdFontColour]}} << none << inTail;
    // clang-format on
    NodeRows cropY;
    // CropX holds a 5 but is unticked, so the command must name crop_y and the channel and nothing
    // else.
    cropY[InputAdvancedRow::CropX] = unticked(spin({5}));
    cropY[InputAdvancedRow::CropY] = spin({20});
    // clang-format off
    QTest::newRow("advanced in: only 起始Y")
        << in << advanced << cropY << none
        << QStringList{QStringLiteral(R"(dest 12345 {"Function":"setViCrop","Type":"System","Value":{"channel":"chn0","crop_y":20}})"),
                       "pause 50"} + inTail;
    // clang-format on
    NodeRows uart;
    // Speed and parity are taken from the texts, 9600 and E, not from the positions 2 and 1. The
    // unticked data bits are left out of the command.
    uart[InputAdvancedRow::Rs232Baud] = choice(2, QStringLiteral("9600"));
    uart[InputAdvancedRow::Rs232Parity] = choice(1, QStringLiteral("E"));
    uart[InputAdvancedRow::Rs232DataBits] = unticked(choice(1, QStringLiteral("8")));
    // clang-format off
    QTest::newRow("advanced in: serial speed and parity")
        << in << advanced << uart << none
        << QStringList{QStringLiteral(R"(dest 16123 {"Function":"setUart","Type":"System","Value":{"ip":"0.0.0.0","port":0,"name":"232_0","speed":9600,"nevent":"E"}})"),
                       "pause 50"} + inTail;
    // clang-format on
    NodeRows ioIr;
    // Both groups are ticked. The IO command comes first, preceded by the text that switches IR
    // off; the IR command follows, preceded by the one that switches IO off. The order matters, as
    // the later pair decides what stays on. A switching-off text is followed by a pause of 20, the
    // command proper by 50.
    ioIr[InputAdvancedRow::IoMode] = choice(2, QStringLiteral("发送"));
    ioIr[InputAdvancedRow::IrReceive] = choice(1, QStringLiteral("启用"));
    // clang-format off
    QTest::newRow("advanced in: IO then IR, each switching the other off")
        << in << advanced << ioIr << none
        << QStringList{"dest 16123 " + NodeJsonCommand::irOff(), "pause 20",
                       QStringLiteral(R"(dest 16123 {"Function":"setIO","Type":"System","Value":{"ip":"0.0.0.0","port":0,"name":"io_0","state":2}})"),
                       "pause 50", "dest 16123 " + NodeJsonCommand::ioOff(), "pause 20",
                       QStringLiteral(R"(dest 16123 {"Function":"setIR","Type":"System","Value":{"ip":"0.0.0.0","port":0,"ir_recv":1}})"),
                       "pause 50"} + inTail;
    // clang-format on
    NodeRows ioOffRows;
    // Switching something off does not concern the other function, so neither irOff() nor ioOff()
    // may appear. The two ticked IR rows share one setIR command with both keys at 0.
    ioOffRows[InputAdvancedRow::IoMode] = choice(0, QStringLiteral("关闭"));
    ioOffRows[InputAdvancedRow::IrReceive] = choice(0, QStringLiteral("禁用"));
    ioOffRows[InputAdvancedRow::IrSend] = choice(0, QStringLiteral("禁用"));
    // clang-format off
    QTest::newRow("advanced in: positions 0 switch nothing off")
        << in << advanced << ioOffRows << none
        << QStringList{QStringLiteral(R"(dest 16123 {"Function":"setIO","Type":"System","Value":{"ip":"0.0.0.0","port":0,"name":"io_0","state":0}})"),
                       "pause 50",
                       QStringLiteral(R"(dest 16123 {"Function":"setIR","Type":"System","Value":{"ip":"0.0.0.0","port":0,"ir_recv":0,"ir_send":0}})"),
                       "pause 50"} + inTail;
    // clang-format on

    // ----- output advanced page
    const QStringList outTail{"current 41234 " + kSoftQ, "pause 50", "current 16123 reply"};
    // Built up in two stages for two cases. A table row keeps its own copy of what is streamed
    // into it, so the later changes do not reach the first case.
    NodeRows picture;
    picture[OutputAdvancedRow::BaseMapMode] = unticked(choice(1, QStringLiteral("图片")));
    picture[OutputAdvancedRow::BackgroundColour] = hidden(NodeRowValue());
    // The row is ticked and a valid red is passed, yet the row is hidden. Visibility has to be
    // tested besides the tick, otherwise a solid colour would be sent to a node that shows a
    // picture.
    picture[OutputAdvancedRow::BackgroundColour].ticked = true;
    // clang-format off
    QTest::newRow("advanced out: hidden colour row sends nothing") << out << advanced << picture << QColor(Qt::red) << outTail;
    // clang-format on
    picture[OutputAdvancedRow::BaseMapName] = line(QStringLiteral("bk.jpg"));
    // The four numbers go out as a JSON array, [0,0,1920,1080]. The mode row is still unticked, so
    // the command has no "model" key, and the hidden colour stays out as well.
    picture[OutputAdvancedRow::BaseMapSize] = spin({0, 0, 1920, 1080});
    // clang-format off
    QTest::newRow("advanced out: picture name and size without the mode")
        << out << advanced << picture << QColor(Qt::red)
        << QStringList{QStringLiteral(R"(dest 41234 {"Function":"setBaseMap","Type":"System","Value":{"picture_path":"bk.jpg","picture_size":[0,0,1920,1080]}})"),
                       "pause 50"} + outTail;
    // clang-format on
    NodeRows pure;
    // The counterpart of the picture case: now the colour row is visible and the name row is
    // ticked but hidden, so "old.jpg" must not appear. The mode goes out as the word "pure" and
    // the colour as "#0080ff".
    pure[OutputAdvancedRow::BaseMapMode] = choice(0, QStringLiteral("纯色"));
    pure[OutputAdvancedRow::BackgroundColour] = NodeRowValue();
    pure[OutputAdvancedRow::BackgroundColour].ticked = true;
    pure[OutputAdvancedRow::BaseMapName] = hidden(line(QStringLiteral("old.jpg")));
    // clang-format off
    QTest::newRow("advanced out: solid colour")
        << out << advanced << pure << QColor(0, 128, 255)
        << QStringList{QStringLiteral(R"(dest 41234 {"Function":"setBaseMap","Type":"System","Value":{"model":"pure","background_colour":"#0080ff"}})"),
                       "pause 50"} + outTail;
    // clang-format on
    NodeRows balance;
    // Luma is unticked and left out. The contrast is sent as the label shows it, 60, without the
    // conversion used for the volume.
    balance[OutputAdvancedRow::Luma] = unticked(slider("50"));
    balance[OutputAdvancedRow::Contrast] = slider(QStringLiteral("60"));
    // clang-format off
    QTest::newRow("advanced out: contrast only")
        << out << advanced << balance << none
        << QStringList{QStringLiteral(R"(dest 41234 {"Function":"setWhiteBalance","Type":"System","Value":{"contrast":60}})"),
                       "pause 50"} + outTail;
    // clang-format on
    NodeRows tick;
    // The election setting becomes a bare true and the role the word "master". This command is
    // followed by a pause of 100 where the other advanced ones have 50.
    tick[OutputAdvancedRow::AutoElection] = choice(1, QStringLiteral("开启"));
    tick[OutputAdvancedRow::MasterSlave] = choice(1, QStringLiteral("主"));
    // clang-format off
    QTest::newRow("advanced out: master role")
        << out << advanced << tick << none
        << QStringList{QStringLiteral(R"(dest 41234 {"Function":"setTickMaster","Type":"System","Value":{"auto":true,"module":"master"}})"),
                       "pause 100"} + outTail;
    // clang-format on
    NodeRows outIr;
    // Output pages have their own row numbers for the serial and IR rows, so the shared IR command
    // has to be found through OutputAdvancedRow too. IO is switched off first here as well, and
    // ir_recv is absent because no such row is ticked.
    outIr[OutputAdvancedRow::IrSend] = choice(1, QStringLiteral("启用"));
    // clang-format off
    QTest::newRow("advanced out: IR send on the output rows")
        << out << advanced << outIr << none
        << QStringList{"dest 16123 " + NodeJsonCommand::ioOff(), "pause 20",
                       QStringLiteral(R"(dest 16123 {"Function":"setIR","Type":"System","Value":{"ip":"0.0.0.0","port":0,"ir_send":1}})"),
                       "pause 50"} + outTail;
    // clang-format on
}

// A plan without an error may still hold few steps, so both parts are checked. QCOMPARE leaves the
// function on a mismatch; an unexpected refusal is therefore reported as an error code and not as
// a difference in the steps.
void TestNodeCommands::sets()
{
    QFETCH(Side, side);
    QFETCH(int, page);
    QFETCH(NodeRows, rows);
    QFETCH(QColor, colour);
    QFETCH(QStringList, steps);
    const NodeSetPlan plan = NodeCommands::buildSet(side, page, rows, colour);
    QCOMPARE(plan.error, NodeSetPlan::NoError);
    QCOMPARE(described(plan.steps), steps);
}

// Rows here must be refused as a whole. The error column is an int, which Qt Test can store
// without a further meta-type declaration, hence the casts in the table.
void TestNodeCommands::refusals_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("page");
    QTest::addColumn<NodeRows>("rows");
    QTest::addColumn<int>("error");

    const Side in = Side::Input, out = Side::Output;
    const int net = NodePage::Network, video = NodePage::Video, audio = NodePage::Audio, advanced = NodePage::Advanced;
    QTest::newRow("nothing ticked") << in << net << networkRows() << int(NodeSetPlan::NothingTicked);
    {
        // The name on its own would be accepted. It must not go out while the address is bad, or
        // the node would be left half configured.
        NodeRows rows = with(networkRows(), NetworkRow::Name, line(QStringLiteral("New")));
        rows[NetworkRow::Ip] = spin({0, 0, 0, 0});
        QTest::newRow("ip 0.0.0.0 refuses the name too") << in << net << rows << int(NodeSetPlan::BadIp);
    }
    // clang-format off
    QTest::newRow("ip 255.255.255.255") << out << net << with(networkRows(), NetworkRow::Ip, spin({255, 255, 255, 255}))
                                        << int(NodeSetPlan::BadIp);
    QTest::newRow("mask 255.255.255.255") << in << net << with(networkRows(), NetworkRow::SubnetMask, spin({255, 255, 255, 255}))
                                          << int(NodeSetPlan::BadMask);
    QTest::newRow("gateway 0.0.0.0") << in << net << with(networkRows(), NetworkRow::Gateway, spin({0, 0, 0, 0}))
                                     << int(NodeSetPlan::BadGateway);
    // Three numbers cannot make an address. The refusal comes as BadIp, the same as for a complete
    // but unusable address.
    QTest::newRow("address editor short of a part") << in << net << with(networkRows(), NetworkRow::Ip, spin({10, 0, 5}))
                                                    << int(NodeSetPlan::BadIp);
    // The codec is ticked and valid, but the command also needs a bit rate, and an empty quality
    // gives none.
    QTest::newRow("quality of a node that never answered")
        << in << video << with(with(inputVideoRows(), InputVideoRow::MainQuality, cur(QString())), InputVideoRow::MainCodec, choice(1, QStringLiteral("H.265")))
        << int(NodeSetPlan::BadValue);
    // The same kind of value as in the table of fill(), here passed through a whole page: it must
    // surface as BadValue.
    QTest::newRow("typed frame rate carrying a key")
        << in << video << with(inputVideoRows(), InputVideoRow::MainFrameRate, choice(0, QStringLiteral(R"(30,"venc_w":1)")))
        << int(NodeSetPlan::BadValue);
    // clang-format on
    {
        // The bad value is in the second command: the first must not go either.
        NodeRows rows = with(inputVideoRows(), InputVideoRow::InputMode, choice(1, QStringLiteral("I")));
        // "fast" is no number, so the sub stream command fails after the input mode command was
        // already possible.
        rows[InputVideoRow::Sub1FrameRate] = choice(0, QStringLiteral("fast"));
        QTest::newRow("a later bad command refuses the whole run") << in << video << rows << int(NodeSetPlan::BadValue);
    }
    // clang-format off
    QTest::newRow("codec alone while no size was ever reported")
        << in << video << with(with(inputVideoRows(), InputVideoRow::MainResolution, unticked(choice(2, QStringLiteral("1920x1080"), QString()))), InputVideoRow::MainCodec,
                           choice(1, QStringLiteral("H.265")))
        << int(NodeSetPlan::BadValue);
    // The size is chosen, but max_vdec_chn has no reported value to use, and an empty bare value
    // is not accepted.
    QTest::newRow("decoder channels empty") << out << video
                                            << with(with(outputVideoRows(), OutputVideoRow::DecodeChannels, cur(QString())), OutputVideoRow::MaxDecodeResolution,
                                                    choice(0, QStringLiteral("1920x1080")))
                                            << int(NodeSetPlan::BadValue);
    // clang-format on
    NodeRows volume;
    // The output mode is ticked, so the command needs a volume as well. The unticked slider at 50
    // must not step in for the missing current text, as that would set a volume nobody asked for.
    volume[AudioRow::OutputMode] = choice(0, QStringLiteral("HDMI"));
    volume[AudioRow::Volume] = unticked(slider(QStringLiteral("50"), QString()));
    QTest::newRow("volume never reported") << out << audio << volume << int(NodeSetPlan::BadValue);
    NodeRows speed;
    // The digits are followed by a brace that would close the JSON object early. A bare value is
    // checked to its last character.
    speed[OutputAdvancedRow::Rs232Baud] = choice(0, QStringLiteral("9600}"));
    QTest::newRow("serial speed not a number") << out << advanced << speed << int(NodeSetPlan::BadValue);
}

void TestNodeCommands::refusals()
{
    QFETCH(Side, side);
    QFETCH(int, page);
    QFETCH(NodeRows, rows);
    QFETCH(int, error);
    const NodeSetPlan plan = NodeCommands::buildSet(side, page, rows, QColor());
    QCOMPARE(int(plan.error), error);
    // Besides the error the plan has to be empty, so a caller that sends the steps without looking
    // at the error sends nothing.
    QVERIFY(plan.steps.isEmpty());
}

// The pages hand over the texts they show, so with an English catalogue the quality, resolution
// and forced output arrive as English words. They have to lead to the same numbers and booleans as
// the Chinese ones.
void TestNodeCommands::englishChoicesMapLikeChinese()
{
    // Ticking the codec in both streams brings out both commands, so one plan shows the mapping of
    // both quality words and of the resolution text.
    NodeRows rows = with(with(inputVideoRows(), InputVideoRow::MainQuality, cur(QStringLiteral("Extremely high"))),
                         InputVideoRow::MainCodec, choice(1, QStringLiteral("H.265")));
    rows[InputVideoRow::Sub1Quality] = cur(QStringLiteral("Low"));
    rows[InputVideoRow::Sub1Resolution] = unticked(choice(0, QStringLiteral("Consistent with input resolution"),
                                                          QStringLiteral("Consistent with input resolution")));
    rows[InputVideoRow::Sub1Codec] = choice(1, QStringLiteral("H.265"));
    English english;
    // The translator is active just around buildSet(). It is taken out before the checks, because
    // those leave the function at the first failure.
    QCoreApplication::installTranslator(&english);
    const NodeSetPlan plan = NodeCommands::buildSet(Side::Input, NodePage::Video, rows, QColor());
    QCoreApplication::removeTranslator(&english);
    QCOMPARE(plan.error, NodeSetPlan::NoError);
    // The five steps are the main stream command, a pause, the sub stream command, a pause and the
    // encoder query. The commands are thus found at 0 and 2 below.
    QCOMPARE(plan.steps.size(), 5);
    QVERIFY2(plan.steps.at(0).text.contains(QLatin1String(R"("bit_rate":20000,)")), qPrintable(plan.steps.at(0).text));
    QVERIFY2(plan.steps.at(2).text.contains(QLatin1String(R"("bit_rate":4000,)")), qPrintable(plan.steps.at(2).text));
    QVERIFY2(plan.steps.at(2).text.contains(QLatin1String(R"("venc_same_as_input":1,)")),
             qPrintable(plan.steps.at(2).text));

    // Forced output "NO" of the English catalogue is false, as "否".
    QCoreApplication::installTranslator(&english);
    const NodeSetPlan vo = NodeCommands::buildSet(
        Side::Output, NodePage::Video,
        with(with(outputVideoRows(), OutputVideoRow::ForceOutput, cur(QStringLiteral("NO"))),
             OutputVideoRow::OutputFormat, choice(1, QStringLiteral("DVI"))),
        QColor());
    QCoreApplication::removeTranslator(&english);
    // value(0) gives a default step when the list is empty, so a refused plan fails this check
    // instead of reading past the end.
    QVERIFY(vo.steps.value(0).text.contains(QLatin1String(R"("force_output":false,)")));
}

void TestNodeCommands::rowClickQueries_data()
{
    QTest::addColumn<Side>("side");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("online");
    QTest::addColumn<QStringList>("steps");

    const Side in = Side::Input, out = Side::Output;
    const int net = NodePage::Network, video = NodePage::Video, audio = NodePage::Audio, advanced = NodePage::Advanced;
    const QString a = QStringLiteral("10.0.0.7:");
    const QString g = QStringLiteral("224.168.1.1:");
    const QString netX = QStringLiteral(
        R"({"Function":"getSystemMsg","Params":{"controlled":["10.0.0.7"]},"Type":"System","Value":{"get_net_config":"224.168.1.1@41234"}})");
    // This one has no list of nodes and a different key order from its two neighbours. As whole
    // strings are compared, it cannot be built from the same template as they are.
    const QString vencX = QStringLiteral(
        R"({"Type":"System","Function":"getSystemMsg","Value":{"get_venc_config":"224.168.1.1@41234"}})");
    const QString softX = QStringLiteral(
        R"({"Function":"getSystemMsg","Params":{"controlled":["10.0.0.7"]},"Type":"System","Value":{"get_software_config":"224.168.1.1@41234"}})");

    // clang-format off
    QTest::newRow("in net") << in << net << 1 << true << QStringList{a + "12345 " + kNetQ, a + "12345 " + kLogQ};
    // The network query needs a node that is online; the log query goes out regardless.
    QTest::newRow("in net, current row offline: log query alone") << in << net << 1 << false
                                                                 << QStringList{a + "12345 " + kLogQ};
    QTest::newRow("in video") << in << video << 1 << true << QStringList{a + "12345 " + kVencQ};
    QTest::newRow("in audio") << in << audio << 1 << true << QStringList{a + "12345 " + kVencQ};
    // Five queries to five different ports, 50 apart. The output side below manages with three of
    // them and asks for its software settings in place of the encoder's.
    QTest::newRow("in advanced")
        << in << advanced << 1 << true
        << QStringList{a + "12345 " + kVencQ, "pause 50", a + "41302 getKvmInfo", "pause 50", a + "16124 replyoled",
                       "pause 50", a + "16123 reply", "pause 50", a + "11 FIND_NODE_UNI"};
    // Same two queries as for an input node, but with a pause between them, which the input side
    // does not have.
    QTest::newRow("out net") << out << net << 1 << true
                             << QStringList{a + "41234 " + kNetQ, "pause 50", a + "41234 " + kLogQ};
    QTest::newRow("out video") << out << video << 1 << true
                               << QStringList{a + "41234 " + kSoftQ, "pause 50", a + "41234 " + kMediaQ};
    QTest::newRow("out audio") << out << audio << 1 << true << QStringList{a + "41234 " + kSoftQ};
    QTest::newRow("out advanced") << out << advanced << 1 << true
                                  << QStringList{a + "41234 " + kSoftQ, "pause 50", a + "16124 replyoled", "pause 50",
                                                 a + "16123 reply"};
    // Across networks the log query falls away, so an offline node is asked nothing at all in the
    // next case.
    QTest::newRow("in net across networks") << in << net << 2 << true << QStringList{g + "12345 " + netX};
    QTest::newRow("in net across networks, offline") << in << net << 2 << false << QStringList{};
    // Sent although the row is offline, in contrast to the network query of the same mode.
    QTest::newRow("in advanced across networks: encoder query names no node")
        << in << advanced << 2 << false << QStringList{g + "12345 " + vencX};
    QTest::newRow("out net across networks") << out << net << 2 << true << QStringList{g + "41234 " + netX};
    // The media query that follows in mode 1 is missing here; just the software query crosses
    // networks.
    QTest::newRow("out video across networks") << out << video << 2 << true << QStringList{g + "41234 " + softX};
    QTest::newRow("out audio across networks, offline") << out << audio << 2 << false << QStringList{};
    // Modes other than 1 and 2 give an empty list, here shown with 3 and a node that is online.
    QTest::newRow("other scan mode") << out << video << 3 << true << QStringList{};
    // clang-format on
}

void TestNodeCommands::rowClickQueries()
{
    QFETCH(Side, side);
    QFETCH(int, page);
    QFETCH(int, mode);
    QFETCH(bool, online);
    QFETCH(QStringList, steps);
    QCOMPARE(described(NodeCommands::rowClickQueries(side, page, mode, QStringLiteral("10.0.0.7"), online)), steps);
}

// The last argument of restoreDefaults() decides whether an audio command and a pause of 100 are
// put in front. The rest of the series is the same either way, so both cases share one tail per
// side.
void TestNodeCommands::restoreDefaults()
{
    const QString a = QStringLiteral("10.0.0.7:");
    const QString audioIn = QStringLiteral(
        R"({"Function":"setAudio","Type":"System","Value":{"ai_codformat":0,"ai_mode":"HDMI","ao_mode":"HDMI"}})");
    // The output side gets its two modes but no volume, unlike the setAudio command of the audio
    // page.
    const QString audioOut = QStringLiteral(
        R"({"Function":"setAudio","Type":"System","Value":{"in_mode":"HDMI","out_mode":"HDMI"}})");
    const QString del = QStringLiteral(R"({"Function":"deleteConfig","Type":"System","Value":"0"})");
    // The reset is the last step on both sides: deletions that came after it would reach a node
    // that is already restarting. Pauses of 100 separate the steps.
    const QStringList inTail{a + "12345 " + del, "pause 100", a + "16123 del", "pause 100", a + "12345 [RESET]"};
    QCOMPARE(described(NodeCommands::restoreDefaults(Side::Input, "10.0.0.7", false)), inTail);
    QCOMPARE(described(NodeCommands::restoreDefaults(Side::Input, "10.0.0.7", true)),
             QStringList({a + "12345 " + audioIn, "pause 100"}) + inTail);
    // clang-format off
    const QStringList outTail{a + R"(41237 {"Function":"delini","Type":"OSD"})", "pause 100",
                              a + "41234 [DELETE]media.json", "pause 100", a + "41234 [DELETE]media.scode", "pause 100",
                              a + "41234 [DELETE]software.ini", "pause 100", a + "41234 [DELETE]server_data",
                              "pause 100", a + "16123 del", "pause 100", a + "41234 [RESET]"};
    // clang-format on
    QCOMPARE(described(NodeCommands::restoreDefaults(Side::Output, "10.0.0.7", false)), outTail);
    QCOMPARE(described(NodeCommands::restoreDefaults(Side::Output, "10.0.0.7", true)),
             QStringList({a + "41234 " + audioOut, "pause 100"}) + outTail);
}

// sets_data() uses irOff() and ioOff() themselves as expected texts, so a change in them would
// pass unnoticed there. Here they are compared with literal strings.
void TestNodeCommands::fixedTexts()
{
    // Keys of the "off" texts in their own (alphabetical) order, exactly as the nodes take them.
    QCOMPARE(NodeJsonCommand::irOff(),
             QStringLiteral(
                 R"({"Function":"setIR","Type":"System","Value":{"ip":"0.0.0.0","ir_recv":0,"ir_send":0,"port":0}})"));
    // The order differs from the setIO command built from the rows: there "port" stands before
    // "name", here after it.
    QCOMPARE(NodeJsonCommand::ioOff(),
             QStringLiteral(
                 R"({"Function":"setIO","Type":"System","Value":{"ip":"0.0.0.0","name":"io_0","port":0,"state":0}})"));
    QCOMPARE(NodeJsonCommand::setBaseMapPicture(),
             QStringLiteral(
                 R"({"Function":"setBaseMap","Type":"System","Value":{"model":"picture","picture_path":"bk.jpg"}})"));
}

// Starts the test with a QCoreApplication and no window system. That is enough, as QColor is a
// plain value and translators belong to the core application. The moc include below has to stay,
// since a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestNodeCommands)
#include "tst_nodecommands.moc"
