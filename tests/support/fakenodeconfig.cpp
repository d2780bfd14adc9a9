/*
 * Lets a fake node be queried and configured: a map from reply keys to texts is printed as the
 * query replies, and JSON setting commands write into that map, so a later query shows the change.
 * serveNodeConfiguration fills the map with working values, lays a stored state over them and adds
 * a handler to the node. The handler chooses a reply by port and text, or hands the bytes to
 * apply, which looks up the keys to change in kMappings and saves the state. Handler and caller
 * share one FakeNodeConfig, which lives only while the caller holds it.
 */
#include "fakenodeconfig.h"

#include "fakenode.h"
#include "fakestatefile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstdio>

namespace {

// Key lines of a reply section, in the order a node writes them. Shorter keys that
// are part of longer ones come first ("kChn0_VI_W" before "kChn0_VI_Width"), as the
// parsers take the first line containing a key.
// clang-format off
const char *const kNetKeys[] = {"kNodeName", "kEth0Ip", "kEth0Mask", "kEth0Gateway", "kEth0Mac"};
// Printed whole by vencReply, so a key that has no entry in the values still gets a line, with
// nothing after the "=".
const char *const kVencKeys[] = {
    "kChn0_M_McastIp", "kChn0_M_McastPort", "kChn0_S0_McastIp", "kChn0_S0_McastPort", "kChn0_S1_McastIp",
    "kChn0_S1_McastPort", "kChn0_Snap_McastIp", "kChn0_Snap_McastPort",
    "kChn0_VI_W", "kChn0_VI_H", "kChn0_SrcFrmRate", "kEdid", "kChn0_VI_Module", "kViInputModel",
    "kChn0_M_VENC_W", "kChn0_M_VENC_H", "kChn0_M_VENC_SAME_INPUT", "kChn0_M_VENC_Type", "kChn0_M_DstFrmRate",
    "kChn0_M_BitRate",
    "kChn0_S0_VENC_W", "kChn0_S0_VENC_H", "kChn0_S0_VENC_SAME_INPUT", "kChn0_S0_VENC_Type", "kChn0_S0_DstFrmRate",
    "kChn0_S0_BitRate",
    "kChn0_S1_VENC_W", "kChn0_S1_VENC_H", "kChn0_S1_VENC_SAME_INPUT", "kChn0_S1_VENC_Type", "kChn0_S1_DstFrmRate",
    "kChn0_S1_BitRate",
    "kChn0_AiDev", "kChn0_Ao_OutModel",
    "kChn0_Osd_Enable", "kChn0_Osd_Name", "kChn0_Osd_Size", "kChn0_Osd_Color", "kChn0_Osd_X", "kChn0_Osd_Y",
    "kViSyncEnable", "kViSyncMasterIp", "kViSyncTime", "kViSyncIpMap",
    "kChn0_VI_Crop_Enable", "kChn0_VI_X", "kChn0_VI_Y", "kChn0_VI_Width", "kChn0_VI_Height",
    "kMcastLevel", "kSysTTL", "kSysFixMac"};
// kSysFixMac and kSysTTL stand in the encoder list too; both replies read the same entry of the
// values.
const char *const kSoftwareKeys[] = {
    "kAiDev", "kAoDev", "kAoVolume", "kVdecWidth", "kVdecHeight", "kVdecChnMax", "kVoIntfSync", "kVoOutputModel",
    "kForceOutput", "kOutColorSpace", "kEnKvmOSD", "kTickModule", "kTickAuto", "kMCtrlProtocol",
    "kSysSyncCompensation", "kSysFixMac", "kIgmpReply", "kIgmpSendInterval", "kSysTTL", "kOsdDebug",
    "kBaseMapModel", "kBackgroundColour", "kPicturePath", "kPictureSize_x", "kPictureSize_y", "kPictureSize_w",
    "kPictureSize_h", "kPictureCrop_x", "kPictureCrop_y", "kPictureCrop_w", "kPictureCrop_h", "kLuma", "kContrast",
    "kHue", "kSaturation"};
const char *const kSerialKeys[] = {"per_enable", "chip_model"};
// serveNodeConfiguration pairs this array by index with its list of first values, so a key added
// or moved here needs the same change there.
const char *const kOledKeys[] = {"OLed_a_kind_start", "OLed_a_small_n_start", "OLed_a_small_n_buf", "OLed_a_cpu",
                                 "OLed_a_vi", "OLed_a_net", "OLed_a_sleep_tim", "OLed_a_led_start"};
// Paired by index with a list of first values in serveNodeConfiguration, like kOledKeys.
const char *const kPeripheralKeys[] = {"ken232", "k232uartspeed", "k232nbit", "k232nstop",
                                       "k232event", "kSet0IO", "kenIRRecv", "kenIRSend"};
// clang-format on

// Setting commands: function, JSON key, reply key. "setVenc" and "setMulticast" name
// their stream; "%1" stands for its letter ("M", "S0", "S1").
struct Mapping
{
    const char *function;
    const char *key;
    // Has to be spelled as in the key lists above: under any other name the setting is stored, but
    // no reply prints it.
    const char *replyKey;
};
// A function has one row for each setting it can carry, and apply runs through all the rows, so
// one command may change several keys. Rows are not tied to a node kind: "ai_mode" sets the
// encoder's kChn0_AiDev and "in_mode" the decoder's kAiDev, both under "setAudio".
const Mapping kMappings[] = {
    {"setBasicConfig", "node_name", "kNodeName"},
    {"setBasicConfig", "edid", "kEdid"},
    {"setBasicConfig", "vi_module", "kChn0_VI_Module"},
    {"setBasicConfig", "vi_input_model", "kViInputModel"},
    {"setNet", "gateway", "kEth0Gateway"},
    {"setNet", "mask", "kEth0Mask"},
    {"setVenc", "bit_rate", "kChn0_%1_BitRate"},
    {"setVenc", "venc_dstframerate", "kChn0_%1_DstFrmRate"},
    {"setVenc", "venc_w", "kChn0_%1_VENC_W"},
    {"setVenc", "venc_h", "kChn0_%1_VENC_H"},
    {"setVenc", "venc_same_as_input", "kChn0_%1_VENC_SAME_INPUT"},
    {"setVenc", "venc_type", "kChn0_%1_VENC_Type"},
    {"setMulticast", "mcast_ip", "kChn0_%1_McastIp"},
    {"setMulticast", "mcast_port", "kChn0_%1_McastPort"},
    {"setVdec", "max_width", "kVdecWidth"},
    {"setVdec", "max_height", "kVdecHeight"},
    {"setVdec", "max_vdec_chn", "kVdecChnMax"},
    {"setVo", "force_output", "kForceOutput"},
    {"setVo", "intfsync", "kVoIntfSync"},
    {"setVo", "vo_output_colorspace", "kOutColorSpace"},
    {"setVo", "vo_output_model", "kVoOutputModel"},
    {"setAudio", "ai_mode", "kChn0_AiDev"},
    {"setAudio", "ao_mode", "kChn0_Ao_OutModel"},
    {"setAudio", "in_mode", "kAiDev"},
    {"setAudio", "out_mode", "kAoDev"},
    {"setAudio", "volume", "kAoVolume"},
    {"setOsd", "osd_enable", "kChn0_Osd_Enable"},
    {"setOsd", "osd_name", "kChn0_Osd_Name"},
    {"setOsd", "osd_size", "kChn0_Osd_Size"},
    {"setOsd", "osd_color", "kChn0_Osd_Color"},
    {"setOsd", "osd_x", "kChn0_Osd_X"},
    {"setOsd", "osd_y", "kChn0_Osd_Y"},
    {"setViCrop", "vi_crop_enable", "kChn0_VI_Crop_Enable"},
    {"setViCrop", "crop_x", "kChn0_VI_X"},
    {"setViCrop", "crop_y", "kChn0_VI_Y"},
    {"setViCrop", "crop_w", "kChn0_VI_Width"},
    {"setViCrop", "crop_h", "kChn0_VI_Height"},
    {"setBaseMap", "model", "kBaseMapModel"},
    {"setBaseMap", "background_colour", "kBackgroundColour"},
    {"setBaseMap", "picture_path", "kPicturePath"},
    {"setWhiteBalance", "luma", "kLuma"},
    {"setWhiteBalance", "contrast", "kContrast"},
    {"setWhiteBalance", "hue", "kHue"},
    {"setWhiteBalance", "saturation", "kSaturation"},
    {"setTickMaster", "auto", "kTickAuto"},
    {"setTickMaster", "module", "kTickModule"},
    {"setUart", "enable", "ken232"},
    {"setUart", "speed", "k232uartspeed"},
    {"setUart", "nbit", "k232nbit"},
    {"setUart", "nstop", "k232nstop"},
    {"setUart", "nevent", "k232event"},
    {"setIO", "state", "kSet0IO"},
    {"setIR", "ir_recv", "kenIRRecv"},
    {"setIR", "ir_send", "kenIRSend"},
};

// Writes the optional tag line and then one "key=value" line per key, in array order. The array is
// taken by reference so that its length N is deduced; a plain pointer would lose it. With
// kNodeName set to "A" the net section begins "[net]\nkNodeName=A\n".
template <int N>
QByteArray section(const char *tag, const char *const (&keys)[N], const QMap<QString, QString> &values, char sep = '=')
{
    QByteArray text;
    // The peripheral reply has no tag line and passes a null pointer here.
    if (tag)
        text += QByteArray(tag) + '\n';
    for (const char *key : keys)
        text += QByteArray(key) + sep + values.value(QLatin1String(key)).toUtf8() + '\n';
    return text;
}

// Brings a JSON value into the text form the replies use: true becomes "1", 4000 becomes "4000"
// and a string stays as it is. Null, arrays and objects give an empty text.
QString textOf(const QJsonValue &v)
{
    if (v.isBool())
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (v.isDouble())
        return QString::number(qint64(v.toDouble()));
    return v.toString();
}

// The stream letters of "setVenc" and "setMulticast".
QString streamLetter(const QString &name)
{
    if (name == QLatin1String("main"))
        return QStringLiteral("M");
    if (name == QLatin1String("sub0"))
        return QStringLiteral("S0");
    if (name == QLatin1String("sub1"))
        return QStringLiteral("S1");
    // Any other name, "snap" and a missing one included, has no letter; apply then skips the rows
    // with "%1", so the snapshot address and port stay as they were.
    return QString();
}

// A quick look at the bytes without parsing: the brace has to be the very first byte. Text that
// passes can still be broken JSON, which apply finds out.
bool isJsonCommand(const QByteArray &bytes)
{
    return bytes.startsWith('{') && bytes.contains("\"Function\"");
}

} // namespace

