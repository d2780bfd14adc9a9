/*
 * Feeds text replies of nodes to the ConfigReplies parsers and to the link's dispatcher, and
 * compares the outcome with tables of expected values. The parser tests need no shared state: text
 * goes in, a struct comes back, and its members are compared row by row. showing() and
 * venRegistryUpdate() go further: they set the sender address on the UdpCommunication singleton,
 * hand it a reply, and look at the page calls logged by FakeLinkPeers or at the card stored in
 * MSubCardManage. Both singletons outlive a test, so init() has to put their state back before
 * each row.
 */
#include <QtTest>
#include <QApplication>

#include "fakelinkpeers.h"
#include "msubcardmanage.h"
#include "protocol/configreplies.h"
#include "udpcommunication.h"

namespace {
// Puts the tag on a line of its own and ends the last line with LF: "[venc]" and "kSysTTL=8" give
// "[venc]\nkSysTTL=8\n". Without the final LF parseVenc() would drop the TTL line, and the rows
// would test the wrong rule.
QString reply(const QString &tag, const QString &lines)
{
    return tag + QLatin1Char('\n') + lines + QLatin1Char('\n');
}

// Finds a struct member by its name, so that a data row can say as plain text which member it
// checks. The map is built anew from the struct on each call. A new member of the struct can be
// named in a row only once it is entered here.
QString mediaMember(const NODE_MEDIA_CONF &m, const QString &name)
{
    // clang-format off
    const QMap<QString, QString> members = {
        {"inputFormat", m.inputFormat}, {"edid", m.edid}, {"scanType", m.scanType}, {"inputModel", m.inputModel},
        {"mainResolution", m.mainResolution}, {"mainSameAsInput", m.mainSameAsInput}, {"mainCodec", m.mainCodec},
        {"mainFrameRate", m.mainFrameRate}, {"mainQuality", m.mainQuality}, {"sub0Resolution", m.sub0Resolution},
        {"sub0Codec", m.sub0Codec}, {"sub0Quality", m.sub0Quality}, {"sub1Codec", m.sub1Codec},
        {"sub1Quality", m.sub1Quality}, {"audioInputMode", m.audioInputMode}, {"audioLoopOutMode", m.audioLoopOutMode},
        {"decoderVolume", m.decoderVolume}, {"maxDecodeResolution", m.maxDecodeResolution},
        {"outputResolution", m.outputResolution}, {"forceOutput", m.forceOutput}, {"kvmOsd", m.kvmOsd},
        {"tickModule", m.tickModule}, {"tickAuto", m.tickAuto}, {"decoderAudioInput", m.decoderAudioInput},
    };
    // clang-format on
    Q_ASSERT(members.contains(name));
    // value() gives an empty string for an unknown name, so with assertions compiled out a
    // misspelled name would pass in a row that expects "". The assert above is what catches it.
    return members.value(name);
}

// The same lookup for the parameter struct. tickModule and tickAuto are in both maps, because one
// software reply fills both structs; the media column of a row decides which copy is read.
QString paramMember(const NODE_PARAM_CONF &p, const QString &name)
{
    // clang-format off
    const QMap<QString, QString> members = {
        {"osdEnable", p.osdEnable}, {"osdName", p.osdName}, {"syncEnable", p.syncEnable}, {"cropEnable", p.cropEnable},
        {"cropWidth", p.cropWidth}, {"encoderFixMac", p.encoderFixMac}, {"encoderTtl", p.encoderTtl},
        {"kvmEnable", p.kvmEnable}, {"kvmChipModel", p.kvmChipModel}, {"lcdKind", p.lcdKind},
        {"lcdSmallStart", p.lcdSmallStart}, {"lcdCpu", p.lcdCpu}, {"lcdLed", p.lcdLed},
        {"lcdSleepTime", p.lcdSleepTime}, {"decoderFixMac", p.decoderFixMac}, {"igmpReply", p.igmpReply},
        {"baseMapMode", p.baseMapMode}, {"tickModule", p.tickModule}, {"tickAuto", p.tickAuto},
        {"decoderTtl", p.decoderTtl}, {"pictureCropHeight", p.pictureCropHeight}, {"saturation", p.saturation},
        {"rs232Enable", p.rs232Enable}, {"rs232Baud", p.rs232Baud}, {"rs232DataBits", p.rs232DataBits},
        {"rs232StopBits", p.rs232StopBits}, {"rs232Parity", p.rs232Parity}, {"ioMode", p.ioMode},
        {"irReceive", p.irReceive}, {"irSend", p.irSend},
    };
    // clang-format on
    Q_ASSERT(members.contains(name));
    return members.value(name);
}
} // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data only fills the table
// of the slot it is named after, which then runs once per row, with init() before and cleanup()
// after each run.
class TestConfigReplies : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void vencRules_data();
    void vencRules();
    void softwareRules_data();
    void softwareRules();
    void peripheralFamilyRules_data();
    void peripheralFamilyRules();
    void tagAndLineRules_data();
    void tagAndLineRules();
    void netFixedPositions_data();
    void netFixedPositions();
    void sysMsg();
    void streamPlanCheck_data();
    void streamPlanCheck();
    void mediaScode_data();
    void mediaScode();
    void decoderRelease_data();
    void decoderRelease();

    void showing_data();
    void showing();
    void venRegistryUpdate();

private:
    // Not owned: the one instance of the process, shared by the tests that send a reply through
    // it.
    UdpCommunication *link = nullptr;
    // Owned, from init() to cleanup(), so each row reads the call log of a new object.
    FakeLinkPeers *peers = nullptr;
};

