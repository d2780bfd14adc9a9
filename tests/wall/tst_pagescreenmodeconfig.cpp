/*
 * Checks how screen modes and splice wall bindings become text entries in an INI file and come
 * back into an MScreenGroupManage. The parser and formatter tests work on strings alone; the later
 * ones fill the file through saveScreenModeConfig, IniArray or QSettings, load it with apply or
 * IniArray::read, and compare the model's getters or the raw keys. They share one relative file
 * path, so the switch to a temporary directory in initTestCase has to come first. The config
 * folder is removed before each test, so no test relies on what another one stored.
 */
#include <QtTest>
#include <QTemporaryDir>

#include "iniarray.h"
#include "mscreengroupmanage.h"
#include "pagescreenmodeconfig.h"

using namespace PageScreenModeConfig;

namespace {

// The public constructor gives each test its own instance, so a save and the read that follows can
// use two separate models and a value found in the second must have come from the file.
class FreshModel : public MScreenGroupManage
{
public:
    FreshModel() { }
};

// Resolved against the current directory at the moment of use, not at start-up. Before
// initTestCase has run it would point into the folder the program was started from.
const QString kFile = QStringLiteral("config/PageScreenModeConfig.dat");

// Flattens the items into one string so that a single comparison covers their number, order and
// all three fields. An empty list gives an empty string.
QString modeItemsText(const QList<ModeItem> &items)
{
    QStringList out;
    for (const ModeItem &i : items)
        out << QStringLiteral("%1|%2|%3").arg(i.group).arg(i.key).arg(i.text);
    // Within each item the text goes in by the last arg() call, so a "%1" inside a text would stay
    // as it is instead of being taken for a marker.
    return out.join(QLatin1Char(' '));
}

SCREEN_MAP_CONF wall(int uuid, const QStringList &bound, const QStringList &perScreen)
{
    SCREEN_MAP_CONF w;
    w.screenGroupType = VWP::SPLICESCREEN;
    w.nSpliceWidth = 3840;
    w.nSpliceHeight = 2160;
    w.nSpliceUuid = uuid;
    w.nBindIp = QStringLiteral("224.168.1.1");
    w.bindIpList = bound;
    w.strBindName = QStringLiteral("Hall");
    w.layout = QStringLiteral("2x2");
    w.allBindIpList = perScreen;
    return w;
}

// Array contents as stored: entry number -> value, plus the size key.
QMap<QString, QString> arrayOf(const QString &array)
{
    QSettings s(kFile, QSettings::IniFormat);
    s.beginGroup(array);
    QMap<QString, QString> out;
    // allKeys() also returns nested keys, relative to the open group: an entry shows up as
    // "1/screenModeData" and its count as "size". Leftover keys beyond the count are therefore
    // seen too, which IniArray::read would not reveal.
    for (const QString &k : s.allKeys())
        out.insert(k, s.value(k).toString());
    s.endGroup();
    return out;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". The temporary directory is a member, so it lasts as long as the test object and is
// removed with it.
class TestPageScreenModeConfig : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // A failure here ends the run before any test starts, so init() can't delete a config folder
    // in the starting directory.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    // Runs before every data row as well as every plain test. A folder that does not exist yet is
    // no error.
    void init() { QDir(QStringLiteral("config")).removeRecursively(); }

    // An entry is a run of items, each closed by ';' and made of group, key and text divided by
    // ','. Text after the last ';' does not count as an item.
    void parseModeEntry_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("items");
        QTest::newRow("two items") << "1,1,2x3;2,1,1x1;"
                                   << "1|1|2x3 2|1|1x1";
        QTest::newRow("no final separator loses the last item") << "1,1,2x3;2,1,1x1"
                                                                << "1|1|2x3";
        // "1,1" has two fields where three are needed. It is dropped alone; parsing goes on and
        // still delivers "2,3,4x4".
        QTest::newRow("short item skipped") << "1,1;2,3,4x4;"
                                            << "2|3|4x4";
        QTest::newRow("extra fields ignored") << "1,2,3x3,junk;"
                                              << "1|2|3x3";
        QTest::newRow("empty text kept") << "1,2,;"
                                         << "1|2|";
        // The parser does not refuse numbers it can't read, nor check ranges. Group and key become
        // 0 and the item is returned, so leaving out unusable items is up to apply.
        QTest::newRow("non-numbers read 0") << "a,b,2x2;"
                                            << "0|0|2x2";
        QTest::newRow("empty value") << ""
                                     << "";
        QTest::newRow("only separators") << ";;;"
                                         << "";
    }
    void parseModeEntry()
    {
        QFETCH(QString, value);
        QFETCH(QString, items);
        // The qualifier is needed in spite of the using directive: inside the class the plain name
        // finds this test slot first and hides the namespace function.
        QCOMPARE(modeItemsText(PageScreenModeConfig::parseModeEntry(value)), items);
    }