QByteArray FakeNodeConfig::netReply() const
{
    QByteArray text = section("[net]", kNetKeys, values);
    // Decoders have a second port; its presence tells the client the page.
    if (!input)
        text += "kEth1Ip=0.0.0.0\n";
    return text;
}

QByteArray FakeNodeConfig::sysMsgReply() const
{
    // These lines use ": " where the sections use "=", so the reply is put together by hand.
    return "[sys_msg]\nSlot_ID: " + values.value(QStringLiteral("Slot_ID")).toUtf8() + "\nUUID: " + uuid.toUtf8()
           + '\n';
}

// clang-format off
QByteArray FakeNodeConfig::vencReply() const { return section("[venc]", kVencKeys, values); }
QByteArray FakeNodeConfig::softwareReply() const { return section("[software]", kSoftwareKeys, values); }
QByteArray FakeNodeConfig::mediaReply() const
{
    // With the first values of a decoder this is "[media.scode];-1;".
    return "[media.scode];" + values.value(QStringLiteral("wall_id")).toUtf8() + ";\n";
}
QByteArray FakeNodeConfig::serialReply() const { return section("[serial]", kSerialKeys, values); }
QByteArray FakeNodeConfig::oledReply() const { return section("[oled]", kOledKeys, values); }
QByteArray FakeNodeConfig::peripheralReply() const { return section(nullptr, kPeripheralKeys, values); }
// clang-format on

