/*
 * Checks the in-memory model of screen groups and its SQLite connection through the public getters
 * and setters. Most tests build a FreshModel, apply setters and read the result back; window lists
 * are written and compared as short texts such as "5:1 7:2". Range tests run each setter with
 * numbers on both sides of a limit and expect refused values to leave the defaults in place. The
 * database tests share Qt's default connection, which belongs to the process and not to a model,
 * so each has to release it for the next. Files are found by relative path, so the run works
 * inside a temporary folder.
 */
#include <QtTest>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "mscreengroupmanage.h"

namespace {

// A model of its own for each test; the program uses the singleton.
class FreshModel : public MScreenGroupManage
{
public:
    // Saved settings have to be on disk before a model is built, as lockFlagsOfGroupsOneToSeven
    // does it.
    FreshModel() { }
};

// The default geometry is the same for each call, so two windows made with just a number and an
// input differ in nothing else. The insertWindow2 tests build on that.
WINDOW_CONF window(int index, int card, int x = 0, int y = 0, int w = 100, int h = 100)
{
    WINDOW_CONF win;
    win.nIndexWindow = index;
    win.nIndexCard = card;
    win.nX = x;
    win.nY = y;
    win.nWidth = w;
    win.nHeight = h;
    return win;
}

// "5:1 7:2" -> windows 5 and 7 showing inputs 1 and 2.
QList<WINDOW_CONF> windows(const QString &layout)
{
    QList<WINDOW_CONF> list;
    // Skipping empty parts turns an empty text into an empty list. Each item needs its colon,
    // since both halves are read without a check.
    for (const QString &item : layout.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList p = item.split(QLatin1Char(':'));
        list << window(p.at(0).toInt(), p.at(1).toInt());
    }
    return list;
}

// The inverse of windows(): order and duplicates show up in the text, geometry does not. An empty
// list gives an empty text, which compares equal to QString().
QString describe(const QList<WINDOW_CONF> &list)
{
    QStringList out;
    for (const WINDOW_CONF &w : list)
        out << QStringLiteral("%1:%2").arg(w.nIndexWindow).arg(w.nIndexCard);
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestMScreenGroupManage : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The settings in config/ and log.db are opened relative to the current folder. Moving
        // into the temporary one keeps the run away from real data and starts it without either.
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    // Removes saved settings so that a test does not load those of the one before. log.db is not
    // touched and stays for the rest of the run.
    void init() { QDir(QStringLiteral("config")).removeRecursively(); }

    void startsWithEightGroups()
    {
        FreshModel m;
        for (int n = 1; n <= 8; ++n) {
            const SCREEN_GROUP_CONF g = m.getGroupConf(n);
            QCOMPARE(g.nIndexScreenGroup, n);
            QCOMPARE(g.strName, QString::fromUtf8("屏幕分组%1").arg(n));
            QCOMPARE(g.screenMap.keys(), QList<int>() << 0);
            const SCREEN_CONF s = g.screenMap.value(0);
            QCOMPARE(s.nIndexScreen, 0);
            QCOMPARE(s.nRow, 0);
            QCOMPARE(s.nColumn, 0);
            QCOMPARE(s.nWidth, 1920);
            QCOMPARE(s.nHeight, 1080);
            QVERIFY(s.nOutPutIp.isEmpty());
            QVERIFY(!g.bLock);
        }
        // Reading a missing group yields a default record numbered -1. getGroupConf does not
        // create the group, unlike the getters used in groupRange and
        // screenModeStartCreatesMissingGroup.
        QCOMPARE(m.getGroupConf(9).nIndexScreenGroup, -1);
        QVERIFY(m.getIpList().isEmpty());
    }

    void singletonIsOne() { QCOMPARE(MScreenGroupManage::getInstance(), MScreenGroupManage::getInstance()); }

    void groupRange_data()
    {
        QTest::addColumn<int>("group");
        // Groups 1 to 8 exist from the start, while 9 to 34 take values once something has created
        // them. Numbers outside 1 to 34 are refused even after the creating getter was called.
        QTest::addColumn<bool>("create"); // made by a creating getter first
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0") << 0 << true << false;
        QTest::newRow("1") << 1 << false << true;
        QTest::newRow("8") << 8 << false << true;
        QTest::newRow("9 absent") << 9 << false << false;
        QTest::newRow("9 created") << 9 << true << true;
        QTest::newRow("34 created") << 34 << true << true;
        QTest::newRow("35") << 35 << true << false;
        QTest::newRow("-1") << -1 << true << false;
    }
    void groupRange()
    {
        QFETCH(int, group);
        QFETCH(bool, create);
        QFETCH(bool, accepted);
        FreshModel m;
        // The result is -1 whether or not the group gets created, so this line passes for refused
        // numbers as well. What matters is its side effect.
        if (create)
            QCOMPARE(m.getSpliceWallConf(group).nSpliceUuid, -1);

        SCREEN_MAP_CONF wall;
        wall.nSpliceUuid = 42;
        SCREEN_CONF screen;
        screen.nIndexScreen = 3;
        SUBTITLE_CONF sub;
        sub.strText = QStringLiteral("hello");

        m.setSpliceWallConf(group, wall);
        m.setScreenConf(group, 3, screen);
        m.setScreenPageConf(group, 3, 1, screen);
        m.setScreenMode(group, 2, QStringLiteral("2x3"));
        m.setSplitWindowMode(group, 2, QStringLiteral("4x4"));
        m.setScreenModeStart(group, 2, 6);
        // This number is the fallback for mode keys without a start of their own. Below, key 2
        // returns its stored 6 and key 3 returns this 9.
        m.setNextScreenIndex(group, 9);
        m.setWindowList(group, windows(QStringLiteral("1:1")));
        m.insertWindow(group, window(2, 2));
        m.insertWindow2(group, window(3, 3));
        m.insertKeyWindow(group, 7, window(4, 4));
        // Has to stay the last setter. It creates a missing group, so placed earlier it would make
        // the row "9 absent" accept the calls after it.
        m.setSubtitleConf(group, sub);

        QCOMPARE(m.getGroupSpliceWallConf(group).nSpliceUuid, accepted ? 42 : -1);
        // This getter creates a missing group too. The values checked below still stay at their
        // defaults for "9 absent", because the setters were refused before the group existed.
        QCOMPARE(m.getSpliceWallConf(group).nSpliceUuid, accepted ? 42 : -1);
        QCOMPARE(m.getScreenConf(group, 3).nIndexScreen, accepted ? 3 : -1);
        QCOMPARE(m.getGroupConf(group).screenPageMap.value(3).contains(1), accepted);
        QCOMPARE(m.getScreenMode(group, 2), accepted ? QStringLiteral("2x3") : QStringLiteral("1x1"));
        QCOMPARE(m.getSplitWindowMode(group, 2), accepted ? QStringLiteral("4x4") : QStringLiteral("1x1"));
        QCOMPARE(m.getScreenModeStart(group, 2), accepted ? 6 : 0);
        QCOMPARE(m.getScreenModeStart(group, 3), accepted ? 9 : 0);
        // The three window lists of a group are separate: insertWindow adds to the one from
        // setWindowList, while insertWindow2 and insertKeyWindow fill lists of their own.
        QCOMPARE(describe(m.getWindowList(group)), accepted ? QStringLiteral("1:1 2:2") : QString());
        QCOMPARE(describe(m.getWindowList2(group)), accepted ? QStringLiteral("3:3") : QString());
        QCOMPARE(describe(m.getGroupConf(group).keyWindowMap.value(7)), accepted ? QStringLiteral("4:4") : QString());
        // These two defaults are the same for accepted and refused groups, since nothing above
        // sets them.
        QCOMPARE(m.getScreenModeIndex(group), 1);
        QCOMPARE(m.getTimingConf(group).nHActive, 1920);
        // The subtitle setter creates any group 1..34 by itself.
        const bool subtitleKept = group >= 1 && group <= 34;
        QCOMPARE(m.getSubtitleConf(group).strText, subtitleKept ? QStringLiteral("hello") : QString());
    }

    void clearOperationsRespectTheGroup()
    {
        FreshModel m;
        m.setWindowList(2, windows(QStringLiteral("1:1 2:2")));
        m.insertKeyWindow(2, 5, window(1, 1));
        m.setScreenPageConf(2, 4, 0, SCREEN_CONF());
        m.setScreenPageConf(2, 5, 0, SCREEN_CONF());

        // Clearing group 3 must leave group 2 alone. The one screen counted there is screen 0 of
        // the start layout.
        m.clearWindows(3);
        m.clearGroupScreens(3);
        QCOMPARE(m.getWindowList(2).size(), 2);
        QCOMPARE(m.getGroupConf(2).screenMap.size(), 1);

        m.clearWindows(2);
        m.clearKeyWindows(2, 5);
        m.clearGroupScreenPage(2, 4);
        m.clearGroupScreens(2);
        QVERIFY(m.getWindowList(2).isEmpty());
        QVERIFY(m.getGroupConf(2).keyWindowMap.value(5).isEmpty());
        QVERIFY(m.getGroupConf(2).screenPageMap.value(4).isEmpty());
        // Pages are cleared per screen, so the page stored for screen 5 survives the clearing of
        // screen 4.
        QCOMPARE(m.getGroupConf(2).screenPageMap.value(5).size(), 1);
        // Clearing removes the start screen as well and puts no default back, so reading screen 0
        // afterwards gives -1.
        QVERIFY(m.getGroupConf(2).screenMap.isEmpty());
        QCOMPARE(m.getScreenConf(2, 0).nIndexScreen, -1);
    }

    void screenRange_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<bool>("accepted");
        // Valid screen numbers run from 0 to 5183, both included. The rows take the last refused
        // and the first accepted number at each end.
        QTest::newRow("-1") << -1 << false;
        QTest::newRow("0") << 0 << true;
        QTest::newRow("5183") << 5183 << true;
        QTest::newRow("5184") << 5184 << false;
    }
    void screenRange()
    {
        QFETCH(int, screen);
        QFETCH(bool, accepted);
        FreshModel m;
        SCREEN_CONF conf;
        conf.nIndexScreen = screen;
        conf.nOutPutIp = QStringLiteral("10.0.0.5");
        m.setScreenConf(1, screen, conf);
        m.setScreenPageConf(1, screen, 2, conf);
        // A refused screen is read back as a default record, whose output address is empty.
        QCOMPARE(m.getScreenConf(1, screen).nOutPutIp, accepted ? QStringLiteral("10.0.0.5") : QString());
        QCOMPARE(m.getGroupConf(1).screenPageMap.contains(screen), accepted);
        // Screen 0 of the start layout is still there after a refused screen.
        QCOMPARE(m.getGroupConf(1).screenMap.contains(0), true);
    }

