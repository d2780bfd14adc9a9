/*
 * Turns the edited rows of a settings page into the series of commands that applies them, and
 * builds the related query and reset series. A row first yields its wire text, then either a whole
 * template is filled or a command is assembled from the pieces of the ticked rows, and a builder
 * collects the resulting steps with their pauses. A value that cannot stand unquoted in JSON stops
 * the build, and a plan with an error leaves without steps. Setting commands go to every
 * destination of the run, while the queries that read the result back go to the current node.
 */
#include "nodecommands.h"

#include "fhelper.h"
#include "valuetables.h"

#include <QCoreApplication>
#include <QDebug>

// ---------------------------------------------------------------------------------
// Rows

bool NodeRowValue::yields() const
{
    // A spin editor counts by its numbers and the text editors by their trimmed text, so a field
    // holding only blanks yields nothing. A row without an editor never yields.
    switch (editor) {
    case Choice:
    case Line:
    case Slider:
        return !text.trimmed().isEmpty();
    case Spin:
        return !numbers.isEmpty();
    case NoEditor:
        break;
    }
    return false;
}

// For a spin editor this is the first number only. Address rows with several spin boxes go through
// addressOf, and the picture size row reads its numbers itself.
QString NodeRowValue::modified() const
{
    if (!yields())
        return QString();
    if (editor == Spin)
        return QString::number(numbers.first());
    return text.trimmed();
}

// A ticked row whose editor is empty falls back to the current text, so ticking alone cannot blank
// a setting.
QString NodeRowValue::value() const
{
    return ticked && yields() ? modified() : current.trimmed();
}

// ---------------------------------------------------------------------------------
// JSON texts

namespace NodeJsonCommand {

// Escapes for use between JSON quotes and does not add the quotes. Text outside the control range,
// non-ASCII included, is copied as it is.
QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        switch (u) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\b':
            out += QLatin1String("\\b");
            break;
        case '\f':
            out += QLatin1String("\\f");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            // The remaining control characters have no short form in JSON and need four hex
            // digits. They are below 0x20, so the first two digits are always 00: 0x1b gives 1
            // from the shift and b from the mask, hence 001b.
            if (u < 0x20) {
                out += QLatin1String("\\u00");
                out += QLatin1Char("0123456789abcdef"[u >> 4]);
                out += QLatin1Char("0123456789abcdef"[u & 0xf]);
            } else {
                out += c;
            }
        }
    }
    return out;
}

// Accepts exactly true, false, or an optional minus followed by decimal digits. A plus sign, a
// decimal point, an exponent or a blank is refused, so values must be trimmed before they get
// here.
bool isBareValue(const QString &value)
{
    if (value == QLatin1String("true") || value == QLatin1String("false"))
        return true;
    int i = value.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Catches the empty text and a lone "-", which would otherwise pass because the loop has no
    // character to reject.
    if (i >= value.size())
        return false;
    for (; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Text that is not a bare value comes back unchanged; refusing it is the job of the callers, which
// test it with isBareValue.
QString canonicalBare(const QString &value)
{
    if (!isBareValue(value) || value == QLatin1String("true") || value == QLatin1String("false"))
        return value;
    // JSON numbers take no leading zeros: "025" goes out as 25. "-0" stays, it is a
    // number the nodes take (a full volume).
    const bool negative = value.startsWith(QLatin1Char('-'));
    int first = negative ? 1 : 0;
    // Stops before the last digit so that a zero survives: "000" becomes "0". For "-007" the index
    // runs from 1 to 3 and the result is "-7".
    while (first < value.size() - 1 && value.at(first) == QLatin1Char('0'))
        ++first;
    return (negative ? QStringLiteral("-") : QString()) + value.mid(first);
}

// Replaces %1 to %9 with the values in a single pass. Inserted text is not scanned again, so a
// value that itself contains "%1" stays literal. A percent sign without a digit from 1 to 9 behind
// it is copied.
bool fill(const QString &tmpl, const QStringList &values, QString *out, int *badIndex)
{
    QString result;
    result.reserve(tmpl.size() + 16);
    for (int i = 0; i < tmpl.size(); ++i) {
        const QChar c = tmpl.at(i);
        if (c == QLatin1Char('%') && i + 1 < tmpl.size() && tmpl.at(i + 1) >= QLatin1Char('1')
            && tmpl.at(i + 1) <= QLatin1Char('9')) {
            // Placeholders count from 1 and the list from 0, so "%2" takes the second value.
            const int index = tmpl.at(i + 1).unicode() - '1';
            // An index past the end of the list gives an empty text: that becomes an empty string
            // between quotes and is refused in a bare place.
            const QString value = values.value(index);
            // The template decides how a value is written: a quote directly before the placeholder
            // means escaped text, anything else means a number or a boolean. Text between that
            // quote and the placeholder would make the value be treated as bare.
            const bool quoted = i > 0 && tmpl.at(i - 1) == QLatin1Char('"');
            if (quoted) {
                result += escape(value);
            } else if (isBareValue(value)) {
                result += canonicalBare(value);
            } else {
                // On refusal the caller gets the zero-based index of the value, and out holds the
                // text built so far, which is not a complete command.
                if (badIndex)
                    *badIndex = index;
                if (out)
                    *out = result;
                return false;
            }
            // Skips the digit of the placeholder; the loop itself steps over the percent sign.
            ++i;
            continue;
        }
        result += c;
    }
    if (out)
        *out = result;
    return true;
}

// The key is inserted without escaping, so it must be a plain literal such as those passed below.
QString query(const QString &key)
{
    return QLatin1String(R"({"Function":"getSystemMsg","Type":"System","Value":{")") + key
           + QLatin1String(R"(":"echo"}})");
}

// clang-format off
QString netQuery() { return query(QStringLiteral("get_net_config")); }
QString vencQuery() { return query(QStringLiteral("get_venc_config")); }
QString softwareQuery() { return query(QStringLiteral("get_software_config")); }
QString mediaQuery() { return query(QStringLiteral("get_media_message")); }
// clang-format on