// Runs once, before the first test. What a test changes on the instance stays there until
// something overwrites it. init() does not reset senderAddress, so a test that sends a reply
// through the link has to set it itself.
void TestConfigReplies::initTestCase()
{
    link = UdpCommunication::getInstance(); // never bound: nothing leaves
}

// Gives each row new peers, no running query, no input cards and no known output UUIDs. Otherwise
// the UUID that showing() appends would pile up row after row, and a query left on by one row
// would open the parameter tables in the next.
void TestConfigReplies::init()
{
    peers = new FakeLinkPeers;
    link->bQuery = false;
    link->queryNodeIp.clear();
    link->bInputAdvancedQuery = false;
    MSubCardManage::getInstance()->clearInputCards();
    MSubCardManage::getInstance()->outputUuids.clear();
}

// QtTest calls this after a failed row too, so the peers are freed even when a QCOMPARE has left
// the test function early.
void TestConfigReplies::cleanup()
{
    delete peers;
    peers = nullptr;
}

// The media column picks the struct the member is looked up in: true for venc.media, false for
// venc.param. A row sends just the lines its rule needs.
void TestConfigReplies::vencRules_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("member");
    QTest::addColumn<bool>("media");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("format") << "kChn0_VI_W=1920\nkChn0_VI_H=1080\nkChn0_SrcFrmRate=60" << "inputFormat" << true << "1920x1080@60P";
    // A missing width takes the "x" with it, so 1080 and 60 give "1080@60P". The "@" does not
    // depend on the rate in the same way: the crop row below has no rate and ends in "1080@".
    QTest::newRow("format without width") << "kChn0_VI_H=1080\nkChn0_SrcFrmRate=60" << "inputFormat" << true << "1080@60P";
    // With no width, height or rate the result is empty, not a lone "@".
    QTest::newRow("format, nothing") << "kEdid=0" << "inputFormat" << true << "";
    // The key kChn0_VI_W is also the beginning of kChn0_VI_Width, so the search for the first one
    // hits the crop line as well. The earlier line supplies the width: 960 is taken and 1920 is
    // passed over.
    QTest::newRow("crop line first takes the width") << "kChn0_VI_Width=960\nkChn0_VI_W=1920\nkChn0_VI_H=1080"
                                                     << "inputFormat" << true << "960x1080@";
    QTest::newRow("edid 0") << "kEdid=0" << "edid" << true << "1080p";
    QTest::newRow("edid 1") << "kEdid=1" << "edid" << true << "4k";
    QTest::newRow("edid 2") << "kEdid=2" << "edid" << true << "自定义";
    // A code without a name gives an empty text, as do the scan type, codec and quality rows
    // below. The switches further down behave differently and pass an unknown value on.
    QTest::newRow("edid 3") << "kEdid=3" << "edid" << true << "";
    QTest::newRow("scan P") << "kChn0_VI_Module=0" << "scanType" << true << "P";
    QTest::newRow("scan I") << "kChn0_VI_Module=1" << "scanType" << true << "I";
    QTest::newRow("scan other") << "kChn0_VI_Module=i" << "scanType" << true << "";
    QTest::newRow("main resolution") << "kChn0_M_VENC_W=1280\nkChn0_M_VENC_H=720" << "mainResolution" << true << "1280x720";
    QTest::newRow("main resolution missing") << "kEdid=0" << "mainResolution" << true << "";
    // The three codec rows read the keys of three streams: main, sub0 and sub1.
    QTest::newRow("codec 96") << "kChn0_M_VENC_Type=96" << "mainCodec" << true << "H.264";
    QTest::newRow("codec 265") << "kChn0_S0_VENC_Type=265" << "sub0Codec" << true << "H.265";
    QTest::newRow("codec 97") << "kChn0_S1_VENC_Type=97" << "sub1Codec" << true << "";
    // Bit rates are matched as exact values, not as ranges: 8000 lies between 4000 and 10000 and
    // still gets no name. Each stream has its own scale: 10000 is "中" for main but "高" for sub0,
    // and 4000 is "低" for main but nothing for sub1.
    QTest::newRow("main 20000") << "kChn0_M_BitRate=20000" << "mainQuality" << true << "极高";
    QTest::newRow("main 15000") << "kChn0_M_BitRate=15000" << "mainQuality" << true << "高";
    QTest::newRow("main 10000") << "kChn0_M_BitRate=10000" << "mainQuality" << true << "中";
    QTest::newRow("main 4000") << "kChn0_M_BitRate=4000" << "mainQuality" << true << "低";
    QTest::newRow("main 8000") << "kChn0_M_BitRate=8000" << "mainQuality" << true << "";
    QTest::newRow("sub0 10000") << "kChn0_S0_BitRate=10000" << "sub0Quality" << true << "高";
    QTest::newRow("sub0 20000") << "kChn0_S0_BitRate=20000" << "sub0Quality" << true << "";
    QTest::newRow("sub1 1000") << "kChn0_S1_BitRate=1000" << "sub1Quality" << true << "低";
    QTest::newRow("sub1 4000") << "kChn0_S1_BitRate=4000" << "sub1Quality" << true << "";
    // Only the first "=" separates key and value, so the second one stays part of the value.
    QTest::newRow("audio as received") << "kChn0_AiDev=hdmi=1" << "audioInputMode" << true << "hdmi=1";
    QTest::newRow("osd 0") << "kChn0_Osd_Enable=0" << "osdEnable" << false << "禁用";
    QTest::newRow("osd 1") << "kChn0_Osd_Enable=1" << "osdEnable" << false << "启用";
    // A value other than 0 and 1 is shown as received, so an unexpected setting stays visible. A
    // missing key, as in the next row, gives an empty text and not "禁用".
    QTest::newRow("osd other") << "kChn0_Osd_Enable=on" << "osdEnable" << false << "on";
    QTest::newRow("osd missing") << "kEdid=0" << "osdEnable" << false << "";
    QTest::newRow("sync enable") << "kViSyncEnable=1" << "syncEnable" << false << "启用";
    // The key that could slip into the input format above; here it fills the member of its own.
    QTest::newRow("crop width") << "kChn0_VI_Width=960" << "cropWidth" << false << "960";
    QTest::newRow("fix mac") << "kSysFixMac=0" << "encoderFixMac" << false << "禁用";
    // A repeated key does not overwrite: the first line gives 8, and 16 is ignored.
    QTest::newRow("first line wins") << "kSysTTL=8\nkSysTTL=16" << "encoderTtl" << false << "8";
    // clang-format on
}

