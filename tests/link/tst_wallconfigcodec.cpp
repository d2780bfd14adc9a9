// The wall editor's stored texts and programming texts, byte for byte.
#include <QtTest>

#include "protocol/wallconfigcodec.h"

using namespace WallConfigCodec;

Q_DECLARE_METATYPE(QList<int>)

class TestWallConfigCodec : public QObject
{
    Q_OBJECT
private slots:
    void nodeConfigRoundTrip_data();
    void nodeConfigRoundTrip();
    void nodeConfigRefusesShortTexts_data();
    void nodeConfigRefusesShortTexts();
    void windowsStrictAndLoose();
    void totalsDoNotOverflow();
    void rowData_data();
    void rowData();
    void proposeWallId_data();
    void proposeWallId();
    void storableNames_data();
    void storableNames();
    void reprogrammingTexts();
};

void TestWallConfigCodec::nodeConfigRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("windows");
    QTest::newRow("two bound windows")
        << QStringLiteral("1;1;Hall;1;2;1920;1080;600001;192.168.1.21#0#0#1920#1080,192.168.1.22#1920#0#1920#1080")
        << QStringLiteral("Hall") << 2;
    QTest::newRow("Chinese name, unbound window")
        << QStringLiteral("3;1;大厅墙;2;2;1920;1080;600002;#0#0#3840#2160") << QStringLiteral("大厅墙") << 1;
    QTest::newRow("no windows ends after the identifier")
        << QStringLiteral("8;1;Empty;1;1;1920;1080;699998;") << QStringLiteral("Empty") << 0;
}

void TestWallConfigCodec::nodeConfigRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(int, windows);
    NodeConfig c;
    QVERIFY(parseNodeConfig(text, &c));
    QCOMPARE(c.name, name);
    QCOMPARE(c.windows.size(), windows);
    QCOMPARE(formatNodeConfig(c), text);
}

void TestWallConfigCodec::nodeConfigRefusesShortTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("eight fields") << QStringLiteral("1;1;Hall;1;2;1920;1080;600001");
    QTest::newRow("garbage") << QStringLiteral("\u0001;;;\u00ff");
}

void TestWallConfigCodec::nodeConfigRefusesShortTexts()
{
    QFETCH(QString, text);
    NodeConfig c;
    c.name = QStringLiteral("kept");
    QVERIFY(!parseNodeConfig(text, &c));
    QCOMPARE(c.name, QStringLiteral("kept"));
}

// The map opens only complete windows; the wall model takes every part, an empty
// one too (no address, zero size).
void TestWallConfigCodec::windowsStrictAndLoose()
{
    const QString field = QStringLiteral("10.0.0.1#1#2#300#400,,10.0.0.2#5");
    const QList<WallWindow> strict = readWindows(field, true);
    QCOMPARE(strict.size(), 1);
    QCOMPARE(strict.first().height, 400);
    const QList<WallWindow> loose = readWindows(field, false);
    QCOMPARE(loose.size(), 3);
    QCOMPARE(loose.at(1).bindIp, QString());
    QCOMPARE(loose.at(2).x, 5);
    QCOMPARE(loose.at(2).width, 0);
    QCOMPARE(readWindows(QString(), false).size(), 1);
}

void TestWallConfigCodec::totalsDoNotOverflow()
{
    NodeConfig c;
    QVERIFY(parseNodeConfig(QStringLiteral("1;1;Big;8;14;2000000000;2000000000;600001;10.0.0.1#0#0#100#100"), &c));
    QCOMPARE(c.totalWidth(), qint64(28000000000));
    QCOMPARE(c.totalHeight(), qint64(16000000000));
    QCOMPARE(reprogramming(c).first().setVideoWall,
             QStringLiteral("{SetVideoWall;600001;28000000000,16000000000;0,0,100,100}"));
}

