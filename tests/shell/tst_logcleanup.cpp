/*
 * Checks how the log settings are read and how old day folders are cleared from a log tree. The
 * table-driven cases give a settings file, or a creation time and a folder name, to a free
 * function and compare the answer. The others build a real tree in a temporary directory, call
 * clearLogFolders and check both the names it returns and what is left on disk. The caller hands
 * in the files that must survive, either as a list made by hand or from openFilesOfProcess.
 */
#include <QtTest>
#include <QSettings>

#include "logcleanup.h"

namespace {

// Stands in for the lookup of a folder's creation time. The folders are made while the test runs,
// so their real creation time would be now and none would count as old; a null time makes the name
// decide.
QDateTime noCreationTime(const QFileInfo &)
{
    return QDateTime();
}

// The QVERIFY leaves only this helper: a failed open marks the case as failed, yet the caller runs
// on. The folder must exist already. The file is closed on return, so it does not count as held
// open by the process.
void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("line\n");
}

} // namespace

class TestLogCleanup : public QObject
{
    Q_OBJECT
private slots:
    // Values are written through QSettings, as the program's own files are.
    void readLogSettings_data()
    {
        QTest::addColumn<QVariantMap>("values"); // empty: no file at all
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("level");
        const QVariantMap none;
        // 20 days and level 3 are the values expected whenever the file gives nothing usable.
        QTest::newRow("no file") << none << 20 << 3;
        QTest::newRow("other group only") << QVariantMap{{"Login/User", "admin"}} << 20 << 3;
        QTest::newRow("seven days") << QVariantMap{{"Log_note/LogKeepDays", "7"}} << 7 << 3;
        // Zero is a valid number of days and must not be mistaken for a missing value.
        QTest::newRow("zero days") << QVariantMap{{"Log_note/LogKeepDays", "0"}} << 0 << 3;
        QTest::newRow("not a number") << QVariantMap{{"Log_note/LogKeepDays", "abc"}} << 20 << 3;
        QTest::newRow("negative") << QVariantMap{{"Log_note/LogKeepDays", "-3"}} << 20 << 3;
        QTest::newRow("empty") << QVariantMap{{"Log_note/LogKeepDays", ""}} << 20 << 3;
        // 2.5 is not cut down to 2: text that is no whole number gives the default of 20.
        QTest::newRow("fraction") << QVariantMap{{"Log_note/LogKeepDays", "2.5"}} << 20 << 3;
        // The level is the position of the last true flag, counting LOG_FAT as 0, LOG_ERR as 1,
        // LOG_WAR as 2 and LOG_NOR as 3. With LOG_NOR off the last one is LOG_WAR, so 2.
        QTest::newRow("only LOG_NOR false") << QVariantMap{{"Log_note/LOG_FAT", true},
                                                           {"Log_note/LOG_ERR", true},
                                                           {"Log_note/LOG_WAR", true},
                                                           {"Log_note/LOG_NOR", false}}
                                            << 20 << 2;
        // With no true flag there is no last one, and the level falls back to 3 instead of
        // switching logging down to 0.
        QTest::newRow("all false") << QVariantMap{{"Log_note/LOG_FAT", false},
                                                  {"Log_note/LOG_ERR", false},
                                                  {"Log_note/LOG_WAR", false},
                                                  {"Log_note/LOG_NOR", false}}
                                   << 20 << 3;
        // LOG_FAT is left out and the level is still 0. The three others say no in different
        // forms: a bool, the text "false" and "0".
        QTest::newRow("fatal only") << QVariantMap{{"Log_note/LOG_ERR", false},
                                                   {"Log_note/LOG_WAR", "false"},
                                                   {"Log_note/LOG_NOR", "0"}}
                                    << 20 << 0;
        // A false LOG_FAT below a true LOG_ERR changes nothing: the level is 1.
        QTest::newRow("last true decides") << QVariantMap{{"Log_note/LOG_FAT", false},
                                                          {"Log_note/LOG_ERR", true},
                                                          {"Log_note/LOG_WAR", false},
                                                          {"Log_note/LOG_NOR", false}}
                                           << 20 << 1;
    }
    void readLogSettings()
    {
        QFETCH(QVariantMap, values);
        QFETCH(int, days);
        QFETCH(int, level);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config/App_Config.dat"));
        if (!values.isEmpty()) {
            QDir(dir.path()).mkpath(QStringLiteral("config"));
            // QSettings writes the file at the latest when it is destroyed at the end of this
            // block, before the function under test opens it.
            QSettings s(path, QSettings::IniFormat);
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                s.setValue(it.key(), it.value());
        }
        // The leading :: is needed: inside the class the plain name finds this slot, which takes
        // no path.
        const LOG_SETTINGS_CONF conf = ::readLogSettings(path);
        QCOMPARE(conf.nLogKeepDays, days);
        QCOMPARE(conf.nLogLevel, level);
        QVERIFY(values.isEmpty() || QFile::exists(path));
    }

    void logFolderTime_data()
    {
        QTest::addColumn<QDateTime>("birth");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime birth(QDate(2025, 5, 6), QTime(7, 8, 9));
        QTest::newRow("creation time wins") << birth << "2020-01-01" << birth;
        // A name carries no time of day, so the folder counts from midnight.
        QTest::newRow("date from name") << QDateTime() << "2020-01-31" << QDateTime(QDate(2020, 1, 31), QTime(0, 0));
        QTest::newRow("not a date") << QDateTime() << "backup" << QDateTime();
        // The pattern fits, but 30 February is no date; the result is a null time, as for
        // "backup".
        QTest::newRow("impossible date") << QDateTime() << "2020-02-30" << QDateTime();
        QTest::newRow("other date format") << QDateTime() << "2020_01_31" << QDateTime();
    }
    void logFolderTime()
    {
        QFETCH(QDateTime, birth);
        QFETCH(QString, name);
        QFETCH(QDateTime, expected);
        QCOMPARE(::logFolderTime(birth, name), expected);
    }