bool FakeNodeConfig::loadState()
{
    QJsonObject o;
    // The kind is compared before any value is taken, so a file of the other kind leaves the map
    // untouched.
    if (!FakeStateFile::read(stateFile, &o)
        || o.value(QLatin1String("kind")).toString() != QLatin1String(input ? "input" : "output"))
        return false;
    // Stored values are merged into the map: a key the file lacks keeps the value it had before,
    // so a file written with fewer keys still gives a complete node.
    const QJsonObject stored = o.value(QLatin1String("values")).toObject();
    // Only texts: a value of another type is not one the node was set to.
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (it.value().isString())
            values.insert(it.key(), it.value().toString());
    }
    return true;
}

// Writes the kind beside the whole map, as loadState checks the one and reads the other. Without a
// state file there is nothing to do, and that counts as success.
bool FakeNodeConfig::saveState() const
{
    if (stateFile.isEmpty())
        return true;
    QJsonObject stored;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        stored.insert(it.key(), it.value());
    const QJsonObject o{{QStringLiteral("kind"), QLatin1String(input ? "input" : "output")},
                        {QStringLiteral("values"), stored}};
    return FakeStateFile::write(stateFile, o);
}

// Turns one command into changed map entries. For example, "setVenc" with the name "sub0" and a
// bit_rate of 4000 matches the row "kChn0_%1_BitRate", whose "%1" becomes "S0", so
// kChn0_S0_BitRate is now "4000". A function without rows changes nothing and still returns true;
// only bytes without a Function text return false.
bool FakeNodeConfig::apply(const QByteArray &json)
{
    // Broken JSON gives an empty object here, so it ends at the empty function name below.
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    const QString function = o.value(QLatin1String("Function")).toString();
    if (function.isEmpty())
        return false;
    QJsonValue value = o.value(QLatin1String("Value"));
    // An empty array yields an undefined value, which becomes an empty object that matches no row.
    if (value.isArray()) // "setNet" carries its object in an array
        value = value.toArray().first();
    const QJsonObject v = value.toObject();
    const QString letter = streamLetter(v.value(QLatin1String("name")).toString());
    for (const Mapping &m : kMappings) {
        // Only settings present in the command are written; those it leaves out keep their values.
        if (function != QLatin1String(m.function) || !v.contains(QLatin1String(m.key)))
            continue;
        QString key = QLatin1String(m.replyKey);
        // Rows of the stream commands cannot be stored without a letter, as the literal "%1" would
        // end up in the key.
        if (key.contains(QLatin1String("%1"))) {
            if (letter.isEmpty())
                continue;
            key.replace(QLatin1String("%1"), letter);
        }
        values.insert(key, textOf(v.value(QLatin1String(m.key))));
    }
    // One JSON array feeds four reply keys, which a table row cannot express. The order is x, y,
    // width, height, and a shorter array changes only the keys it reaches.
    if (function == QLatin1String("setBaseMap") && v.value(QLatin1String("picture_size")).isArray()) {
        const QJsonArray size = v.value(QLatin1String("picture_size")).toArray();
        const char *const keys[] = {"kPictureSize_x", "kPictureSize_y", "kPictureSize_w", "kPictureSize_h"};
        for (int i = 0; i < 4 && i < size.size(); ++i)
            values.insert(QLatin1String(keys[i]), textOf(size.at(i)));
    }
    // Saved once, after all keys of the command are in, so the file does not hold half of a
    // command.
    saveState();
    return true;
}

