/*
 * Turns the text replies of nodes into display-ready structures. The tagged readers first cut out
 * the section of their tag and return an invalid result when it is absent; the peripheral reader
 * works on untagged lines and the wall id reader on semicolon fields. Values then go through small
 * helpers for ports and resolutions or through the value tables that map wire codes to shown text.
 * Two further functions judge what was read: one puts reported stream addresses back on a plan,
 * the other decides whether a decoder must leave its wall. The functions keep no state between
 * calls.
 */
#include "configreplies.h"

#include "ipv4address.h"
#include "protocolconstants.h"
#include "valuetables.h"

namespace {

// The first key line that holds key, if any.
bool hasKey(const NodeIniReply &reply, const QString &key)
{
    // The test is a substring match on the whole line, so a line whose longer key contains this
    // one also counts.
    const QStringList lines = reply.lines();
    for (const QString &line : lines) {
        if (line.contains(key))
            return true;
    }
    return false;
}

QString val(const NodeIniReply &reply, const char *key)
{
    return reply.value(QLatin1String(key));
}

// Port numbers as decimal text; anything that is not a port reads as 0.
int portValue(const QString &text)
{
    // The ok flag tells a real 0 from text that fails to convert, though both end as 0. For
    // example "5004" gives 5004, while "65536" and "0x50" give 0.
    bool ok = false;
    const int port = text.toInt(&ok, 10);
    return ok && port >= 0 && port <= 65535 ? port : 0;
}

// width, "x" when the width key has a line, height.
QString resolution(const NodeIniReply &reply, const char *widthKey, const char *heightKey)
{
    // Width "1920" and height "1080" give "1920x1080". The "x" depends on the width line being
    // present, not on its value, so a reply without any width line shows the height alone.
    QString text = val(reply, widthKey);
    if (hasKey(reply, QLatin1String(widthKey)))
        text += QLatin1Char('x');
    return text + val(reply, heightKey);
}

} // namespace

// Fills the five places in a fixed order: name at 0, then address, mask, gateway and MAC at 1 to
// 4. Readers of the list rely on these indexes, so a new key belongs at the end.
ConfigReplies::NetReply ConfigReplies::parseNet(const QString &text)
{
    NetReply net;
    const NodeIniReply reply = NodeIniReply::section(text, QLatin1String(Protocol::kNetTag));
    if (!reply.isValid())
        return net;
    net.valid = true;
    const QString name = QStringLiteral("kNodeName");
    net.fields << (hasKey(reply, name) ? reply.value(name) : QStringLiteral("null"));

    const QStringList lines = reply.lines();
    for (const char *key : {"kEth0Ip", "kEth0Mask", "kEth0Gateway", "kEth0Mac"}) {
        const QString keyText = QLatin1String(key);
        // The equals sign is part of the search text so that the value starts right behind it: for
        // "kEth0Ip=A" the prefix has 8 characters and mid(8) yields "A".
        const QString prefix = keyText + QLatin1Char('=');
        QString value;
        for (const QString &line : lines) {
            if (!line.contains(keyText))
                continue;
            const int at = line.indexOf(prefix);
            if (at >= 0)
                value = line.mid(at + prefix.size());
            // The first line that mentions the key decides, even when it lacks the "key=" form;
            // the value then stays empty and later lines are not tried.
            break;
        }
        // Fixed positions: a missing key leaves its place empty instead of moving the
        // later values up.
        net.fields << value;
    }
    // Searches the whole text rather than the cut-out section, so the second port counts wherever
    // it is named.
    net.fromDecoder = text.contains(QLatin1String("kEth1Ip"));
    return net;
}

// Blanks inside the values go as well as those at the ends, so an id sent in spaced groups becomes
// one unbroken text. Only the space character is removed.
ConfigReplies::SysMsgReply ConfigReplies::parseSysMsg(const QString &text)
{
    SysMsgReply msg;
    const NodeIniReply reply = NodeIniReply::section(text, QLatin1String(Protocol::kSysMsgTag));
    if (!reply.isValid())
        return msg;
    msg.valid = true;
    msg.slotId = val(reply, "Slot_ID").remove(QLatin1Char(' '));
    msg.uuid = val(reply, "UUID").remove(QLatin1Char(' '));
    return msg;
}

