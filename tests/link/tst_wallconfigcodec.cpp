// The wall editor's stored texts and programming texts, byte for byte.
#include <QtTest>

#include "protocol/wallconfigcodec.h"

using namespace WallConfigCodec;

// Lets lists of used identifiers travel through a test data column, as the proposeWallId rows
// need.
Q_DECLARE_METATYPE(QList<int>)

class TestWallConfigCodec : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a slot's _data partner first and then runs the slot once per row; a slot
    // without a partner runs once.
    void nodeConfigRoundTrip_data();
    void nodeConfigRoundTrip();
    void nodeConfigRefusesShortTexts_data();
    void nodeConfigRefusesShortTexts();
    void windowsStrictAndLoose();
    void totalsDoNotOverflow();
    void recordLimits_data();
    void recordLimits();
    void unicastNodeAddresses_data();
    void unicastNodeAddresses();
    void rowData_data();
    void rowData();
    void proposeWallId_data();
    void proposeWallId();
    void storableNames_data();
    void storableNames();
    void reprogrammingTexts();
};

// A stored wall has nine fields split at ';': the fourth and fifth are rows and columns, then a
// screen's width and height, the identifier and the windows. Windows are split at ',' and their
// parts at '#'.
void TestWallConfigCodec::nodeConfigRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("windows");
    QTest::newRow("two bound windows") << QStringLiteral(
        "1;1;Hall;1;2;1920;1080;600001;192.168.1.21#0#0#1920#1080,192.168.1.22#1920#0#1920#1080")
                                       << QStringLiteral("Hall") << 2;
    // Nothing stands before the first '#', so the window has no address, yet it still counts as
    // one.
    QTest::newRow("Chinese name, unbound window")
        << QStringLiteral("3;1;大厅墙;2;2;1920;1080;600002;#0#0#3840#2160") << QStringLiteral("大厅墙") << 1;
    // The closing ';' matters: it makes the ninth field present but empty, which parses to zero
    // windows. Without it the text is refused, as the row "eight fields" shows.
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
    // Formatting must give back the very text that was read, so a field that is lost, moved or
    // rewritten shows up here even if name and window count are right.
    QCOMPARE(formatNodeConfig(c), text);
}

void TestWallConfigCodec::nodeConfigRefusesShortTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("eight fields") << QStringLiteral("1;1;Hall;1;2;1920;1080;600001");
    // Three separators make only four fields, so this is refused for its length, whatever the
    // characters are.
    QTest::newRow("garbage") << QStringLiteral("\u0001;;;\u00ff");
}

void TestWallConfigCodec::nodeConfigRefusesShortTexts()
{
    QFETCH(QString, text);
    NodeConfig c;
    // The name is set beforehand to show that a refused text leaves the caller's record as it was.
    c.name = QStringLiteral("kept");
    QVERIFY(!parseNodeConfig(text, &c));
    QCOMPARE(c.name, QStringLiteral("kept"));
}

// The map opens only complete windows; the wall model takes every part, an empty
// one too (no address, zero size).
void TestWallConfigCodec::windowsStrictAndLoose()
{
    // The commas give three parts: a complete window, an empty one, and one that stops after its x
    // position.
    const QString field = QStringLiteral("10.0.0.1#1#2#300#400,,10.0.0.2#5");
    const QList<WallWindow> strict = readWindows(field, true);
    QCOMPARE(strict.size(), 1);
    QCOMPARE(strict.first().height, 400);
    const QList<WallWindow> loose = readWindows(field, false);
    QCOMPARE(loose.size(), 3);
    QCOMPARE(loose.at(1).bindIp, QString());
    QCOMPARE(loose.at(2).x, 5);
    QCOMPARE(loose.at(2).width, 0);
    // Splitting an empty text still gives one empty part, and the loose reading keeps it as a
    // window. Callers that want "no windows" must test for the empty text themselves.
    QCOMPARE(readWindows(QString(), false).size(), 1);
}

void TestWallConfigCodec::totalsDoNotOverflow()
{
    NodeConfig c;
    QVERIFY(parseNodeConfig(QStringLiteral("1;1;Big;8;14;2000000000;2000000000;600001;10.0.0.1#0#0#100#100"), &c));
    // 14 columns of 2000000000 pixels make 28000000000, and 8 rows make 16000000000. Each factor
    // fits a 32-bit int but neither product does, so the multiplication itself has to be done in
    // 64 bits.
    QCOMPARE(c.totalWidth(), qint64(28000000000));
    QCOMPARE(c.totalHeight(), qint64(16000000000));
    QCOMPARE(setVideoWall(c.wallId, c.totalWidth(), c.totalHeight(), c.windows.first()),
             QStringLiteral("{SetVideoWall;600001;28000000000,16000000000;0,0,100,100}"));
    // No node is programmed with a wall the editor could not have made.
    QVERIFY(!recordProblem(c).isEmpty());
    QVERIFY(reprogramming(c).isEmpty());
}

