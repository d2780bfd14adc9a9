/*
 * Builds simulated encoder and decoder nodes in process and calls their reply builders and command
 * handlers directly. Reply bytes go through the ConfigReplies parsers and are compared field by
 * field; commands come from NodeCommands, WallCommands or hand-written JSON and are judged by the
 * state or reply that follows. A node must exist before serveNodeConfiguration is called on it,
 * and the resulting config before serveWall, which takes both. Tests share no nodes; a restart is
 * played by giving a second node the temporary folder the first one used.
 */
#include <QtTest>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "fakenode.h"
#include "fakenodeconfig.h"
#include "fakewall.h"
#include "protocol/wallcommands.h"
#include "protocol/configreplies.h"
#include "protocol/nodecommands.h"
#include "streamplan.h"

// The fake nodes speak the nodes' language: their replies read as complete records
// through the link's parsers, and the commands the node pages build change what the
// next reply reports.
class TestFakeNodeConfig : public QObject
{
    Q_OBJECT

private slots:
    void repliesReadCompletely();
    void commandsRoundTrip();
    void settingsKeptAcrossRestart();
    // Qt Test pairs this with damagedStateIgnored by the _data suffix: it runs first to fill the
    // table, then the test runs once for each row.
    void damagedStateIgnored_data();
    void damagedStateIgnored();
};

namespace {
// A wall command as the decoder's wall port hears it from the client.
FakeDatagram wallCommand(const FakeNode &node, const QString &text)
{
    FakeDatagram d;
    d.sender = QHostAddress(QStringLiteral("127.0.0.1"));
    d.senderPort = 41234;
    d.destination = QHostAddress(node.ip());
    d.localPort = 41234;
    d.bytes = text.toUtf8();
    return d;
}

// A failed check returns from this helper only: the test is marked as failed, but its caller
// carries on. The file closes when the function returns, so the bytes are in place before a node
// reads them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // Opening a QFile for writing does not create missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}
} // namespace

void TestFakeNodeConfig::repliesReadCompletely()
{
    FakeNode encoder(FakeNode::Input, QStringLiteral("10.1.23.45"));
    FakeNode decoder(FakeNode::Output, QStringLiteral("10.1.23.46"));
    const auto in = serveNodeConfiguration(encoder);
    const auto out = serveNodeConfiguration(decoder);

    const ConfigReplies::NetReply netIn = ConfigReplies::parseNet(QString::fromUtf8(in->netReply()));
    QVERIFY(netIn.valid);
    QVERIFY(!netIn.fromDecoder);
    // The count is checked first because at(1) needs a list that long; a failed QCOMPARE leaves
    // the test before reaching it.
    QCOMPARE(netIn.fields.size(), 5);
    QCOMPARE(netIn.fields.at(1), QStringLiteral("10.1.23.45"));
    QVERIFY(ConfigReplies::parseNet(QString::fromUtf8(out->netReply())).fromDecoder);

    const ConfigReplies::SysMsgReply sys = ConfigReplies::parseSysMsg(QString::fromUtf8(out->sysMsgReply()));
    QVERIFY(sys.valid);
    QCOMPARE(sys.uuid, decoder.uuid());
    // The expected slot matches the last part of the decoder's address, 10.1.23.46.
    QCOMPARE(sys.slotId, QStringLiteral("46"));

    const ConfigReplies::VencReply venc = ConfigReplies::parseVenc(QString::fromUtf8(in->vencReply()));
    QVERIFY(venc.valid);
    // On the plan: the client corrects nothing.
    const ConfigReplies::PlanCheck plan = ConfigReplies::checkStreamPlan(
        venc.streams, StreamMulticastPlan::forAddress(QStringLiteral("10.1.23.45")));
    QVERIFY(plan.corrections.isEmpty());
    QCOMPARE(venc.media.inputFormat, QStringLiteral("1920x1080@60P"));
    QCOMPARE(venc.media.mainResolution, QStringLiteral("1920x1080"));
    // These fields only have to be present, so their default values can change without breaking
    // the test.
    for (const QString &m : {venc.media.edid, venc.media.scanType, venc.media.mainCodec, venc.media.mainQuality,
                             venc.media.sub0Quality, venc.media.sub1Quality, venc.media.audioInputMode,
                             venc.param.osdEnable, venc.param.cropEnable, venc.param.cropWidth, venc.param.encoderTtl})
        QVERIFY(!m.isEmpty());

    const ConfigReplies::SoftwareReply soft = ConfigReplies::parseSoftware(QString::fromUtf8(out->softwareReply()));
    QVERIFY(soft.valid);
    // This is the volume after parsing. The default held under kAoVolume is -30, as
    // settingsKeptAcrossRestart checks, so the stored and parsed numbers must not be compared
    // directly.
    QCOMPARE(soft.media.decoderVolume, QStringLiteral("70"));
    QCOMPARE(soft.media.maxDecodeResolution, QStringLiteral("1920x1080"));
    for (const QString &m :
         {soft.media.outputResolution, soft.media.forceOutput, soft.media.tickModule, soft.param.baseMapMode,
          soft.param.pictureHeight, soft.param.pictureCropHeight, soft.param.saturation, soft.param.osdDebug})
        QVERIFY(!m.isEmpty());

    // Two separate structures, so a field filled by one parser cannot satisfy the check on the
    // other.
    NODE_PARAM_CONF serial, oled;
    QVERIFY(ConfigReplies::parseSerial(QString::fromUtf8(in->serialReply()), &serial));
    QVERIFY(!serial.kvmChipModel.isEmpty());
    QVERIFY(ConfigReplies::parseOled(QString::fromUtf8(out->oledReply()), &oled));
    QVERIFY(!oled.lcdLed.isEmpty());
    const NODE_PARAM_CONF peripheral = ConfigReplies::parsePeripheral(QString::fromUtf8(out->peripheralReply()));
    QCOMPARE(peripheral.rs232Baud, QStringLiteral("115200"));
    QCOMPARE(peripheral.rs232Parity, QStringLiteral("N"));
    const ConfigReplies::MediaScodeReply media = ConfigReplies::parseMediaScode(QString::fromUtf8(out->mediaReply()));
    QVERIFY(media.valid);
    // A decoder with no wall set reports -1; once setVideoWall has been handled, the same field
    // carries the wall's id.
    QCOMPARE(media.wallId, QStringLiteral("-1"));
}