void TestWallConfigCodec::rowData_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("readBack");
    QTest::newRow("plain") << QStringList{"1", "dec-1", "127.0.0.3", "Hall"} << QStringLiteral("o-1")
                           << QStringLiteral("1;dec-1;127.0.0.3;Hall;o-1")
                           << QStringList{"1", "dec-1", "127.0.0.3", "Hall"};
    QTest::newRow("unbound, Chinese name") << QStringList{"2", "解码器", "10.0.0.9", ""} << QStringLiteral("u")
                                           << QStringLiteral("2;解码器;10.0.0.9;;u")
                                           << QStringList{"2", "解码器", "10.0.0.9", ""};
    QTest::newRow("';' from the network becomes a blank")
        << QStringList{"3", "a;b", "10.0.0.1", ""} << QStringLiteral("x;y") << QStringLiteral("3;a b;10.0.0.1;;x y")
        << QStringList{"3", "a b", "10.0.0.1", ""};
}

void TestWallConfigCodec::rowData()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, uuid);
    QFETCH(QString, text);
    QFETCH(QStringList, readBack);
    QCOMPARE(formatRowData(cells, uuid), text);
    const RowData row = parseRowData(text);
    QCOMPARE(row.cells, readBack);
    QCOMPARE(row.uuid, QString(uuid).replace(';', ' '));
    // Fewer parts: the reader gets fewer cells and leaves the row out.
    QCOMPARE(parseRowData(QStringLiteral("1;dec;10.0.0.1")).cells.size(), 2);
}

void TestWallConfigCodec::proposeWallId_data()
{
    QTest::addColumn<QList<int>>("used");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("proposed");
    QList<int> all;
    for (int id = kFirstWallId; id < kLastWallId; ++id)
        all.append(id);
    QTest::newRow("none used") << QList<int>{} << 600010 << 600001;
    QTest::newRow("gap, unsorted, duplicates") << QList<int>{600003, 600001, 600001, 600002, 600005} << 600001
                                               << 600004;
    QTest::newRow("foreign values ignored") << QList<int>{0, -1, 5, 700000} << 600009 << 600001;
    QTest::newRow("all taken keeps the field") << all << 612345 << 612345;
    QList<int> allButLast = all;
    allButLast.removeLast();
    QTest::newRow("last free one") << allButLast << 600001 << kLastWallId - 1;
}

void TestWallConfigCodec::proposeWallId()
{
    QFETCH(QList<int>, used);
    QFETCH(int, current);
    QFETCH(int, proposed);
    QCOMPARE(WallConfigCodec::proposeWallId(used, current), proposed);
}

void TestWallConfigCodec::storableNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("storable");
    QTest::newRow("plain") << QStringLiteral("Hall 1") << true;
    QTest::newRow("Chinese") << QStringLiteral("大厅") << true;
    QTest::newRow("full-width separators") << QStringLiteral("a；b，c＃d＄") << true;
    QTest::newRow(";") << QStringLiteral("a;b") << false;
    QTest::newRow(",") << QStringLiteral("a,b") << false;
    QTest::newRow("#") << QStringLiteral("a#") << false;
    QTest::newRow("$") << QStringLiteral("$") << false;
}

void TestWallConfigCodec::storableNames()
{
    QFETCH(QString, name);
    QFETCH(bool, storable);
    QCOMPARE(isStorableName(name), storable);
}

// Only dotted IPv4 addresses are programmed, each with its rectangle, the identifier
// written as a number.
void TestWallConfigCodec::reprogrammingTexts()
{
    NodeConfig c;
    QVERIFY(parseNodeConfig(QStringLiteral("1;1;Hall;1;2;1920;1080; 600001;10.0.0.3#0#0#1920#1080,"
                                           "bad-host#1920#0#1920#1080,#0#0#0#0,10.0.0.4#1920#0"),
                            &c));
    const QList<Programming> p = reprogramming(c);
    QCOMPARE(p.size(), 2);
    QCOMPARE(p.at(0).address, QStringLiteral("10.0.0.3"));
    QCOMPARE(p.at(0).setVideoWall, QStringLiteral("{SetVideoWall;600001;3840,1080;0,0,1920,1080}"));
    QCOMPARE(p.at(0).setWindows, QStringLiteral("{SetWindows;600001;}"));
    QCOMPARE(p.at(1).setVideoWall, QStringLiteral("{SetVideoWall;600001;3840,1080;1920,0,0,0}"));
}

QTEST_APPLESS_MAIN(TestWallConfigCodec)
#include "tst_wallconfigcodec.moc"