    // Separators inside a text are swapped for their full-width forms, which keeps the item at
    // three fields: "2,3" is stored as "2，3". The swap is not undone on reading.
    void formatModeEntry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "2x3"
                               << "2x3";
        QTest::newRow("comma") << "2,3" << QString::fromUtf8("2，3");
        QTest::newRow("semicolon") << "2;3" << QString::fromUtf8("2；3");
    }
    void formatModeEntry()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QMap<int, QString> modes;
        // Key 5 goes in before key 2, yet the expected value lists 2 first, because the map is
        // walked in key order.
        modes.insert(5, QStringLiteral("1x1"));
        modes.insert(2, text);
        const QString value = PageScreenModeConfig::formatModeEntry(7, modes);
        QCOMPARE(value, QStringLiteral("7,2,%1;7,5,1x1;").arg(stored));
        // Reading back is compared with the stored form, not with the original text, since a
        // full-width separator stays full-width.
        QCOMPARE(modeItemsText(PageScreenModeConfig::parseModeEntry(value)),
                 QStringLiteral("7|2|%1 7|5|1x1").arg(stored));
        // A group without modes gives an empty string, which the save takes as "no entry";
        // saveAndReadBack depends on this when group 2 uses up no entry number.
        QCOMPARE(PageScreenModeConfig::formatModeEntry(7, QMap<int, QString>()), QString());
    }

    void parseSpliceWallEntry_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("bound");
        QTest::addColumn<QStringList>("perScreen");
        QTest::newRow("full") << "3,2#3840#2160#17#224.168.1.1#10.0.0.1$10.0.0.2$#Hall#2x2#10.0.0.1$-1$$10.0.0.2$"
                              << true << QStringList{"10.0.0.1", "10.0.0.2"}
                              << QStringList{"10.0.0.1", "-1", "", "10.0.0.2"};
        // An empty field is a list without items, while "$" in the next row is a list with one
        // empty item. The two must stay distinct, as the per-screen list keeps its empty places.
        QTest::newRow("empty lists") << "3,0#1920#1080#-1####1x1#" << true << QStringList{} << QStringList{};
        QTest::newRow("one empty per-screen item")
            << "3,0#1920#1080#-1####1x1#$" << true << QStringList{} << QStringList{""};
        QTest::newRow("tenth field ignored")
            << "3,0#1920#1080#-1#ip#a$#n#1x1#b$#extra" << true << QStringList{"a"} << QStringList{"b"};
        // Here the per-screen list is missing altogether. That refuses the record, unlike a ninth
        // field that is present but empty.
        QTest::newRow("eight fields") << "3,0#1920#1080#-1#ip#a$#n#1x1" << false << QStringList{} << QStringList{};
        // The comma after the group must be the only one. A second one, even inside the name,
        // makes the whole record unusable, which is why the formatter replaces commas in names.
        QTest::newRow("comma in the record")
            << "3,0#1920#1080#-1#ip#a$#Hall, east#1x1#b$" << false << QStringList{} << QStringList{};
        QTest::newRow("no comma") << "3" << false << QStringList{} << QStringList{};
        QTest::newRow("empty") << "" << false << QStringList{} << QStringList{};
    }
    void parseSpliceWallEntry()
    {
        QFETCH(QString, value);
        QFETCH(bool, ok);
        QFETCH(QStringList, bound);
        QFETCH(QStringList, perScreen);
        SpliceWallEntry entry;
        QCOMPARE(PageScreenModeConfig::parseSpliceWallEntry(value, &entry), ok);
        // For a refused record just the return value is tested, so the lists in those rows are
        // fillers.
        if (!ok)
            return;
        // The group is no column, so every row that expects success has to start with "3,".
        QCOMPARE(entry.group, 3);
        QCOMPARE(entry.bindIpList, bound);
        QCOMPARE(entry.allBindIpList, perScreen);
    }

    void spliceWallEntryFields()
    {
        SpliceWallEntry entry;
        QVERIFY(PageScreenModeConfig::parseSpliceWallEntry(
            QStringLiteral("4,2#3840#2160#17#224.168.1.1#10.0.0.1$#Hall#2x2#10.0.0.1$-1$"), &entry));
        SCREEN_MAP_CONF conf;
        // The group's own size is set to values unlike the 3840 and 2160 of the entry, so copying
        // the wall size into the wrong fields would show.
        conf.nWidth = 1280;
        conf.nHeight = 720;
        entry.applyTo(conf);
        QCOMPARE(conf.screenGroupType, int(VWP::SPLICESCREEN));
        QCOMPARE(conf.nSpliceWidth, 3840);
        QCOMPARE(conf.nSpliceHeight, 2160);
        QCOMPARE(conf.nSpliceUuid, 17);
        QCOMPARE(conf.nBindIp, QStringLiteral("224.168.1.1"));
        QCOMPARE(conf.strBindName, QStringLiteral("Hall"));
        QCOMPARE(conf.layout, QStringLiteral("2x2"));
        // Not in the entry: the group's own values stay.
        QCOMPARE(conf.nWidth, 1280);
        QCOMPARE(conf.nHeight, 720);
    }

    void formatSpliceWallEntry_data()
    {
        QTest::addColumn<SCREEN_MAP_CONF>("conf");
        QTest::addColumn<QString>("value");
        // The two lists are treated differently: the empty bound address is left out, while the
        // per-screen list keeps its empty item and so its count of four.
        QTest::newRow("full") << wall(17, {"10.0.0.1", "", "10.0.0.2"}, {"10.0.0.1", "-1", "", "10.0.0.2"})
                              << "6,2#3840#2160#17#224.168.1.1#10.0.0.1$10.0.0.2$#Hall#2x2#10.0.0.1$-1$$10.0.0.2$";
        // A wall is written only if it has at least one non-empty bound address and a per-screen
        // list with items. These three rows each break one of the conditions and expect an empty
        // string.
        QTest::newRow("no bound address") << wall(17, {}, {"10.0.0.1"}) << "";
        QTest::newRow("only empty bound addresses") << wall(17, {"", ""}, {"10.0.0.1"}) << "";
        QTest::newRow("no per-screen list") << wall(17, {"10.0.0.1"}, {}) << "";
        // The name holds all four separators of the format. Left as they are, '#' would shift the
        // later fields and ',' would get the record refused.
        SCREEN_MAP_CONF named = wall(5, {"10.0.0.1"}, {"10.0.0.1"});
        named.strBindName = QStringLiteral("A,B#C$D;E");
        QTest::newRow("separators in the name")
            << named << QString::fromUtf8("6,2#3840#2160#5#224.168.1.1#10.0.0.1$#A，B＃C＄D；E#2x2#10.0.0.1$");
    }
    void formatSpliceWallEntry()
    {
        QFETCH(SCREEN_MAP_CONF, conf);
        QFETCH(QString, value);
        QCOMPARE(PageScreenModeConfig::formatSpliceWallEntry(6, conf), value);
        // Nothing is stored for an empty value, and the parser refuses an empty record, so there
        // is no way back to test.
        if (value.isEmpty())
            return;
        SpliceWallEntry entry;
        QVERIFY(PageScreenModeConfig::parseSpliceWallEntry(value, &entry));
        QCOMPARE(entry.group, 6);
        QCOMPARE(entry.nSpliceUuid, conf.nSpliceUuid);
        QCOMPARE(entry.allBindIpList, conf.allBindIpList);
        // The expectation drops empty bound addresses just as the formatter does; the per-screen
        // list above is compared unchanged.
        QStringList nonEmpty = conf.bindIpList;
        nonEmpty.removeAll(QString());
        QCOMPARE(entry.bindIpList, nonEmpty);
    }

    // What saveScreenModeConfig writes, the reader takes back as it was.
    void saveAndReadBack()
    {
        FreshModel out;
        out.setScreenMode(1, 1, QStringLiteral("2x3"));
        // 64 is the largest key the reader takes; readerSkipsBadEntries shows 65 being left out.
        out.setScreenMode(1, 64, QStringLiteral("1x4"));
        out.setScreenMode(3, 2, QStringLiteral("3x3"));
        out.setSplitWindowMode(2, 1, QStringLiteral("2x2"));
        out.setSpliceWallConf(1, wall(11, {"10.0.0.1", "10.0.0.2"}, {"10.0.0.1", "-1", "10.0.0.2", "-1"}));
        // Group 2 gets no wall entry: the wall entries are numbered 1, 2 all the same.
        out.setSpliceWallConf(2, wall(12, {}, {"-1"}));
        SCREEN_MAP_CONF third = wall(13, {"10.0.0.3"}, {"10.0.0.3"});
        third.strBindName = QString::fromUtf8("东厅,一号#2");
        out.setSpliceWallConf(3, third);
        out.saveScreenModeConfig();

        // All modes of a group share one entry, and entries are numbered without gaps. Group 3
        // therefore lands in entry 2, and its group is known only from the text "3,2,3x3;".
        QMap<QString, QString> screenModes = arrayOf(QStringLiteral("ScreenMode"));
        QCOMPARE(screenModes.value(QStringLiteral("size")), QStringLiteral("2"));
        QCOMPARE(screenModes.value(QStringLiteral("1/screenModeData")), QStringLiteral("1,1,2x3;1,64,1x4;"));
        QCOMPARE(screenModes.value(QStringLiteral("2/screenModeData")), QStringLiteral("3,2,3x3;"));
        QCOMPARE(arrayOf(QStringLiteral("SplitWindowMode")).value(QStringLiteral("1/splitWindowModeData")),
                 QStringLiteral("2,1,2x2;"));
        QMap<QString, QString> walls = arrayOf(QStringLiteral("spliceWallConfig"));
        // The map sorts its keys as text, so the numbered ones come before "size". The exact list
        // also proves that no third wall entry was written.
        QCOMPARE(walls.keys(), QStringList({"1/spliceWallData", "2/spliceWallData", "size"}));
        QVERIFY(walls.value(QStringLiteral("1/spliceWallData")).startsWith(QStringLiteral("1,")));
        QVERIFY(walls.value(QStringLiteral("2/spliceWallData")).startsWith(QStringLiteral("3,")));

        FreshModel in;
        in.addIp(QStringLiteral("10.9.9.9")); // replaced by the reader
        // The file does not hold a group's own width and height. They are set on the reading model
        // so that the checks below can tell whether apply leaves them alone.
        SCREEN_MAP_CONF ownSize = in.getGroupSpliceWallConf(1);
        ownSize.nWidth = 1280;
        ownSize.nHeight = 720;
        in.setSpliceWallConf(1, ownSize);
        {
            QSettings s(kFile, QSettings::IniFormat);
            PageScreenModeConfig::apply(s, in);
        }
        QCOMPARE(in.getScreenMode(1, 1), QStringLiteral("2x3"));
        QCOMPARE(in.getScreenMode(1, 64), QStringLiteral("1x4"));
        QCOMPARE(in.getScreenMode(3, 2), QStringLiteral("3x3"));
        QCOMPARE(in.getSplitWindowMode(2, 1), QStringLiteral("2x2"));
        // Group 1 has no split window mode in the file, so the getter answers with its default.
        QCOMPARE(in.getSplitWindowMode(1, 1), QStringLiteral("1x1"));

        const SCREEN_MAP_CONF w1 = in.getGroupSpliceWallConf(1);
        QCOMPARE(w1.screenGroupType, int(VWP::SPLICESCREEN));
        QCOMPARE(w1.nSpliceUuid, 11);
        QCOMPARE(w1.nSpliceWidth, 3840);
        QCOMPARE(w1.nSpliceHeight, 2160);
        QCOMPARE(w1.nBindIp, QStringLiteral("224.168.1.1"));
        QCOMPARE(w1.bindIpList, QStringList({"10.0.0.1", "10.0.0.2"}));
        QCOMPARE(w1.allBindIpList, QStringList({"10.0.0.1", "-1", "10.0.0.2", "-1"}));
        QCOMPARE(w1.strBindName, QStringLiteral("Hall"));
        QCOMPARE(w1.layout, QStringLiteral("2x2"));
        QCOMPARE(w1.nWidth, 1280);
        QCOMPARE(w1.nHeight, 720);
        // A wall without bound addresses is not saved, so the reading model still has -1 here and
        // not the 12 given above.
        QCOMPARE(in.getGroupSpliceWallConf(2).nSpliceUuid, -1);
        // A name with separators still binds its wall; they come back full-width.
        QCOMPARE(in.getGroupSpliceWallConf(3).nSpliceUuid, 13);
        QCOMPARE(in.getGroupSpliceWallConf(3).strBindName, QString::fromUtf8("东厅，一号＃2"));
        QCOMPARE(in.getIpList(), QStringList({"10.0.0.1", "10.0.0.2", "10.0.0.3"}));
    }

    void saveKeepsOtherArraysAndDropsOldEntries()
    {
        {
            QSettings s(kFile, QSettings::IniFormat);
            IniArray::rewrite(s, QStringLiteral("ScreenMode"), QStringLiteral("screenModeData"),
                              {"1,1,9x9;", "2,1,9x9;", "3,1,9x9;", "4,1,9x9;"});
            IniArray::rewrite(s, QStringLiteral("InputSourceMap"), QStringLiteral("InputSourceMapData"),
                              {"uuid-a,1", "uuid-b,2"});
            IniArray::rewrite(s, QStringLiteral("OutIpMapId"), QStringLiteral("OutIpMapIdData"), {"10.0.0.7,3"});
            // This array's name begins with "SplitWindowMode", which the save does rewrite.
            // Clearing by name prefix instead of by exact group would lose it.
            IniArray::rewrite(s, QStringLiteral("SplitWindowModeLayout"), QStringLiteral("LayoutMode"), {"2x2"});
            // Entry 5 lies beyond the stored size of 4, so overwriting or removing entries up to
            // the size would leave it behind.
            s.setValue(QStringLiteral("ScreenMode/5/screenModeData"), QStringLiteral("stale"));
        }
        const QMap<QString, QString> inputsBefore = arrayOf(QStringLiteral("InputSourceMap"));
        const QMap<QString, QString> outBefore = arrayOf(QStringLiteral("OutIpMapId"));
        const QMap<QString, QString> layoutBefore = arrayOf(QStringLiteral("SplitWindowModeLayout"));

        FreshModel m;
        m.setScreenMode(2, 1, QStringLiteral("1x2"));
        m.saveScreenModeConfig();

        // The whole key set is compared, so a single old key left in the array fails the test.
        QMap<QString, QString> expected;
        expected.insert(QStringLiteral("1/screenModeData"), QStringLiteral("2,1,1x2;"));
        expected.insert(QStringLiteral("size"), QStringLiteral("1"));
        QCOMPARE(arrayOf(QStringLiteral("ScreenMode")), expected);
        // An array with nothing to store is still written, as a lone size of 0.
        QMap<QString, QString> empty;
        empty.insert(QStringLiteral("size"), QStringLiteral("0"));
        QCOMPARE(arrayOf(QStringLiteral("SplitWindowMode")), empty);
        QCOMPARE(arrayOf(QStringLiteral("spliceWallConfig")), empty);
        QCOMPARE(arrayOf(QStringLiteral("InputSourceMap")), inputsBefore);
        QCOMPARE(arrayOf(QStringLiteral("OutIpMapId")), outBefore);
        QCOMPARE(arrayOf(QStringLiteral("SplitWindowModeLayout")), layoutBefore);
    }

    void readerSkipsBadEntries()
    {
        {
            QSettings s(kFile, QSettings::IniFormat);
            // The size is given up front, so 5 is stored although entry 2 stays without keys.
            // Indexes here count from 0 but the stored keys from 1: index 2 becomes "3/other".
            s.beginWriteArray(QStringLiteral("spliceWallConfig"), 5);
            s.setArrayIndex(0);
            s.setValue(QStringLiteral("spliceWallData"), QStringLiteral("1,0#1920#1080#21#ip#10.0.0.1$#a#1x1#$"));
            // entry 2 holds no keys
            s.setArrayIndex(2);
            s.setValue(QStringLiteral("other"), QStringLiteral("x")); // lacks the value: skipped
            s.setArrayIndex(3);
            s.setValue(QStringLiteral("spliceWallData"), QStringLiteral("2,0#1920#1080#22#ip#10.0.0.2$#a, b#1x1#$"));
            s.setArrayIndex(4);
            s.setValue(QStringLiteral("spliceWallData"), QStringLiteral("35,0#1920#1080#23#ip#10.0.0.3$#a#1x1#$"));
            s.endArray();
            s.beginWriteArray(QStringLiteral("ScreenMode"), 2);
            s.setArrayIndex(1);
            // Entry 1 of this array has no value, and the reader must still reach entry 2. Of the
            // two items for group 1, key 65 is out of range and key 2 is taken, which leaves one
            // mode in its map.
            s.setValue(QStringLiteral("screenModeData"), QStringLiteral("0,1,2x2;1,65,2x2;1,2,3x1;35,1,2x2;"));
            s.endArray();
        }
        FreshModel m;
        QSettings s(kFile, QSettings::IniFormat);
        PageScreenModeConfig::apply(s, m);
        QCOMPARE(m.getGroupSpliceWallConf(1).nSpliceUuid, 21);
        QCOMPARE(m.getGroupSpliceWallConf(2).nSpliceUuid, -1);
        QCOMPARE(m.getScreenMode(1, 2), QStringLiteral("3x1"));
        QCOMPARE(m.getGroupConf(1).screenModeMap.size(), 1);
        QVERIFY(m.getIpList().contains(QStringLiteral("10.0.0.1")));
        // A refused wall must not leave its address in the list either.
        QVERIFY(!m.getIpList().contains(QStringLiteral("10.0.0.2")));
    }

    void secondReadReplacesTheAddressList()
    {
        FreshModel m;
        m.setScreenMode(4, 1, QStringLiteral("kept"));
        m.setSpliceWallConf(4, wall(44, {"10.0.0.4"}, {"10.0.0.4"}));
        {
            QSettings s(kFile, QSettings::IniFormat);
            // Writing and reading go through the same QSettings object, so each apply sees the new
            // values at once. It also has to leave no group open, or the next rewrite would land
            // under the wrong path.
            IniArray::rewrite(s, QStringLiteral("spliceWallConfig"), QStringLiteral("spliceWallData"),
                              {"1,0#1920#1080#1#ip#10.0.0.1$#a#1x1#$"});
            PageScreenModeConfig::apply(s, m);
            IniArray::rewrite(s, QStringLiteral("spliceWallConfig"), QStringLiteral("spliceWallData"),
                              {"2,0#1920#1080#2#ip#10.0.0.2$#a#1x1#$"});
            IniArray::rewrite(s, QStringLiteral("ScreenMode"), QStringLiteral("screenModeData"), {"2,1,2x2;"});
            PageScreenModeConfig::apply(s, m);
        }
        // The list holds the addresses of the latest read alone, while groups 1 and 4 keep their
        // walls. It can thus lack an address that a group is still bound to.
        QCOMPARE(m.getIpList(), QStringList({"10.0.0.2"}));
        QCOMPARE(m.getGroupSpliceWallConf(1).nSpliceUuid, 1); // not named again: kept
        QCOMPARE(m.getGroupSpliceWallConf(2).nSpliceUuid, 2);
        QCOMPARE(m.getGroupSpliceWallConf(4).nSpliceUuid, 44);
        QCOMPARE(m.getScreenMode(4, 1), QStringLiteral("kept"));
        QCOMPARE(m.getScreenMode(2, 1), QStringLiteral("2x2"));
    }

    void damagedSizeReadsOnlyStoredEntries()
    {
        {
            QSettings s(kFile, QSettings::IniFormat);
            s.setValue(QStringLiteral("ScreenMode/3/screenModeData"), QStringLiteral("1,1,2x2;"));
            // The count claims two billion entries but just entry 3 exists. Walking the stored
            // keys gives that one value at once, where counting up to the size would seem to hang.
            s.setValue(QStringLiteral("ScreenMode/size"), 2000000000);
            s.setValue(QStringLiteral("SplitWindowMode/1/splitWindowModeData"), QStringLiteral("1,1,3x3;"));
            s.setValue(QStringLiteral("SplitWindowMode/size"), -5);
        }
        QSettings s(kFile, QSettings::IniFormat);
        QCOMPARE(IniArray::read(s, QStringLiteral("ScreenMode"), QStringLiteral("screenModeData")),
                 QStringList({"1,1,2x2;"}));
        // A negative size means an empty array, even though entry 1 is stored.
        QVERIFY(IniArray::read(s, QStringLiteral("SplitWindowMode"), QStringLiteral("splitWindowModeData")).isEmpty());
    }

    void missingFileChangesNothing()
    {
        FreshModel m;
        m.addIp(QStringLiteral("10.0.0.1"));
        QSettings s(kFile, QSettings::IniFormat);
        PageScreenModeConfig::apply(s, m);
        QVERIFY(m.getIpList().isEmpty()); // the reader always starts the list afresh
        QCOMPARE(m.getScreenMode(1, 1), QStringLiteral("1x1"));
        QCOMPARE(m.getGroupSpliceWallConf(1).nSpliceUuid, -1);
    }

    // Any bytes in the value: the parsers never fail hard.
    void parsersTakeAnyText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("separators only") << ",,,###$$$;;;";
        // Both numbers are too large for an int, one in the place of the group and one in the
        // place of the key.
        QTest::newRow("huge numbers") << "99999999999999999999,1,x;1,99999999999999999999,x;";
        // The explicit length is needed because the first character is a NUL, which would
        // otherwise end the text at once. 10 covers the nine characters and the closing NUL.
        QTest::newRow("nul and controls") << QString::fromLatin1("\0\1\2,\n#\r$;", 10);
        // One comma and nine fields get this text past the form checks, so the unpaired surrogate
        // reaches the conversion of the group number.
        QTest::newRow("surrogate half") << QString(QChar(0xD800)) + ",1#2#3#4#5#6#7#8#9";
    }
    // No result is compared: the test passes if both parsers return.
    void parsersTakeAnyText()
    {
        QFETCH(QString, value);
        PageScreenModeConfig::parseModeEntry(value);
        SpliceWallEntry entry;
        PageScreenModeConfig::parseSpliceWallEntry(value, &entry);
    }
};

// Sets up an application object without a GUI, so these tests need no display. The moc file is
// included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPageScreenModeConfig)
#include "tst_pagescreenmodeconfig.moc"