void TestFakeNodeConfig::commandsRoundTrip()
{
    FakeNode encoder(FakeNode::Input, QStringLiteral("127.0.0.2"));
    FakeNode decoder(FakeNode::Output, QStringLiteral("127.0.0.3"));
    const auto in = serveNodeConfiguration(encoder);
    const auto out = serveNodeConfiguration(decoder);
    // Feeds a built plan to a node. Only steps of the two kinds named below carry text to the node
    // here; other kinds are passed over. The result of apply is not looked at, so the parsed
    // replies afterwards have to show that the command took effect.
    auto apply = [](FakeNodeConfig &c, const NodeSetPlan &plan) {
        QCOMPARE(plan.error, NodeSetPlan::NoError);
        for (const NodeStep &s : plan.steps) {
            if (s.kind == NodeStep::Destinations || s.kind == NodeStep::NameChange)
                c.apply(s.text.toUtf8());
        }
    };

    // Main stream to H.265 at 1280x720, the other values as the node reported them.
    NodeRows video;
    // Rows are keyed by number. A row with only current set is unticked: it gives the value
    // already in force and asks for no change.
    video[2].current = QStringLiteral("1080p");
    // A ticked row asks for a change, and editor goes with the member that holds the new value:
    // text for Choice and Slider, numbers for Spin.
    video[5].ticked = true;
    video[5].editor = NodeRowValue::Choice;
    video[5].text = QStringLiteral("1280x720");
    video[5].current = QStringLiteral("1920x1080");
    video[6].ticked = true;
    video[6].editor = NodeRowValue::Choice;
    video[6].text = QStringLiteral("H.265");
    video[7].current = QStringLiteral("30");
    video[8].current = QStringLiteral("中");
    apply(*in, NodeCommands::buildSet(Protocol::NodeSide::Input, 1, video, QColor()));
    const ConfigReplies::VencReply venc = ConfigReplies::parseVenc(QString::fromUtf8(in->vencReply()));
    QCOMPARE(venc.media.mainResolution, QStringLiteral("1280x720"));
    QCOMPARE(venc.media.mainCodec, QStringLiteral("H.265"));
    // Row 8 was not ticked, so the quality must come back as its current value although the
    // resolution and codec changed.
    QCOMPARE(venc.media.mainQuality, QStringLiteral("中"));

    // Volume slider at 30 comes back as 30; the picture size as four numbers.
    NodeRows audio;
    audio[1].current = QStringLiteral("HDMI");
    audio[2].current = QStringLiteral("HDMI");
    audio[3].ticked = true;
    audio[3].editor = NodeRowValue::Slider;
    audio[3].text = QStringLiteral("30");
    apply(*out, NodeCommands::buildSet(Protocol::NodeSide::Output, 2, audio, QColor()));
    NodeRows advanced;
    advanced[18].ticked = true;
    advanced[18].editor = NodeRowValue::Choice;
    advanced[18].text = QStringLiteral("图片");
    // The position goes along with the chosen text; settingsKeptAcrossRestart sends the same 1 as
    // model in its setBaseMap command.
    advanced[18].position = 1;
    advanced[21].ticked = true;
    advanced[21].editor = NodeRowValue::Spin;
    // The order is x, y, width, height, as the comparison at the end of this test shows.
    advanced[21].numbers = {10, 20, 1280, 720};
    apply(*out, NodeCommands::buildSet(Protocol::NodeSide::Output, 3, advanced, QColor()));
    // Read once after both commands, so this also shows that the advanced page leaves the volume
    // set before it alone.
    const ConfigReplies::SoftwareReply soft = ConfigReplies::parseSoftware(QString::fromUtf8(out->softwareReply()));
    QCOMPARE(soft.media.decoderVolume, QStringLiteral("30"));
    QCOMPARE(soft.param.baseMapMode, QStringLiteral("图片"));
    QCOMPARE(QStringList({soft.param.pictureX, soft.param.pictureY, soft.param.pictureWidth, soft.param.pictureHeight}),
             QStringList({"10", "20", "1280", "720"}));
}