    // A log tree on a file system without creation times: the names decide.
    void clearsOldDayFoldersOnly()
    {
        QTemporaryDir dir;
        QDir log(dir.path());
        QVERIFY(log.mkpath(QStringLiteral("Log")));
        QVERIFY(log.cd(QStringLiteral("Log")));
        const QDate today = QDate::currentDate();
        // Three days old, so on the near side of the 20-day cut-off used first.
        const QString recent = today.addDays(-3).toString(QStringLiteral("yyyy-MM-dd"));
        for (const QString &d :
             {QStringLiteral("2020-01-01"), QStringLiteral("2020-01-02"), QStringLiteral("2020-01-03"),
              QStringLiteral("2020-01-04"), QStringLiteral("notes"), recent}) {
            QVERIFY(log.mkdir(d));
            // The file's name says 2020 in the recent folder and in "notes" too, and both must
            // outlive the first run: the folder's name counts, not the file's.
            touch(log.filePath(d + QStringLiteral("/2020_01_01_10_00_00_Velkora(1).log")));
        }
        touch(log.filePath(QStringLiteral("2020-01-02/.hidden"))); // not removed: folder stays
        QVERIFY(log.mkpath(QStringLiteral("2020-01-03/sub")));     // sub-folder: folder stays
        touch(log.filePath(QStringLiteral("2019-12-31")));         // a plain file
        const QString running = log.filePath(QStringLiteral("2020-01-04/running.log"));
        touch(running);

        const QDateTime cutOff = QDateTime::currentDateTime().addDays(-20);
        // Of the six folders only 2020-01-01 is old, dated and can be emptied. A folder that was
        // cleared but stays is not in the returned list.
        const QStringList removed = clearLogFolders(log.path(), cutOff, {running}, noCreationTime);
        QCOMPARE(removed, QStringList{QStringLiteral("2020-01-01")});
        // Sorted by name, so today's year puts the recent folder after 2020-01-04 and before
        // "notes".
        const QStringList left = log.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
        QCOMPARE(left,
                 (QStringList{QStringLiteral("2019-12-31"), QStringLiteral("2020-01-02"), QStringLiteral("2020-01-03"),
                              QStringLiteral("2020-01-04"), recent, QStringLiteral("notes")}));
        QVERIFY(QFile::exists(running));
        // The plain files of a folder that stays were still removed.
        QVERIFY(!QFile::exists(log.filePath(QStringLiteral("2020-01-02/2020_01_01_10_00_00_Velkora(1).log"))));
        QVERIFY(!QFile::exists(log.filePath(QStringLiteral("2020-01-03/2020_01_01_10_00_00_Velkora(1).log"))));

        // Keeping 0 days takes the recent folder too; the running one stays.
        const QStringList all = clearLogFolders(log.path(), QDateTime::currentDateTime(), {running}, noCreationTime);
        // The 2020 folders still hold a hidden file, a sub-folder or the running log, so they stay
        // this time as well.
        QCOMPARE(all, QStringList{recent});
        QVERIFY(QFile::exists(running));
    }

    // On the real file system, with the files this process holds open: the
    // folder of an open log file is never deleted, even with 0 days kept.
    void keepsFolderOfOpenFile()
    {
        QTemporaryDir dir;
        QDir log(dir.path());
        QVERIFY(log.mkpath(QStringLiteral("Log/2020-02-01")));
        QVERIFY(log.mkpath(QStringLiteral("Log/2020-02-02")));
        QVERIFY(log.cd(QStringLiteral("Log")));
        touch(log.filePath(QStringLiteral("2020-02-01/old.log")));
        QFile open(log.filePath(QStringLiteral("2020-02-02/now.log")));
        QVERIFY(open.open(QIODevice::WriteOnly));
        // Checked first, as the rest depends on it. The list holds canonical paths, so a temporary
        // directory reached through a link still matches.
        QVERIFY(openFilesOfProcess().contains(QFileInfo(open).canonicalFilePath()));

        // No time function is passed here, so the folders may count as created just now. A cut-off
        // one minute ahead makes them old either way.
        const QStringList removed = clearLogFolders(log.path(), QDateTime::currentDateTime().addSecs(60),
                                                    openFilesOfProcess());
        QCOMPARE(removed, QStringList{QStringLiteral("2020-02-01")});
        QVERIFY(QFile::exists(open.fileName()));
    }

    void missingFolderOrBadCutOffDoNothing()
    {
        QTemporaryDir dir;
        // The Log folder does not exist yet; this call has to come before the mkpath below.
        QVERIFY(clearLogFolders(dir.filePath(QStringLiteral("Log")), QDateTime::currentDateTime(), {}).isEmpty());
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Log/2020-01-01")));
        // A null cut-off must remove nothing, although 2020-01-01 lies before any current date.
        QVERIFY(clearLogFolders(dir.filePath(QStringLiteral("Log")), QDateTime(), {}, noCreationTime).isEmpty());
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("Log/2020-01-01"))));
    }
};

// Nothing here needs a window, so the test runs without a display.
QTEST_GUILESS_MAIN(TestLogCleanup)
#include "tst_logcleanup.moc"