// A stored wall is usable within the editor's ranges: 1..8 rows, 1..14 columns,
// 1..16384 pixels a screen, at most the wall view's 300 windows.
void TestWallConfigCodec::recordLimits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("usable");
    const QString one = QStringLiteral("10.0.0.3#0#0#100#100");
    // Joins n copies of one window with commas and no trailing one, so windows(301) holds exactly
    // 301 parts. The copies share one address, so the limit counts windows, not distinct outputs.
    auto windows = [&](int n) { return QStringList(QVector<QString>(n, one).toList()).join(QLatin1Char(',')); };
    QTest::newRow("ordinary") << QStringLiteral("1;1;W;2;3;1920;1080;600001;") + windows(6) << true;
    // Every limit is reached at once, which proves the upper bounds inclusive; the refused rows
    // below then step over one bound at a time.
    QTest::newRow("largest") << QStringLiteral("1;1;W;8;14;16384;16384;600001;") + windows(300) << true;
    // Usable although there is nothing to program: an empty wall is not a faulty record.
    QTest::newRow("no windows") << QStringLiteral("1;1;W;1;1;1920;1080;600001;") << true;
    QTest::newRow("301 windows") << QStringLiteral("1;1;W;1;1;1920;1080;600001;") + windows(301) << false;
    QTest::newRow("5000 windows") << QStringLiteral("1;1;W;1;1;1920;1080;600001;") + windows(5000) << false;
    QTest::newRow("9 rows") << QStringLiteral("1;1;W;9;1;1920;1080;600001;") + one << false;
    QTest::newRow("0 rows") << QStringLiteral("1;1;W;0;1;1920;1080;600001;") + one << false;
    QTest::newRow("15 columns") << QStringLiteral("1;1;W;1;15;1920;1080;600001;") + one << false;
    QTest::newRow("width 16385") << QStringLiteral("1;1;W;1;1;16385;1080;600001;") + one << false;
    QTest::newRow("width 2000000000") << QStringLiteral("1;1;W;1;3;2000000000;1080;600001;") + one << false;
    QTest::newRow("height 0") << QStringLiteral("1;1;W;1;1;1920;0;600001;") + one << false;
    QTest::newRow("no sizes") << QStringLiteral("1;1;W;1;1;;;600001;") + one << false;
    // Like the missing sizes above, this still parses; it is recordProblem that turns the wall
    // down, not parseNodeConfig.
    QTest::newRow("size not a number") << QStringLiteral("1;1;W;1;1;19x20;1080;600001;") + one << false;
}

void TestWallConfigCodec::recordLimits()
{
    QFETCH(QString, text);
    QFETCH(bool, usable);
    NodeConfig c;
    // Each row must parse, even the unusable ones: parsing checks the shape of the text, and the
    // ranges are judged afterwards.
    QVERIFY(parseNodeConfig(text, &c));
    QCOMPARE(recordProblem(c).isEmpty(), usable);
    QCOMPARE(reprogramming(c).isEmpty(), !usable || c.windowsText.isEmpty());
}

// Commands go to unicast node addresses only: never to a broadcast, multicast,
// network or unspecified address, nor to the network or broadcast address of one of
// this host's subnets.
void TestWallConfigCodec::unicastNodeAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("sendable");
    QTest::newRow("node") << QStringLiteral("192.168.1.21") << true;
    QTest::newRow("node, leading zeros") << QStringLiteral("192.168.001.021") << true;
    QTest::newRow("loopback node") << QStringLiteral("127.0.0.3") << true;
    // A last part of 255 proves nothing by itself. This address lies in none of the three subnets
    // given to the test, and under a wider mask it may be an ordinary host.
    QTest::newRow(".255 of another subnet") << QStringLiteral("10.1.2.255") << true;
    QTest::newRow("limited broadcast") << QStringLiteral("255.255.255.255") << false;
    QTest::newRow("subnet broadcast") << QStringLiteral("192.168.1.255") << false;
    QTest::newRow("subnet network") << QStringLiteral("192.168.1.0") << false;
    QTest::newRow("loopback broadcast") << QStringLiteral("127.255.255.255") << false;
    QTest::newRow("wall group") << QStringLiteral("224.168.1.1") << false;
    QTest::newRow("discovery group") << QStringLiteral("239.255.255.250") << false;
    QTest::newRow("reserved") << QStringLiteral("240.0.0.1") << false;
    QTest::newRow("unspecified") << QStringLiteral("0.0.0.0") << false;
    QTest::newRow("this network") << QStringLiteral("0.1.2.3") << false;
    QTest::newRow("host name") << QStringLiteral("decoder-1") << false;
    QTest::newRow("five parts") << QStringLiteral("10.0.0.1.2") << false;
    QTest::newRow("empty") << QString() << false;
    // A point-to-point /31 has no network or broadcast address.
    QTest::newRow("/31 end") << QStringLiteral("172.16.0.1") << true;
}