QString logQuery()
{
    return QStringLiteral(R"({"Function":"getLog","Type":"System","Value":{"get_sys_msg":"echo"}})");
}

namespace {
// Names the wanted node in the "controlled" list, because rowClickQueries sends this text to the
// wall group and not to the node itself. The value is the address for the reply where a direct
// query has "echo".
QString controlledQuery(const QString &key, const QString &nodeIp)
{
    return QLatin1String(R"({"Function":"getSystemMsg","Params":{"controlled":[")") + escape(nodeIp)
           + QLatin1String(R"("]},"Type":"System","Value":{")") + key + QLatin1String(R"(":")")
           + Protocol::crossNetworkReplyAddress() + QLatin1String(R"("}})");
}
} // namespace

QString netQueryCrossNetwork(const QString &nodeIp)
{
    return controlledQuery(QStringLiteral("get_net_config"), nodeIp);
}

// Carries no "controlled" list and so names no node, unlike the cross-network net and software
// queries.
QString vencQueryCrossNetwork()
{
    return QLatin1String(R"({"Type":"System","Function":"getSystemMsg","Value":{"get_venc_config":")")
           + Protocol::crossNetworkReplyAddress() + QLatin1String(R"("}})");
}

QString softwareQueryCrossNetwork(const QString &nodeIp)
{
    return controlledQuery(QStringLiteral("get_software_config"), nodeIp);
}

QString inputAudioDefault()
{
    return QStringLiteral(
        R"({"Function":"setAudio","Type":"System","Value":{"ai_codformat":0,"ai_mode":"HDMI","ao_mode":"HDMI"}})");
}

QString outputAudioDefault()
{
    return QStringLiteral(R"({"Function":"setAudio","Type":"System","Value":{"in_mode":"HDMI","out_mode":"HDMI"}})");
}

QString deleteConfig()
{
    return QStringLiteral(R"({"Function":"deleteConfig","Type":"System","Value":"0"})");
}

QString deleteOsd()
{
    return QStringLiteral(R"({"Function":"delini","Type":"OSD"})");
}

// Turns both IR directions off. buildPeripheral sends it just before it switches IO on.
QString irOff()
{
    return QStringLiteral(
        R"({"Function":"setIR","Type":"System","Value":{"ip":"0.0.0.0","ir_recv":0,"ir_send":0,"port":0}})");
}

// The counterpart of irOff, sent before IR is switched on in either direction.
QString ioOff()
{
    return QStringLiteral(
        R"({"Function":"setIO","Type":"System","Value":{"ip":"0.0.0.0","name":"io_0","port":0,"state":0}})");
}

QString setBaseMapPicture()
{
    return QStringLiteral(
        R"({"Function":"setBaseMap","Type":"System","Value":{"model":"picture","picture_path":"bk.jpg"}})");
}

} // namespace NodeJsonCommand

namespace NodeServiceText {
// clang-format off
QString peripheralQuery() { return Protocol::peripheralQueryWord(); }
QString lcdQuery() { return Protocol::lcdQueryWord(); }
QString kvmQuery() { return Protocol::kvmQueryWord(); }
QString peripheralDelete() { return Protocol::peripheralDeleteWord(); }
QString reboot() { return Protocol::rebootWord(); }
// clang-format on
QStringList outputFileDeletes()
{
    // Each entry is a complete command text; restoreDefaults sends them one by one in this order,
    // with a pause after each.
    return {QStringLiteral("[DELETE]media.json"), QStringLiteral("[DELETE]media.scode"),
            QStringLiteral("[DELETE]software.ini"), QStringLiteral("[DELETE]server_data")};
}
} // namespace NodeServiceText

// ---------------------------------------------------------------------------------
// The "设置" series

namespace {

using Protocol::NodeSide;

// Contexts whose catalogue may show a choice or current value: the reply parsers' and
// the settings page's.
const char *const kContexts[] = {"UdpCommunication", "InputOutputSettingsWidget"};

// Compares with the source text first and then with its translation in each context. A text is
// therefore recognised both untranslated and in the language loaded now, but not in some other
// language.
bool sameText(const QString &text, const char *source)
{
    if (text == QString::fromUtf8(source))
        return true;
    for (const char *context : kContexts) {
        if (text == QCoreApplication::translate(context, source))
            return true;
    }
    return false;
}

// A shown text to its wire value by the table, in either language; unchanged when no
// entry matches.
QString wire(const ValueTable &table, const QString &text)
{
    // The first matching entry wins. A text without a match passes through, so a raw code shown in
    // place of a text still reaches the command.
    for (int i = 0; i < table.size(); ++i) {
        if (sameText(text, table.entry(i).source))
            return QLatin1String(table.entry(i).value);
    }
    return text;
}

// The wire value of a mapped row: the choice of a ticked row, else the shown current
// text, else (the page had no text for the node's code) the code the node reported.
QString wireOf(const ValueTable &table, const NodeRowValue &row)
{
    if (row.ticked && row.yields())
        return wire(table, row.modified());
    // The reported code steps in only when nothing is shown. A shown text takes precedence even if
    // the table does not know it, and then goes out as it is.
    const QString current = row.current.trimmed();
    if (current.isEmpty() && !row.reported.trimmed().isEmpty())
        return row.reported.trimmed();
    return wire(table, current);
}

// For fields that take a JSON boolean where the table holds "0" and "1". Any other text is
// returned unchanged and is left to the check that fill makes on bare values.
QString wireBool(const ValueTable &table, const QString &text)
{
    const QString v = wire(table, text);
    if (v == QLatin1String("0"))
        return QStringLiteral("false");
    if (v == QLatin1String("1"))
        return QStringLiteral("true");
    return v;
}

// The macro only marks the text for the translation catalogue and leaves it untranslated; the
// comparison in sameText does the translating at run time.
const char kSameAsInput[] = QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "与输入分辨率一致");

NodeRowValue rowOf(const NodeRows &rows, int row)
{
    // A row missing from the map comes back as a default-constructed value, so the builders can
    // ask for rows a page did not supply.
    return rows.value(row);
}