void TestFakeNodeConfig::settingsKeptAcrossRestart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString ip = QStringLiteral("10.1.23.46");
    // The test does not create this folder, so the settings can only survive if the fake node
    // makes it when saving.
    const QString folder = dir.filePath(QStringLiteral("output-") + ip);
    {
        // The inner block ends this node's life before the next one starts, leaving the folder as
        // the only way for the settings to get across.
        FakeNode decoder(FakeNode::Output, ip);
        const auto out = serveNodeConfiguration(decoder, folder);
        // The name mixes Chinese characters with a space and Latin letters, so saving and
        // reloading must keep the text intact.
        QVERIFY(out->apply(R"({"Function":"setBasicConfig","Value":{"node_name":"大厅 left"}})"));
        QVERIFY(out->apply(R"({"Function":"setAudio","Value":{"volume":30}})"));
        QVERIFY(out->apply(R"({"Function":"setBaseMap","Value":{"model":1,"picture_size":[10,20,1280,720]}})"));
    }

    // The node started again reports what was set on it, and is discovered under its new name.
    FakeNode decoder(FakeNode::Output, ip);
    const auto out = serveNodeConfiguration(decoder, folder);
    QCOMPARE(out->values.value(QStringLiteral("kAoVolume")), QStringLiteral("30"));
    const ConfigReplies::SoftwareReply soft = ConfigReplies::parseSoftware(QString::fromUtf8(out->softwareReply()));
    QCOMPARE(QStringList({soft.param.pictureX, soft.param.pictureY, soft.param.pictureWidth, soft.param.pictureHeight}),
             QStringList({"10", "20", "1280", "720"}));
    QCOMPARE(ConfigReplies::parseNet(QString::fromUtf8(out->netReply())).fields.value(0), QStringLiteral("大厅 left"));
    QCOMPARE(decoder.description().value(QLatin1String("node_name")).toString(), QStringLiteral("大厅 left"));

    // Without a state folder a node starts as new; an encoder does not take a decoder's settings.
    FakeNode plain(FakeNode::Output, ip);
    QCOMPARE(serveNodeConfiguration(plain)->values.value(QStringLiteral("kAoVolume")), QStringLiteral("-30"));
    FakeNode encoder(FakeNode::Input, ip);
    const auto in = serveNodeConfiguration(encoder, folder);
    // The same folder now holds decoder settings, so the encoder must fall back to its default
    // name, made from IN and the address with dashes for dots.
    QCOMPARE(ConfigReplies::parseNet(QString::fromUtf8(in->netReply())).fields.value(0),
             QStringLiteral("IN-10-1-23-46"));
    QVERIFY(!in->values.contains(QStringLiteral("kAoVolume")));
}