    void modeKeyRange_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("accepted");
        // Mode keys run from 1 to 64, both included.
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("64") << 64 << true;
        QTest::newRow("65") << 65 << false;
    }
    void modeKeyRange()
    {
        QFETCH(int, key);
        QFETCH(bool, accepted);
        FreshModel m;
        m.setNextScreenIndex(1, 12);
        // An accepted key without a start of its own falls back to the next screen index, 12. A
        // refused key gives 0 instead, so the fallback does not hide a bad key.
        QCOMPARE(m.getScreenModeStart(1, key), accepted ? 12 : 0);
        QCOMPARE(m.getScreenMode(1, key), QStringLiteral("1x1"));
        m.setScreenMode(1, key, QStringLiteral("3x3"));
        m.setSplitWindowMode(1, key, QStringLiteral("2x2"));
        m.setScreenModeStart(1, key, 4);
        QCOMPARE(m.getScreenMode(1, key), accepted ? QStringLiteral("3x3") : QStringLiteral("1x1"));
        QCOMPARE(m.getSplitWindowMode(1, key), accepted ? QStringLiteral("2x2") : QStringLiteral("1x1"));
        QCOMPARE(m.getScreenModeStart(1, key), accepted ? 4 : 0);
        // Counts the stored entries, so a refused key that was kept somewhere without being
        // readable would still be noticed.
        QCOMPARE(m.getGroupConf(1).screenModeMap.size(), accepted ? 1 : 0);
    }

    void screenModeStartCreatesMissingGroup()
    {
        FreshModel m;
        QCOMPARE(m.getGroupConf(12).nIndexScreenGroup, -1);
        // Returns 0, the next screen index of a new group, and creates group 12 on the way.
        // Without this call the setter below would be ignored.
        QCOMPARE(m.getScreenModeStart(12, 1), 0);
        // The group exists now and takes setters.
        m.setScreenMode(12, 1, QStringLiteral("2x2"));
        QCOMPARE(m.getScreenMode(12, 1), QStringLiteral("2x2"));
        // Out of range keys create nothing.
        QCOMPARE(m.getScreenModeStart(13, 65), 0);
        m.setScreenMode(13, 1, QStringLiteral("2x2"));
        QCOMPARE(m.getScreenMode(13, 1), QStringLiteral("1x1"));
    }

    void insertWindow_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("after"); // the new window shows input 9
        // The old entry is taken out and the new one goes to the end: "5:1 7:2" with a new 5
        // becomes "7:2 5:9". A replaced window does not keep its place.
        QTest::newRow("replaced moves to the end") << "5:1 7:2" << 5 << "7:2 5:9";
        QTest::newRow("new number appended") << "5:1 7:2" << 8 << "5:1 7:2 8:9";
        QTest::newRow("only the first same number goes") << "5:1 5:2 6:3" << 5 << "5:2 6:3 5:9";
        // The rows from here on mark which numbers replace: 0, 299 and 9999 do, whereas -1, 300
        // and 9998 are appended beside an equal number.
        QTest::newRow("-1 appended beside -1") << "-1:1" << -1 << "-1:1 -1:9";
        QTest::newRow("0 replaced") << "0:1" << 0 << "0:9";
        QTest::newRow("299 replaced") << "299:1 1:2" << 299 << "1:2 299:9";
        QTest::newRow("300 appended beside 300") << "300:1" << 300 << "300:1 300:9";
        QTest::newRow("9999 replaced") << "9999:1 3:2" << 9999 << "3:2 9999:9";
        QTest::newRow("9998 appended") << "9998:1" << 9998 << "9998:1 9998:9";
        QTest::newRow("empty list") << "" << 4 << "4:9";
    }
    void insertWindow()
    {
        QFETCH(QString, before);
        QFETCH(int, index);
        QFETCH(QString, after);
        FreshModel m;
        // setWindowList stores the list as given, duplicates included, which the row with two
        // windows numbered 5 needs.
        m.setWindowList(3, windows(before));
        // Geometry differs from the stored ones: replacement goes by number only.
        m.insertWindow(3, window(index, 9, 50, 60, 70, 80));
        QCOMPARE(describe(m.getWindowList(3)), after);
    }

    // QtTest looks for a data function with the test's own name, so this one passes on the rows of
    // insertWindow.
    void insertKeyWindow_data() { insertWindow_data(); }
    void insertKeyWindow()
    {
        // Any key works, the list rules are those of the group's window list.
        for (int key : {-5, 0, 1, 1000}) {
            // The fetch gives the same row on each pass. A new model per key keeps the passes
            // apart and lets the final size check show that just this key was added.
            QFETCH(QString, before);
            QFETCH(int, index);
            QFETCH(QString, after);
            FreshModel m;
            m.setKeyWindows(3, key, windows(before));
            m.insertKeyWindow(3, key, window(index, 9, 50, 60, 70, 80));
            QCOMPARE(describe(m.getGroupConf(3).keyWindowMap.value(key)), after);
            QCOMPARE(m.getGroupConf(3).keyWindowMap.size(), 1);
        }
    }

    void insertWindow2_data()
    {
        QTest::addColumn<QList<WINDOW_CONF>>("inserts");
        QTest::addColumn<QString>("after");
        // Two windows count as the same here when number, position and size agree; the input plays
        // no part. With 5:1, 6:2 and then 5:3 in one place, the first entry goes and the result is
        // "6:2 5:3".
        QTest::newRow("same window twice") << (QList<WINDOW_CONF>() << window(5, 1) << window(5, 1)) << "5:1";
        QTest::newRow("same number and geometry, other source replaces and moves")
            << (QList<WINDOW_CONF>() << window(5, 1) << window(6, 2) << window(5, 3)) << "6:2 5:3";
        QTest::newRow("same number, other position kept apart")
            << (QList<WINDOW_CONF>() << window(5, 1) << window(5, 2, 10)) << "5:1 5:2";
        QTest::newRow("same number, other size kept apart")
            << (QList<WINDOW_CONF>() << window(5, 1) << window(5, 2, 0, 0, 100, 99)) << "5:1 5:2";
        // Unlike in insertWindow, the number -1 is replaced as well once the geometry matches.
        QTest::newRow("-1 twice with the same geometry")
            << (QList<WINDOW_CONF>() << window(-1, 1) << window(-1, 2)) << "-1:2";
    }
    void insertWindow2()
    {
        QFETCH(QList<WINDOW_CONF>, inserts);
        QFETCH(QString, after);
        FreshModel m;
        for (const WINDOW_CONF &w : inserts)
            m.insertWindow2(4, w);
        QCOMPARE(describe(m.getWindowList2(4)), after);
        // The second list is filled without touching the first one.
        QVERIFY(m.getWindowList(4).isEmpty());
    }

    void ipList_data()
    {
        QTest::addColumn<QStringList>("ops"); // "+ip" adds, "-ip" removes
        QTest::addColumn<QStringList>("after");
        QTest::newRow("add two") << QStringList{"+10.0.0.1", "+10.0.0.2"} << QStringList{"10.0.0.1", "10.0.0.2"};
        QTest::newRow("duplicate ignored") << QStringList{"+10.0.0.1", "+10.0.0.1"} << QStringList{"10.0.0.1"};
        QTest::newRow("part above 255 ignored") << QStringList{"+10.0.0.256", "+300.1.1.1"} << QStringList{};
        // The first character is the operation and the rest is the address, so "+-1" tries to add
        // the text "-1". Addresses are taken as they stand: a leading space or a trailing
        // semicolon makes them invalid and is not trimmed.
        QTest::newRow("not an address ignored")
            << QStringList{"+", "+-1", "+10.0.0", "+ 10.0.0.1", "+10.0.0.1;"} << QStringList{};
        QTest::newRow("remove present") << QStringList{"+10.0.0.1", "+10.0.0.2", "-10.0.0.1"}
                                        << QStringList{"10.0.0.2"};
        QTest::newRow("remove absent") << QStringList{"+10.0.0.1", "-10.0.0.9"} << QStringList{"10.0.0.1"};
        // The text to remove ends in a space and therefore matches no entry.
        QTest::newRow("remove invalid") << QStringList{"+10.0.0.1", "-10.0.0.1 "} << QStringList{"10.0.0.1"};
        // Removing forgets the old place, so an address added again goes to the end.
        QTest::newRow("add after remove goes last")
            << QStringList{"+10.0.0.1", "+10.0.0.2", "-10.0.0.1", "+10.0.0.1"} << QStringList{"10.0.0.2", "10.0.0.1"};
    }
    void ipList()
    {
        QFETCH(QStringList, ops);
        QFETCH(QStringList, after);
        FreshModel m;
        for (const QString &op : ops) {
            // Anything that does not start with a plus is run as a removal, so a row must not
            // leave out the sign.
            if (op.startsWith(QLatin1Char('+')))
                m.addIp(op.mid(1));
            else
                m.removeIp(op.mid(1));
        }
        QCOMPARE(m.getIpList(), after);
        m.clearIpList();
        QVERIFY(m.getIpList().isEmpty());
    }

    void lockFlagsOfGroupsOneToSeven()
    {
        {
            // The inner block destroys the QSettings object before the model is built, which
            // writes the values to the file in time.
            QSettings s(QStringLiteral("config/save_Config.dat"), QSettings::IniFormat);
            for (int n = 1; n <= 8; ++n)
                s.setValue(QStringLiteral("ScreenGroup%1/Lock").arg(n), n != 3);
        }
        FreshModel m;
        for (int n = 1; n <= 7; ++n)
            QCOMPARE(m.getGroupConf(n).bLock, n != 3);
        // The file sets the lock for group 8 too, yet the flag stays false, because the saved
        // value is taken over for groups 1 to 7. Group 3 is the one saved as false, so a flag read
        // from the wrong group would show.
        QCOMPARE(m.getGroupConf(8).bLock, false);
        QCOMPARE(m.getGroupConf(9).nIndexScreenGroup, -1);
    }

    void previewListIsPerGroup()
    {
        FreshModel m;
        QVERIFY(m.getPreviewList(1).isEmpty());
        // Clearing an empty list is allowed, and group 35, outside the valid range, reads as an
        // empty list as well.
        m.clearPreviewList(1);
        QVERIFY(m.getPreviewList(35).isEmpty());
    }

    void databaseIsARealSqliteFile()
    {
        FreshModel m;
        QVERIFY(QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")));
        m.initializeDatabase();
        QSqlDatabase db = m.getDatabase();
        QVERIFY(db.isOpen());
        // Code elsewhere can build queries without naming a connection, which works only if the
        // model opens the default one.
        QCOMPARE(db.connectionName(), QLatin1String(QSqlDatabase::defaultConnection));
        QCOMPARE(QFileInfo(db.databaseName()).fileName(), QStringLiteral("log.db"));
        {
            // Statements built without a connection run on it.
            QSqlQuery q;
            // There is no IF NOT EXISTS, so this statement needs a log.db without the table; the
            // new temporary folder provides that.
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE VideoStream (id INTEGER PRIMARY KEY, videoStreamName TEXT)")));
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO VideoStream (videoStreamName) VALUES (?)")));
            // The quote in the value would end a string pasted into the statement. Bound as a
            // parameter it is stored unchanged, as the second opening confirms.
            q.addBindValue(QStringLiteral("cam'1"));
            QVERIFY(q.exec());
        }
        // Gives up the test's own handle. Qt expects no handles or queries to be left on a
        // connection when it is removed, which is also why the queries sit in inner blocks.
        db = QSqlDatabase();
        QVERIFY(QFile::exists(QStringLiteral("log.db")));

        m.closeDatabase();
        QVERIFY(!QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection)));
        QVERIFY(!m.getDatabase().isValid());
        m.closeDatabase(); // twice is harmless

        // A second opening reads what the first one wrote.
        m.initializeDatabase();
        {
            // Built with a text, the query runs at once, but next() is needed to reach the first
            // row. The inner block ends it before the connection closes.
            QSqlQuery q(QStringLiteral("SELECT videoStreamName FROM VideoStream"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("cam'1"));
        }
        m.closeDatabase();
    }

    void databaseTakesAnExistingDefaultConnection()
    {
        {
            // Registers the default connection without opening it. The model has to open this one
            // and keep its database name instead of setting up log.db.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
            db.setDatabaseName(QStringLiteral("other.db"));
        }
        FreshModel m;
        m.initializeDatabase();
        QVERIFY(m.getDatabase().isOpen());
        QCOMPARE(m.getDatabase().databaseName(), QStringLiteral("other.db"));
        // Opening again keeps the open connection.
        m.initializeDatabase();
        QVERIFY(m.getDatabase().isOpen());
        m.closeDatabase();
        // Closing also removes a connection that the model did not register itself, so a leftover
        // cannot reach the next test.
        QVERIFY(!QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection)));
    }

    void databaseOpenFailureIsOnlyLogged()
    {
        // A folder named like the database cannot be opened as one.
        QVERIFY(QDir().mkpath(QStringLiteral("fail/log.db")));
        QVERIFY(QDir::setCurrent(QStringLiteral("fail")));
        FreshModel m;
        m.initializeDatabase();
        // The result is kept and checked at the end. A failing QVERIFY returns from the function
        // at once, which here would leave the connection registered and the current folder changed
        // for the tests that follow.
        const bool open = m.getDatabase().isOpen();
        m.closeDatabase();
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QVERIFY(!open);
        QVERIFY(!QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection)));
    }

    void databaseWithoutDriverIsStillReleased()
    {
        // Qt registers the default connection even when the driver is unknown, so there is an
        // entry to release although it can never be opened.
        QSqlDatabase::addDatabase(QStringLiteral("QNOSUCHDRIVER"));
        FreshModel m;
        m.initializeDatabase();
        QVERIFY(!m.getDatabase().isOpen());
        m.closeDatabase();
        QVERIFY(!QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection)));
    }

    // Runs last: the singleton keeps its connection open past the end of the
    // tests; it must be released when the application object goes, not later.
    void databaseLeftOpenUntilExit()
    {
        // Uses the singleton because a FreshModel would end with this function. QtTest runs the
        // slots in the order of their declaration, so new tests belong above this one; otherwise
        // they would start with an open default connection.
        MScreenGroupManage::getInstance()->initializeDatabase();
        QVERIFY(MScreenGroupManage::getInstance()->getDatabase().isOpen());
    }
};

// A QCoreApplication is enough, since no test here creates a widget.
QTEST_GUILESS_MAIN(TestMScreenGroupManage)
#include "tst_mscreengroupmanage.moc"