bool anyTicked(const NodeRows &rows, std::initializer_list<int> which)
{
    for (int r : which) {
        if (rows.value(r).ticked)
            return true;
    }
    return false;
}

// A choice row that takes part in a piece command: ticked with a text.
bool choiceContributes(const NodeRowValue &r)
{
    return r.ticked && r.editor == NodeRowValue::Choice && !r.text.trimmed().isEmpty();
}

// A dotted address from the four spin boxes of an address editor.
QString addressOf(const NodeRowValue &r)
{
    QStringList parts;
    for (int n : r.numbers)
        parts << QString::number(n);
    return parts.join(QLatin1Char('.'));
}

// Rejects the all-zero and all-ones addresses on top of malformed text. The same test serves
// address, mask and gateway.
bool usableAddress(const QString &a)
{
    return FHelper::IsIpAddress(a) && a != QLatin1String("0.0.0.0") && a != QLatin1String("255.255.255.255");
}

// Collects the commands of one run; the first refused value ends the build.
class Builder
{
public:
    // Holds either an error or the steps collected so far. The page builders add to it directly
    // for steps the helpers do not cover.
    NodeSetPlan plan;

    bool failed() const { return plan.error != NodeSetPlan::NoError; }

    // A whole template: every placeholder filled, bare ones checked.
    bool whole(const char *function, const QString &tmpl, const QStringList &values, QString *out)
    {
        // fill sets this index whenever it fails, so the -1 is never used to look up the refused
        // value.
        int bad = -1;
        if (NodeJsonCommand::fill(tmpl, values, out, &bad))
            return true;
        refuse(function, values.value(bad));
        return false;
    }

    void refuse(const char *function, const QString &value)
    {
        // Keeps the first refusal, so the command and value reported are those that stopped the
        // build.
        if (failed())
            return;
        plan.error = NodeSetPlan::BadValue;
        plan.badCommand = QLatin1String(function);
        plan.badValue = value;
        // Commands collected before the refusal are dropped as well, so a page is never applied in
        // part.
        plan.steps.clear();
    }

    // The pause follows the datagram and separates it from whatever comes next; with 0 no pause
    // step is added.
    void send(quint16 port, const QString &text, int pauseMs)
    {
        plan.steps << NodeStep::toDestinations(port, text);
        if (pauseMs > 0)
            plan.steps << NodeStep::pause(pauseMs);
    }
    void current(quint16 port, const QString &text) { plan.steps << NodeStep::toCurrent(port, text); }
    void pause(int ms) { plan.steps << NodeStep::pause(ms); }
};

// Pieces of a command whose value object is assembled from the rows that contribute:
// key and value, joined by commas in row order.
class Pieces
{
public:
    // Keeps the pointer and not a copy of the text, so the function name must outlive the object;
    // the callers pass literals.
    explicit Pieces(const char *function)
        : m_function(function)
    {
    }

    void bare(const char *key, const QString &value)
    {
        // Only the first bad value is remembered. The piece is added all the same, so the command
        // does not count as empty and sendPieces gets to report the refusal.
        if (!NodeJsonCommand::isBareValue(value) && m_valid) {
            m_valid = false;
            m_bad = value;
        }
        m_parts << QLatin1Char('"') + QLatin1String(key) + QLatin1String("\":") + NodeJsonCommand::canonicalBare(value);
    }
    void quoted(const char *key, const QString &value)
    {
        m_parts << QLatin1Char('"') + QLatin1String(key) + QLatin1String("\":\"") + NodeJsonCommand::escape(value)
                       + QLatin1Char('"');
    }
    // Takes a finished "key":value text and checks nothing, so the caller answers for quotes and
    // number format.
    void raw(const QString &part) { m_parts << part; }

    bool isEmpty() const { return m_parts.isEmpty(); }
    bool isValid() const { return m_valid; }
    QString badValue() const { return m_bad; }
    const char *function() const { return m_function; }

    // prefix + the pieces + "}}"; fixed leading fields come before the pieces.
    QString text(const QString &fixedFields) const
    {
        // Starting from the fixed fields puts the commas right with or without them. Fixed
        // "channel":"chn0" and a piece "osd_x":5 give "channel":"chn0","osd_x":5, and without
        // fixed fields the first piece gets no leading comma.
        QString value = fixedFields;
        for (const QString &p : m_parts) {
            if (!value.isEmpty())
                value += QLatin1Char(',');
            value += p;
        }
        return QLatin1String(R"({"Function":")") + QLatin1String(m_function)
               + QLatin1String(R"(","Type":"System","Value":{)") + value + QLatin1String("}}");
    }

private:
    const char *m_function;
    QStringList m_parts;
    bool m_valid = true;
    QString m_bad;
};

// Sends a piece command when it has pieces; false when it holds a refused value.
bool sendPieces(Builder &b, const Pieces &p, const QString &fixedFields, quint16 port, int pauseMs)
{
    // No pieces means no ticked row contributed. That is not an error: nothing is sent, not even
    // the fixed fields, and the build goes on.
    if (p.isEmpty())
        return true;
    if (!p.isValid()) {
        b.refuse(p.function(), p.badValue());
        return false;
    }
    b.send(port, p.text(fixedFields), pauseMs);
    return true;
}

// ----- network page (both sides)

