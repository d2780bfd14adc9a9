#include <QtTest>
#include <QTemporaryDir>

#include "iniarray.h"
#include "msencemanage.h"

namespace {

class FreshScenes : public MSenceManage
{
public:
    FreshScenes() { }
};

SENCE_CONF scene(int group, int id, const QString &name, const QStringList &previews = {})
{
    SENCE_CONF s;
    s.nIndexScreenGroup = group;
    s.id = id;
    s.strName = name;
    s.previewList = previews;
    return s;
}

QString describe(const QList<SENCE_CONF> &list)
{
    QStringList out;
    for (const SENCE_CONF &s : list)
        out << QStringLiteral("%1:%2").arg(s.id).arg(s.strName);
    return out.join(QLatin1Char(' '));
}

// The three per-group lists share their rules; a table column picks one.
struct SceneList
{
    void (MSenceManage::*set)(int, const SENCE_CONF &);
    SENCE_CONF (MSenceManage::*get)(int) const;
    void (MSenceManage::*del)(int);
    void (MSenceManage::*clear)(int);
    QList<SENCE_CONF> (*groupList)(const MSenceManage &, int);
};

const SceneList kLists[] = {
    {&MSenceManage::setScene, &MSenceManage::getScene, &MSenceManage::delScene, &MSenceManage::clearScenes,
     [](const MSenceManage &m, int g) { return m.getScenes(g); }},
    {&MSenceManage::setPlanScene, &MSenceManage::getPlanScene, &MSenceManage::delPlanScene,
     &MSenceManage::clearPlanScenes, [](const MSenceManage &m, int g) { return m.getPlanScenes(g); }},
    {&MSenceManage::setPreviewScene, &MSenceManage::getPreviewScene, &MSenceManage::delPreviewScene,
     &MSenceManage::clearPreviewScenes, [](const MSenceManage &m, int g) { return m.getPreviewSceneMap().value(g); }},
};

const QString kFile = QStringLiteral("config/PreviewSence_Config.dat");

} // namespace

class TestMSenceManage : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    void addListColumn() { QTest::addColumn<int>("list"); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    void init() { QDir(QStringLiteral("config")).removeRecursively(); }

    void singletonIsOne() { QCOMPARE(MSenceManage::getInstance(), MSenceManage::getInstance()); }

    void lists_data()
    {
        addListColumn();
        QTest::newRow("scenes") << 0;
        QTest::newRow("plan scenes") << 1;
        QTest::newRow("preview scenes") << 2;
    }

    void replaceInPlace_data() { lists_data(); }
    void replaceInPlace()
    {
        QFETCH(int, list);
        const SceneList &l = kLists[list];
        FreshScenes m;
        (m.*l.set)(2, scene(2, 5, QStringLiteral("first")));
        (m.*l.set)(2, scene(2, 6, QStringLiteral("other")));
        (m.*l.set)(2, scene(2, 5, QStringLiteral("second")));
        QCOMPARE(describe(l.groupList(m, 2)), QStringLiteral("5:second 6:other"));
    }

    void ranges_data()
    {
        addListColumn();
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("accepted");
        for (int list = 0; list < 3; ++list) {
            const QByteArray p = QByteArray::number(list) + " ";
            QTest::newRow(p + "group 0") << list << 0 << 5 << false;
            QTest::newRow(p + "group 1") << list << 1 << 5 << true;
            QTest::newRow(p + "group 34") << list << 34 << 5 << true;
            QTest::newRow(p + "group 35") << list << 35 << 5 << false;
            QTest::newRow(p + "scene 0") << list << 1 << 0 << false;
            QTest::newRow(p + "scene 1") << list << 1 << 1 << true;
            QTest::newRow(p + "scene 128") << list << 1 << 128 << true;
            QTest::newRow(p + "scene 129") << list << 1 << 129 << false;
        }
    }
    void ranges()
    {
        QFETCH(int, list);
        QFETCH(int, group);
        QFETCH(int, id);
        QFETCH(bool, accepted);
        const SceneList &l = kLists[list];
        FreshScenes m;
        (m.*l.set)(group, scene(group, id, QStringLiteral("s")));
        QCOMPARE(l.groupList(m, group).size(), accepted ? 1 : 0);
        m.setDeviceSceneId(group, id);
        QCOMPARE(m.getDeviceSceneIds(group), accepted ? QList<int>{id} : QList<int>{});
    }