void TestWallConfigCodec::unicastNodeAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, sendable);
    // Each entry is an address and its mask, with the first dotted part in the highest byte. The
    // broadcast address is the address with the mask's zero bits set: 0xC0A80100 with 0xFF gives
    // 0xC0A801FF, or 192.168.1.255.
    const QList<Subnet> local = {{0xC0A80100u, 0xFFFFFF00u},  // 192.168.1.0/24
                                 {0x7F000000u, 0xFF000000u},  // 127.0.0.0/8
                                 {0xAC100000u, 0xFFFFFFFEu}}; // 172.16.0.0/31
    QCOMPARE(isUnicastNodeAddress(address, local), sendable);
    NodeConfig c;
    // The same address also goes through a whole stored wall, so reprogramming has to apply the
    // same rule as the direct check.
    QVERIFY(parseNodeConfig(QStringLiteral("1;1;W;1;1;1920;1080;600001;%1#0#0#1920#1080").arg(address), &c));
    QStringList refused;
    QCOMPARE(reprogramming(c, local, &refused).size(), sendable ? 1 : 0);
    // The condition groups as (sendable or empty). An empty address is an unbound window, which is
    // skipped silently; any other address that cannot be used is reported as it was written.
    QCOMPARE(refused, sendable || address.isEmpty() ? QStringList() : QStringList{address});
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
    // The empty last cell keeps its place as ";;". If it were dropped, the identifier would move
    // up and be read as a cell.
    QTest::newRow("unbound, Chinese name")
        << QStringList{"2", "解码器", "10.0.0.9", ""} << QStringLiteral("u") << QStringLiteral("2;解码器;10.0.0.9;;u")
        << QStringList{"2", "解码器", "10.0.0.9", ""};
    // A ';' inside a value would split it and shift all later fields. The replacement is one-way:
    // "a;b" is read back as "a b".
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
    // The loop stops before kLastWallId, so that value is not in the list. The row "all taken"
    // still expects no proposal, which means the upper bound is exclusive.
    QList<int> all;
    for (int id = kFirstWallId; id < kLastWallId; ++id)
        all.append(id);
    QTest::newRow("none used") << QList<int>{} << 600010 << 600001;
    // The lowest free number wins: 600001 to 600003 are taken and 600005 lies beyond the gap, so
    // 600004 is proposed, whatever the order or repeats.
    QTest::newRow("gap, unsorted, duplicates")
        << QList<int>{600003, 600001, 600001, 600002, 600005} << 600001 << 600004;
    QTest::newRow("foreign values ignored") << QList<int>{0, -1, 5, 700000} << 600009 << 600001;
    // With nothing free, the current number is returned unchanged; the caller cannot tell this
    // from a real proposal by the value alone.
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
    // The qualification is needed: inside this slot the plain name finds the slot itself, which
    // hides the function from the namespace.
    QCOMPARE(WallConfigCodec::proposeWallId(used, current), proposed);
}

void TestWallConfigCodec::storableNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("storable");
    QTest::newRow("plain") << QStringLiteral("Hall 1") << true;
    QTest::newRow("Chinese") << QStringLiteral("大厅") << true;
    // The full-width forms are different characters from the separators and do not split a stored
    // text, so they are allowed.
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
    // The identifier has a leading blank, and the four windows are a complete one, one with a host
    // name, one without an address and one without a size.
    QVERIFY(parseNodeConfig(QStringLiteral("1;1;Hall;1;2;1920;1080; 600001;10.0.0.3#0#0#1920#1080,"
                                           "bad-host#1920#0#1920#1080,#0#0#0#0,10.0.0.4#1920#0"),
                            &c));
    const QList<Programming> p = reprogramming(c);
    // The host name and the empty address drop out; the two that remain keep their order.
    QCOMPARE(p.size(), 2);
    QCOMPARE(p.at(0).address, QStringLiteral("10.0.0.3"));
    // The total comes from the grid, not from the windows: 2 columns of 1920 make 3840, and 1 row
    // of 1080 stays 1080.
    QCOMPARE(p.at(0).setVideoWall, QStringLiteral("{SetVideoWall;600001;3840,1080;0,0,1920,1080}"));
    QCOMPARE(p.at(0).setWindows, QStringLiteral("{SetWindows;600001;}"));
    // A missing size does not stop programming; width and height are sent as zero.
    QCOMPARE(p.at(1).setVideoWall, QStringLiteral("{SetVideoWall;600001;3840,1080;1920,0,0,0}"));
}

// Runs without an application object. The include below brings in the meta-object code, which a
// Q_OBJECT class defined in a source file needs.
QTEST_APPLESS_MAIN(TestWallConfigCodec)
#include "tst_wallconfigcodec.moc"