void buildNetwork(Builder &b, NodeSide side, const NodeRows &rows)
{
    const quint16 port = Protocol::configPort(side);
    const NodeRowValue nameRow = rowOf(rows, NetworkRow::Name);
    const NodeRowValue ip = rowOf(rows, NetworkRow::Ip), mask = rowOf(rows, NetworkRow::SubnetMask),
                       gateway = rowOf(rows, NetworkRow::Gateway);
    // Composed for unticked rows too, but used below only where the row is ticked.
    const QString newIp = addressOf(ip), newMask = addressOf(mask), newGateway = addressOf(gateway);

    // Every check before the first datagram: a refused address must not leave the
    // node renamed behind an error the acknowledgement notice would cover.
    if (ip.ticked && !usableAddress(newIp)) {
        b.plan.error = NodeSetPlan::BadIp;
        return;
    }
    if (mask.ticked && !usableAddress(newMask)) {
        b.plan.error = NodeSetPlan::BadMask;
        return;
    }
    if (gateway.ticked && !usableAddress(newGateway)) {
        b.plan.error = NodeSetPlan::BadGateway;
        return;
    }

    // Only a line editor supplies a name. A ticked name row left blank is passed over without an
    // error.
    const QString name = nameRow.editor == NodeRowValue::Line ? nameRow.text.trimmed() : QString();
    if (nameRow.ticked && !name.isEmpty()) {
        QString text;
        // The result can be ignored here and for setNet below, because all placeholders stand in
        // quotes and fill refuses only bare values.
        b.whole("setBasicConfig",
                QStringLiteral(R"({"Function":"setBasicConfig","Type":"System","Value":{"node_name":"%1"}})"), {name},
                &text);
        // Renaming is placed before setNet, so its wait for an answer comes before the command
        // that may change the node's address.
        b.plan.steps << NodeStep::nameChange(port, text, name);
    }

    // setNet carries the complete entry for the port, so one ticked row is enough to send it. The
    // unticked fields repeat the current values; with only the mask ticked, address and gateway go
    // out as shown.
    if (ip.ticked || mask.ticked || gateway.ticked) {
        QString text;
        b.whole(
            "setNet",
            QStringLiteral(
                R"({"Function":"setNet","Type":"System","Value":[{"gateway":"%1","ip":"%2","mac":"%3","mask":"%4","name":"%5"}]})"),
            {gateway.ticked ? newGateway : gateway.current.trimmed(), ip.ticked ? newIp : ip.current.trimmed(),
             rowOf(rows, NetworkRow::Mac).current.trimmed(), mask.ticked ? newMask : mask.current.trimmed(),
             QStringLiteral("eth0")},
            &text);
        b.send(port, text, 0);
    }

    // The read-back follows even when no setting was sent, for instance with a ticked but blank
    // name.
    b.pause(50);
    b.current(port, NodeJsonCommand::netQuery());
    b.pause(50);
    if (side == NodeSide::Input)
        b.current(port, NodeJsonCommand::vencQuery());
}

// ----- video and audio pages

struct Resolution
{
    // The defaults are zeros and not empty texts because these values fill bare places, where an
    // empty text would be refused.
    QString width = QStringLiteral("0");
    QString height = QStringLiteral("0");
    QString sameAsInput = QStringLiteral("0");

    void apply(const QString &text)
    {
        // Choosing "same as input" sets the flag and keeps width and height from an earlier call,
        // which buildStream relies on.
        if (NodeCommands::isSameAsInput(text)) {
            sameAsInput = QStringLiteral("1");
            return;
        }
        sameAsInput = QStringLiteral("0");
        // "1920x1080" has its "x" at index 4 and splits into 1920 and 1080. Without an "x" the
        // whole text is the width and the height becomes empty, which the bare check later
        // refuses.
        const int x = text.indexOf(QLatin1Char('x'));
        width = x < 0 ? text : text.left(x);
        height = x < 0 ? QString() : text.mid(x + 1);
    }
};

// The rows of one encoded stream of an input node.
struct StreamRows
{
    int resolution;
    int codec;
    int frameRate;
    int quality;
};

constexpr StreamRows kMainStream{InputVideoRow::MainResolution, InputVideoRow::MainCodec, InputVideoRow::MainFrameRate,
                                 InputVideoRow::MainQuality};
// These rows are sent under the stream name "sub0" and use the sub0 quality table, as
// buildInputVideo shows.
constexpr StreamRows kSub1Stream{InputVideoRow::Sub1Resolution, InputVideoRow::Sub1Codec, InputVideoRow::Sub1FrameRate,
                                 InputVideoRow::Sub1Quality};

void buildStream(Builder &b, const NodeRows &rows, const StreamRows &stream, const char *name,
                 const ValueTable &quality)
{
    const NodeRowValue res = rowOf(rows, stream.resolution);
    Resolution r;
    // The current size is applied first and the choice second. If the node shows 1920x1080 and
    // "same as input" is chosen, the command says venc_same_as_input 1 and still carries width
    // 1920 and height 1080.
    r.apply(res.current.trimmed());
    if (res.ticked && res.yields())
        r.apply(res.modified());
    // Same as the input: the node takes no size from the command, so a node that never
    // reported one still gets numbers.
    if (r.sameAsInput == QLatin1String("1")) {
        if (r.width.isEmpty())
            r.width = QStringLiteral("0");
        if (r.height.isEmpty())
            r.height = QStringLiteral("0");
    }
    // The command always describes the whole stream, so unticked rows contribute their current
    // values. The value list must follow the placeholder numbers: bit rate, frame rate, height,
    // same-as-input flag, codec, width.
    QString text;
    if (!b.whole(
            "setVenc",
            QLatin1String(R"({"Function":"setVenc","Type":"System","Value":{"bit_rate":%1,"channel":"chn0","name":")")
                + QLatin1String(name)
                + QLatin1String(
                    R"(","venc_dstframerate":%2,"venc_h":%3,"venc_same_as_input":%4,"venc_type":%5,"venc_w":%6}})"),
            {wireOf(quality, rowOf(rows, stream.quality)), rowOf(rows, stream.frameRate).value(), r.height,
             r.sameAsInput, wireOf(ValueTables::kCodec, rowOf(rows, stream.codec)), r.width},
            &text))
        return;
    b.send(Protocol::kEncoderConfigPort, text, 100);
}