// Fills the streams, the media members and the parameter members in one pass over the same
// section. Codes that have a value table are stored as shown text, the others as the node sent
// them.
ConfigReplies::VencReply ConfigReplies::parseVenc(const QString &text)
{
    VencReply venc;
    const NodeIniReply reply = NodeIniReply::section(text, QLatin1String(Protocol::kVencTag));
    if (!reply.isValid())
        return venc;
    venc.valid = true;

    // A reference into the result, as are m and p below, so the assignments fill the returned
    // structure directly.
    VencStreams &s = venc.streams;
    s.mainIp = val(reply, "kChn0_M_McastIp");
    s.mainPort = portValue(val(reply, "kChn0_M_McastPort"));
    s.sub0Ip = val(reply, "kChn0_S0_McastIp");
    s.sub0Port = portValue(val(reply, "kChn0_S0_McastPort"));
    s.sub1Ip = val(reply, "kChn0_S1_McastIp");
    s.sub1Port = portValue(val(reply, "kChn0_S1_McastPort"));
    s.snapIp = val(reply, "kChn0_Snap_McastIp");
    s.snapPort = portValue(val(reply, "kChn0_Snap_McastPort"));

    NODE_MEDIA_CONF &m = venc.media;
    // Builds one text such as "1920x1080@60P" from three keys. Each separator is added only when
    // the key before it has a line, so a reply with just the source frame rate shows "60P" without
    // a leading "x" or "@".
    QString format = val(reply, "kChn0_VI_W");
    if (hasKey(reply, QStringLiteral("kChn0_VI_W")))
        format += QLatin1Char('x');
    format += val(reply, "kChn0_VI_H");
    if (hasKey(reply, QStringLiteral("kChn0_VI_H")))
        format += QLatin1Char('@');
    format += val(reply, "kChn0_SrcFrmRate");
    if (hasKey(reply, QStringLiteral("kChn0_SrcFrmRate")))
        format += QLatin1Char('P');
    m.inputFormat = format;

    // The table's text is for showing and the raw code is kept beside it, so the code is still
    // known when the table has no text for it. The main and sub0 codec and bit rate are stored in
    // both forms for the same reason.
    m.edid = ValueTables::kEdid.text(val(reply, "kEdid"));
    m.edidCode = val(reply, "kEdid");
    m.scanType = ValueTables::kScanType.text(val(reply, "kChn0_VI_Module"));
    m.inputModel = val(reply, "kViInputModel");

    m.mainResolution = resolution(reply, "kChn0_M_VENC_W", "kChn0_M_VENC_H");
    m.mainSameAsInput = val(reply, "kChn0_M_VENC_SAME_INPUT");
    m.mainCodec = ValueTables::kCodec.text(val(reply, "kChn0_M_VENC_Type"));
    m.mainFrameRate = val(reply, "kChn0_M_DstFrmRate");
    // Quality is not a key of its own: it is the bit rate looked up in the table of this stream.
    // Main, sub0 and sub1 have separate tables, so the same bit rate can stand for different
    // qualities.
    m.mainQuality = ValueTables::kMainQuality.text(val(reply, "kChn0_M_BitRate"));
    m.mainCodecCode = val(reply, "kChn0_M_VENC_Type");
    m.mainBitRate = val(reply, "kChn0_M_BitRate");

    m.sub0Resolution = resolution(reply, "kChn0_S0_VENC_W", "kChn0_S0_VENC_H");
    m.sub0SameAsInput = val(reply, "kChn0_S0_VENC_SAME_INPUT");
    m.sub0Codec = ValueTables::kCodec.text(val(reply, "kChn0_S0_VENC_Type"));
    m.sub0FrameRate = val(reply, "kChn0_S0_DstFrmRate");
    m.sub0Quality = ValueTables::kSub0Quality.text(val(reply, "kChn0_S0_BitRate"));
    m.sub0CodecCode = val(reply, "kChn0_S0_VENC_Type");
    m.sub0BitRate = val(reply, "kChn0_S0_BitRate");

    m.sub1Resolution = resolution(reply, "kChn0_S1_VENC_W", "kChn0_S1_VENC_H");
    m.sub1SameAsInput = val(reply, "kChn0_S1_VENC_SAME_INPUT");
    m.sub1Codec = ValueTables::kCodec.text(val(reply, "kChn0_S1_VENC_Type"));
    m.sub1FrameRate = val(reply, "kChn0_S1_DstFrmRate");
    m.sub1Quality = ValueTables::kSub1Quality.text(val(reply, "kChn0_S1_BitRate"));

    m.audioInputMode = val(reply, "kChn0_AiDev");
    m.audioLoopOutMode = val(reply, "kChn0_Ao_OutModel");

    NODE_PARAM_CONF &p = venc.param;
    p.osdEnable = ValueTables::kUse.text(val(reply, "kChn0_Osd_Enable"));
    p.osdName = val(reply, "kChn0_Osd_Name");
    p.osdSize = val(reply, "kChn0_Osd_Size");
    p.osdColor = val(reply, "kChn0_Osd_Color");
    p.osdX = val(reply, "kChn0_Osd_X");
    p.osdY = val(reply, "kChn0_Osd_Y");
    p.syncEnable = ValueTables::kUse.text(val(reply, "kViSyncEnable"));
    p.syncMasterIp = val(reply, "kViSyncMasterIp");
    p.syncTime = val(reply, "kViSyncTime");
    p.syncIpMap = val(reply, "kViSyncIpMap");
    p.cropEnable = ValueTables::kUse.text(val(reply, "kChn0_VI_Crop_Enable"));
    p.cropX = val(reply, "kChn0_VI_X");
    p.cropY = val(reply, "kChn0_VI_Y");
    p.cropWidth = val(reply, "kChn0_VI_Width");
    p.cropHeight = val(reply, "kChn0_VI_Height");
    p.mcastLevel = val(reply, "kMcastLevel");
    p.encoderTtl = val(reply, "kSysTTL");
    p.encoderFixMac = ValueTables::kUse.text(val(reply, "kSysFixMac"));
    return venc;
}

