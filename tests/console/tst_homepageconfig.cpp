// The home page's reading of the stored wall layouts, wall records, node numbering
// and scene tours ("config/PageScreenModeConfig.dat", "config/SencePoll_Config.dat").
#include "broadcastingwindow.h"
#include "homepagewidget.h"
#include "mscreengroupmanage.h"
#include "msencemanage.h"
#include "msubcardmanage.h"
#include "scenepollfile.h"
#include "udpcommunication.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Removing the array first keeps entries of a longer earlier list from surviving past the new end.
// With an empty list, endArray records a size of 0.
void writeArray(QSettings &s, const QString &array, const QString &key, const QStringList &values)
{
    s.remove(array);
    s.beginWriteArray(array);
    for (int i = 0; i < values.size(); ++i) {
        s.setArrayIndex(i);
        // A QString holding commas or semicolons is quoted in the INI file, so it reads back as
        // one string and not as a list.
        s.setValue(key, values.at(i));
    }
    s.endArray();
}

// Flattens a scene to one string so that whole lists can go through QCOMPARE. The interval comes
// before the group here, while a stored entry has the preset name and number, then the interval,
// then the group.
QString sceneLine(const SENCE_CONF &s)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(s.id)
        .arg(s.strName)
        .arg(s.CheckStatus)
        .arg(s.pollInterval)
        .arg(s.nIndexScreenGroup)
        .arg(s.strPlanGroupName)
        .arg(s.nPlanGroup);
}

} // namespace

// The slots depend on their order. readsEveryArray writes both files and fills the shared models,
// secondReadAfterImport overwrites parts of the files and checks what the models kept, and
// missingFiles removes the files. tourSettingsRoundTrip then clears the scene groups and has the
// dialog write a new tour file.
class TestHomePageConfig : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void scenePollEntry_data();
    void scenePollEntry();
    void readsEveryArray();
    void secondReadAfterImport();
    void missingFiles();
    void tourSettingsRoundTrip();

private:
    QTemporaryDir m_dir;
    HomePageWidget *home = nullptr;
};

void TestHomePageConfig::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // QSettings and the dialog's save find the directory ready, and missingFiles can tell whether
    // a read created a file in it.
    QVERIFY(QDir().mkpath("config"));
    home = HomePageWidget::getInstance();
}

void TestHomePageConfig::cleanupTestCase()
{
    delete home;
}

void TestHomePageConfig::scenePollEntry_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("scenes"); // id|name|check|interval|group|preset name|preset number
    // The first item splits at "#" into id 5, name, check 2, preset name, preset number 4,
    // interval 30 and group 1. The stored preset "预案组3", number 4, is not taken over: the scene
    // comes out with "预案组1" and 1.
    QTest::newRow("two scenes") << QStringLiteral("5#早班#2#预案组3#4#30#1;6#晚班#0#预案组1#1#0#1")
                                << QStringList{"5|早班|2|30|1|预案组1|1", "6|晚班|0|0|1|预案组1|1"};
    // The first item has six fields and is dropped, but the item after it is still read.
    QTest::newRow("short item skipped") << QStringLiteral("5#a#2#p#1#30;6#b#2#p#1#30#2")
                                        << QStringList{"6|b|2|30|2|预案组1|1"};
    QTest::newRow("fields past the seventh ignored")
        << QStringLiteral("5#a#2#p#1#30#2#junk#more") << QStringList{"5|a|2|30|2|预案组1|1"};
    QTest::newRow("empty items skipped") << QStringLiteral(";5#a#0#p#1#0#3;;") << QStringList{"5|a|0|0|3|预案组1|1"};
    // parseEntry does no range check, so a scene with id 0 and group 0 is still returned.
    QTest::newRow("non-numbers read 0") << QStringLiteral("x#a#y#p#1#z#w") << QStringList{"0|a|0|0|0|预案组1|1"};
    QTest::newRow("empty") << QString() << QStringList{};
}

void TestHomePageConfig::scenePollEntry()
{
    QFETCH(QString, value);
    QFETCH(QStringList, scenes);
    QStringList got;
    for (const SENCE_CONF &s : ScenePollFile::parseEntry(value))
        got << sceneLine(s);
    QCOMPARE(got, scenes);
}