// Handles what the node hears on a multicast group. False leaves the datagram to the next
// handlers, true ends the handling even where no answer goes out.
bool FakeNodeConfig::answerCrossNetwork(FakeNode &node, const FakeDatagram &d)
{
    const quint16 configPort = input ? 12345 : 41234;
    const QByteArray replyTo = "224.168.1.1@41234";
    // Without the reply address in its text the datagram is not such a query; wall commands sent
    // to a group leave here.
    if (d.localPort != configPort || !d.bytes.contains(replyTo))
        return false;
    const QJsonObject o = QJsonDocument::fromJson(d.bytes).object();
    // A query that names nodes is for those alone.
    const QJsonArray controlled =
        o.value(QLatin1String("Params")).toObject().value(QLatin1String("controlled")).toArray();
    if (!controlled.isEmpty() && !controlled.contains(QJsonValue(node.ip())))
        return true;
    commands.append({d.localPort, d.bytes});
    QByteArray reply;
    if (d.bytes.contains("\"get_net_config\""))
        reply = netReply();
    else if (d.bytes.contains("\"get_venc_config\"") && input)
        reply = vencReply();
    else if (d.bytes.contains("\"get_software_config\"") && !input)
        reply = softwareReply();
    // Reached by commands that are none of these queries and by a query meant for the other kind,
    // such as "get_venc_config" at a decoder. They are recorded and get no answer.
    if (reply.isEmpty())
        return true;
    return node.sendFrom(configPort, QHostAddress(QStringLiteral("224.168.1.1")), 41234, reply);
}