    void lookupAcrossGroups_data() { lists_data(); }
    void lookupAcrossGroups()
    {
        QFETCH(int, list);
        const SceneList &l = kLists[list];
        FreshScenes m;
        (m.*l.set)(2, scene(2, 5, QStringLiteral("in two")));
        (m.*l.set)(3, scene(3, 5, QStringLiteral("in three")));
        (m.*l.set)(9, scene(9, 7, QStringLiteral("in nine")));
        // The highest of groups 1..8 wins.
        QCOMPARE((m.*l.get)(5).strName, QStringLiteral("in three"));
        QCOMPARE((m.*l.get)(5).nIndexScreenGroup, 3);
        // Groups above 8 are not searched.
        QCOMPARE((m.*l.get)(7).id, -1);
        for (int n : {0, 129, 6}) {
            const SENCE_CONF d = (m.*l.get)(n);
            QCOMPARE(d.id, -1);
            QCOMPARE(d.nIndexScreenGroup, -1);
            QCOMPARE(d.nPlanGroup, 1);
            QCOMPARE(d.strPlanGroupName, QString::fromUtf8("预案组1"));
        }
    }

    void sceneGroupAndUsedIds()
    {
        FreshScenes m;
        m.setScene(3, scene(3, 5, QStringLiteral("c")));
        m.setScene(2, scene(2, 5, QStringLiteral("b")));
        m.setScene(2, scene(2, 1, QStringLiteral("a")));
        m.setScene(9, scene(9, 7, QStringLiteral("z")));
        m.setPlanScene(1, scene(1, 8, QStringLiteral("plan only")));
        QCOMPARE(m.getSceneGroup(5), 2); // here the lowest group wins
        QCOMPARE(m.getSceneGroup(1), 2);
        QCOMPARE(m.getSceneGroup(7), 0);
        QCOMPARE(m.getSceneGroup(8), 0);
        QCOMPARE(m.getSceneGroup(200), 0);
        QCOMPARE(m.getUsedSceneIds(), QList<int>({5, 1, 5}));
        QCOMPARE(describe(m.getScenes(2)), QStringLiteral("5:b 1:a"));
        QVERIFY(m.getScenes(35).isEmpty());
    }

    void deleteCoversGroupsOneToEight_data() { lists_data(); }
    void deleteCoversGroupsOneToEight()
    {
        QFETCH(int, list);
        const SceneList &l = kLists[list];
        FreshScenes m;
        (m.*l.set)(1, scene(1, 5, QStringLiteral("a")));
        (m.*l.set)(1, scene(1, 6, QStringLiteral("keep")));
        (m.*l.set)(8, scene(8, 5, QStringLiteral("b")));
        (m.*l.set)(9, scene(9, 5, QStringLiteral("c")));
        (m.*l.del)(129);
        (m.*l.del)(0);
        QCOMPARE(l.groupList(m, 1).size(), 2);
        (m.*l.del)(5);
        QCOMPARE(describe(l.groupList(m, 1)), QStringLiteral("6:keep"));
        QVERIFY(l.groupList(m, 8).isEmpty());
        QCOMPARE(describe(l.groupList(m, 9)), QStringLiteral("5:c"));
        // The other lists are untouched.
        for (int other = 0; other < 3; ++other) {
            if (other != list)
                QVERIFY(kLists[other].groupList(m, 1).isEmpty());
        }
    }

    void clearOneGroup_data() { lists_data(); }
    void clearOneGroup()
    {
        QFETCH(int, list);
        const SceneList &l = kLists[list];
        FreshScenes m;
        (m.*l.set)(4, scene(4, 1, QStringLiteral("a")));
        (m.*l.set)(5, scene(5, 1, QStringLiteral("b")));
        (m.*l.clear)(35);
        (m.*l.clear)(4);
        QVERIFY(l.groupList(m, 4).isEmpty());
        QCOMPARE(l.groupList(m, 5).size(), 1);
    }