void buildInputVideo(Builder &b, const NodeRows &rows)
{
    const quint16 port = Protocol::kEncoderConfigPort;
    const NodeRowValue scan = rowOf(rows, InputVideoRow::InputMode);
    if (scan.ticked) {
        // A chosen mode is sent as its position in the list, so the order of the choices is part
        // of the protocol. Only without a usable choice does the shown text go through the table.
        const QString viModule = scan.editor == NodeRowValue::Choice && scan.yields()
                                     ? QString::number(scan.position)
                                     : wire(ValueTables::kScanType, scan.current.trimmed());
        QString text;
        // The EDID goes along whether or not its own row is ticked; wireOf picks the choice, the
        // shown text or the reported code.
        if (!b.whole(
                "setBasicConfig",
                QStringLiteral(
                    R"({"Function":"setBasicConfig","Type":"System","Value":{"edid":%1,"vi_input_model":"HDMI","vi_module":%2}})"),
                {wireOf(ValueTables::kEdid, rowOf(rows, InputVideoRow::Edid)), viModule}, &text))
            return;
        b.send(port, text, 100);
    }
    // Resolution, codec and frame rate trigger the stream command. The quality row travels with
    // them and is not a trigger itself.
    if (anyTicked(rows, {kMainStream.resolution, kMainStream.codec, kMainStream.frameRate})) {
        buildStream(b, rows, kMainStream, "main", ValueTables::kMainQuality);
        // Stops at once, since steps added after a refusal would refill the list that refuse has
        // just cleared.
        if (b.failed())
            return;
    }
    if (anyTicked(rows, {kSub1Stream.resolution, kSub1Stream.codec, kSub1Stream.frameRate})) {
        buildStream(b, rows, kSub1Stream, "sub0", ValueTables::kSub0Quality);
        if (b.failed())
            return;
    }
    b.current(port, NodeJsonCommand::vencQuery());
}

void buildOutputVideo(Builder &b, const NodeRows &rows)
{
    const quint16 port = Protocol::kDecoderConfigPort;
    if (rowOf(rows, OutputVideoRow::MaxDecodeResolution).ticked) {
        const QString res = rowOf(rows, OutputVideoRow::MaxDecodeResolution).value();
        // Splits as Resolution::apply does. The height stays empty without an "x" and the command
        // is then refused, as all three values are bare.
        const int x = res.indexOf(QLatin1Char('x'));
        const QString width = x < 0 ? res : res.left(x);
        const QString height = x < 0 ? QString() : res.mid(x + 1);
        QString text;
        if (!b.whole(
                "setVdec",
                QStringLiteral(
                    R"({"Function":"setVdec","Type":"System","Value":{"max_height":%1,"max_vdec_chn":%2,"max_width":%3}})"),
                {height, rowOf(rows, OutputVideoRow::DecodeChannels).current.trimmed(), width}, &text))
            return;
        b.send(port, text, 50);
    }
    if (anyTicked(rows, {OutputVideoRow::OutputResolution, OutputVideoRow::OutputFormat})) {
        QString text;
        // Either ticked row sends all four output fields. Forced output and colour space always
        // repeat the shown state, and the forced flag stands bare, so it must come out as true,
        // false or an integer.
        if (!b.whole(
                "setVo",
                QStringLiteral(
                    R"({"Function":"setVo","Type":"System","Value":{"force_output":%1,"intfsync":"%2","vo_output_colorspace":"%3","vo_output_model":"%4"}})"),
                {wireBool(ValueTables::kYesNo, rowOf(rows, OutputVideoRow::ForceOutput).current.trimmed()),
                 rowOf(rows, OutputVideoRow::OutputResolution).value(),
                 rowOf(rows, OutputVideoRow::ColorSpace).current.trimmed(),
                 rowOf(rows, OutputVideoRow::OutputFormat).value()},
                &text))
            return;
        b.send(port, text, 50);
    }
    // Two queries read the result back, the software settings and then the media message, with a
    // pause so that they do not go out back to back.
    b.current(port, NodeJsonCommand::softwareQuery());
    b.pause(50);
    b.current(port, NodeJsonCommand::mediaQuery());
}

// The wire volume of a shown level: the node takes level - 100; the slider's own rule
// writes "-" and 100 - level, so a full level goes out as "-0".
QString wireVolume(const QString &level)
{
    // Level 70 becomes "-30", 100 becomes "-0" and 120 becomes "20". Text that is no integer is
    // returned unchanged, which leaves the decision to the bare check of the command.
    bool ok = false;
    const int n = level.trimmed().toInt(&ok);
    if (!ok)
        return level;
    const int v = n - 100;
    return v <= 0 ? QLatin1Char('-') + QString::number(-v) : QString::number(v);
}

void buildAudio(Builder &b, NodeSide side, const NodeRows &rows)
{
    if (side == NodeSide::Input) {
        // Without a ticked input mode an input node gets no steps at all, not even the read-back
        // query; the output side below always queries.
        if (!rowOf(rows, AudioRow::InputMode).ticked)
            return;
        QString text;
        if (!b.whole(
                "setAudio",
                QStringLiteral(
                    R"({"Function":"setAudio","Type":"System","Value":{"ai_codformat":0,"ai_mode":"%1","ao_mode":"%2"}})"),
                {rowOf(rows, AudioRow::InputMode).value(), rowOf(rows, AudioRow::OutputMode).current.trimmed()}, &text))
            return;
        b.send(Protocol::kEncoderConfigPort, text, 100);
        b.current(Protocol::kEncoderConfigPort, NodeJsonCommand::vencQuery());
        return;
    }
    const quint16 port = Protocol::kDecoderConfigPort;
    // One setAudio command covers mode and volume together, so a tick on either row sends both,
    // the other one with its current value.
    if (anyTicked(rows, {AudioRow::OutputMode, AudioRow::Volume})) {
        const NodeRowValue volume = rowOf(rows, AudioRow::Volume);
        // Ticked or not, the level shown goes through the same conversion: the
        // current value is the level the node's volume was turned into for showing.
        const QString level = volume.ticked && volume.yields() ? volume.modified() : volume.current.trimmed();
        QString text;
        if (!b.whole(
                "setAudio",
                QStringLiteral(
                    R"({"Function":"setAudio","Type":"System","Value":{"in_mode":"%1","out_mode":"%2","volume":%3}})"),
                {rowOf(rows, AudioRow::InputMode).current.trimmed(), rowOf(rows, AudioRow::OutputMode).value(),
                 wireVolume(level)},
                &text))
            return;
        b.send(port, text, 100);
    }
    b.current(port, NodeJsonCommand::softwareQuery());
}