// The returned pointer is the only strong reference once this function ends, so the caller has to
// keep it for as long as the node should answer. Handlers run in the order they were added: one
// added to the node earlier sees each datagram first.
std::shared_ptr<FakeNodeConfig> serveNodeConfiguration(FakeNode &node, const QString &stateFolder)
{
    auto config = std::make_shared<FakeNodeConfig>();
    const bool input = node.kind() == FakeNode::Input;
    config->input = input;
    config->uuid = node.uuid();
    // A reference into the shared object: what loadState reads further down is seen through v as
    // well.
    QMap<QString, QString> &v = config->values;
    const QString ip = node.ip();
    const QStringList octets = ip.split(QLatin1Char('.'));
    const QString c = octets.value(2), d = octets.value(3);
    v.insert(QStringLiteral("kNodeName"), node.description().value(QLatin1String("node_name")).toString());
    v.insert(QStringLiteral("kEth0Ip"), ip);
    v.insert(QStringLiteral("kEth0Mask"), QStringLiteral("255.255.255.0"));
    v.insert(QStringLiteral("kEth0Gateway"), octets.mid(0, 3).join(QLatin1Char('.')) + QStringLiteral(".1"));
    v.insert(QStringLiteral("kEth0Mac"), node.description().value(QLatin1String("node_mac")).toString());
    v.insert(QStringLiteral("Slot_ID"), d);
    v.insert(QStringLiteral("kSysTTL"), QStringLiteral("1"));
    v.insert(QStringLiteral("kSysFixMac"), QStringLiteral("0"));
    v.insert(QStringLiteral("per_enable"), QStringLiteral("1"));
    v.insert(QStringLiteral("chip_model"), QStringLiteral("CH9329"));
    const QStringList oled{"1", "0", "", "1", "1", "1", "10", "1"};
    // The loop is bounded by the value list, so that list must not be longer than kOledKeys. By
    // position, "10" belongs to OLed_a_sleep_tim.
    for (int i = 0; i < oled.size(); ++i)
        v.insert(QLatin1String(kOledKeys[i]), oled.at(i));
    const QStringList peripheral{"1", "115200", "8", "1", "N", "0", "0", "0"};
    for (int i = 0; i < peripheral.size(); ++i)
        v.insert(QLatin1String(kPeripheralKeys[i]), peripheral.at(i));
    if (input) {
        // Streams on the system's plan, so the client corrects nothing.
        const int e = c.isEmpty() ? 0 : c.right(1).toInt();
        const int base = 30000 + 4 * (e * 256 + d.toInt());
        const QString group = QStringLiteral("224.168.") + c + QLatin1Char('.') + d;
        const char *const streams[] = {"M", "S0", "S1"};
        for (int i = 0; i < 3; ++i) {
            v.insert(QStringLiteral("kChn0_%1_McastIp").arg(QLatin1String(streams[i])), group);
            v.insert(QStringLiteral("kChn0_%1_McastPort").arg(QLatin1String(streams[i])), QString::number(base + i));
        }
        v.insert(QStringLiteral("kChn0_Snap_McastIp"), QStringLiteral("224.169.") + c + QLatin1Char('.') + d);
        v.insert(QStringLiteral("kChn0_Snap_McastPort"), QString::number(base + 3));
        // clang-format off
        const QList<QPair<const char *, const char *>> encoder = {
            {"kChn0_VI_W", "1920"}, {"kChn0_VI_H", "1080"}, {"kChn0_SrcFrmRate", "60"}, {"kEdid", "0"},
            {"kChn0_VI_Module", "0"}, {"kViInputModel", "HDMI"},
            {"kChn0_M_VENC_W", "1920"}, {"kChn0_M_VENC_H", "1080"}, {"kChn0_M_VENC_SAME_INPUT", "0"},
            {"kChn0_M_VENC_Type", "96"}, {"kChn0_M_DstFrmRate", "30"}, {"kChn0_M_BitRate", "10000"},
            {"kChn0_S0_VENC_W", "960"}, {"kChn0_S0_VENC_H", "540"}, {"kChn0_S0_VENC_SAME_INPUT", "0"},
            {"kChn0_S0_VENC_Type", "96"}, {"kChn0_S0_DstFrmRate", "30"}, {"kChn0_S0_BitRate", "4000"},
            {"kChn0_S1_VENC_W", "480"}, {"kChn0_S1_VENC_H", "270"}, {"kChn0_S1_VENC_SAME_INPUT", "0"},
            {"kChn0_S1_VENC_Type", "96"}, {"kChn0_S1_DstFrmRate", "30"}, {"kChn0_S1_BitRate", "1000"},
            {"kChn0_AiDev", "HDMI"}, {"kChn0_Ao_OutModel", "HDMI"},
            {"kChn0_Osd_Enable", "0"}, {"kChn0_Osd_Name", "CAM"}, {"kChn0_Osd_Size", "32"},
            {"kChn0_Osd_Color", "#ffffff"}, {"kChn0_Osd_X", "10"}, {"kChn0_Osd_Y", "10"},
            {"kViSyncEnable", "0"}, {"kViSyncMasterIp", ""}, {"kViSyncTime", "1"}, {"kViSyncIpMap", ""},
            {"kChn0_VI_Crop_Enable", "0"}, {"kChn0_VI_X", "0"}, {"kChn0_VI_Y", "0"}, {"kChn0_VI_Width", "1920"},
            {"kChn0_VI_Height", "1080"}, {"kMcastLevel", "0"}};
        // clang-format on
        for (const auto &kv : encoder)
            v.insert(QLatin1String(kv.first), QString::fromUtf8(kv.second));
    } else {
        // clang-format off
        const QList<QPair<const char *, const char *>> decoder = {
            {"kAiDev", "HDMI"}, {"kAoDev", "HDMI"}, {"kAoVolume", "-30"}, {"kVdecWidth", "1920"},
            {"kVdecHeight", "1080"}, {"kVdecChnMax", "16"}, {"kVoIntfSync", "1920x1080_60"},
            {"kVoOutputModel", "HDMI"}, {"kForceOutput", "0"}, {"kOutColorSpace", "RGB"}, {"kEnKvmOSD", "0"},
            {"kTickModule", "slave"}, {"kTickAuto", "1"}, {"kMCtrlProtocol", "json"}, {"kSysSyncCompensation", "0"},
            {"kIgmpReply", "1"}, {"kIgmpSendInterval", "60"}, {"kOsdDebug", "0"}, {"kBaseMapModel", "pure"},
            {"kBackgroundColour", "#000000"}, {"kPicturePath", "bk.jpg"}, {"kPictureSize_x", "0"},
            {"kPictureSize_y", "0"}, {"kPictureSize_w", "1920"}, {"kPictureSize_h", "1080"},
            {"kPictureCrop_x", "0"}, {"kPictureCrop_y", "0"}, {"kPictureCrop_w", "1920"},
            {"kPictureCrop_h", "1080"}, {"kLuma", "50"}, {"kContrast", "50"}, {"kHue", "50"},
            {"kSaturation", "50"}, {"wall_id", "-1"}};
        // clang-format on
        for (const auto &kv : decoder)
            v.insert(QLatin1String(kv.first), QString::fromUtf8(kv.second));
    }

    // Comes after the first values, so that the stored ones win. The name also goes into the
    // description, as discovery answers from there and not from this map.
    if (!stateFolder.isEmpty()) {
        config->stateFile = QDir(stateFolder).filePath(QStringLiteral("config.json"));
        if (config->loadState())
            node.setField(QStringLiteral("node_name"), v.value(QStringLiteral("kNodeName")));
        else if (QFileInfo::exists(config->stateFile))
            std::fprintf(stderr, "fakenodes: %s cannot be read; this node starts with its first settings\n",
                         qPrintable(config->stateFile));
    }

    // The handler holds a weak pointer, so the node does not keep the parameters alive. When the
    // caller drops them, the handler returns false and the datagrams go on to the handlers after
    // it.
    const std::weak_ptr<FakeNodeConfig> weak = config;
    node.addHandler([weak](FakeNode &n, const FakeDatagram &d) {
        const std::shared_ptr<FakeNodeConfig> config = weak.lock();
        if (!config)
            return false;
        const QByteArray &b = d.bytes;
        const quint16 configPort = config->input ? 12345 : 41234;
        // Discovery and multicast (wall commands) belong to other handlers.
        if (d.localPort == 11 || d.localPort == 3700 || d.localPort == 3701)
            return false;
        // Has to come before the recording below, since answerCrossNetwork records the query
        // itself and would otherwise enter it twice.
        if (d.destination.isMulticast())
            return config->answerCrossNetwork(n, d);
        // Done before the text is looked at, so commands also holds texts that get no answer or
        // are passed on further down.
        config->commands.append({d.localPort, b});
        if (d.localPort == 16123) {
            if (b == "reply")
                return n.reply(d, config->peripheralReply());
            if (!isJsonCommand(b) || !config->apply(b))
                return true;
            // On this port any function that was applied is acknowledged; the configuration port
            // does so only for names that begin with "set".
            if (config->acknowledge) {
                const QString f = QJsonDocument::fromJson(b).object().value(QLatin1String("Function")).toString();
                return n.reply(d, "ACK " + f.toUtf8());
            }
            return true;
        }
        // Other words on this port are recorded and taken without an answer; the next port works
        // the same way.
        if (d.localPort == 16124)
            return b == "replyoled" ? n.reply(d, config->oledReply()) : true;
        if (d.localPort == 41302)
            return b == "getKvmInfo" ? n.reply(d, config->serialReply()) : true;
        // Nothing is sent back from here; a test sees these texts in commands.
        if (d.localPort == 41237)
            return true;
        if (d.localPort != configPort)
            return false;
        if (b == "[RESET]")
            return n.reply(d, "[RESET] OK");
        // Wall commands and other texts are left to the handlers after this one.
        if (!isJsonCommand(b))
            return false;
        // The queries are matched before apply, which accepts any function name: a query reaching
        // it would count as a setting without rows and stay unanswered.
        if (b.contains("\"get_net_config\""))
            return n.reply(d, config->netReply());
        if (b.contains("\"get_sys_msg\""))
            return n.reply(d, config->sysMsgReply());
        if (b.contains("\"get_venc_config\"") && config->input)
            return n.reply(d, config->vencReply());
        if (b.contains("\"get_software_config\"") && !config->input)
            return n.reply(d, config->softwareReply());
        if (b.contains("\"get_media_message\"") && !config->input)
            return n.reply(d, config->mediaReply());
        // The text looked like a command but has no usable Function, so it is dropped silently.
        if (!config->apply(b))
            return true;
        const QJsonObject o = QJsonDocument::fromJson(b).object();
        const QString f = o.value(QLatin1String("Function")).toString();
        // Keeps the discovery answer in step with a renamed node; the name is read back from the
        // map, where apply has already turned it into text.
        if (f == QLatin1String("setBasicConfig")
            && o.value(QLatin1String("Value")).toObject().contains(QLatin1String("node_name")))
            n.setField(QStringLiteral("node_name"), config->values.value(QStringLiteral("kNodeName")));
        // Queries for the other node kind also get this far, for example "get_software_config" at
        // an encoder; without the "set" prefix they receive no ACK.
        if (config->acknowledge && f.startsWith(QLatin1String("set")))
            return n.reply(d, "ACK " + f.toUtf8());
        return true;
    });
    return config;
}