    void deviceSceneIds()
    {
        FreshScenes m;
        m.setDeviceSceneId(2, 7);
        m.setDeviceSceneId(2, 7);
        m.setDeviceSceneId(2, 3);
        m.setDeviceSceneId(4, 7);
        QCOMPARE(m.getDeviceSceneIds(2), QList<int>({7, 3}));
        m.clearDeviceSceneIds(2);
        QVERIFY(m.getDeviceSceneIds(2).isEmpty());
        QCOMPARE(m.getDeviceSceneIds(4), QList<int>({7}));
        QVERIFY(m.getDeviceSceneIds(0).isEmpty());
    }

    void pollingFlags_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("9") << 9 << true;
        QTest::newRow("34") << 34 << true;
        QTest::newRow("35") << 35 << false;
    }
    void pollingFlags()
    {
        QFETCH(int, group);
        QFETCH(bool, accepted);
        FreshScenes m;
        QVERIFY(!m.isGroupPolling(group));
        m.setGroupPolling(group, true);
        QCOMPARE(m.isGroupPolling(group), accepted);
        m.setGroupPolling(group, false);
        QVERIFY(!m.isGroupPolling(group));
        // The preset-group tour does not run in the client.
        m.setPlanPolling(group, true);
        m.setPlanPollInterval(group, 3, 10);
        m.setPollInterval(group, 20);
        QVERIFY(m.getPlanPollList(group).isEmpty());
        m.clearPlanPollList(group);
        m.stopPlanPollTimer(group);
    }

    void mapCopies()
    {
        FreshScenes m;
        m.setPlanScene(3, scene(3, 2, QStringLiteral("b")));
        m.setPlanScene(1, scene(1, 4, QStringLiteral("a")));
        m.setPreviewScene(6, scene(6, 9, QStringLiteral("p")));
        const QMap<int, QList<SENCE_CONF>> plans = m.getPlanSceneMap();
        QCOMPARE(plans.keys(), QList<int>({1, 3}));
        QCOMPARE(describe(m.getPlanScenes(3)), QStringLiteral("2:b"));
        QCOMPARE(m.getPreviewSceneMap().keys(), QList<int>({6}));
    }

    // ---- config/PreviewSence_Config.dat ----

    void saveWithoutPreviewsLeavesAnEmptyArray()
    {
        {
            QSettings s(kFile, QSettings::IniFormat);
            s.setValue(QStringLiteral("Other/key"), 1);
            IniArray::rewrite(s, QStringLiteral("SenceConfig"), QStringLiteral("SenceData"), {"1$1$a", "2$2$b"});
        }
        FreshScenes m;
        m.setPreviewScene(1, scene(1, 1, QStringLiteral("none")));
        m.setPreviewScene(1, scene(1, 2, QStringLiteral("one empty item"), {QString()}));
        m.setScene(1, scene(1, 3, QStringLiteral("not a preset"), {"x"}));
        m.savePreviewSceneConfig();

        QSettings s(kFile, QSettings::IniFormat);
        QCOMPARE(s.allKeys(), QStringList({"SenceConfig/size"}));
        QCOMPARE(s.value(QStringLiteral("SenceConfig/size")).toInt(), 0);
    }

    void saveWritesGroupSceneItems()
    {
        FreshScenes m;
        m.setPreviewScene(7, scene(7, 12, QStringLiteral("x"), {"c"}));
        m.setPreviewScene(2, scene(2, 5, QStringLiteral("y"), {"a", "b"}));
        m.setPreviewScene(2, scene(2, 6, QStringLiteral("no items")));
        m.setPreviewScene(2, scene(2, 8, QStringLiteral("z"), {"p#q", "r$s"}));
        m.savePreviewSceneConfig();

        QSettings s(kFile, QSettings::IniFormat);
        QCOMPARE(IniArray::read(s, QStringLiteral("SenceConfig"), QStringLiteral("SenceData")),
                 QStringList({"2$5$a#b", QString::fromUtf8("2$8$p＃q#r＄s"), "7$12$c"}));
        QCOMPARE(s.value(QStringLiteral("SenceConfig/size")).toInt(), 3);
    }

    void readBack()
    {
        {
            FreshScenes out;
            out.setPreviewScene(2, scene(2, 5, QStringLiteral("five"), {"a", "b"}));
            out.setPreviewScene(3, scene(3, 9, QStringLiteral("nine"), {"c"}));
            out.savePreviewSceneConfig();
        }
        FreshScenes in;
        in.setScene(2, scene(2, 4, QStringLiteral("before")));
        in.setScene(2, scene(2, 5, QStringLiteral("old five")));
        in.readPreviewSceneConfig();

        for (const QList<SENCE_CONF> &list : {in.getScenes(2), in.getPlanScenes(2)}) {
            const SENCE_CONF s = list.last();
            QCOMPARE(s.id, 5);
            QCOMPARE(s.nIndexScreenGroup, 2);
            QCOMPARE(s.previewList, QStringList({"a", "b"}));
        }
        // Replaced in place; the base record comes from the (empty) preset list.
        QCOMPARE(describe(in.getScenes(2)), QStringLiteral("4:before 5:"));
        QCOMPARE(in.getScenes(3).value(0).previewList, QStringList({"c"}));
        QCOMPARE(in.getPlanScenes(3).value(0).id, 9);
        // The preset lists hold what was read: a start followed by a close once wrote
        // the file back empty.
        QCOMPARE(in.getPreviewSceneMap().keys(), QList<int>({2, 3}));
        QCOMPARE(in.getPreviewSceneMap().value(2).value(0).previewList, QStringList({"a", "b"}));
        in.savePreviewSceneConfig();
        QSettings s(kFile, QSettings::IniFormat);
        QCOMPARE(IniArray::read(s, QStringLiteral("SenceConfig"), QStringLiteral("SenceData")),
                 QStringList({"2$5$a#b", "3$9$c"}));
    }

    void readTakesTheBaseRecordFromThePresetList()
    {
        {
            QSettings s(kFile, QSettings::IniFormat);
            IniArray::rewrite(s, QStringLiteral("SenceConfig"), QStringLiteral("SenceData"), {"4$5$a#b"});
        }
        FreshScenes m;
        SENCE_CONF preset = scene(1, 5, QStringLiteral("named"));
        preset.pollInterval = 30;
        m.setPreviewScene(1, preset);
        m.readPreviewSceneConfig();
        const SENCE_CONF s = m.getScenes(4).value(0);
        QCOMPARE(s.strName, QStringLiteral("named"));
        QCOMPARE(s.pollInterval, 30);
        QCOMPARE(s.nIndexScreenGroup, 4);
        // The preset lists become the file's: the entry of group 1 it does not hold goes.
        QCOMPARE(m.getPreviewSceneMap().keys(), QList<int>({4}));
        QCOMPARE(describe(m.getPreviewSceneMap().value(4)), QStringLiteral("5:named"));
        QCOMPARE(m.getPreviewSceneMap().value(4).value(0).previewList, QStringList({"a", "b"}));
    }

    void readSkipsBadEntries_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("scenes"); // in group 2
        QTest::newRow("valid") << "2$5$a" << 1;
        QTest::newRow("two pieces") << "2$5" << 0;
        QTest::newRow("empty items kept") << "2$5$" << 1;
        QTest::newRow("group 35") << "35$5$a" << 0;
        QTest::newRow("scene 129") << "2$129$a" << 0;
        QTest::newRow("not numbers") << "x$y$a" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("extra pieces ignored") << "2$5$a$b" << 1;
    }
    void readSkipsBadEntries()
    {
        QFETCH(QString, value);
        QFETCH(int, scenes);
        {
            QSettings s(kFile, QSettings::IniFormat);
            s.beginWriteArray(QStringLiteral("SenceConfig"), 2);
            s.setArrayIndex(1); // entry 1 holds no keys and is skipped
            s.setValue(QStringLiteral("SenceData"), value);
            s.endArray();
        }
        FreshScenes m;
        m.readPreviewSceneConfig();
        QCOMPARE(m.getScenes(2).size(), scenes);
        QCOMPARE(m.getPlanScenes(2).size(), scenes);
    }

    void readWithoutFile()
    {
        FreshScenes m;
        m.readPreviewSceneConfig();
        QVERIFY(m.getScenes(1).isEmpty());
        QVERIFY(!QFile::exists(kFile));
    }
};

QTEST_GUILESS_MAIN(TestMSenceManage)
#include "tst_msencemanage.moc"
