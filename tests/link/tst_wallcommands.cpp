#include <QtTest>

#include "protocol/encodercommands.h"
#include "protocol/wallcommands.h"

class TestWallCommands : public QObject
{
    Q_OBJECT
private slots:
    void builders_data();
    void builders();
    void freeText_data();
    void freeText();
    void freeTextKeepsCommandShape();
    void setMulticast_data();
    void setMulticast();
};

void TestWallCommands::builders_data()
{
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("expected");

    using namespace WallCommands;
    const QString main = windowSourceEntry(QStringLiteral("192.168.1.10"), QStringLiteral("224.168.1.10"), 31064, 0, 0,
                                           960, 540);
    const QString url = windowSourceUrlEntry(QStringLiteral("10.0.0.9"), QStringLiteral("rtsp://10.0.0.9/1"), 960, 540,
                                             960, 540);
    QTest::newRow("multicast entry") << main << QStringLiteral(";192.168.1.10-0,udp://224.168.1.10:31064,0,0,960,540");
    QTest::newRow("url entry") << url << QStringLiteral(";10.0.0.9-0,rtsp://10.0.0.9/1,960,540,960,540");
    QTest::newRow("layout of two windows")
        << setWindows(600001, {main, url})
        << QStringLiteral("{SetWindows;600001;192.168.1.10-0,udp://224.168.1.10:31064,0,0,960,540"
                          ";10.0.0.9-0,rtsp://10.0.0.9/1,960,540,960,540}");
    QTest::newRow("layout without windows") << setWindows(7, {}) << QStringLiteral("{SetWindows;7;}");
    QTest::newRow("empty layout") << clearWindows(7) << QStringLiteral("{SetWindows;7;}");
    QTest::newRow("no audio, no trailing ;") << setAudiosNone(7) << QStringLiteral("{SetAudios;7}");
    QTest::newRow("audio") << setAudios(600001, QStringLiteral("224.168.1.10"), 31064)
                           << QStringLiteral("{SetAudios;600001;0|udp://224.168.1.10:31064}");
    QTest::newRow("get windows") << getWindows(600001) << QStringLiteral("{GetWindows;600001;}");
    QTest::newRow("video wall") << setVideoWall(600001, 3840, 2160, 1920, 0, 1920, 1080)
                                << QStringLiteral("{SetVideoWall;600001;3840,2160;1920,0,1920,1080}");
    QTest::newRow("negative numbers") << setVideoWall(-1, 1920, 1080, -5, 0, 1920, 1080)
                                      << QStringLiteral("{SetVideoWall;-1;1920,1080;-5,0,1920,1080}");
    QTest::newRow("release wall") << releaseVideoWall() << QStringLiteral("{SetVideoWall;-1;1920,1080;0,0,1920,1080}");
    QTest::newRow("release windows") << releaseWindows() << QStringLiteral("{SetWindows;-1;}");

    SubtitleOsd osd;
    osd.wallId = 600001;
    osd.x = 10;
    osd.y = 20;
    osd.height = 0;
    osd.backgroundColour = QStringLiteral("#ff0000ff");
    osd.scrollTime = 5;
    osd.direction = QStringLiteral("right");
    osd.text = QStringLiteral("ABC");
    osd.textColour = QStringLiteral("#ffffff");
    osd.fontSize = 100;
    QTest::newRow("subtitle first pass") << subtitleOsd(
        osd) << QStringLiteral("{SubtitleOsd;600001;10,20,0;0,#ff0000ff,5,right;ABC,#ffffff,100}");
    osd.height = 100;
    osd.transparent = true;
    osd.backgroundColour = QStringLiteral("透明");
    osd.text = QStringLiteral("%1 100% %3A");
    QTest::newRow("subtitle, transparent, % in text")
        << subtitleOsd(osd) << QStringLiteral("{SubtitleOsd;600001;10,20,100;1,透明,5,right;%1 100% %3A,#ffffff,100}");

    QTest::newRow("call scene") << callScene(600001, 5) << QStringLiteral("{CallScene;600001;5}");
    QTest::newRow("save scene") << saveScene(600001, 5, QStringLiteral("大厅"))
                                << QStringLiteral("{SaveScene;600001;5,\"大厅\"}");
    QTest::newRow("delete scene") << deleteScene(600001, 5) << QStringLiteral("{DeleteScene;600001;5}");
    QTest::newRow("clear scenes") << clearScenes(600001) << QStringLiteral("{ClearScenes;600001}");
    QTest::newRow("scene names") << getSceneNames(600001) << QStringLiteral("{GetSceneNames;600001;}");
    QTest::newRow("polling") << setScenesPolling(600001, QStringLiteral("10"),
                                                 {QStringLiteral("1"), QStringLiteral("3")})
                             << QStringLiteral("{SetScenesPolling;600001;10;1,3}");
    QTest::newRow("polling off") << stopScenesPolling(600001) << QStringLiteral("{SetScenesPolling;600001;0}");
    QTest::newRow("url with % escapes stays as typed")
        << windowSourceUrlEntry(QStringLiteral("10.0.0.9"), QStringLiteral("rtsp://u:p%3A@10.0.0.9/%1"), 1, 2, 3, 4)
        << QStringLiteral(";10.0.0.9-0,rtsp://u:p%3A@10.0.0.9/%1,1,2,3,4");
}