void TestConfigReplies::vencRules()
{
    QFETCH(QString, lines);
    QFETCH(QString, member);
    QFETCH(bool, media);
    QFETCH(QString, expected);
    const ConfigReplies::VencReply venc = ConfigReplies::parseVenc(reply(QStringLiteral("[venc]"), lines));
    // valid depends on the tag and not on the keys, so rows without a useful key have to pass here
    // too. An empty member then comes from the missing key and not from a refused reply.
    QVERIFY(venc.valid);
    QCOMPARE(media ? mediaMember(venc.media, member) : paramMember(venc.param, member), expected);
}

// The columns are those of vencRules_data(), with media choosing between sw.media and sw.param.
void TestConfigReplies::softwareRules_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("member");
    QTest::addColumn<bool>("media");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("volume -30") << "kAoVolume=-30" << "decoderVolume" << true << "70";
    // The shown volume is the received value plus 100: -30 gives 70 and 0 gives 100.
    QTest::newRow("volume 0") << "kAoVolume=0" << "decoderVolume" << true << "100";
    // A missing key and a text that is no number both count as 0, and so give 0 + 100 = 100.
    QTest::newRow("volume missing") << "kAiDev=hdmi" << "decoderVolume" << true << "100";
    QTest::newRow("volume not a number") << "kAoVolume=loud" << "decoderVolume" << true << "100";
    // 2147483647 + 100 does not fit a 32-bit int, and signed overflow is undefined in C++. The sum
    // has to be made in a wider type, with no upper clamp, to give 2147483747.
    QTest::newRow("volume at int max") << "kAoVolume=2147483647" << "decoderVolume" << true << "2147483747";
    // Without a width the height stands alone, with no "x" before it, as in the input format.
    QTest::newRow("height alone") << "kVdecHeight=1080" << "maxDecodeResolution" << true << "1080";
    QTest::newRow("width and height") << "kVdecWidth=3840\nkVdecHeight=2160" << "maxDecodeResolution" << true << "3840x2160";
    // The words for on and off depend on the key: "是" and "否" here, "开启" and "关闭" for kEnKvmOSD,
    // "启用" and "禁用" for kSysFixMac. Sharing one table between them would change what is shown.
    QTest::newRow("force 0") << "kForceOutput=0" << "forceOutput" << true << "否";
    QTest::newRow("force 1") << "kForceOutput=1" << "forceOutput" << true << "是";
    // An unknown value is passed on as received; the role "auto", the tick value 5 and the base
    // map "video" below follow the same rule.
    QTest::newRow("force 2") << "kForceOutput=2" << "forceOutput" << true << "2";
    QTest::newRow("kvm osd 1") << "kEnKvmOSD=1" << "kvmOsd" << true << "开启";
    QTest::newRow("kvm osd 0") << "kEnKvmOSD=0" << "kvmOsd" << true << "关闭";
    // One line has to fill a member in both structs, so "master" is looked up once in each.
    // Filling only one of them would fail one of these two rows.
    QTest::newRow("master, media") << "kTickModule=master" << "tickModule" << true << "主";
    QTest::newRow("master, param") << "kTickModule=master" << "tickModule" << false << "主";
    QTest::newRow("slave") << "kTickModule=slave" << "tickModule" << false << "从";
    QTest::newRow("role other") << "kTickModule=auto" << "tickModule" << true << "auto";
    QTest::newRow("tick auto, both") << "kTickAuto=1" << "tickAuto" << false << "开启";
    QTest::newRow("tick auto other") << "kTickAuto=5" << "tickAuto" << true << "5";
    QTest::newRow("fix mac 1") << "kSysFixMac=1" << "decoderFixMac" << false << "启用";
    QTest::newRow("igmp 0") << "kIgmpReply=0" << "igmpReply" << false << "关闭";
    QTest::newRow("base map pure") << "kBaseMapModel=pure" << "baseMapMode" << false << "纯色";
    QTest::newRow("base map picture") << "kBaseMapModel=picture" << "baseMapMode" << false << "图片";
    QTest::newRow("base map video") << "kBaseMapModel=video" << "baseMapMode" << false << "video";
    QTest::newRow("crop h") << "kPictureCrop_h=1080" << "pictureCropHeight" << false << "1080";
    QTest::newRow("saturation") << "kSaturation=50" << "saturation" << false << "50";
    // clang-format on
}

