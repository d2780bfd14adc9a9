#include "parameterrows.h"

#include <QCoreApplication>

#define TR(text) QT_TRANSLATE_NOOP("InputOutputSettingsWidget", text)

namespace ParameterRows {

namespace {

using Choices = std::vector<Choice>;

Choice fixed(const char *text) { return {text, false, nullptr}; }
Choice translated(const char *text) { return {text, true, nullptr}; }

Row header(const char *label)
{
    Row r;
    r.label = label;
    r.header = true;
    return r;
}

Row plain(const char *label, bool tick = false, bool hidden = false)
{
    Row r;
    r.label = label;
    r.tick = tick;
    r.hidden = hidden;
    return r;
}

Row combo(const char *label, Choices choices, bool hidden = false)
{
    Row r = plain(label, true, hidden);
    r.editor = Editor::Combo;
    r.choices = std::move(choices);
    return r;
}

Row spin(const char *label, int minimum, int maximum, bool hidden = false)
{
    Row r = plain(label, true, hidden);
    r.editor = Editor::SpinBox;
    r.minimum = minimum;
    r.maximum = maximum;
    return r;
}

Row lineEdit(const char *label, bool hidden = false)
{
    Row r = plain(label, true, hidden);
    r.editor = Editor::LineEdit;
    return r;
}

Row withEditor(const char *label, Editor editor, bool hidden = false)
{
    Row r = plain(label, true, hidden);
    r.editor = editor;
    return r;
}

Row button(const char *label, const char *text, const char *objectName, bool hidden = false)
{
    Row r = plain(label, false, hidden);
    r.editor = Editor::Button;
    r.buttonText = text;
    r.objectName = objectName;
    return r;
}

Row colourButton(const char *label, const char *objectName, bool hidden = false)
{
    Row r = plain(label, true, hidden);
    r.editor = Editor::ColourButton;
    r.objectName = objectName;
    return r;
}

Row interfaceRow()
{
    Row r = plain(TR("接口:"));
    r.initialValue = "HDMI0";
    return r;
}

Choices useChoices() { return {translated(TR("禁用")), translated(TR("启用"))}; }
Choices openChoices() { return {translated(TR("关闭")), translated(TR("开启"))}; }
Choices codecChoices() { return {fixed("H.264"), fixed("H.265")}; }
Choices audioChoices() { return {fixed("HDMI"), fixed("3.5mm")}; }

Choices resolutionChoices()
{
    Choices c{translated(TR("与输入分辨率一致"))};
    for (const char *r : {"3840x2160", "1920x1080", "1680x1050", "1600x1200", "1600x900", "1440x900",
                          "1280x720", "1280x1024", "1024x768", "960x540", "800x600", "720x576", "720x480",
                          "480x270", "320x240", "320x180"})
        c.push_back(fixed(r));
    return c;
}

Choices lcdChoices()
{
    return {{TR("大液晶"), true, "0"},           {TR("小液晶"), true, "1"},
            {TR("0.96双色4pin"), true, "4"},     {TR("0.96双色7pin"), true, "3"},
            {TR("1.29单色4pin"), true, "5"},     {TR("1.29单色7pin"), true, "6"},
            {TR("关闭"), true, "2"}};
}

Choices baudChoices()
{
    Choices c;
    for (const char *b : {TR("2400"), TR("4800"), TR("9600"), TR("19200"), TR("38400"), TR("57600"), TR("115200")})
        c.push_back(translated(b));
    return c;
}

Choices ioChoices() { return {translated(TR("关闭")), translated(TR("接收")), translated(TR("发送"))}; }

QVector<Row> networkRows()
{
    Row mac = lineEdit("MAC:", true);
    mac.clearButton = true;
    mac.inputMask = "HH:HH:HH:HH:HH:HH;_";
    Row name = lineEdit(TR("名称:"));
    name.clearButton = true;
    return {spin(TR("键盘ID:"), 1, 64, true),
            name,
            withEditor("IP:", Editor::AddressEditor),
            withEditor(TR("子网掩码:"), Editor::AddressEditor),
            withEditor(TR("网关:"), Editor::AddressEditor),
            mac,
            plain(TR("位置信息:"), false, true)};
}

QVector<Row> inputVideoRows()
{
    auto history = [](const char *label, bool hidden = false) {
        return withEditor(label, Editor::HistoryCombo, hidden);
    };
    auto resolution = [](const char *label, bool hidden = false) {
        return combo(label, resolutionChoices(), hidden);
    };
    return {interfaceRow(),
            plain(TR("视频信息:")),
            combo(TR("输入EDID:"), {fixed("1080p"), fixed("4k"), translated(TR("自定义"))}, true),
            combo(TR("输入模式:"), {fixed("P"), fixed("I")}),
            plain(TR("输入制式:"), false, true),
            resolution(TR("主码流编码分辨率:")),
            combo(TR("主码流编码类型:"), codecChoices()),
            history(TR("主码流帧率:")),
            combo(TR("主码流画质:"),
                  {translated(TR("低")), translated(TR("中")), translated(TR("高")), translated(TR("极高"))}, true),
            resolution(TR("次码流1编码分辨率:")),
            combo(TR("次码流1编码类型:"), codecChoices()),
            history(TR("次码流1帧率:")),
            combo(TR("次码流1画质:"), {translated(TR("低")), translated(TR("高"))}, true),
            resolution(TR("次码流2编码分辨率:"), true),
            combo(TR("次码流2编码类型:"), codecChoices(), true),
            history(TR("次码流2帧率:"), true),
            plain(TR("次码流2画质:"), false, true),
            plain(TR("rtep主流地址:"), false, true),
            plain(TR("rtep辅流地址:"), false, true)};
}

QVector<Row> outputVideoRows()
{
    return {interfaceRow(),
            combo(TR("最大解码分辨率:"), {fixed("1920x1080"), fixed("3840x2160")}),
            spin(TR("解码通道:"), 1, 32, true),
            combo(TR("输出分辨率:"),
                  {fixed("3840x2160_30"), fixed("1920x1080_60"), fixed("1920x1080_30"), fixed("1440x900_60"),
                   fixed("1280x1024_60"), fixed("720P60"), fixed("1024x768_60")}),
            combo(TR("输出制式:"), {fixed("HDMI"), fixed("DVI"), fixed("AUTO")}),
            combo(TR("是否强制输出:"), {translated(TR("否")), translated(TR("是"))}, true),
            combo(TR("色彩空间:"), {fixed("RGB"), fixed("YUV"), fixed("AUTO")}, true),
            combo(TR("KVM使能:"), openChoices(), true),
            combo(TR("主从模式:"), {translated(TR("从")), translated(TR("主"))}, true),
            combo(TR("自动选举:"), openChoices(), true),
            plain(TR("视频墙UUID:"), true, true)};
}

QVector<Row> audioRows(bool input)
{
    QVector<Row> rows{interfaceRow(),
                      combo(TR("音频输入模式:"), audioChoices(), !input),
                      combo(input ? TR("音频环出模式:") : TR("音频输出模式:"), audioChoices(), input)};
    if (!input)
        rows.append(withEditor(TR("音频输出音量:"), Editor::Slider));
    return rows;
}

// The LCD group of both sides; the output side names row 1 differently.
QVector<Row> lcdRows(bool input, bool hidden)
{
    Row text = lineEdit(TR("自定义字符:"), hidden);
    return {header(TR("液晶设置")),
            combo(TR("液晶类型:"), lcdChoices(), hidden),
            combo(input ? TR("自定义显示:") : TR("自定义字段:"), openChoices(), hidden),
            text,
            combo(TR("CPU显示:"), openChoices(), hidden),
            combo(TR("VI显示:"), openChoices(), hidden),
            combo(TR("NET显示:"), openChoices(), hidden),
            spin(TR("间隔时间:"), 0, 9999, hidden),
            combo(TR("LED灯:"), {translated(TR("关")), translated(TR("开"))}, hidden)};
}

QVector<Row> peripheralRows()
{
    return {header(TR("RS232设置")),
            combo(TR("状态:"), useChoices()),
            combo(TR("波特率:"), baudChoices()),
            combo(TR("数据位:"), {translated(TR("7")), translated(TR("8"))}),
            combo(TR("停止位:"), {translated(TR("1")), translated(TR("2"))}),
            combo(TR("校验方式:"), {translated(TR("N")), translated(TR("E")), translated(TR("O"))}),
            header(TR("IO设置")),
            combo(TR("IO状态:"), ioChoices()),
            header(TR("红外设置")),
            combo(TR("红外接收:"), useChoices()),
            combo(TR("红外发送:"), useChoices())};
}

Row hide(Row r)
{
    r.hidden = true;
    return r;
}

QVector<Row> inputAdvancedRows()
{
    Row masterIp = lineEdit(TR("主IP:"), true);
    masterIp.ipValidator = true;
    Row queue = lineEdit(TR("队列:"), true);
    queue.ipValidator = true;
    QVector<Row> rows{header(TR("OSD台标")),
                      combo(TR("OSD台标使能:"), useChoices()),
                      lineEdit(TR("OSD内容:")),
                      spin(TR("字体大小:"), 0, 9999),
                      colourButton(TR("字体颜色:"), "chooseIntputColorBut"),
                      spin(TR("坐标X:"), 0, 9999),
                      spin(TR("坐标Y:"), 0, 9999),
                      hide(header("KVM")),
                      combo(TR("坐标模式选择:"), {translated(TR("不启用")), translated(TR("启用"))}, true),
                      combo(TR("KVM单人控使能:"), {fixed("rel"), fixed("abs")}, true),
                      hide(header(TR("多头显卡设置"))),
                      combo(TR("启用多输入同步:"), useChoices(), true),
                      masterIp,
                      spin(TR("次数:"), 1, 2, true),
                      queue,
                      header(TR("图像裁剪")),
                      combo(TR("输入裁剪使能:"), useChoices()),
                      spin(TR("起始X:"), 0, 9999),
                      spin(TR("起始Y:"), 0, 9999),
                      spin(TR("裁剪宽度:[256,总宽-x]"), 0, 9999),
                      spin(TR("裁剪高度:[128,总高-y]"), 0, 9999),
                      hide(header(TR("网络参数"))),
                      spin(TR("组播优选等级:"), -1, 9999, true),
                      spin(TR("组播TTL:"), -9999, 9999, true),
                      combo(TR("固定MAC:"), useChoices(), true)};
    for (const Row &r : lcdRows(true, true))
        rows.append(r.header ? hide(r) : r);
    rows += {hide(header(TR("系统信息"))),
             lineEdit(TR("产品名称:"), true),
             lineEdit(TR("主从模式:"), true),
             hide(header(TR("配置信息"))),
             plain(TR("配置导出:"), false, true),
             plain(TR("配置导入:"), false, true),
             plain(TR("配置下发:"), false, true)};
    rows += peripheralRows();
    return rows;
}

QVector<Row> outputAdvancedRows()
{
    auto slider = [](const char *label) { return withEditor(label, Editor::Slider); };
    QVector<Row> rows{hide(header(TR("高级功能"))),
                      combo(TR("协议版本:"), {fixed("json"), fixed("scode")}, true),
                      spin(TR("同步系数:"), 0, 9999, true),
                      combo(TR("固定MAC:"), useChoices(), true),
                      combo(TR("IGMP使能:"), openChoices(), true),
                      spin(TR("IGMP查询间隔:"), 0, 9999, true),
                      spin(TR("组播TTL:"), 0, 9999, true),
                      combo(TR("IP显示模式:"), {fixed("0(不显示)"), fixed("1(仅显示IP)"), fixed("2(显示更多信息)")}, true)};
    for (const Row &r : lcdRows(false, true))
        rows.append(r.header ? hide(r) : r);
    rows += {header(TR("背景与底图")),
             combo(TR("底图模式:"), {translated(TR("纯色")), translated(TR("图片"))}),
             colourButton(TR("背景颜色:"), "chooseOutputColorBut"),
             lineEdit(TR("底图名称:")),
             withEditor(TR("底图大小:"), Editor::RectEditor),
             withEditor(TR("底图裁剪:"), Editor::RectEditor),
             button(TR("选择文件:"), TR("选择文件"), "selectFileBut"),
             button(TR("上传文件:"), TR("上传文件"), "uploadFileBut"),
             header(TR("色彩设置")),
             slider(TR("亮度:")),
             slider(TR("对比度:")),
             slider(TR("色调:")),
             slider(TR("饱和度:")),
             button(TR("恢复默认:"), TR("恢复默认"), "restoreDefaultBut"),
             hide(header(TR("系统信息"))),
             lineEdit(TR("产品名称:"), true),
             plain(TR("系统信息[sys_msg]"), true, true),
             hide(header(TR("全局配置信息"))),
             plain(TR("配置导出:"), false, true),
             hide(header(TR("配置信息"))),
             plain(TR("配置导入:"), false, true),
             plain(TR("配置下发:"), false, true),
             header(TR("主从")),
             combo(TR("自动选举:"), openChoices()),
             combo(TR("主从模式:"), {translated(TR("从")), translated(TR("主"))})};
    rows += peripheralRows();
    return rows;
}

} // namespace

QVector<Row> rows(int page, bool input)
{
    switch (page) {
    case NetworkPage:
        return networkRows();
    case VideoPage:
        return input ? inputVideoRows() : outputVideoRows();
    case AudioPage:
        return audioRows(input);
    case AdvancedPage:
        return input ? inputAdvancedRows() : outputAdvancedRows();
    default:
        return {};
    }
}

QString labelText(const Row &row)
{
    return QCoreApplication::translate(kContext, row.label);
}

QString choiceText(const Choice &choice)
{
    return choice.translated ? QCoreApplication::translate(kContext, choice.text) : QString::fromUtf8(choice.text);
}

} // namespace ParameterRows