// ----- advanced page

// Ticked rows with a spin box, a line edit or a choice add their piece.
void spinPiece(Pieces &p, const NodeRowValue &r, const char *key)
{
    // Only the first number counts, as these rows have a single spin box.
    if (r.ticked && r.editor == NodeRowValue::Spin && !r.numbers.isEmpty())
        p.bare(key, QString::number(r.numbers.first()));
}

void positionPiece(Pieces &p, const NodeRowValue &r, const char *key)
{
    // Sends the index of the choice and not its text; the text only has to be non-empty.
    // Reordering the list on the page would change what is sent.
    if (choiceContributes(r))
        p.bare(key, QString::number(r.position));
}

void linePiece(Pieces &p, const NodeRowValue &r, const char *key)
{
    if (r.ticked && r.editor == NodeRowValue::Line && !r.text.trimmed().isEmpty())
        p.quoted(key, r.text.trimmed());
}

// A colour row sends only a colour that was really chosen: a cancelled dialog leaves
// an invalid colour, which is not black.
void colourPiece(Pieces &p, const NodeRowValue &r, const QColor &colour, const char *key)
{
    // The row must also be shown on the page. The colour goes out as a lower-case "#rrggbb", so
    // pure red is "#ff0000".
    if (r.ticked && r.shown && colour.isValid())
        p.quoted(key, colour.name(QColor::HexRgb).toLower());
}

// The serial, IO and IR rows of one side.
struct PeripheralRows
{
    // Row numbers only. Both sides have the same kinds of rows at different places, and this table
    // lets one function build the commands for either.
    int enable;
    int baud;
    int dataBits;
    int stopBits;
    int parity;
    int io;
    int irReceive;
    int irSend;
};

constexpr PeripheralRows kInputPeripheral{InputAdvancedRow::Rs232Enable,   InputAdvancedRow::Rs232Baud,
                                          InputAdvancedRow::Rs232DataBits, InputAdvancedRow::Rs232StopBits,
                                          InputAdvancedRow::Rs232Parity,   InputAdvancedRow::IoMode,
                                          InputAdvancedRow::IrReceive,     InputAdvancedRow::IrSend};
constexpr PeripheralRows kOutputPeripheral{OutputAdvancedRow::Rs232Enable,   OutputAdvancedRow::Rs232Baud,
                                           OutputAdvancedRow::Rs232DataBits, OutputAdvancedRow::Rs232StopBits,
                                           OutputAdvancedRow::Rs232Parity,   OutputAdvancedRow::IoMode,
                                           OutputAdvancedRow::IrReceive,     OutputAdvancedRow::IrSend};

// Serial, IO and IR of either side.
bool buildPeripheral(Builder &b, const NodeRows &rows, const PeripheralRows &at)
{
    const quint16 port = Protocol::kPeripheralServicePort;
    Pieces uart("setUart");
    positionPiece(uart, rowOf(rows, at.enable), "enable");
    const struct
    {
        int row;
        const char *key;
    } bareRows[] = {{at.baud, "speed"}, {at.dataBits, "nbit"}, {at.stopBits, "nstop"}};
    // Speed, data bits and stop bits are sent as the chosen text itself, unquoted, so a choice
    // that is not an integer refuses the plan. Parity below goes out as quoted text.
    for (const auto &bare : bareRows) {
        const NodeRowValue r = rowOf(rows, bare.row);
        if (choiceContributes(r))
            uart.bare(bare.key, r.text.trimmed());
    }
    if (choiceContributes(rowOf(rows, at.parity)))
        uart.quoted("nevent", rowOf(rows, at.parity).text.trimmed());
    if (!sendPieces(b, uart, QStringLiteral(R"("ip":"0.0.0.0","port":0,"name":"232_0")"), port, 50))
        return false;

    // IO and IR exclude each other on a node: switching one on first switches the
    // other off.
    const NodeRowValue io = rowOf(rows, at.io);
    Pieces ioCommand("setIO");
    positionPiece(ioCommand, io, "state");
    // Sent without a validity check, because the only piece is a list position and an integer is
    // always a bare value. The same holds for the IR command further down.
    if (!ioCommand.isEmpty()) {
        // Position 0 means off, and switching IO off leaves IR alone.
        if (io.position != 0)
            b.send(port, NodeJsonCommand::irOff(), 20);
        b.send(port, ioCommand.text(QStringLiteral(R"("ip":"0.0.0.0","port":0,"name":"io_0")")), 50);
    }

    const NodeRowValue recv = rowOf(rows, at.irReceive), sendRow = rowOf(rows, at.irSend);
    Pieces ir("setIR");
    positionPiece(ir, recv, "ir_recv");
    positionPiece(ir, sendRow, "ir_send");
    // One direction switched on is enough to turn IO off first. If a run switches on both IO and
    // IR, the series is IR off, IO on, IO off, IR on, so IR is what remains.
    if ((choiceContributes(recv) && recv.position != 0) || (choiceContributes(sendRow) && sendRow.position != 0))
        b.send(port, NodeJsonCommand::ioOff(), 20);
    if (!ir.isEmpty())
        b.send(port, ir.text(QStringLiteral(R"("ip":"0.0.0.0","port":0)")), 50);
    return true;
}