void TestConfigReplies::softwareRules()
{
    QFETCH(QString, lines);
    QFETCH(QString, member);
    QFETCH(bool, media);
    QFETCH(QString, expected);
    const ConfigReplies::SoftwareReply sw = ConfigReplies::parseSoftware(reply(QStringLiteral("[software]"), lines));
    QVERIFY(sw.valid);
    QCOMPARE(media ? mediaMember(sw.media, member) : paramMember(sw.param, member), expected);
}

// The first column picks the parser. The serial and oled texts carry their tag and a final LF. The
// peripheral texts have no tag and end without LF, because parsePeripheral() reads the last line
// as it is.
void TestConfigReplies::peripheralFamilyRules_data()
{
    QTest::addColumn<QString>("parser");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("kvm 0") << "serial" << "[serial]\nper_enable=0\n" << "kvmEnable" << "不启用";
    // Off is "不启用" for this key, not the "禁用" used for RS232 below.
    QTest::newRow("kvm 1") << "serial" << "[serial]\nper_enable=1\n" << "kvmEnable" << "启用";
    QTest::newRow("kvm other") << "serial" << "[serial]\nper_enable=x\n" << "kvmEnable" << "x";
    QTest::newRow("chip") << "serial" << "[serial]\nchip_model=it6802\n" << "kvmChipModel" << "it6802";
    // clang-format on
    const char *kinds[] = {"大液晶", "小液晶", "关闭", "0.96双色7pin", "0.96双色4pin", "1.29单色4pin", "1.29单色7pin"};
    // The loop index is both the value sent and the place in the array: i = 3 sends
    // OLed_a_kind_start=3 and expects kinds[3]. The bound 7 is the length of the array and has to
    // change with it. The names are UTF-8 bytes, hence fromUtf8().
    for (int i = 0; i < 7; ++i)
        QTest::addRow("lcd kind %d", i) << "oled" << QStringLiteral("[oled]\nOLed_a_kind_start=%1\n").arg(i)
                                        << "lcdKind" << QString::fromUtf8(kinds[i]);
    // clang-format off
    QTest::newRow("lcd kind 9") << "oled" << "[oled]\nOLed_a_kind_start=9\n" << "lcdKind" << "9";
    // The value is compared as a whole: 10 has no name and is shown as it is, instead of being
    // taken for kind 1 by its first digit.
    QTest::newRow("lcd kind 10") << "oled" << "[oled]\nOLed_a_kind_start=10\n" << "lcdKind" << "10";
    QTest::newRow("lcd small on") << "oled" << "[oled]\nOLed_a_small_n_start=1\n" << "lcdSmallStart" << "开启";
    QTest::newRow("lcd cpu off") << "oled" << "[oled]\nOLed_a_cpu=0\n" << "lcdCpu" << "关闭";
    // This key has short words of its own, "关" and "开", unlike the two LCD switches above.
    QTest::newRow("led 0") << "oled" << "[oled]\nOLed_a_led_start=0\n" << "lcdLed" << "关";
    QTest::newRow("led 1") << "oled" << "[oled]\nOLed_a_led_start=1\n" << "lcdLed" << "开";
    QTest::newRow("sleep") << "oled" << "[oled]\nOLed_a_sleep_tim=30\n" << "lcdSleepTime" << "30";
    QTest::newRow("rs232 0") << "peripheral" << "ken232=0\nk232uartspeed=9600" << "rs232Enable" << "禁用";
    // Only 0 turns it off here: 2 and, in the next row, a missing line both count as enabled. The
    // data bits, stop bits and parity have no such default and stay empty when missing.
    QTest::newRow("rs232 2") << "peripheral" << "ken232=2\nk232uartspeed=9600" << "rs232Enable" << "启用";
    QTest::newRow("rs232 missing") << "peripheral" << "k232uartspeed=9600" << "rs232Enable" << "启用";
    // The baud line is the last one and has no LF. parseVenc() would lose such a line; this parser
    // must keep it.
    QTest::newRow("baud, last line kept") << "peripheral" << "ken232=1\nk232uartspeed=9600" << "rs232Baud" << "9600";
    QTest::newRow("data bits missing") << "peripheral" << "k232uartspeed=9600" << "rs232DataBits" << "";
    QTest::newRow("stop bits missing") << "peripheral" << "k232uartspeed=9600" << "rs232StopBits" << "";
    QTest::newRow("parity missing") << "peripheral" << "k232uartspeed=9600" << "rs232Parity" << "";
    QTest::newRow("io 0") << "peripheral" << "k232uartspeed=1\nkSet0IO=0" << "ioMode" << "关闭";
    QTest::newRow("io 1") << "peripheral" << "k232uartspeed=1\nkSet0IO=1" << "ioMode" << "接收";
    // 0 and 1 have texts of their own; 7 and, in the next row, a missing line both fall to "发送".
    QTest::newRow("io 7") << "peripheral" << "k232uartspeed=1\nkSet0IO=7" << "ioMode" << "发送";
    QTest::newRow("io missing") << "peripheral" << "k232uartspeed=1" << "ioMode" << "发送";
    QTest::newRow("ir recv 0") << "peripheral" << "k232uartspeed=1\nkenIRRecv=0" << "irReceive" << "禁用";
    QTest::newRow("ir send missing") << "peripheral" << "k232uartspeed=1" << "irSend" << "启用";
    // clang-format on
}