// Works on a copy of the reported streams and leaves the input as it was. Without a valid plan the
// copy goes back unchanged with no corrections, so a missing plan never moves a stream.
ConfigReplies::PlanCheck ConfigReplies::checkStreamPlan(const VencStreams &reported, const StreamMulticastPlan &plan)
{
    PlanCheck check;
    check.corrected = reported;
    if (!plan.valid)
        return check;
    struct Stream
    {
        const char *name;
        QString *ip;
        int *port;
        quint16 planPort;
    };
    // The table below points into this copy, so writing through its pointers changes the result
    // itself. The snapshot stream is not in the table and therefore keeps its reported values.
    VencStreams &c = check.corrected;
    const Stream streams[] = {
        {"main", &c.mainIp, &c.mainPort, plan.mainPort},
        {"sub0", &c.sub0Ip, &c.sub0Port, plan.sub0Port},
        {"sub1", &c.sub1Ip, &c.sub1Port, plan.sub1Port},
    };
    for (const Stream &s : streams) {
        // Both comparisons come before the writes, since the pointers lead to the very fields
        // being corrected; after the writes nothing would appear to stray. The three streams share
        // the plan's main address and differ in port only.
        const bool addressStrays = *s.ip != plan.mainIp;
        const bool portStrays = *s.port != int(s.planPort);
        *s.ip = plan.mainIp;
        *s.port = s.planPort;
        // One wrong half is enough, and the correction then carries both address and port. With
        // sub0 reported on 5000 and planned on 5002, corrected holds 5002 and one "sub0" entry is
        // added; a stream that already matches adds none.
        if (addressStrays || portStrays)
            check.corrections.append({QLatin1String(s.name), plan.mainIp, s.planPort});
    }
    return check;
}