void TestFakeNodeConfig::damagedStateIgnored_data()
{
    // The column's name and type must match the QFETCH in the test.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not json") << QByteArray("wall_id=3\n");
    // Ends inside a string. The volume of 5 before the cut is complete, yet it must not be taken
    // over: a broken file counts as a whole.
    QTest::newRow("cut short") << QByteArray(
        R"({"kind":"output","values":{"kAoVolume":"5"},"wall_id":7,"windows":{"7":[{"sou)");
    QTest::newRow("array") << QByteArray("[1,2,3]");
    // 100000 opening brackets, which could exhaust the stack of a reader that follows nesting
    // without a limit.
    QTest::newRow("too deep") << QByteArray(100000, '[');
    QByteArray binary;
    // The multiplier is odd, so each run of 256 steps gives every byte value once, zero included:
    // 0, 239, 222 and so on. The bytes are the same on each run, so a failure can be repeated.
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 7919) & 0xFF));
    QTest::newRow("binary") << binary;
    // Readable JSON whose parts have the wrong types or numbers out of range.
    QTest::newRow("wrong types") << QByteArray(
        R"({"kind":"output","values":{"kAoVolume":5,"kLuma":null,"kHue":[1]},"wall_id":"x","wall_size":7,)"
        R"("part":{"x":1},"windows":[1,2],"scenes":{"1":5,"x":{"1":{}},"7":{"999":{"name":"x"},"0":{},"-3":{}}},)"
        R"("tours":{"1":{"interval":1,"scenes":[]},"2":{"interval":-5,"scenes":[1]},"x":{"interval":1,"scenes":[1]},)"
        R"("3":{"interval":1,"scenes":["a",null]},"4":[]}})");
    // Well-formed and correctly typed, but saved by the other kind of node, so its volume of 5
    // must not reach the decoder.
    QTest::newRow("other kind") << QByteArray(R"({"kind":"input","values":{"kAoVolume":"5"}})");
}

void TestFakeNodeConfig::damagedStateIgnored()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Both files get the same bytes, so every row tries the node's reader and the wall's reader.
    writeFile(dir.filePath(QStringLiteral("config.json")), bytes);
    writeFile(dir.filePath(QStringLiteral("wall.json")), bytes);

    FakeNode plain(FakeNode::Output, QStringLiteral("10.1.23.46"));
    // Taken from a node of the same kind and address but without a folder, so any difference later
    // can only come from the damaged files.
    const QMap<QString, QString> defaults = serveNodeConfiguration(plain)->values;
    std::shared_ptr<FakeNodeConfig> config;
    std::shared_ptr<FakeWall> wall;
    {
        FakeNode decoder(FakeNode::Output, QStringLiteral("10.1.23.46"));
        config = serveNodeConfiguration(decoder, dir.path());
        wall = serveWall(decoder, config, dir.path());
        // The node starts as a new one.
        QCOMPARE(config->values, defaults);
        QCOMPARE(wall->wallId, -1);
        QVERIFY(wall->windows.isEmpty());
        QVERIFY(wall->scenes.isEmpty());
        // These are the tour ids in the "wrong types" row: 1 has no scenes, 2 a negative interval,
        // 3 no numeric scene and 4 is not an object. None may start touring.
        for (int id : {1, 2, 3, 4})
            QVERIFY(!wall->touring(id));

        // What is set next replaces the damaged files with readable ones.
        QVERIFY(wall->handle(wallCommand(decoder, WallCommands::setVideoWall(7, 3840, 1080, 1920, 0, 1920, 1080))));
        QVERIFY(wall->handle(wallCommand(
            decoder, WallCommands::setWindows(7, {WallCommands::windowSourceUrlEntry(
                                                     "10.0.0.12", "rtsp://10.0.0.12/live", 100, 200, 640, 360)}))));
    }
    FakeNode decoder(FakeNode::Output, QStringLiteral("10.1.23.46"));
    // Replaces the handles of the first node, which is already gone; what they report from here on
    // was read from the folder.
    config = serveNodeConfiguration(decoder, dir.path());
    wall = serveWall(decoder, config, dir.path());
    QCOMPARE(wall->wallId, 7);
    QCOMPARE(wall->part, QRect(1920, 0, 1920, 1080));
    // The size is checked before first(), which needs a list that is not empty.
    QCOMPARE(wall->windows.value(7).size(), 1);
    QCOMPARE(wall->windows.value(7).first().stream, QStringLiteral("rtsp://10.0.0.12/live"));
    // The wall was given this config, so the restored wall id must show in the node's own media
    // reply too.
    QCOMPARE(ConfigReplies::parseMediaScode(QString::fromUtf8(config->mediaReply())).wallId, QStringLiteral("7"));
}

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestFakeNodeConfig)
#include "tst_fakenodeconfig.moc"