void TestConfigReplies::peripheralFamilyRules()
{
    QFETCH(QString, parser);
    QFETCH(QString, text);
    QFETCH(QString, member);
    QFETCH(QString, expected);
    NODE_PARAM_CONF param;
    // The first two parsers fill the struct they are given and return a bool, while
    // parsePeripheral() returns a struct and has no way to refuse. A name other than "serial" and
    // "oled" ends up there, so a typo in the parser column is not reported as such.
    if (parser == QLatin1String("serial"))
        QVERIFY(ConfigReplies::parseSerial(text, &param));
    else if (parser == QLatin1String("oled"))
        QVERIFY(ConfigReplies::parseOled(text, &param));
    else
        param = ConfigReplies::parsePeripheral(text);
    QCOMPARE(paramMember(param, member), expected);
}

void TestConfigReplies::tagAndLineRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("ttl");
    // The tag has to open the text and be followed by LF or by the end of the text. A CR in
    // between makes the reply invalid, and its TTL is not read.
    QTest::newRow("venc with CR after the tag") << "[venc]\r\nkSysTTL=8\n" << false << "";
    // valid does not mean complete: the reply passes although its unfinished TTL line is gone.
    // Code that needs a value has to look at the value itself.
    QTest::newRow("last line without LF is lost") << "[venc]\nkEdid=0\nkSysTTL=8" << true << "";
    QTest::newRow("tag alone") << "[venc]" << true << "";
    QTest::newRow("tag not first") << "x\n[venc]\nkSysTTL=8\n" << false << "";
    QTest::newRow("value keeps its =") << "[venc]\nkSysTTL=8=9\n" << true << "8=9";
    QTest::newRow("empty") << "" << false << "";
}

void TestConfigReplies::tagAndLineRules()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, ttl);
    const ConfigReplies::VencReply venc = ConfigReplies::parseVenc(text);
    QCOMPARE(venc.valid, valid);
    // Compared for refused replies too: they must leave the member empty and not half filled.
    QCOMPARE(venc.param.encoderTtl, ttl);
}

// The places in fields are fixed: name, address, mask, gateway, MAC. A missing key leaves its own
// place unfilled instead of moving the later ones up, so the list can be read by index.
void TestConfigReplies::netFixedPositions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("decoder");

    // clang-format off
    QTest::newRow("all") << "[net]\nkNodeName=Hall\nkEth0Ip=192.168.1.10\nkEth0Mask=255.255.255.0\n"
                            "kEth0Gateway=192.168.1.1\nkEth0Mac=00:11:22:33:44:55\n"
                         << QStringList{"Hall", "192.168.1.10", "255.255.255.0", "192.168.1.1", "00:11:22:33:44:55"}
                         << false;
    // The MAC stays in its own place: it must never reach the address field.
    QTest::newRow("name and MAC only") << "[net]\nkNodeName=Hall\nkEth0Mac=00:11:22:33:44:55\n"
                                       << QStringList{"Hall", "", "", "", "00:11:22:33:44:55"} << false;
    // A missing name becomes the word "null", while the other four places become empty strings.
    QTest::newRow("no name") << "[net]\nkEth0Ip=10.0.0.2\n" << QStringList{"null", "10.0.0.2", "", "", ""} << false;
    QTest::newRow("name with =") << "[net]\nkNodeName=a=b\n" << QStringList{"a=b", "", "", "", ""} << false;
    // A line without "=" counts as absent: the address stays empty, and the mask on the next line
    // is still read.
    QTest::newRow("key without =") << "[net]\nkEth0Ip 10.0.0.2\nkEth0Mask=255.0.0.0\n"
                                   << QStringList{"null", "", "255.0.0.0", "", ""} << false;
    QTest::newRow("decoder") << "[net]\nkNodeName=D\nkEth0Ip=10.0.0.3\nkEth1Ip=10.1.0.3\n"
                             << QStringList{"D", "10.0.0.3", "", "", ""} << true;
    QTest::newRow("kEth1Ip anywhere, even in the lost last line") << "[net]\nkNodeName=D\nkEth1Ip=1"
                                                                  << QStringList{"D", "", "", "", ""} << true;
    // clang-format on
}

void TestConfigReplies::netFixedPositions()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    QFETCH(bool, decoder);
    const ConfigReplies::NetReply net = ConfigReplies::parseNet(text);
    QVERIFY(net.valid);
    QCOMPARE(net.fields, fields);
    QCOMPARE(net.fromDecoder, decoder);
    // Does not depend on the row: a CR after the tag is refused here as it is for [venc].
    QVERIFY(!ConfigReplies::parseNet(QStringLiteral("[net]\r\nkNodeName=x\n")).valid);
}

void TestConfigReplies::sysMsg()
{
    // The separator is ":" in this reply, and blanks are removed even inside a value: " 3 " gives
    // "3" and " 12 34" gives "1234". The output UUID row of showing() relies on this.
    ConfigReplies::SysMsgReply msg = ConfigReplies::parseSysMsg(QStringLiteral("[sys_msg]\nSlot_ID: 3 \nUUID: 12 34"));
    QVERIFY(msg.valid);
    QCOMPARE(msg.slotId, QStringLiteral("3"));
    QCOMPARE(msg.uuid, QStringLiteral("1234")); // last line read without its LF
    // Only the first ":" separates, so "a:b" stays whole. The struct is replaced as a whole, so
    // slot 3 of the first reply must not show up in the second result.
    msg = ConfigReplies::parseSysMsg(QStringLiteral("[sys_msg]\nUUID:a:b\n"));
    QCOMPARE(msg.uuid, QStringLiteral("a:b"));
    QCOMPARE(msg.slotId, QString());
    QVERIFY(!ConfigReplies::parseSysMsg(QStringLiteral("[net]\nUUID:1\n")).valid);
}