void TestWallCommands::builders()
{
    QFETCH(QString, built);
    QFETCH(QString, expected);
    QCOMPARE(built.toUtf8(), expected.toUtf8());
}

void TestWallCommands::freeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QStringLiteral("Hall 1 大厅") << QStringLiteral("Hall 1 大厅");
    QTest::newRow("separators") << QStringLiteral("a;b,c{d}e") << QStringLiteral("a；b，c｛d｝e");
    QTest::newRow("only syntax") << QStringLiteral("};{,") << QStringLiteral("｝；｛，");
    QTest::newRow("other punctuation kept") << QStringLiteral("\"x\" | :-0 %1") << QStringLiteral("\"x\" | :-0 %1");
    QTest::newRow("empty") << QString() << QString();
}

void TestWallCommands::freeText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(WallCommands::freeText(text), expected);
}

// Operator text must not be able to add fields or end a command early.
void TestWallCommands::freeTextKeepsCommandShape()
{
    const QString hostile = QStringLiteral("x};{SetWindows;600001;}{a,b;c");
    WallCommands::SubtitleOsd osd;
    osd.wallId = 1;
    osd.text = hostile;
    const QString subtitle = WallCommands::subtitleOsd(osd);
    QCOMPARE(subtitle.count(QLatin1Char(';')), 4);
    QCOMPARE(subtitle.count(QLatin1Char(',')), 7);
    QVERIFY(subtitle.startsWith(QLatin1String("{SubtitleOsd;1;")));
    QCOMPARE(subtitle.indexOf(QLatin1Char('}')), subtitle.size() - 1);
    QVERIFY(subtitle.contains(QStringLiteral("x｝；｛SetWindows；600001；｝｛a，b；c")));

    const QString save = WallCommands::saveScene(2, 3, hostile);
    QCOMPARE(save, QStringLiteral("{SaveScene;2;3,\"x｝；｛SetWindows；600001；｝｛a，b；c\"}"));
    const QString polling = WallCommands::setScenesPolling(2, QStringLiteral("5;9"), {QStringLiteral("1,2")});
    QCOMPARE(polling, QStringLiteral("{SetScenesPolling;2;5；9;1，2}"));
}

void TestWallCommands::setMulticast_data()
{
    QTest::addColumn<QString>("stream");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("expected");
    QTest::newRow("main")
        << "main"
        << "224.168.12.34" << 32184
        << R"({"Function":"setMulticast","Type":"System","Value":{"channel":"chn0","mcast_enable":1,"mcast_ip":"224.168.12.34","mcast_port":32184,"name":"main"}})";
    QTest::newRow("sub0")
        << "sub0"
        << "224.168.12.34" << 32185
        << R"({"Function":"setMulticast","Type":"System","Value":{"channel":"chn0","mcast_enable":1,"mcast_ip":"224.168.12.34","mcast_port":32185,"name":"sub0"}})";
    QTest::newRow("sub1")
        << "sub1"
        << "224.168.253.254" << 34090
        << R"({"Function":"setMulticast","Type":"System","Value":{"channel":"chn0","mcast_enable":1,"mcast_ip":"224.168.253.254","mcast_port":34090,"name":"sub1"}})";
}

void TestWallCommands::setMulticast()
{
    QFETCH(QString, stream);
    QFETCH(QString, ip);
    QFETCH(int, port);
    QFETCH(QString, expected);
    QCOMPARE(EncoderCommands::setMulticast(stream, ip, quint16(port)).toUtf8(), expected.toUtf8());
}

QTEST_APPLESS_MAIN(TestWallCommands)
#include "tst_wallcommands.moc"
