/*
 * Describes the rows of the four parameter pages as plain data for the input and the output side,
 * without creating a widget. rows() picks a list, which the page functions put together from small
 * row makers and from choices that either point into shared value tables or carry text of their
 * own. Labels stay source literals and are looked up later by labelText() and choiceText(), so the
 * same rows serve whichever language is active. A row's position has to match the row enums of
 * protocol/noderows.h, which is why unused rows stay in place and are marked hidden instead of
 * being left out.
 */
#include "parameterrows.h"

#include "protocol/valuetables.h"

#include <QCoreApplication>

namespace ParameterRows {

namespace {

using Choices = std::vector<Choice>;

// Text that reads the same in every language. Only the pointer is kept, so the text must outlive
// the choice, as string literals do.
Choice fixed(const char *text)
{
    Choice c;
    c.text = text;
    return c;
}

// Text that choiceText() sends through the catalogue. Callers wrap the literal in
// QT_TRANSLATE_NOOP themselves, because lupdate cannot collect a string that reaches translate()
// through a variable.
Choice translated(const char *text)
{
    Choice c = fixed(text);
    c.translated = true;
    return c;
}

// The entries of a table with the given device values, in that order.
Choices entries(const ValueTable &table, std::initializer_list<const char *> values, bool withCode = false)
{
    Choices choices;
    for (const char *value : values) {
        Choice c;
        // The choice refers to the table and copies nothing from it, so the table must live as
        // long as the rows do.
        c.table = &table;
        c.entry = table.indexOf(value);
        c.withCode = withCode;
        // Every listed value has to exist in the table, since entry is later used as an index into
        // it. The check runs in debug builds.
        Q_ASSERT(c.entry >= 0);
        choices.push_back(c);
    }
    return choices;
}

// Every entry of a table, in the table's order.
Choices entries(const ValueTable &table)
{
    Choices choices;
    for (int i = 0; i < table.size(); ++i) {
        // List position and table index are equal here, unlike in the overload above, where the
        // caller's order decides. withCode stays false, so these items carry no device value.
        Choice c;
        c.table = &table;
        c.entry = i;
        choices.push_back(c);
    }
    return choices;
}

// A group title without editor or tick box. It takes no hidden argument, so a hidden group wraps
// the result in hide().
Row header(const char *label)
{
    Row r;
    r.label = label;
    r.header = true;
    return r;
}

// The base of the other row makers except header(). Used directly it gives a row without an
// editor. Since tick comes before hidden, a hidden row has to spell out both, as in plain(label,
// false, true).
Row plain(const char *label, bool tick = false, bool hidden = false)
{
    Row r;
    r.label = label;
    r.tick = tick;
    r.hidden = hidden;
    return r;
}

// The choices arrive by value and are moved into the row, so a list built in the call is not
// copied again. The order of the choices is the order of the items.
Row combo(const char *label, Choices choices, bool hidden = false)
{
    Row r = plain(label, true, hidden);
    r.editor = Editor::Combo;
    r.choices = std::move(choices);
    return r;
}

// The bounds are stored for the editor and nothing is checked here. With 1 and 64, for example,
// the row describes a field from 1 to 64.
Row spin(const char *label, int minimum, int maximum, bool hidden = false)
{
    Row r = plain(label, true, hidden);
    r.editor = Editor::SpinBox;
    r.minimum = minimum;
    r.maximum = maximum;
    return r;
}

// Clear button, input mask and IP validator are off by default. Callers that need them set the
// fields on the returned row before it goes into a list.
Row lineEdit(const char *label, bool hidden = false)
{
    Row r = plain(label, true, hidden);
    r.editor = Editor::LineEdit;
    return r;
}

// For editors described by their kind alone: address, rectangle, history combo and slider.
Row withEditor(const char *label, Editor editor, bool hidden = false)
{
    Row r = plain(label, true, hidden);
    r.editor = editor;
    return r;
}

// The one editor row without a tick box. All buttons of a table are connected to the same slot, so
// objectName gives each a name of its own.
Row button(const char *label, const char *text, const char *objectName, bool hidden = false)
{
    Row r = plain(label, false, hidden);
    r.editor = Editor::Button;
    r.buttonText = text;
    r.objectName = objectName;
    return r;
}

// Unlike button(), this row has a tick box and leaves buttonText null, so it carries no caption.
Row colourButton(const char *label, const char *objectName, bool hidden = false)
{
    Row r = plain(label, true, hidden);
    r.editor = Editor::ColourButton;
    r.objectName = objectName;
    return r;
}

// Row 0 of the video and audio lists. It has no editor, and its current value reads HDMI0 until an
// answer replaces it.
Row interfaceRow()
{
    Row r = plain(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "接口:"));
    r.initialValue = "HDMI0";
    return r;
}

// clang-format off
Choices useChoices() { return entries(ValueTables::kUse); }
Choices openChoices() { return entries(ValueTables::kOpen); }
Choices codecChoices() { return entries(ValueTables::kCodec); }
// Naming the values fixes slave as item 0 and master as item 1, whatever order the table has.
Choices masterSlaveChoices() { return entries(ValueTables::kTickModule, {"slave", "master"}); }
Choices audioChoices() { return {fixed("HDMI"), fixed("3.5mm")}; }
// clang-format on

Choices resolutionChoices()
{
    // Item 0 is a phrase and needs the catalogue, while the 16 sizes after it are fixed text.
    // 3840x2160 is therefore item 1 and the list has 17 items.
    Choices c{translated(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "与输入分辨率一致"))};
    // clang-format off
    for (const char *r : {"3840x2160", "1920x1080", "1680x1050", "1600x1200", "1600x900", "1440x900",
                          "1280x720", "1280x1024", "1024x768", "960x540", "800x600", "720x576", "720x480",
                          "480x270", "320x240", "320x180"})
        // clang-format on
        c.push_back(fixed(r));
    return c;
}