void TestConfigReplies::streamPlanCheck_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QStringList>("corrections"); // "stream group:port"

    // For a node a.b.c.d the expected numbers fit this rule: group 224.168.c.d, main port 30000 +
    // 1024 * (last digit of c) + 4 * d, then one more for sub0 and two more for sub1. With c = 12
    // and d = 34 that is 30000 + 2048 + 136 = 32184.
    const QString onPlan = QStringLiteral("kChn0_M_McastIp=224.168.12.34\nkChn0_M_McastPort=32184\n"
                                          "kChn0_S0_McastIp=224.168.12.34\nkChn0_S0_McastPort=32185\n"
                                          "kChn0_S1_McastIp=224.168.12.34\nkChn0_S1_McastPort=32186\n"
                                          "kChn0_Snap_McastIp=224.169.12.34\nkChn0_Snap_McastPort=32187");
    QTest::newRow("on plan") << "192.168.12.34" << onPlan << QStringList();
    // Only the port is changed, yet the correction carries the planned group and port together: a
    // stream is corrected as a pair, whichever half is off.
    QString mainPort = onPlan;
    mainPort.replace(QStringLiteral("M_McastPort=32184"), QStringLiteral("M_McastPort=30000"));
    QTest::newRow("main port off") << "192.168.12.34" << mainPort << QStringList{"main 224.168.12.34:32184"};
    QString sub1Address = onPlan;
    sub1Address.replace(QStringLiteral("S1_McastIp=224.168.12.34"), QStringLiteral("S1_McastIp=224.168.1.1"));
    QTest::newRow("sub1 address off") << "192.168.12.34" << sub1Address << QStringList{"sub1 224.168.12.34:32186"};
    // Both the group and the port of the snapshot are moved off, so the row shows that neither of
    // them alone leads to a correction.
    QString snap = onPlan;
    snap.replace(QStringLiteral("224.169.12.34"), QStringLiteral("224.169.1.1"));
    snap.replace(QStringLiteral("32187"), QStringLiteral("1"));
    // clang-format off
    QTest::newRow("snapshot off is left alone") << "192.168.12.34" << snap << QStringList();
    // A missing key counts as off plan, so a reply without stream keys asks for all three streams
    // to be corrected.
    QTest::newRow("no stream keys") << "192.168.12.34" << "kEdid=0"
                                    << QStringList{"main 224.168.12.34:32184", "sub0 224.168.12.34:32185",
                                                   "sub1 224.168.12.34:32186"};
    // clang-format on
    QString bigPort = onPlan;
    // Cut to 16 bits, 97721 turns into 32185 and would look right. The port has to be kept and
    // compared in a wider type.
    bigPort.replace(QStringLiteral("S0_McastPort=32185"), QStringLiteral("S0_McastPort=97721")); // 32185 + 65536
    // clang-format off
    QTest::newRow("port beyond 16 bits") << "192.168.12.34" << bigPort << QStringList{"sub0 224.168.12.34:32185"};
    // c = 253 counts as 3: 30000 + 3 * 1024 + 4 * 254 = 34088. The reported main port is right,
    // but main is listed all the same because its group is missing.
    QTest::newRow("only the last digit of c counts") << "192.168.253.254" << "kChn0_M_McastPort=34088\n"
                                                     << QStringList{"main 224.168.253.254:34088",
                                                                    "sub0 224.168.253.254:34089",
                                                                    "sub1 224.168.253.254:34090"};
    // No plan can be made from this name, so there is nothing to compare with and no correction,
    // although the stream keys are missing just as above.
    QTest::newRow("not an address") << "node-1" << "kEdid=0" << QStringList();
    // clang-format on
}

void TestConfigReplies::streamPlanCheck()
{
    QFETCH(QString, node);
    QFETCH(QString, lines);
    QFETCH(QStringList, corrections);
    const ConfigReplies::VencReply venc = ConfigReplies::parseVenc(reply(QStringLiteral("[venc]"), lines));
    // The plan comes from the node's address alone, the streams from its reply. checkStreamPlan()
    // brings them together and gives two results: the list of streams to change, and in corrected
    // the full set with the planned values put in.
    const StreamMulticastPlan plan = StreamMulticastPlan::forAddress(node);
    const ConfigReplies::PlanCheck check = ConfigReplies::checkStreamPlan(venc.streams, plan);
    QStringList got;
    for (const ConfigReplies::StreamCorrection &c : check.corrections)
        got << QStringLiteral("%1 %2:%3").arg(c.stream, c.mcastIp).arg(c.mcastPort);
    QCOMPARE(got, corrections);
    // Without a valid plan the planned values mean nothing, so corrected is compared only for real
    // addresses. sub1Ip is compared with mainIp because the streams share one group and differ by
    // port.
    if (plan.valid) {
        QCOMPARE(check.corrected.mainPort, int(plan.mainPort));
        QCOMPARE(check.corrected.sub1Ip, plan.mainIp);
        QCOMPARE(check.corrected.snapIp, venc.streams.snapIp); // never corrected
    }
}