void TestHomePageConfig::readsEveryArray()
{
    {
        // Both files are written in scopes of their own, so they are on disk before readConfg
        // opens them.
        QSettings s("config/PageScreenModeConfig.dat", QSettings::IniFormat);
        // One value packs several entries, each closed by ";". The two leading numbers are the
        // arguments of getScreenMode, so "3,2,4x4;" is what getScreenMode(3, 2) returns.
        writeArray(s, "ScreenMode", "screenModeData", {"1,1,2x3;2,1,1x1;", "3,2,4x4;3,3,2x2"});
        writeArray(s, "SplitWindowMode", "splitWindowModeData", {"1,1,3x3;"});
        // The fields between "#" are group and type, width, height, number, bind address, bound
        // addresses, name, layout and all addresses. In "1,2" the group is 1 and the type 2. Each
        // address ends in "$", and the last "$" must not add an empty address.
        writeArray(s, "spliceWallConfig", "spliceWallData",
                   {"1,2#3840#2160#600001#224.168.1.1#10.0.0.1$10.0.0.2$#大厅#2x2#10.0.0.1$10.0.0.2$-1$",
                    "2,2#1920#1080#600002#ip#10.0.0.3$#名,字#1x1#10.0.0.3$", // "," anywhere: skipped
                    "40,0#1920#1080#600003#ip#10.0.0.4$#外#1x1#$"});         // group out of range
        writeArray(s, "InputSourceMap", "InputSourceMapData", {"uuid-a,3", "uuid-b,7", "uuid-c"});
        writeArray(s, "OutIpMapId", "OutIpMapIdData", {"10.0.0.9,4", "10.0.0.8"});
        writeArray(s, "HideOutputNode", "outputNodeUuid", {"hidden-1", "hidden-2"});
    }
    {
        QSettings s("config/SencePoll_Config.dat", QSettings::IniFormat);
        writeArray(s, "SencePollConfig", "SenceData",
                   {"5#早班#2#预案组1#1#30#1;6#晚班#0#预案组1#1#0#1", "7#夜#2#预案组1#1#10#2;200#过大#2#p#1#10#2"});
    }

    home->readConfg();

    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    QCOMPARE(model->getScreenMode(1, 1), QStringLiteral("2x3"));
    QCOMPARE(model->getScreenMode(2, 1), QStringLiteral("1x1"));
    QCOMPARE(model->getScreenMode(3, 2), QStringLiteral("4x4"));
    QCOMPARE(model->getScreenMode(3, 3), QStringLiteral("1x1")); // no final ";": lost
    QCOMPARE(model->getSplitWindowMode(1, 1), QStringLiteral("3x3"));

    const SCREEN_MAP_CONF wall = model->getGroupSpliceWallConf(1);
    QCOMPARE(wall.screenGroupType, 2);
    QCOMPARE(wall.nSpliceWidth, 3840);
    QCOMPARE(wall.nSpliceHeight, 2160);
    QCOMPARE(wall.nSpliceUuid, 600001);
    QCOMPARE(wall.nBindIp, QStringLiteral("224.168.1.1"));
    QCOMPARE(wall.bindIpList, (QStringList{"10.0.0.1", "10.0.0.2"}));
    QCOMPARE(wall.strBindName, QStringLiteral("大厅"));
    QCOMPARE(wall.layout, QStringLiteral("2x2"));
    QCOMPARE(wall.allBindIpList, (QStringList{"10.0.0.1", "10.0.0.2", "-1"}));
    QCOMPARE(QSize(wall.nWidth, wall.nHeight), QSize(1920, 1080)); // not stored: kept
    QCOMPARE(model->getGroupSpliceWallConf(2).nSpliceUuid, -1);
    // The bound addresses of every well-formed entry, even of a group the model drops.
    QCOMPARE(model->getIpList(), (QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.4"}));

    MSubCardManage *registry = MSubCardManage::getInstance();
    QCOMPARE(registry->getInputSourceIndex("uuid-a"), 3);
    QCOMPARE(registry->getInputSourceIndex("uuid-b"), 7);
    QCOMPARE(registry->getInputSourceIndex("uuid-c"), -1); // no number: left to discovery
    // The count follows the index 7 given to uuid-b, not the number of entries, which is three.
    QCOMPARE(UdpCommunication::getInstance()->nInputCount, 7);
    QCOMPARE(registry->getOutIpMapId("10.0.0.9"), 4);
    QCOMPARE(registry->outIpMapId.size(), 1);
    QCOMPARE(registry->hiddenOutputUuids, (QStringList{"hidden-1", "hidden-2"}));

    MSenceManage *scenes = MSenceManage::getInstance();
    QStringList group1;
    for (const SENCE_CONF &s : scenes->getPlanScenes(1))
        group1 << sceneLine(s);
    QCOMPARE(group1, (QStringList{"5|早班|2|30|1|预案组1|1", "6|晚班|0|0|1|预案组1|1"}));
    QCOMPARE(scenes->getPlanScenes(2).size(), 1); // scene 200 is outside 1..128
    QCOMPARE(scenes->getPlanScenes(2).first().pollInterval, 10);
}

// After a settings import: the address list is replaced, what the file names is
// overwritten, what it does not name is kept.
void TestHomePageConfig::secondReadAfterImport()
{
    {
        QSettings s("config/PageScreenModeConfig.dat", QSettings::IniFormat);
        // The array now holds this one entry, so (3, 2) is gone from the file. The model must
        // still answer 4x4 for it from the first read.
        writeArray(s, "ScreenMode", "screenModeData", {"1,1,1x2;"});
        // An empty array clears nothing either: the split mode 3x3 from the first read stays.
        writeArray(s, "SplitWindowMode", "splitWindowModeData", {});
        writeArray(s, "spliceWallConfig", "spliceWallData",
                   {"5,0#1920#1080#600005#10.0.0.7#10.0.0.7$#小厅#1x1#10.0.0.7$"});
    }
    {
        QSettings s("config/SencePoll_Config.dat", QSettings::IniFormat);
        writeArray(s, "SencePollConfig", "SenceData", {"5#改名#0#预案组1#1#0#1"});
    }
    home->readConfg();

    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    QCOMPARE(model->getScreenMode(1, 1), QStringLiteral("1x2"));
    QCOMPARE(model->getScreenMode(3, 2), QStringLiteral("4x4"));
    QCOMPARE(model->getSplitWindowMode(1, 1), QStringLiteral("3x3"));
    QCOMPARE(model->getGroupSpliceWallConf(1).nSpliceUuid, 600001);
    QCOMPARE(model->getGroupSpliceWallConf(5).nSpliceUuid, 600005);
    // Wall 1 is still in the model, yet its two addresses have left the list, which holds just
    // what this read found.
    QCOMPARE(model->getIpList(), QStringList{"10.0.0.7"});
    const QList<SENCE_CONF> plan = MSenceManage::getInstance()->getPlanScenes(1);
    // Scene 6 is no longer in the file but stays in the plan beside the renamed scene 5.
    QCOMPARE(plan.size(), 2);
    QCOMPARE(plan.first().strName, QStringLiteral("改名")); // replaced in place
    QCOMPARE(plan.last().id, 6);
}

void TestHomePageConfig::missingFiles()
{
    QVERIFY(QFile::remove("config/PageScreenModeConfig.dat"));
    QVERIFY(QFile::remove("config/SencePoll_Config.dat"));
    // A count other than 0 is planted so that the 0 checked below must come from the read itself.
    UdpCommunication::getInstance()->nInputCount = 12;
    home->readConfg();
    QCOMPARE(UdpCommunication::getInstance()->nInputCount, 0);
    QVERIFY(MScreenGroupManage::getInstance()->getIpList().isEmpty());
    QVERIFY(!QFile::exists("config/PageScreenModeConfig.dat")); // reading writes nothing
    QVERIFY(!QFile::exists("config/SencePoll_Config.dat"));
}

// What the polling dialog saves is what the page reads back at the next start.
void TestHomePageConfig::tourSettingsRoundTrip()
{
    MSenceManage *model = MSenceManage::getInstance();
    // The reads above left scenes 5 and 6 in group 1 and scene 7 in group 2. Without this they
    // would be saved along with the rows below.
    for (int g = 1; g <= 8; ++g)
        model->clearPlanScenes(g);
    // The columns are id, name, check, interval and group. The second name holds both separators
    // of the file format, "#" and ";".
    const QList<QStringList> rows = {
        {"3", "早班", "2", "15", "1"}, {"9", "a#b;c", "0", "0", "1"}, {"128", "夜", "2", "60", "8"}};
    for (const QStringList &row : rows) {
        SENCE_CONF scene;
        scene.id = row.at(0).toInt();
        scene.strName = row.at(1);
        scene.CheckStatus = row.at(2).toInt();
        scene.pollInterval = row.at(3).toInt();
        scene.nIndexScreenGroup = row.at(4).toInt();
        model->setPlanScene(scene.nIndexScreenGroup, scene);
    }
    BroadcastingWindow::saveSencePollConfig();
    // The model is emptied again after saving, so the scenes compared below can come from the file
    // alone.
    for (int g = 1; g <= 8; ++g)
        model->clearPlanScenes(g);

    home->readConfg();
    QStringList got;
    for (int g : {1, 8}) {
        for (const SENCE_CONF &s : model->getPlanScenes(g))
            got << sceneLine(s);
    }
    // "a#b;c" comes back as "a b c": each separator turns into a space, which keeps the record at
    // seven fields. The preset name and number were not set above, and the read gives "预案组1" and
    // 1.
    QCOMPARE(got, (QStringList{"3|早班|2|15|1|预案组1|1", "9|a b c|0|0|1|预案组1|1", "128|夜|2|60|8|预案组1|1"}));
}

QTEST_MAIN(TestHomePageConfig)
#include "tst_homepageconfig.moc"