// The panel kinds in the order the operator knows them, each with its code.
Choices lcdChoices()
{
    // An item's index is not its code: item 2 stands for code "4" and item 6 for code "2". That is
    // why the codes travel with the items, and code that needs one should use choiceCode() and not
    // the index.
    return entries(ValueTables::kLcdKind, {"0", "1", "4", "3", "5", "6", "2"}, true);
}

// The rates go through the catalogue although they are numbers. translate() returns the source
// text when it finds no entry, so 9600 still shows as 9600.
Choices baudChoices()
{
    Choices c;
    // clang-format off
    for (const char *b : {QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "2400"), QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "4800"), QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "9600"), QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "19200"), QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "38400"), QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "57600"), QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "115200")})
        // clang-format on
        c.push_back(translated(b));
    return c;
}

Choices ioChoices()
{
    return entries(ValueTables::kIoMode);
}

// Both sides share this list. Rows 0, 5 and 6 (keyboard ID, MAC and location) are hidden but still
// count, so the IP address is row 2.
QVector<Row> networkRows()
{
    Row mac = lineEdit("MAC:", true);
    mac.clearButton = true;
    // H asks for a hex digit, and the part after the semicolon makes the underscore the blank
    // character. QLineEdit::text() removes blanks but keeps separators, so an untouched field
    // reads as five colons and not as empty.
    mac.inputMask = "HH:HH:HH:HH:HH:HH;_";
    Row name = lineEdit(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "名称:"));
    name.clearButton = true;
    return {spin(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "键盘ID:"), 1, 64, true),
            name,
            withEditor("IP:", Editor::AddressEditor),
            withEditor(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "子网掩码:"), Editor::AddressEditor),
            withEditor(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "网关:"), Editor::AddressEditor),
            mac,
            plain(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "位置信息:"), false, true)};
}