void buildInputAdvanced(Builder &b, const NodeRows &rows, const QColor &colour)
{
    const quint16 port = Protocol::kEncoderConfigPort;
    // Fixed leading field of both the OSD and the crop command; it is sent only when one of their
    // rows contributes a piece.
    const QString channel = QStringLiteral(R"("channel":"chn0")");

    Pieces osd("setOsd");
    positionPiece(osd, rowOf(rows, InputAdvancedRow::OsdEnable), "osd_enable");
    linePiece(osd, rowOf(rows, InputAdvancedRow::OsdContent), "osd_name");
    spinPiece(osd, rowOf(rows, InputAdvancedRow::OsdFontSize), "osd_size");
    colourPiece(osd, rowOf(rows, InputAdvancedRow::OsdFontColour), colour, "osd_color");
    spinPiece(osd, rowOf(rows, InputAdvancedRow::OsdX), "osd_x");
    spinPiece(osd, rowOf(rows, InputAdvancedRow::OsdY), "osd_y");
    // A false result means a refused value with the plan already cleared, so the function leaves
    // before adding more steps.
    if (!sendPieces(b, osd, channel, port, 50))
        return;

    Pieces crop("setViCrop");
    positionPiece(crop, rowOf(rows, InputAdvancedRow::CropEnable), "vi_crop_enable");
    spinPiece(crop, rowOf(rows, InputAdvancedRow::CropX), "crop_x");
    spinPiece(crop, rowOf(rows, InputAdvancedRow::CropY), "crop_y");
    spinPiece(crop, rowOf(rows, InputAdvancedRow::CropWidth), "crop_w");
    spinPiece(crop, rowOf(rows, InputAdvancedRow::CropHeight), "crop_h");
    if (!sendPieces(b, crop, channel, port, 50))
        return;

    if (!buildPeripheral(b, rows, kInputPeripheral))
        return;

    // The settings get a longer rest before they are read back. Two queries are needed, as the
    // serial, IO and IR state comes from the peripheral service on its own port.
    b.pause(100);
    b.current(port, NodeJsonCommand::vencQuery());
    b.pause(50);
    b.current(Protocol::kPeripheralServicePort, NodeServiceText::peripheralQuery());
}

void buildOutputAdvanced(Builder &b, const NodeRows &rows, const QColor &colour)
{
    const quint16 port = Protocol::kDecoderConfigPort;

    Pieces baseMap("setBaseMap");
    const NodeRowValue mode = rowOf(rows, OutputAdvancedRow::BaseMapMode);
    // Only the first entry means a plain background; any other position selects the picture mode.
    if (choiceContributes(mode))
        baseMap.raw(mode.position == 0 ? QStringLiteral(R"("model":"pure")") : QStringLiteral(R"("model":"picture")"));
    colourPiece(baseMap, rowOf(rows, OutputAdvancedRow::BackgroundColour), colour, "background_colour");
    const NodeRowValue path = rowOf(rows, OutputAdvancedRow::BaseMapName);
    // linePiece does not look at visibility, so it is tested here: a ticked path row that is
    // hidden sends nothing.
    if (path.shown)
        linePiece(baseMap, path, "picture_path");
    const NodeRowValue size = rowOf(rows, OutputAdvancedRow::BaseMapSize);
    // Exactly four numbers are needed because they form one JSON array: 0, 0, 1920 and 1080 give
    // "picture_size":[0,0,1920,1080]. The numbers come straight from integers, so adding them raw
    // needs no check.
    if (size.ticked && size.shown && size.editor == NodeRowValue::Spin && size.numbers.size() == 4) {
        baseMap.raw(QStringLiteral(R"("picture_size":[)") + QString::number(size.numbers.at(0)) + QLatin1Char(',')
                    + QString::number(size.numbers.at(1)) + QLatin1Char(',') + QString::number(size.numbers.at(2))
                    + QLatin1Char(',') + QString::number(size.numbers.at(3)) + QLatin1Char(']'));
    }
    if (!sendPieces(b, baseMap, QString(), port, 50))
        return;

    Pieces balance("setWhiteBalance");
    const struct
    {
        int row;
        const char *key;
    } balanceRows[] = {{OutputAdvancedRow::Luma, "luma"},
                       {OutputAdvancedRow::Contrast, "contrast"},
                       {OutputAdvancedRow::Hue, "hue"},
                       {OutputAdvancedRow::Saturation, "saturation"}};
    // The slider's text is sent unquoted and unconverted, so unlike the volume it must already be
    // the wire value.
    for (const auto &balanceRow : balanceRows) {
        const NodeRowValue r = rowOf(rows, balanceRow.row);
        if (r.ticked && r.editor == NodeRowValue::Slider && !r.text.trimmed().isEmpty())
            balance.bare(balanceRow.key, r.text.trimmed());
    }
    if (!sendPieces(b, balance, QString(), port, 50))
        return;

    // These two rows count whenever ticked: the choice position alone is the value.
    Pieces tick("setTickMaster");
    const NodeRowValue autoRow = rowOf(rows, OutputAdvancedRow::AutoElection),
                       moduleRow = rowOf(rows, OutputAdvancedRow::MasterSlave);
    // Only position 1 gives true, or master in the row below; every other position, no selection
    // included, gives false or slave.
    if (autoRow.ticked)
        tick.bare("auto", autoRow.position == 1 ? QStringLiteral("true") : QStringLiteral("false"));
    if (moduleRow.ticked)
        tick.quoted("module", moduleRow.position == 1 ? QStringLiteral("master") : QStringLiteral("slave"));
    if (!sendPieces(b, tick, QString(), port, 100))
        return;

    if (!buildPeripheral(b, rows, kOutputPeripheral))
        return;

    b.current(port, NodeJsonCommand::softwareQuery());
    b.pause(50);
    b.current(Protocol::kPeripheralServicePort, NodeServiceText::peripheralQuery());
}

} // namespace