void TestConfigReplies::mediaScode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("wallId");
    QTest::newRow("plain") << "[media.scode];600001;1\n" << true << "600001";
    // LFs are dropped before the id is read, so "60" and "0001" on two lines join to 600001. The
    // brace in front does not hide the tag, and the text after the second ";" is ignored.
    QTest::newRow("braces and LFs") << "{[media.scode]\n;60\n0001;x}" << true << "600001";
    // The ";" after the id may be missing; the id then runs to the end of the text.
    QTest::newRow("not in a wall") << "[media.scode];-1" << true << "-1";
    // An empty id is still a valid reply. What makes a reply invalid is a missing ";" after the
    // tag, as in the next row, where the -1 is not taken as an id.
    QTest::newRow("empty id") << "[media.scode];;" << true << "";
    QTest::newRow("no ;") << "[media.scode]\n-1\n" << false << "";
}

void TestConfigReplies::mediaScode()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, wallId);
    const ConfigReplies::MediaScodeReply scode = ConfigReplies::parseMediaScode(text);
    QCOMPARE(scode.valid, valid);
    QCOMPARE(scode.wallId, wallId);
}

// A decoder needs a release when it names a wall, that is an id other than "-1", while its address
// is in none of the walls' address lists.
void TestConfigReplies::decoderRelease_data()
{
    QTest::addColumn<QString>("wallId");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QStringList>("wallIps");
    QTest::addColumn<bool>("release");
    // clang-format off
    QTest::newRow("claims a wall, in none") << "600001" << "192.168.1.20" << QStringList{"192.168.1.21"} << true;
    QTest::newRow("in no wall") << "-1" << "192.168.1.20" << QStringList() << false;
    // The id is not checked against a wall: being listed is enough, whatever id the decoder
    // reports.
    QTest::newRow("listed, other id") << "5" << "192.168.1.20" << QStringList{"192.168.1.20"} << false;
    // Entries are compared as addresses, not as text, and with decimal parts: 020 is 20. Read as
    // octal it would be 16, and a listed decoder would be released.
    QTest::newRow("listed with leading zeros") << "5" << "192.168.1.20" << QStringList{"192.168.001.020"} << false;
    QTest::newRow("prefix is not a match") << "5" << "192.168.1.2" << QStringList{"192.168.1.20"} << true;
    // clang-format on
}

void TestConfigReplies::decoderRelease()
{
    QFETCH(QString, wallId);
    QFETCH(QString, sender);
    QFETCH(QStringList, wallIps);
    QFETCH(bool, release);
    QCOMPARE(ConfigReplies::decoderNeedsRelease(wallId, sender, wallIps), release);
}

// Which page calls a reply causes, by query state and sender. Parameter tables are
// filled only while a query of that very node runs; state columns, locations and the
// peripheral table always.
void TestConfigReplies::showing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("query");
    QTest::addColumn<QString>("queried");
    QTest::addColumn<bool>("inputAdvanced");
    QTest::addColumn<QStringList>("calls");

    // Must stay the address that showing() sets as the sender, or the rows that query this node
    // would no longer match it.
    const QString sender = QStringLiteral("10.99.0.7");
    const QString venc = QStringLiteral("[venc]\nkChn0_VI_W=1920\n");
    // The calls in the order expected. The first one is made without a query too; the rest need a
    // query of the sender.
    const QStringList vencAll{"input.setInputNodeState",    "input.setInputEncodeInfo",   "input.setInputAudioInfo",
                              "input.setInputAdvancedInfo", "input.setInputAdvancedInfo", "input.setInputAdvancedInfo",
                              "input.setInputAdvancedInfo"};
    // clang-format off
    QTest::newRow("venc, no query") << venc << false << sender << false << QStringList{"input.setInputNodeState"};
    QTest::newRow("venc, other node queried") << venc << true << "10.99.0.8" << false
                                              << QStringList{"input.setInputNodeState"};
    // An empty address does not stand for every node: with bQuery set but no address, the
    // parameter tables stay closed.
    QTest::newRow("venc, query without address") << venc << true << "" << false
                                                 << QStringList{"input.setInputNodeState"};
    QTest::newRow("venc, queried") << venc << true << sender << false << vencAll;
    QTest::newRow("venc, queried with leading zeros") << venc << true << "10.99.000.007" << false << vencAll;
    // clang-format on

    const QString sw = QStringLiteral("[software]\nkVoIntfSync=1080P60\n");
    // clang-format off
    QTest::newRow("software, no query") << sw << false << sender << false << QStringList{"output.setOutputNodeState"};
    QTest::newRow("software, queried")
        << sw << true << sender << false
        << QStringList{"output.setOutputNodeState", "output.setOutputAudioInfo", "output.setOutputDecodeInfo",
                       "output.setOutputAdvancedInfo", "output.setOutputAdvancedInfo", "output.setOutputAdvancedInfo"};
    // clang-format on
    const QString net = QStringLiteral("[net]\nkNodeName=a\n");
    // clang-format off
    QTest::newRow("net, no query") << net << false << sender << false << QStringList();
    QTest::newRow("net, other node") << net << true << "10.99.0.8" << false << QStringList();
    QTest::newRow("net, encoder") << net << true << sender << false << QStringList{"input.setInputAddressInfo"};
    // The same kind of reply goes to the output page because of kEth1Ip, not because of the
    // inputAdvanced flag, which is false in the encoder row as well.
    QTest::newRow("net, decoder") << "[net]\nkEth1Ip=1\nx\n" << true << sender << false
                                  << QStringList{"output.setOutputAddressInfo"};
    QTest::newRow("sys_msg, no query") << "[sys_msg]\nSlot_ID:2\nUUID:u-in\n" << false << sender << false
                                       << QStringList{"input.setInputDeviceMsg"};
    // "u out" loses its blank and matches the "uout" that showing() registers. The "u-in" of the
    // row above is not registered and so goes to the input page.
    QTest::newRow("sys_msg, output uuid") << "[sys_msg]\nSlot_ID:2\nUUID:u out\n" << false << sender << false
                                          << QStringList{"output.setOutputDeviceMsg"};
    // A serial reply goes to the input page even while the flag points to the output page; oled
    // and peripheral replies follow the flag.
    QTest::newRow("serial, output page queried") << "[serial]\nper_enable=1\n" << true << sender << false
                                                 << QStringList{"input.setInputAdvancedInfo"};
    QTest::newRow("serial, no query") << "[serial]\nper_enable=1\n" << false << sender << false << QStringList();
    QTest::newRow("oled, input") << "[oled]\nOLed_a_cpu=1\n" << true << sender << true
                                 << QStringList{"input.setInputAdvancedInfo"};
    QTest::newRow("oled, output") << "[oled]\nOLed_a_cpu=1\n" << true << sender << false
                                  << QStringList{"output.setOutputAdvancedInfo"};
    QTest::newRow("oled, other node") << "[oled]\nOLed_a_cpu=1\n" << true << "10.99.0.8" << true << QStringList();
    // No query runs and no address is set, yet the table is filled; the flag only picks the page.
    QTest::newRow("peripheral, no query, input") << "k232uartspeed=9600" << false << "" << true
                                                 << QStringList{"input.setInputAdvancedInfo"};
    QTest::newRow("peripheral, no query, output") << "k232uartspeed=9600" << false << "" << false
                                                  << QStringList{"output.setOutputAdvancedInfo"};
    // The [serial] tag and the k232uartspeed line each lead to a call, so the dispatcher must not
    // stop after the first handler that fits.
    QTest::newRow("serial and peripheral in one")
        << "[serial]\nper_enable=1\nk232uartspeed=9600\n" << true << sender << true
        << QStringList{"input.setInputAdvancedInfo", "input.setInputAdvancedInfo"};
    QTest::newRow("media.scode, queried") << "[media.scode];-1;" << true << sender << false
                                          << QStringList{"output.setOutputScodeInfo"};
    QTest::newRow("media.scode, no query") << "[media.scode];-1;" << false << sender << false << QStringList();
    // clang-format on
}