// The three streams follow each other in blocks of four rows: resolution, codec, frame rate and
// quality, starting at rows 5, 9 and 13. The whole third block is hidden, as are the quality rows
// of the first two. Keep the blocks in the same order when changing one of them.
QVector<Row> inputVideoRows()
{
    // Frame rates have no preset items, so these rows leave choices empty, unlike those made by
    // combo().
    auto history = [](const char *label, bool hidden = false) {
        return withEditor(label, Editor::HistoryCombo, hidden);
    };
    auto resolution = [](const char *label, bool hidden = false) { return combo(label, resolutionChoices(), hidden); };
    // clang-format off
    return {interfaceRow(),
            plain(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "视频信息:")),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "输入EDID:"), entries(ValueTables::kEdid), true),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "输入模式:"), entries(ValueTables::kScanType)),
            plain(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "输入制式:"), false, true),
            resolution(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "主码流编码分辨率:")),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "主码流编码类型:"), codecChoices()),
            history(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "主码流帧率:")),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "主码流画质:"), entries(ValueTables::kMainQuality), true),
            resolution(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "次码流1编码分辨率:")),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "次码流1编码类型:"), codecChoices()),
            history(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "次码流1帧率:")),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "次码流1画质:"), entries(ValueTables::kSub0Quality), true),
            resolution(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "次码流2编码分辨率:"), true),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "次码流2编码类型:"), codecChoices(), true),
            history(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "次码流2帧率:"), true),
            plain(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "次码流2画质:"), false, true),
            plain(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "rtep主流地址:"), false, true),
            plain(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "rtep辅流地址:"), false, true)};
    // clang-format on
}

// The mode and election rows near the end are hidden here and appear again, visible and in the
// opposite order, in outputAdvancedRows(). The output resolutions are mostly written as size,
// underscore, rate, but 720P60 is not, so splitting at the underscore does not work for every
// item.
QVector<Row> outputVideoRows()
{
    // clang-format off
    return {interfaceRow(),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "最大解码分辨率:"), {fixed("1920x1080"), fixed("3840x2160")}),
            spin(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "解码通道:"), 1, 32, true),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "输出分辨率:"),
                  {fixed("3840x2160_30"), fixed("1920x1080_60"), fixed("1920x1080_30"), fixed("1440x900_60"),
                   fixed("1280x1024_60"), fixed("720P60"), fixed("1024x768_60")}),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "输出制式:"), {fixed("HDMI"), fixed("DVI"), fixed("AUTO")}),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "是否强制输出:"), entries(ValueTables::kYesNo), true),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "色彩空间:"), {fixed("RGB"), fixed("YUV"), fixed("AUTO")}, true),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "KVM使能:"), openChoices(), true),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "主从模式:"), masterSlaveChoices(), true),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "自动选举:"), openChoices(), true),
            plain(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "视频墙UUID:"), true, true)};
    // clang-format on
}

// Rows 0 to 2 exist on both sides, and the flags decide which are seen: the input side shows row 1
// and hides row 2, the output side does the reverse. Only the output side has row 3, the volume
// slider, so the lists hold 3 and 4 rows. Each label of the conditional needs its own translation
// marker.
QVector<Row> audioRows(bool input)
{
    // clang-format off
    QVector<Row> rows{interfaceRow(),
                      combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "音频输入模式:"), audioChoices(), !input),
                      combo(input ? QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "音频环出模式:") : QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "音频输出模式:"), audioChoices(), input)};
    // clang-format on
    if (!input)
        rows.append(withEditor(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "音频输出音量:"), Editor::Slider));
    return rows;
}

// The LCD group of both sides; the output side names row 1 differently.
QVector<Row> lcdRows(bool input, bool hidden)
{
    // hidden reaches every row of the group except its header, which header() always makes
    // visible. A caller that hides the group has to hide the header itself, as both advanced lists
    // do.
    Row text = lineEdit(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "自定义字符:"), hidden);
    // clang-format off
    return {header(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "液晶设置")),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "液晶类型:"), lcdChoices(), hidden),
            combo(input ? QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "自定义显示:") : QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "自定义字段:"), openChoices(), hidden),
            text,
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "CPU显示:"), openChoices(), hidden),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "VI显示:"), openChoices(), hidden),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "NET显示:"), openChoices(), hidden),
            spin(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "间隔时间:"), 0, 9999, hidden),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "LED灯:"), entries(ValueTables::kLed), hidden)};
    // clang-format on
}