namespace NodeCommands {

// Accepts the source text or its translation, so a current value and a choice are recognised
// alike.
bool isSameAsInput(const QString &text)
{
    return sameText(text, kSameAsInput);
}

// Picks the builder by page and side. The single colour serves the OSD font on the input side and
// the background on the output side, and the other pages ignore it.
NodeSetPlan buildSet(Protocol::NodeSide side, int page, const NodeRows &rows, const QColor &colour)
{
    Builder b;
    bool ticked = false;
    // Looks at all rows passed in, whatever the page. A ticked row that contributes nothing gets
    // past this test and can lead to a plan holding only queries and pauses.
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        ticked = ticked || it.value().ticked;
    if (!ticked) {
        b.plan.error = NodeSetPlan::NothingTicked;
        return b.plan;
    }
    switch (page) {
    case NodePage::Network:
        buildNetwork(b, side, rows);
        break;
    case NodePage::Video:
        if (side == NodeSide::Input)
            buildInputVideo(b, rows);
        else
            buildOutputVideo(b, rows);
        break;
    case NodePage::Audio:
        buildAudio(b, side, rows);
        break;
    case NodePage::Advanced:
        if (side == NodeSide::Input)
            buildInputAdvanced(b, rows, colour);
        else
            buildOutputAdvanced(b, rows, colour);
        break;
    // An unknown page gives an empty plan without an error.
    default:
        break;
    }
    // buildNetwork sets its address errors directly and not through refuse, so this is where an
    // error of either kind is sure to leave no steps.
    if (b.failed())
        b.plan.steps.clear();
    return b.plan;
}

// Chooses the queries that refresh a page when a row is clicked. In the cross-network mode they go
// to the wall group, in the normal mode to the node's own address, and any other mode gives an
// empty list.
QList<NodeStep> rowClickQueries(Protocol::NodeSide side, int page, int scanMode, const QString &address,
                                bool currentRowOnline)
{
    QList<NodeStep> s;
    const QString group = Protocol::wallGroup();
    const bool input = side == NodeSide::Input;
    const quint16 port = Protocol::configPort(side);
    if (scanMode == Protocol::kScanCrossNetwork) {
        if (input) {
            if (page == NodePage::Network) {
                // An offline row gets no net query, and on the output side no query at all. The
                // input side's venc query is sent regardless, as it does not name a node.
                if (currentRowOnline)
                    s << NodeStep::toAddress(group, port, NodeJsonCommand::netQueryCrossNetwork(address));
            } else if (page >= NodePage::Video && page <= NodePage::Advanced) {
                s << NodeStep::toAddress(group, port, NodeJsonCommand::vencQueryCrossNetwork());
            }
        } else if (currentRowOnline) {
            if (page == NodePage::Network)
                s << NodeStep::toAddress(group, port, NodeJsonCommand::netQueryCrossNetwork(address));
            else if (page >= NodePage::Video && page <= NodePage::Advanced)
                s << NodeStep::toAddress(group, port, NodeJsonCommand::softwareQueryCrossNetwork(address));
        }
        return s;
    }
    if (scanMode != Protocol::kScanNormal)
        return s;

    // The captures are by reference, so both helpers append to the list that is returned.
    auto to = [&](quint16 p, const QString &text) { s << NodeStep::toAddress(address, p, text); };
    auto pause = [&] { s << NodeStep::pause(50); };
    if (input) {
        switch (page) {
        case NodePage::Network:
            // The log is requested even for an offline row; only the net query depends on the
            // state. The output side asks for both in every case.
            if (currentRowOnline)
                to(port, NodeJsonCommand::netQuery());
            to(port, NodeJsonCommand::logQuery());
            break;
        case NodePage::Video:
        case NodePage::Audio:
            to(port, NodeJsonCommand::vencQuery());
            break;
        case NodePage::Advanced:
            // The page shows values from several services, each with its own port, so one query
            // goes to each with 50 ms between them. The find request comes last.
            to(port, NodeJsonCommand::vencQuery());
            pause();
            to(Protocol::kKvmServicePort, NodeServiceText::kvmQuery());
            pause();
            to(Protocol::kLcdServicePort, NodeServiceText::lcdQuery());
            pause();
            to(Protocol::kPeripheralServicePort, NodeServiceText::peripheralQuery());
            pause();
            to(Protocol::kInputFindPort, Protocol::findRequest());
            break;
        default:
            break;
        }
        return s;
    }
    switch (page) {
    case NodePage::Network:
        to(port, NodeJsonCommand::netQuery());
        pause();
        to(port, NodeJsonCommand::logQuery());
        break;
    case NodePage::Video:
        to(port, NodeJsonCommand::softwareQuery());
        pause();
        to(port, NodeJsonCommand::mediaQuery());
        break;
    case NodePage::Audio:
        to(port, NodeJsonCommand::softwareQuery());
        break;
    case NodePage::Advanced:
        // Three queries here, as the output side asks neither the KVM service nor for a find
        // reply.
        to(port, NodeJsonCommand::softwareQuery());
        pause();
        to(Protocol::kLcdServicePort, NodeServiceText::lcdQuery());
        pause();
        to(Protocol::kPeripheralServicePort, NodeServiceText::peripheralQuery());
        break;
    default:
        break;
    }
    return s;
}

// Builds the reset series for one node. The reboot has to stay last, because commands behind it
// would reach a node that is restarting.
QList<NodeStep> restoreDefaults(Protocol::NodeSide side, const QString &address, bool withAudioDefault)
{
    QList<NodeStep> s;
    // Adds the 100 ms pause behind each command, so the reboot, which is appended without this
    // helper, still comes after a pause while the series ends without one.
    auto to = [&](quint16 port, const QString &text) {
        s << NodeStep::toAddress(address, port, text) << NodeStep::pause(100);
    };
    if (side == NodeSide::Input) {
        if (withAudioDefault)
            to(Protocol::kEncoderConfigPort, NodeJsonCommand::inputAudioDefault());
        to(Protocol::kEncoderConfigPort, NodeJsonCommand::deleteConfig());
        to(Protocol::kPeripheralServicePort, NodeServiceText::peripheralDelete());
        s << NodeStep::toAddress(address, Protocol::kEncoderConfigPort, NodeServiceText::reboot());
        return s;
    }
    // With the audio default an output node gets seven commands before the reboot: audio, OSD,
    // four file deletions and the peripheral deletion. Their pauses add up to 700 ms; the input
    // side has three such commands and 300 ms.
    if (withAudioDefault)
        to(Protocol::kDecoderConfigPort, NodeJsonCommand::outputAudioDefault());
    to(Protocol::kOsdServicePort, NodeJsonCommand::deleteOsd());
    for (const QString &file : NodeServiceText::outputFileDeletes())
        to(Protocol::kDecoderConfigPort, file);
    to(Protocol::kPeripheralServicePort, NodeServiceText::peripheralDelete());
    s << NodeStep::toAddress(address, Protocol::kDecoderConfigPort, NodeServiceText::reboot());
    return s;
}

} // namespace NodeCommands