void TestConfigReplies::showing()
{
    QFETCH(QString, text);
    QFETCH(bool, query);
    QFETCH(QString, queried);
    QFETCH(bool, inputAdvanced);
    QFETCH(QStringList, calls);

    // The query state, the sender and this UUID have to be in place before dispatch(), since the
    // expected calls depend on them. init() has emptied the list, so it holds just this one.
    MSubCardManage::getInstance()->outputUuids << QStringLiteral("uout");
    link->senderAddress = QHostAddress(QStringLiteral("10.99.0.7"));
    link->queryNodeIp = queried;
    link->bQuery = query;
    link->bInputAdvancedQuery = inputAdvanced;
    link->dispatch(text);
    // Compares the names of the calls, their order and their number; the arguments are not looked
    // at.
    QCOMPARE(peers->log.names(), calls);
}

// Registers one input card, then passes two replies to setVideoInformation() directly. The card is
// found by the sender's address, since neither reply text names a card or a node.
void TestConfigReplies::venRegistryUpdate()
{
    MSubCardManage *registry = MSubCardManage::getInstance();
    SUB_CARD_CONF card;
    card.node_model = QStringLiteral("input");
    card.nIndexCard = 4;
    card.node_ip = QStringLiteral("10.99.0.9");
    registry->setInputCardConf(card);

    // Sent from an address no input card has: nothing stored anywhere.
    link->senderAddress = QHostAddress(QStringLiteral("10.99.0.8"));
    // Compared with the size before the call, so the check does not depend on what the map already
    // holds.
    const int others = registry->otherCardMap.size();
    link->setVideoInformation(QStringLiteral("[venc]\nkChn0_Snap_McastIp=224.169.0.8\nkChn0_Snap_McastPort=99\n"));
    QCOMPARE(registry->otherCardMap.size(), others);
    // Card 4 has to stay as it was: the snapshot group of the other sender must not end up in the
    // only registered input card.
    QCOMPARE(registry->getCardConf(4).node_snapMcastIp, QString());

    // From the card's address: planned streams stored, the snapshot as reported.
    link->senderAddress = QHostAddress(QStringLiteral("10.99.0.9"));
    link->setVideoInformation(QStringLiteral("[venc]\nkChn0_M_McastIp=1.2.3.4\nkChn0_Snap_McastIp=224.169.0.9\n"
                                             "kChn0_Snap_McastPort=30011\n"));
    const SUB_CARD_CONF stored = registry->getCardConf(4);
    QCOMPARE(stored.node_mMcastIp, QStringLiteral("224.168.0.9"));
    QCOMPARE(stored.node_mMcastPort, quint16(30036));
    QCOMPARE(stored.node_s0McastPort, quint16(30037));
    QCOMPARE(stored.node_s1McastIp, QStringLiteral("224.168.0.9"));
    QCOMPARE(stored.node_s1McastPort, quint16(30038));
    QCOMPARE(stored.node_snapMcastIp, QStringLiteral("224.169.0.9"));
    QCOMPARE(stored.node_snapMcastPort, quint16(30011));
}

// The class with Q_OBJECT is defined in this .cpp, so the .moc file has to be included after it;
// without that the program does not link.
QTEST_MAIN(TestConfigReplies)
#include "tst_configreplies.moc"