// Closes both advanced lists, with every row visible. Its 11 rows start at row 41 on the input
// side and at row 42 on the output side, so a row number valid for one side is wrong for the
// other.
QVector<Row> peripheralRows()
{
    // clang-format off
    return {header(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "RS232设置")),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "状态:"), useChoices()),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "波特率:"), baudChoices()),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "数据位:"), {translated(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "7")), translated(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "8"))}),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "停止位:"), {translated(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "1")), translated(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "2"))}),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "校验方式:"), {translated(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "N")), translated(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "E")), translated(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "O"))}),
            header(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "IO设置")),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "IO状态:"), ioChoices()),
            header(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "红外设置")),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "红外接收:"), useChoices()),
            combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "红外发送:"), useChoices())};
    // clang-format on
}

// Works on its own copy and returns it, so it can wrap a temporary inside an initializer list.
Row hide(Row r)
{
    r.hidden = true;
    return r;
}

// The list is made of 25 rows of its own (0 to 24), the LCD group (25 to 33), the system and
// configuration rows (34 to 40) and the peripheral rows from 41. A row inserted anywhere moves all
// later ones, so the row enum has to change with it.
QVector<Row> inputAdvancedRows()
{
    // lineEdit() has no argument for the validator, so these two rows are prepared first. The list
    // below stores copies, and a flag set afterwards would not reach them.
    Row masterIp = lineEdit(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "主IP:"), true);
    masterIp.ipValidator = true;
    Row queue = lineEdit(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "队列:"), true);
    queue.ipValidator = true;
    // clang-format off
    QVector<Row> rows{header(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "OSD台标")),
                      combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "OSD台标使能:"), useChoices()),
                      lineEdit(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "OSD内容:")),
                      spin(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "字体大小:"), 0, 9999),
                      colourButton(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "字体颜色:"), "chooseIntputColorBut"),
                      spin(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "坐标X:"), 0, 9999),
                      spin(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "坐标Y:"), 0, 9999),
                      hide(header("KVM")),
                      combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "坐标模式选择:"), entries(ValueTables::kKvmEnable), true),
                      combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "KVM单人控使能:"), {fixed("rel"), fixed("abs")}, true),
                      hide(header(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "多头显卡设置"))),
                      combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "启用多输入同步:"), useChoices(), true),
                      masterIp,
                      spin(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "次数:"), 1, 2, true),
                      queue,
                      header(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "图像裁剪")),
                      combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "输入裁剪使能:"), useChoices()),
                      spin(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "起始X:"), 0, 9999),
                      spin(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "起始Y:"), 0, 9999),
                      spin(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "裁剪宽度:[256,总宽-x]"), 0, 9999),
                      spin(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "裁剪高度:[128,总高-y]"), 0, 9999),
                      hide(header(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "网络参数"))),
                      spin(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "组播优选等级:"), -1, 9999, true),
                      spin(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "组播TTL:"), -9999, 9999, true),
                      combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "固定MAC:"), useChoices(), true)};
    // clang-format on
    for (const Row &r : lcdRows(true, true))
        rows.append(r.header ? hide(r) : r);
    // All seven rows are hidden, headers included. The three plain ones at the end have neither an
    // editor nor a tick box.
    rows += {hide(header(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "系统信息"))),
             lineEdit(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "产品名称:"), true),
             lineEdit(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "主从模式:"), true),
             hide(header(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "配置信息"))),
             plain(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "配置导出:"), false, true),
             plain(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "配置导入:"), false, true),
             plain(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "配置下发:"), false, true)};
    rows += peripheralRows();
    return rows;
}

