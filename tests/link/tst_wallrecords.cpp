/*
 * Pins down how the plain wall records behave as values: what a newly built one holds, which
 * fields equality looks at, and that copies do not affect each other. Two small helpers build
 * windows and scenes for the tables, and each table row feeds one comparison. List removal depends
 * on window equality, so it is tested after it. The working directory is moved to a temporary one
 * before the first test; apart from that the tests share no state. The last test ties the group
 * type numbers to their registered names.
 */
#include <QtTest>
#include <QMetaEnum>
#include <QTemporaryDir>

#include "wallrecords.h"

namespace {
// Fields that are not passed keep their defaults. The card is set as well, although equality
// ignores it, so that tests can tell equal windows apart.
WINDOW_CONF window(int index, int x, int y, int w, int h, int card = -1)
{
    WINDOW_CONF win;
    win.nIndexWindow = index;
    win.nX = x;
    win.nY = y;
    win.nWidth = w;
    win.nHeight = h;
    win.nIndexCard = card;
    return win;
}

// Sets just the three fields that scene equality compares.
SENCE_CONF scene(int group, int id, const QString &name)
{
    SENCE_CONF s;
    s.nIndexScreenGroup = group;
    s.id = id;
    s.strName = name;
    return s;
}
} // namespace

// The temporary directory is a member so that it outlives all the tests; it is removed together
// with this object.
class TestWallRecords : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Qt Test runs this once before the other slots and skips them if it fails. From here on
    // relative paths resolve inside the temporary directory.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    void spliceDefaults()
    {
        const SCREEN_MAP_CONF m;
        // The enumerator is cast because QCOMPARE wants both sides to be of the same type.
        QCOMPARE(m.screenGroupType, int(VWP::SINGLESCREEN));
        QCOMPARE(m.nSpliceUuid, -1);
        QCOMPARE(m.nWidth, 1920);
        QCOMPARE(m.nHeight, 1080);
        QCOMPARE(m.nSpliceWidth, 1920);
        QCOMPARE(m.nSpliceHeight, 1080);
        QCOMPARE(m.layout, QStringLiteral("1x1"));
        QVERIFY(m.nBindIp.isEmpty());
        QVERIFY(m.strBindName.isEmpty());
        QVERIFY(m.bindIpList.isEmpty());
        QVERIFY(m.allBindIpList.isEmpty());
        QVERIFY(m.spliceMap.isEmpty());
        QVERIFY(m.nWinConfList.isEmpty());
    }

    void screenAndWindowDefaults()
    {
        const SCREEN_CONF s;
        QCOMPARE(s.nIndexScreen, -1);
        QCOMPARE(s.nIndexScreenGroup, -1);
        QCOMPARE(s.nIndexPage, -1);
        QCOMPARE(s.nRow, -1);
        QCOMPARE(s.nColumn, -1);
        QCOMPARE(s.nX, 0);
        QCOMPARE(s.nY, 0);
        QCOMPARE(s.nWidth, 1920);
        QCOMPARE(s.nHeight, 1080);
        QCOMPARE(s.scale, 1.0);
        QVERIFY(s.nOutPutIp.isEmpty());
        // The nested wall record is built with its own defaults, so it starts without an
        // identifier too.
        QCOMPARE(s.nScreenConf.nSpliceUuid, -1);

        const WINDOW_CONF w;
        QCOMPARE(w.nIndexWindow, -1);
        QCOMPARE(w.nLayer, -1);
        QCOMPARE(w.nIndexCard, -1);
        QCOMPARE(w.nCardType, 0);
        // Unlike a screen, which starts at 1920 by 1080, a window has no area until it is given
        // one.
        QCOMPARE(w.nWidth, 0);
        QCOMPARE(w.nHeight, 0);
        QVERIFY(w.bValid);
        QVERIFY(!w.bFullScreen);
        QVERIFY(!w.bLock);
        QVERIFY(!w.bLayerChanged);
        QVERIFY(w.bMainStream);
        QCOMPARE(w.nWallUuid, -1);
        QVERIFY(w.nBindIp.isEmpty());
        QCOMPARE(w.nScreenConf.nSpliceUuid, -1);
    }

    void timingDefaults()
    {
        const TIMING_CONF t;
        QCOMPARE(t.nTimingId, -1);
        // Wrapping the character array compares the text up to its terminator instead of comparing
        // addresses.
        QCOMPARE(QByteArray(t.szName), QByteArray("1920x1080@60"));
        QCOMPARE(t.nHActive, 1920);
        QCOMPARE(t.nVActive, 1080);
        // The defaults fit together: 1920 + 88 + 44 + 148 = 2200 across and 1080 + 4 + 5 + 36 =
        // 1125 down. 2200 x 1125 x 60 gives 148500000 pixels a second, the 148.5 MHz below.
        // Changing one value means changing the others with it.
        QCOMPARE(t.nHTotal, 2200);
        QCOMPARE(t.nVTotal, 1125);
        QCOMPARE(t.nHFrontPorch, 88);
        QCOMPARE(t.nHBackPorch, 148);
        QCOMPARE(t.nHSyncWidth, 44);
        QCOMPARE(t.nVFrontPorch, 4);
        QCOMPARE(t.nVBackPorch, 36);
        QCOMPARE(t.nVSyncWidth, 5);
        QCOMPARE(t.fPixelClockMHz, 148.5);
        QCOMPARE(t.nFrameRate, 60);

        // A copy owns its own name buffer.
        TIMING_CONF copy = t;
        copy.setName(QStringLiteral("3840x2160@30"));
        // The original is read after the copy was renamed; a buffer shared by both would show the
        // new name here.
        QCOMPARE(t.name(), QStringLiteral("1920x1080@60"));
        QCOMPARE(copy.name(), QStringLiteral("3840x2160@30"));
    }

    // A name keeps at most 99 bytes of UTF-8, so the limit in characters depends on the text. A
    // longer name is cut, not refused.
    void timingNameIsBounded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("99 ascii") << QString(99, 'a') << QString(99, 'a');
        QTest::newRow("150 ascii") << QString(150, 'b') << QString(99, 'b');
        // 3 bytes each: 33 characters fill 99 bytes, the 34th does not fit whole.
        QTest::newRow("cjk") << QString(40, QChar(0x5206)) << QString(33, QChar(0x5206));
        // QString treats null and empty as equal, so it does not matter which of the two name()
        // returns.
        QTest::newRow("empty") << QString() << QString();
    }
    void timingNameIsBounded()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        TIMING_CONF t;
        // The record already holds its default name, so the empty row also shows that the old text
        // is really replaced.
        t.setName(name);
        // The last byte must stay zero even for a name that was cut, or reading the buffer as text
        // would run past its end.
        QCOMPARE(t.szName[sizeof t.szName - 1], '\0');
        QCOMPARE(t.name(), stored);
    }

    void formatSubtitleSceneGroupDefaults()
    {
        const WALL_FORMAT_CONF f;
        QCOMPARE(f.nFormatId, 0);
        QCOMPARE(f.strFormat, QStringLiteral("1920x1080@60"));
        // Comparing lists checks the eight numbers in one go, in the order they are written here.
        QCOMPARE(QList<int>() << f.nWidth << f.nHeight << f.nValue1 << f.nValue2 << f.nValue3 << f.nValue4 << f.nValue5
                              << f.nValue6,
                 QList<int>() << 1920 << 1080 << 3 << 3 << 2 << 2 << 0 << 0);

        const SUBTITLE_CONF sub;
        QVERIFY(!sub.bVisible);
        QVERIFY(!sub.bTransparent);
        QVERIFY(sub.strText.isEmpty());
        QCOMPARE(sub.textColor, QColor(Qt::white));
        QCOMPARE(sub.backgroundColor, QColor(Qt::blue));
        // family() returns the name that was asked for, so this holds even where the font is not
        // installed.
        QCOMPARE(sub.font.family(), QStringLiteral("Arial Black"));
        QCOMPARE(sub.font.pointSize(), 100);
        QCOMPARE(sub.nHeight, 200);
        QCOMPARE(sub.nX, 0);
        QCOMPARE(sub.nY, 0);
        QCOMPARE(sub.nScrollTime, 0);
        QCOMPARE(sub.nScrollMode, 0);

        const SENCE_CONF sc;
        QCOMPARE(sc.nIndexScreenGroup, -1);
        QCOMPARE(sc.id, -1);
        QCOMPARE(sc.nPlanGroup, 1);
        QCOMPARE(sc.strPlanGroupName, QString::fromUtf8("预案组1"));
        QVERIFY(sc.strName.isEmpty());
        QCOMPARE(sc.pollInterval, 0);
        QCOMPARE(sc.CheckStatus, int(Qt::Unchecked));
        QVERIFY(sc.windowList.isEmpty());
        QVERIFY(sc.previewList.isEmpty());

        const SCREEN_GROUP_CONF g;
        QCOMPARE(g.nIndexScreenGroup, -1);
        QVERIFY(g.strName.isEmpty());
        QCOMPARE(g.nScreenModeIndex, 1);
        QCOMPARE(g.nNextScreenIndex, 0);
        QVERIFY(!g.bLock);
        QVERIFY(g.screenMap.isEmpty());
        QVERIFY(g.windowList.isEmpty());
        // The group holds a timing and a wall record by value, and their own defaults come through
        // unchanged.
        QCOMPARE(g.timingConf.nHActive, 1920);
        QCOMPARE(g.spliceWallConf.layout, QStringLiteral("1x1"));
    }

    void windowEquality_data()
    {
        QTest::addColumn<WINDOW_CONF>("a");
        QTest::addColumn<WINDOW_CONF>("b");
        QTest::addColumn<bool>("equal");
        WINDOW_CONF base = window(5, 10, 20, 300, 200, 1);
        // Changes only fields outside the comparison. Two windows count as the same if number,
        // position and size agree, whatever they show; code that must notice a new source has to
        // compare that itself.
        WINDOW_CONF otherSource = base;
        otherSource.nIndexCard = 7;
        otherSource.nLayer = 3;
        otherSource.bFullScreen = true;
        otherSource.nBindIp = QStringLiteral("10.0.0.1");
        otherSource.nScreenConf.nSpliceUuid = 4;
        QTest::newRow("same") << base << base << true;
        QTest::newRow("other source and flags") << base << otherSource << true;
        // From here on each row changes one compared field by one, so an operator that forgets a
        // field fails in exactly that row.
        QTest::newRow("other number") << base << window(6, 10, 20, 300, 200, 1) << false;
        QTest::newRow("other x") << base << window(5, 11, 20, 300, 200, 1) << false;
        QTest::newRow("other y") << base << window(5, 10, 21, 300, 200, 1) << false;
        QTest::newRow("other width") << base << window(5, 10, 20, 301, 200, 1) << false;
        QTest::newRow("other height") << base << window(5, 10, 20, 300, 201, 1) << false;
    }
    void windowEquality()
    {
        QFETCH(WINDOW_CONF, a);
        QFETCH(WINDOW_CONF, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        // Equality must not depend on which window stands on the left, and != has to be its exact
        // opposite.
        QCOMPARE(b == a, equal);
        QCOMPARE(a != b, !equal);
    }

    void windowRemovalTakesTheFirstEqual()
    {
        QList<WINDOW_CONF> list;
        list << window(5, 0, 0, 10, 10, 1) << window(5, 0, 0, 10, 10, 2) << window(7, 0, 0, 10, 10, 3);
        // Card 99 is not in the list, yet an entry goes: removeOne uses the equality above and
        // takes the first match. The cards left, 2 and 3, show that it was the one with card 1.
        QVERIFY(list.removeOne(window(5, 0, 0, 10, 10, 99)));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).nIndexCard, 2);
        QCOMPARE(list.at(1).nIndexCard, 3);
    }

    void sceneEquality_data()
    {
        QTest::addColumn<SENCE_CONF>("a");
        QTest::addColumn<SENCE_CONF>("b");
        QTest::addColumn<bool>("equal");
        SENCE_CONF base = scene(2, 5, QStringLiteral("morning"));
        // Interval, plan group name, previews and windows all differ, but a scene is identified by
        // group, number and name alone.
        SENCE_CONF otherDetails = base;
        otherDetails.pollInterval = 30;
        otherDetails.strPlanGroupName = QStringLiteral("x");
        otherDetails.previewList << QStringLiteral("a");
        otherDetails.windowList << window(1, 0, 0, 1, 1);
        QTest::newRow("same") << base << base << true;
        QTest::newRow("other details") << base << otherDetails << true;
        QTest::newRow("other name") << base << scene(2, 5, QStringLiteral("evening")) << false;
        QTest::newRow("other group") << base << scene(3, 5, QStringLiteral("morning")) << false;
        QTest::newRow("other number") << base << scene(2, 6, QStringLiteral("morning")) << false;
    }
    void sceneEquality()
    {
        QFETCH(SENCE_CONF, a);
        QFETCH(SENCE_CONF, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        QCOMPARE(a != b, !equal);
    }

    void copiesAreIndependent()
    {
        SCREEN_MAP_CONF a;
        a.bindIpList << QStringLiteral("10.0.0.1");
        a.nWinConfList << window(1, 0, 0, 1, 1);
        a.strBindName = QStringLiteral("wall");
        SCREEN_MAP_CONF b = a;
        // Qt lists share their data until one of them is changed. This append must give b its own
        // list and leave a with one address.
        b.bindIpList << QStringLiteral("10.0.0.2");
        b.nWinConfList.clear();
        QCOMPARE(a.bindIpList.size(), 1);
        QCOMPARE(a.nWinConfList.size(), 1);

        // b is not read again after the move. The two addresses are the one copied from a and the
        // one added to b.
        SCREEN_MAP_CONF moved = std::move(b);
        QCOMPARE(moved.bindIpList.size(), 2);
        QCOMPARE(moved.strBindName, QStringLiteral("wall"));
        // Move assignment into an existing record is a separate operation from move construction,
        // so it is checked separately.
        SCREEN_MAP_CONF assigned;
        assigned = std::move(moved);
        QCOMPARE(assigned.bindIpList.size(), 2);
    }

    // Fixes each number to its name, so reordering the enumerators or inserting one in between
    // fails here.
    void groupTypeNamesAreRegistered_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("0") << 0 << QByteArray("SINGLESCREEN");
        QTest::newRow("1") << 1 << QByteArray("SYNTHESISMODULE");
        QTest::newRow("2") << 2 << QByteArray("SPLICESCREEN");
        QTest::newRow("3") << 3 << QByteArray("KVMSEAT");
    }
    void groupTypeNamesAreRegistered()
    {
        QFETCH(int, value);
        QFETCH(QByteArray, name);
        // This compiles only while the enum is registered with Qt's meta-object system.
        const QMetaEnum e = QMetaEnum::fromType<VWP::ScreenGroupType>();
        QCOMPARE(QByteArray(e.name()), QByteArray("ScreenGroupType"));
        // valueToKey returns null for an unknown value; that becomes an empty array and fails the
        // comparison instead of crashing.
        QCOMPARE(QByteArray(e.valueToKey(value)), name);
    }
};

// Runs with a core application object but no GUI one.
QTEST_GUILESS_MAIN(TestWallRecords)
#include "tst_wallrecords.moc"