// Reads the decoder's settings into the media and parameter structures. The volume is shifted from
// the wire scale to the shown one: -30 is shown as 70, and text that is not an integer converts to
// 0 and is shown as 100. The sum is made in 64 bits, so an extreme value cannot overflow.
ConfigReplies::SoftwareReply ConfigReplies::parseSoftware(const QString &text)
{
    SoftwareReply sw;
    const NodeIniReply reply = NodeIniReply::section(text, QLatin1String(Protocol::kSoftwareTag));
    if (!reply.isValid())
        return sw;
    sw.valid = true;

    NODE_MEDIA_CONF &m = sw.media;
    m.decoderAudioInput = val(reply, "kAiDev");
    m.decoderAudioOutput = val(reply, "kAoDev");
    // The output page sends a slider value v as v - 100.
    m.decoderVolume = QString::number(qint64(val(reply, "kAoVolume").toInt()) + 100);
    m.maxDecodeResolution = resolution(reply, "kVdecWidth", "kVdecHeight");
    m.decodeChannels = val(reply, "kVdecChnMax");
    m.outputResolution = val(reply, "kVoIntfSync");
    m.outputInterface = val(reply, "kVoOutputModel");
    m.forceOutput = ValueTables::kYesNo.text(val(reply, "kForceOutput"));
    m.colourSpace = val(reply, "kOutColorSpace");
    m.kvmOsd = ValueTables::kOpen.text(val(reply, "kEnKvmOSD"));
    m.tickModule = ValueTables::kTickModule.text(val(reply, "kTickModule"));
    m.tickAuto = ValueTables::kOpen.text(val(reply, "kTickAuto"));

    NODE_PARAM_CONF &p = sw.param;
    // Copied from the media members instead of being looked up again, so both structures show the
    // same text.
    p.tickModule = m.tickModule;
    p.tickAuto = m.tickAuto;
    p.ctrlProtocol = val(reply, "kMCtrlProtocol");
    p.syncCompensation = val(reply, "kSysSyncCompensation");
    p.decoderFixMac = ValueTables::kUse.text(val(reply, "kSysFixMac"));
    p.igmpReply = ValueTables::kOpen.text(val(reply, "kIgmpReply"));
    p.igmpSendInterval = val(reply, "kIgmpSendInterval");
    p.decoderTtl = val(reply, "kSysTTL");
    p.osdDebug = val(reply, "kOsdDebug");
    p.baseMapMode = ValueTables::kBaseMapMode.text(val(reply, "kBaseMapModel"));
    p.backgroundColour = val(reply, "kBackgroundColour");
    p.picturePath = val(reply, "kPicturePath");
    p.pictureX = val(reply, "kPictureSize_x");
    p.pictureY = val(reply, "kPictureSize_y");
    p.pictureWidth = val(reply, "kPictureSize_w");
    p.pictureHeight = val(reply, "kPictureSize_h");
    p.pictureCropX = val(reply, "kPictureCrop_x");
    p.pictureCropY = val(reply, "kPictureCrop_y");
    p.pictureCropWidth = val(reply, "kPictureCrop_w");
    p.pictureCropHeight = val(reply, "kPictureCrop_h");
    p.luma = val(reply, "kLuma");
    p.contrast = val(reply, "kContrast");
    p.hue = val(reply, "kHue");
    p.saturation = val(reply, "kSaturation");
    return sw;
}

// The result replaces the caller's whole structure, including members this reply does not cover,
// and only when the tag was found; on false the caller's structure is untouched. A null param
// merely tests for the section.
bool ConfigReplies::parseSerial(const QString &text, NODE_PARAM_CONF *param)
{
    const NodeIniReply reply = NodeIniReply::section(text, QLatin1String(Protocol::kSerialTag));
    if (!reply.isValid())
        return false;
    NODE_PARAM_CONF p;
    p.kvmEnable = ValueTables::kKvmEnable.text(val(reply, "per_enable"));
    p.kvmChipModel = val(reply, "chip_model");
    if (param)
        *param = p;
    return true;
}