// Same plan as the input side with other numbers: 8 rows of its own (0 to 7), the LCD group (8 to
// 16), rows 17 to 41 for background, colour, system, configuration and master/slave, then the
// peripheral rows. The LCD type, for example, is row 9 here but row 26 on the input side.
QVector<Row> outputAdvancedRows()
{
    // Slider rows leave minimum and maximum at 0, so the row data holds no range for them.
    auto slider = [](const char *label) { return withEditor(label, Editor::Slider); };
    // clang-format off
    QVector<Row> rows{hide(header(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "高级功能"))),
                      combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "协议版本:"), {fixed("json"), fixed("scode")}, true),
                      spin(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "同步系数:"), 0, 9999, true),
                      combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "固定MAC:"), useChoices(), true),
                      combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "IGMP使能:"), openChoices(), true),
                      spin(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "IGMP查询间隔:"), 0, 9999, true),
                      spin(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "组播TTL:"), 0, 9999, true),
                      combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "IP显示模式:"), {fixed("0(不显示)"), fixed("1(仅显示IP)"), fixed("2(显示更多信息)")}, true)};
    // clang-format on
    for (const Row &r : lcdRows(false, true))
        rows.append(r.header ? hide(r) : r);
    // clang-format off
    rows += {header(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "背景与底图")),
             combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "底图模式:"), entries(ValueTables::kBaseMapMode)),
             colourButton(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "背景颜色:"), "chooseOutputColorBut"),
             lineEdit(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "底图名称:")),
             withEditor(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "底图大小:"), Editor::RectEditor),
             withEditor(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "底图裁剪:"), Editor::RectEditor),
             button(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "选择文件:"), QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "选择文件"), "selectFileBut"),
             button(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "上传文件:"), QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "上传文件"), "uploadFileBut"),
             header(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "色彩设置")),
             slider(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "亮度:")),
             slider(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "对比度:")),
             slider(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "色调:")),
             slider(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "饱和度:")),
             button(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "恢复默认:"), QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "恢复默认"), "restoreDefaultBut"),
             hide(header(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "系统信息"))),
             lineEdit(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "产品名称:"), true),
             plain(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "系统信息[sys_msg]"), true, true),
             hide(header(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "全局配置信息"))),
             plain(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "配置导出:"), false, true),
             hide(header(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "配置信息"))),
             plain(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "配置导入:"), false, true),
             plain(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "配置下发:"), false, true),
             header(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "主从")),
             combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "自动选举:"), openChoices()),
             combo(QT_TRANSLATE_NOOP("InputOutputSettingsWidget", "主从模式:"), masterSlaveChoices())};
    // clang-format on
    rows += peripheralRows();
    return rows;
}

} // namespace

// Builds a fresh list at each call, so a caller may change its copy freely. input makes no
// difference for the network page.
QVector<Row> rows(int page, bool input)
{
    switch (page) {
    case NodePage::Network:
        return networkRows();
    case NodePage::Video:
        return input ? inputVideoRows() : outputVideoRows();
    case NodePage::Audio:
        return audioRows(input);
    case NodePage::Advanced:
        return input ? inputAdvancedRows() : outputAdvancedRows();
    // An unknown page number gives an empty list and no error.
    default:
        return {};
    }
}

// The context must be the one the labels were marked with. Under another one the lookup would miss
// and the source text would be shown.
QString labelText(const Row &row)
{
    return QCoreApplication::translate(kContext, row.label);
}

QString choiceText(const Choice &choice)
{
    // The table is tested first because a choice taken from a table leaves text null.
    if (choice.table)
        return choice.table->choiceText(choice.entry);
    // Fixed texts are decoded as UTF-8 because some contain Chinese, such as the IP display modes.
    return choice.translated ? QCoreApplication::translate(kContext, choice.text) : QString::fromUtf8(choice.text);
}

// Gives a value just for choices made with withCode, which in these lists means the LCD types. For
// their item 2 the result is "4"; other choices give an empty string.
QString choiceCode(const Choice &choice)
{
    if (!choice.table || !choice.withCode)
        return QString();
    return QString::fromLatin1(choice.table->entry(choice.entry).value);
}

} // namespace ParameterRows