// Follows the same contract as parseSerial: false without the tag and no write, otherwise a
// complete overwrite of a non-null param that starts from a fresh structure.
bool ConfigReplies::parseOled(const QString &text, NODE_PARAM_CONF *param)
{
    const NodeIniReply reply = NodeIniReply::section(text, QLatin1String(Protocol::kOledTag));
    if (!reply.isValid())
        return false;
    NODE_PARAM_CONF p;
    p.lcdKind = ValueTables::kLcdKind.text(val(reply, "OLed_a_kind_start"));
    p.lcdSmallStart = ValueTables::kOpen.text(val(reply, "OLed_a_small_n_start"));
    p.lcdSmallBuf = val(reply, "OLed_a_small_n_buf");
    p.lcdCpu = ValueTables::kOpen.text(val(reply, "OLed_a_cpu"));
    p.lcdVideoInput = ValueTables::kOpen.text(val(reply, "OLed_a_vi"));
    p.lcdNet = ValueTables::kOpen.text(val(reply, "OLed_a_net"));
    p.lcdSleepTime = val(reply, "OLed_a_sleep_tim");
    p.lcdLed = ValueTables::kLed.text(val(reply, "OLed_a_led_start"));
    if (param)
        *param = p;
    return true;
}

// There is no tag to check, so this reader cannot report that a text was not meant for it; the
// caller must decide that before using the result.
NODE_PARAM_CONF ConfigReplies::parsePeripheral(const QString &text)
{
    const NodeIniReply reply = NodeIniReply::untagged(text);
    NODE_PARAM_CONF p;
    p.rs232Enable = ValueTables::kEnabledUnlessZero.text(val(reply, "ken232"));
    // Read values replace the defaults even when the key is missing.
    p.rs232Baud = val(reply, Protocol::kPeripheralKey);
    p.rs232DataBits = val(reply, "k232nbit");
    p.rs232StopBits = val(reply, "k232nstop");
    p.rs232Parity = val(reply, "k232event");
    p.ioMode = ValueTables::kIoMode.text(val(reply, "kSet0IO"));
    p.irReceive = ValueTables::kEnabledUnlessZero.text(val(reply, "kenIRRecv"));
    p.irSend = ValueTables::kEnabledUnlessZero.text(val(reply, "kenIRSend"));
    return p;
}

ConfigReplies::MediaScodeReply ConfigReplies::parseMediaScode(const QString &text)
{
    MediaScodeReply scode;
    QString body = text;
    // Braces and line feeds are stripped before the split so that they do not end up in a field:
    // "{a;7;b}" becomes "a", "7" and "b", and the wall id is "7".
    body.remove(QLatin1Char('{'));
    body.remove(QLatin1Char('}'));
    body.remove(QLatin1Char('\n'));
    // Empty parts are kept because the wall id is found by position; dropping an empty first field
    // would move the id from index 1 to index 0.
    const QStringList fields = body.split(QLatin1Char(';'), Qt::KeepEmptyParts);
    if (fields.size() < 2)
        return scode;
    scode.valid = true;
    scode.wallId = fields.at(1);
    return scode;
}

// A wall that lists the sender settles the matter first, whatever id the decoder reported. The id
// counts only after every listed address has failed to match.
bool ConfigReplies::decoderNeedsRelease(const QString &wallId, const QString &sender, const QStringList &wallIps)
{
    quint32 senderAddress = 0;
    // Parsed once before the loop. If the sender is not a readable address, only the exact text
    // comparison can find a match.
    const bool senderParsed = Ipv4Address::parse(sender, &senderAddress);
    for (const QString &ip : wallIps) {
        if (ip == sender)
            return false;
        // A wall may list its decoder with leading zeros ("192.168.001.020").
        quint32 address = 0;
        if (senderParsed && Ipv4Address::parse(ip, &address) && address == senderAddress)
            return false;
    }
    return wallId != QLatin1String("-1");
}
