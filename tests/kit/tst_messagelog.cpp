/*
 * Checks the message logger from the text of a single message up to whole folders of files. The
 * cases set up an st_logger, send lines through writeLog and read the files back from disk, so the
 * bytes written are what is judged. A logger gets its root before its first line, because that
 * line opens the file. The last two cases use the shared logger() and install Qt message handlers;
 * they also share g_chained, and the first of them needs that list empty, so their order matters.
 */
#include <QtTest>
#include <QtConcurrent>

#include "messagelog.h"

using STMsgLogger::st_logger;

namespace {

// A line starts with 23 characters of time, a tab, a label of 9 characters and a tab. There is no
// Info label: writeLog marks such lines "Unknown :". The pattern is open at its end, so a case can
// append the text it expects.
const QRegularExpression LinePattern(QStringLiteral(
    "\\A\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\t(Debug   :|Warning :|Critical:|Fatal   :|Unknown :)\\t"));

// QMessageLogContext keeps the bare pointers it is given. The defaults are string literals, so
// they outlive the returned object; a temporary string passed here would not.
QMessageLogContext context(const char *file = "C:\\work\\src\\file.cpp", int line = 57,
                           const char *function = "void __thiscall MainWindow::closeSoftware(void)")
{
    return QMessageLogContext(file, line, function, "default");
}

// A file that cannot be opened reads as empty, so a missing log shows up as a failed comparison in
// the calling case.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The list is sorted because callers rely on positions: "x.log" comes before "x_2.log", since '.'
// sorts before '_'. Without a Log folder the list is empty.
QStringList logFiles(const QString &root)
{
    QStringList files;
    QDirIterator it(root + QStringLiteral("/Log"), {QStringLiteral("*.log")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Captures what messageHandler passes on to the handler it replaced.
qint64 g_fakeNow = 0;
// Gives milliseconds since the epoch. The logger takes the clock as a plain function, so the time
// sits in a global that a case moves forward by assigning to it.
qint64 fakeClock()
{
    return g_fakeNow;
}

// A message handler is a plain function and cannot carry state, hence the global list. A case that
// counts its entries must start with it empty.
QStringList g_chained;
// Stands in for the handler that was there before. It must be installed ahead of
// STMsgLogger::installMessageHandler to be the one that gets chained, and the text it receives is
// already formatted.
void captureHandler(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_chained << text;
}

} // namespace

class TestMessageLog : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_case = 0;

    // A fresh folder per logger, so files of one case never mix with another's.
    QString newRoot()
    {
        // The counter goes up on each call, so data rows and the retry loops below also start in
        // an empty folder.
        const QString root = m_dir.filePath(QString::number(++m_case));
        QDir().mkpath(root);
        return root;
    }

private slots:
    // The current directory moves into the temporary folder, so relative paths resolve there. The
    // application name must be set before any log is opened, as it becomes part of the file name
    // that later cases match. A failed check here makes QtTest skip the other cases.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QCoreApplication::setApplicationName(QStringLiteral("Velkora"));
    }

    // The rows fix the layout [file]->[function](line), tab, label, message. The file is cut after
    // its last slash or backslash, and the function runs from behind the first "::" to the
    // bracket, so a nested scope keeps "st_logger::openLogFile".
    void formatMessage_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("function");
        QTest::addColumn<QString>("text");
        QTest::newRow("debug, windows path") << int(QtDebugMsg) << QByteArray("C:\\src\\file.cpp") << 57
                                             << QByteArray("void __thiscall MainWindow::closeSoftware(void)")
                                             << "[file.cpp]->[closeSoftware](57)\tDebug   : msg";
        QTest::newRow("warning, our paths") << int(QtWarningMsg) << QByteArray("/work/src/kit/fhelper.cpp") << 3
                                            << QByteArray("void MCenterMainWindow::getChangeIndex(int)")
                                            << "[fhelper.cpp]->[getChangeIndex](3)\tWarning : msg";
        QTest::newRow("critical, nested scope") << int(QtCriticalMsg) << QByteArray("a.cpp") << 1
                                                << QByteArray("bool STMsgLogger::st_logger::openLogFile()")
                                                << "[a.cpp]->[st_logger::openLogFile](1)\tCritical: msg";
        // With no "::" in the signature the name begins at its second character: "int __cdecl
        // main" gives "nt __cdecl main", and the one-letter "f" further down gives an empty name.
        QTest::newRow("fatal, free function")
            << int(QtFatalMsg) << QByteArray("main.cpp") << 12 << QByteArray("int __cdecl main(int,char *[])")
            << "[main.cpp]->[nt __cdecl main](12)\tFatal   : msg";
        QTest::newRow("info") << int(QtInfoMsg) << QByteArray("b.cpp") << 9 << QByteArray("void A::b()")
                              << "[b.cpp]->[b](9)\tInfo    : msg";
        // 77 is not a QtMsgType value; it must end in the fallback label.
        QTest::newRow("unknown type") << 77 << QByteArray("b.cpp") << 9 << QByteArray("void A::b()")
                                      << "[b.cpp]->[b](9)\tUnknown : msg";
        QTest::newRow("no context") << int(QtWarningMsg) << QByteArray() << 0 << QByteArray()
                                    << "[]->[](0)\tWarning : msg";
        QTest::newRow("one-letter function")
            << int(QtDebugMsg) << QByteArray("c.cpp") << 2 << QByteArray("f") << "[c.cpp]->[](2)\tDebug   : msg";
    }
    void formatMessage()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(QByteArray, function);
        QFETCH(QString, text);
        // A null QByteArray becomes a null pointer, which is what Qt passes when a message has no
        // context. An empty string would not test that path.
        const QMessageLogContext ctx(file.isNull() ? nullptr : file.constData(), line,
                                     function.isNull() ? nullptr : function.constData(), nullptr);
        QCOMPARE(STMsgLogger::formatMessage(QtMsgType(type), ctx, QStringLiteral("msg")), text);
    }

    // Each level adds to the one below it: 0 writes fatal lines, 1 adds critical, 2 adds warning,
    // 3 adds debug and info. A row with -1 leaves the setter uncalled and so checks the default.
    void levelFilter_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("written"); // one letter per written type, in the order d w c f i
        QTest::newRow("0") << 0 << "f";
        QTest::newRow("1") << 1 << "cf";
        QTest::newRow("2 (the default)") << -1 << "wcf";
        QTest::newRow("3") << 3 << "dwcfi";
    }
    void levelFilter()
    {
        QFETCH(int, level);
        QFETCH(QString, written);
        st_logger log;
        log.setLogRoot(newRoot());
        if (level >= 0)
            log.setLogLevel(level);
        // Passing QtFatalMsg straight to writeLog just writes a line; it is qFatal that would end
        // the program.
        const QList<QPair<QtMsgType, QChar>> types{
            {QtDebugMsg, 'd'}, {QtWarningMsg, 'w'}, {QtCriticalMsg, 'c'}, {QtFatalMsg, 'f'}, {QtInfoMsg, 'i'}};
        // The type's letter is the last character of the text, so the last character of each line
        // in the file tells which types got through, and in which order.
        for (const auto &t : types)
            log.writeLog(t.first, context(), QStringLiteral("line ") + t.second);
        const QList<QByteArray> lines = readAll(log.currentPath()).split('\n');
        QString seen;
        for (const QByteArray &l : lines) {
            if (!l.isEmpty())
                seen += QChar(l.at(l.size() - 1));
        }
        QCOMPARE(seen, written);
    }

    void lineFormat()
    {
        st_logger log;
        log.setLogRoot(newRoot());
        log.setLogLevel(3);
        // The text is formatted first and then written, as happens to a message that arrives
        // through the handler. The line therefore carries two labels: "Unknown :" from writeLog
        // and "Info    :" from formatMessage.
        const QString text = STMsgLogger::formatMessage(QtInfoMsg, context(), QStringLiteral("日志 text"));
        log.writeLog(QtInfoMsg, context(), text);
        log.writeLog(QtWarningMsg, context(), QStringLiteral("second"));
        const QString content = QString::fromUtf8(readAll(log.currentPath()));
        const QStringList lines = content.split(QLatin1Char('\n'));
        // Two lines plus the empty piece that split leaves behind the last newline.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(2).isEmpty()); // every line ends in "\n"
        QVERIFY2(LinePattern.match(lines.at(0)).hasMatch(), qPrintable(lines.at(0)));
        // Position 24 is the start of the label: 23 characters of time and one tab come before it.
        QCOMPARE(lines.at(0).mid(24),
                 QStringLiteral("Unknown :\t[file.cpp]->[closeSoftware](57)\tInfo    : 日志 text"));
        QCOMPARE(lines.at(1).mid(24), QStringLiteral("Warning :\tsecond"));
        const QDateTime written = QDateTime::fromString(lines.at(0).left(23),
                                                        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        QVERIFY(qAbs(written.secsTo(QDateTime::currentDateTime())) < 120);
    }

    void timeStampInLocalTime_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("east of UTC") << QByteArray("Asia/Shanghai");
        QTest::newRow("half-hour offset, west") << QByteArray("America/St_Johns");
    }
    // Switches the process to another zone and compares the written time with the local clock. A
    // line stamped in UTC would be hours off, against a tolerance of five seconds.
    void timeStampInLocalTime()
    {
        QFETCH(QByteArray, zone);
        if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + QString::fromLatin1(zone)))
            QSKIP("time zone data missing");
        // An unset TZ and an empty one both read as an empty array, so whether it was set is kept
        // separately for the restore.
        const QByteArray saved = qgetenv("TZ");
        const bool hadTz = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", zone);
        st_logger log;
        log.setLogRoot(newRoot());
        log.writeLog(QtWarningMsg, context(), QStringLiteral("x"));
        // Must be read while TZ still names the test zone, or the two readings would belong to
        // different zones.
        const QDateTime now = QDateTime::currentDateTime();
        const QByteArray line = readAll(log.currentPath());
        // The environment is restored before the first check. A failing QVERIFY returns at once
        // and would leave the changed zone to the cases that follow.
        if (hadTz)
            qputenv("TZ", saved);
        else
            qunsetenv("TZ");
        QVERIFY2(LinePattern.match(QString::fromUtf8(line)).hasMatch(), line.constData());
        const QDateTime written = QDateTime::fromString(QString::fromLatin1(line.left(23)),
                                                        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        QVERIFY(written.isValid());
        // Compared as wall-clock readings of the same zone.
        QVERIFY2(qAbs(written.msecsTo(QDateTime(now.date(), now.time()))) < 5000,
                 qPrintable(written.toString(Qt::ISODateWithMs) + " vs " + now.toString(Qt::ISODateWithMs)));
    }

    void fileName()
    {
        const QString root = newRoot();
        st_logger log;
        log.setLogRoot(root);
        QVERIFY(log.currentPath().isEmpty()); // nothing is opened before the first line
        QVERIFY(logFiles(root).isEmpty());
        log.writeLog(QtWarningMsg, context(), QStringLiteral("x"));
        const QString path = log.currentPath();
        QCOMPARE(logFiles(root), QStringList{path});
        // Group 1 is the date of the folder, groups 3 to 5 the date in the file name, and group 6
        // the process id. The folder and the file must agree on the day.
        const auto m =
            QRegularExpression(
                QStringLiteral(
                    "/Log/(\\d{4}-\\d\\d-\\d\\d)/((\\d{4})_(\\d\\d)_(\\d\\d)_\\d\\d_\\d\\d_\\d\\d_)Velkora\\((\\d+)\\)\\.log\\z"))
                .match(path);
        QVERIFY2(m.hasMatch(), qPrintable(path));
        QVERIFY(path.startsWith(root + QStringLiteral("/Log/")));
        QCOMPARE(m.captured(1), m.captured(3) + '-' + m.captured(4) + '-' + m.captured(5));
        QCOMPARE(m.captured(6), QString::number(QCoreApplication::applicationPid()));
    }

    void notBelowTheLevelNoFile()
    {
        // A run whose messages are all filtered out leaves no file behind.
        const QString root = newRoot();
        // The default level of 2 already drops debug lines, so no level is set.
        st_logger log;
        log.setLogRoot(root);
        log.writeLog(QtDebugMsg, context(), QStringLiteral("x"));
        QVERIFY(logFiles(root).isEmpty());
    }

    void rotation_data()
    {
        QTest::addColumn<int>("firstLineSize");
        QTest::addColumn<bool>("rotatesAfterFirst");
        // A line is 23 (time) + 1 + 9 (label) + 1 + text + 1 bytes.
        QTest::newRow("reaches the limit exactly") << 1048576 << true;
        QTest::newRow("goes past the limit") << 1048577 << true;
        QTest::newRow("one byte short") << 1048575 << false;
    }
    // A file that reaches the limit is replaced right after the line that filled it, and a line is
    // not split between files. In the short row, 1048575 bytes stay below the limit, and the next
    // 39 bytes cause the change.
    void rotation()
    {
        QFETCH(int, firstLineSize);
        QFETCH(bool, rotatesAfterFirst);
        const QString root = newRoot();
        st_logger log;
        log.setLogRoot(root);
        log.setMaxFileSize(1048576);
        QCOMPARE(log.maxFileSize(), 1048576);
        // 35 is the fixed part of a line: 23 + 1 + 9 + 1 + 1. For 1048576 bytes the text has
        // 1048541 characters, all ASCII, so characters and bytes agree.
        log.writeLog(QtWarningMsg, context(), QString(firstLineSize - 35, QLatin1Char('x')));
        const QString first = logFiles(root).value(0); // the plain name sorts before any suffix
        QCOMPARE(QFileInfo(first).size(), qint64(firstLineSize));
        // Two files after a single line means that the second one is still empty.
        QCOMPARE(logFiles(root).size(), rotatesAfterFirst ? 2 : 1); // the new file is opened at once
        log.writeLog(QtWarningMsg, context(), QStringLiteral("next"));
        const QStringList all = logFiles(root);
        QCOMPARE(all.size(), 2); // the short case rotates after this line
        // Rotation never loses or truncates what was written.
        QCOMPARE(readAll(first).endsWith("\tWarning :\tnext\n"), !rotatesAfterFirst);
        QCOMPARE(readAll(all.at(1)).endsWith("\tWarning :\tnext\n"), rotatesAfterFirst);
        // "next" makes a line of 35 + 4 = 39 bytes. The sum is the same whichever file received
        // it.
        QCOMPARE(QFileInfo(first).size() + QFileInfo(all.at(1)).size(), qint64(firstLineSize + 39));
    }

    void sameSecondGetsASuffix()
    {
        // Three files opened in the same second: the first has the plain name,
        // the later ones a suffix, and none is overwritten. Retried when the
        // clock ticks over between the opens.
        for (int attempt = 0; attempt < 5; ++attempt) {
            const QString root = newRoot();
            st_logger a;
            st_logger b;
            st_logger c;
            a.setLogRoot(root);
            b.setLogRoot(root);
            c.setLogRoot(root);
            a.writeLog(QtWarningMsg, context(), QStringLiteral("from a"));
            b.writeLog(QtWarningMsg, context(), QStringLiteral("from b"));
            c.writeLog(QtWarningMsg, context(), QStringLiteral("from c"));
            // The first 20 characters of the name are the time down to the second,
            // "yyyy_MM_dd_HH_mm_ss_". The suffix is only expected when all three agree.
            const auto second = [](const st_logger &l) { return QFileInfo(l.currentPath()).fileName().left(20); };
            if (second(a) != second(b) || second(a) != second(c))
                continue;
            QString stem = a.currentPath();
            QVERIFY(stem.endsWith(QStringLiteral(").log")));
            // Takes off ".log", so the suffix can go between the closing bracket and the
            // extension. Numbering starts at 2 because the plain name counts as the first.
            stem.chop(4);
            QCOMPARE(b.currentPath(), stem + QStringLiteral("_2.log"));
            QCOMPARE(c.currentPath(), stem + QStringLiteral("_3.log"));
            QVERIFY(readAll(a.currentPath()).endsWith("\tfrom a\n"));
            QVERIFY(readAll(b.currentPath()).endsWith("\tfrom b\n"));
            QVERIFY(readAll(c.currentPath()).endsWith("\tfrom c\n"));
            return;
        }
        QFAIL("the clock ticked over in every attempt");
    }

    void existingFileIsNotOverwritten()
    {
        // A file of that name left by another process of the same id (after a
        // restart within the second) keeps its content.
        for (int attempt = 0; attempt < 5; ++attempt) {
            const QString root = newRoot();
            // Read before the logger opens its file, so the second may change in between. The
            // comparison of the names below notices that and tries again in a new folder.
            const QDateTime now = QDateTime::currentDateTime();
            const QString folder = root + QStringLiteral("/Log/") + now.toString(QStringLiteral("yyyy-MM-dd"));
            QVERIFY(QDir().mkpath(folder));
            const QString name = folder + QLatin1Char('/') + now.toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss_"))
                                 + QStringLiteral("Velkora(%1).log").arg(QCoreApplication::applicationPid());
            QFile old(name);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older run\n");
            // Closing flushes the old content to disk, where the logger must find it and where it
            // is read back afterwards.
            old.close();
            st_logger log;
            log.setLogRoot(root);
            log.writeLog(QtWarningMsg, context(), QStringLiteral("new"));
            if (QFileInfo(log.currentPath()).fileName().left(20) != QFileInfo(name).fileName().left(20))
                continue;
            QCOMPARE(readAll(name), QByteArray("older run\n"));
            QCOMPARE(log.currentPath(), name.chopped(4) + QStringLiteral("_2.log"));
            return;
        }
        QFAIL("the clock ticked over in every attempt");
    }

    // Each big line is 1048576 + 35 bytes and fills a file by itself, so "last" goes into a third
    // one. Had a file of the same second been reopened and truncated, the count or the sum of
    // sizes would fall short.
    void rotationWithinOneSecondKeepsBothFiles()
    {
        const QString root = newRoot();
        st_logger log;
        log.setLogRoot(root);
        log.setMaxFileSize(1048576);
        const QString big(1048576, QLatin1Char('y'));
        log.writeLog(QtWarningMsg, context(), big); // rotates at once
        log.writeLog(QtWarningMsg, context(), big); // and again
        log.writeLog(QtWarningMsg, context(), QStringLiteral("last"));
        const QStringList files = logFiles(root);
        QCOMPARE(files.size(), 3);
        qint64 total = 0;
        for (const QString &f : files)
            total += QFileInfo(f).size();
        QCOMPARE(total, qint64(2 * (1048576 + 35) + 39));
    }

    // Levels run from 0 to 3 and sizes from 1048576 to 1073741824. A value outside is ignored, not
    // moved to the nearest bound: level 4 leaves the default 2 and does not become 3.
    void settersIgnoreValuesOutOfBounds_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("expectedLevel");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("expectedSize");
        QTest::newRow("lowest accepted") << 0 << 0 << 1048576 << 1048576;
        QTest::newRow("highest accepted") << 3 << 3 << 1073741824 << 1073741824;
        QTest::newRow("just above") << 4 << 2 << 1073741825 << 268435456;
        QTest::newRow("just below") << -1 << 2 << 1048575 << 268435456;
        QTest::newRow("far out") << INT_MIN << 2 << INT_MAX << 268435456;
    }
    void settersIgnoreValuesOutOfBounds()
    {
        QFETCH(int, level);
        QFETCH(int, expectedLevel);
        QFETCH(int, size);
        QFETCH(int, expectedSize);
        st_logger log;
        // The defaults are checked first, since the rejected rows expect exactly these values to
        // remain.
        QCOMPARE(log.logLevel(), 2);
        QCOMPARE(log.maxFileSize(), 268435456);
        log.setLogLevel(level);
        log.setMaxFileSize(size);
        QCOMPARE(log.logLevel(), expectedLevel);
        QCOMPARE(log.maxFileSize(), expectedSize);
    }

    void failedOpenIsNotRetried()
    {
        const QString root = newRoot();
        // With a plain file named Log in the root, the folder of that name cannot be created and
        // opening the log fails.
        QFile blocker(root + QStringLiteral("/Log"));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        st_logger log;
        log.setLogRoot(root);
        log.writeLog(QtWarningMsg, context(), QStringLiteral("dropped"));
        QVERIFY(logFiles(root).isEmpty());
        // With the blocker gone an open could succeed. That the next line is dropped as well shows
        // that the logger remembers the failure.
        QVERIFY(blocker.remove());
        log.writeLog(QtWarningMsg, context(), QStringLiteral("still dropped"));
        QVERIFY(logFiles(root).isEmpty());
    }

    // Eight threads share one logger and write 400 lines each, so the file must split into 3201
    // pieces, the last one empty. Level 3 is needed because the lines are debug messages.
    void linesFromManyThreadsNeverInterleave()
    {
        st_logger log;
        log.setLogRoot(newRoot());
        log.setLogLevel(3);
        const int threads = 8;
        const int perThread = 400;
        QThreadPool pool;
        pool.setMaxThreadCount(threads);
        QList<QFuture<void>> futures;
        for (int t = 0; t < threads; ++t) {
            // The logger is captured by reference because all threads must share it, and t by
            // value because the loop changes it while the tasks run.
            futures << QtConcurrent::run(&pool, [&log, t] {
                for (int i = 0; i < perThread; ++i)
                    log.writeLog(
                        QtDebugMsg, context(),
                        QStringLiteral("thread %1 line %2 %3").arg(t).arg(i).arg(QString(50, QLatin1Char('z'))));
            });
        }
        // The tasks must be finished before the file is read, or lines would still be missing.
        for (auto &f : futures)
            f.waitForFinished();
        const QList<QByteArray> lines = readAll(log.currentPath()).split('\n');
        QCOMPARE(lines.size(), threads * perThread + 1);
        // Closing the pattern with \z makes a torn or joined line fail, even when its beginning
        // looks right.
        const QRegularExpression whole(LinePattern.pattern() + QStringLiteral("thread \\d line \\d+ z{50}\\z"));
        for (int i = 0; i < lines.size() - 1; ++i)
            QVERIFY2(whole.match(QString::fromUtf8(lines.at(i))).hasMatch(), lines.at(i).constData());
    }

    void dayLimit_data()
    {
        QTest::addColumn<qint64>("earlierRuns"); // bytes left in today's folder by earlier runs
        QTest::newRow("fresh day") << qint64(0);
        QTest::newRow("earlier runs used most of it") << qint64(3000);
        QTest::newRow("earlier runs used all of it") << qint64(5000);
    }
    // The limit covers what the day's folder holds, not just what this logger wrote. With 3000
    // bytes of earlier runs and a limit of 4096, 1096 bytes remain for new lines.
    void dayLimit()
    {
        QFETCH(qint64, earlierRuns);
        const qint64 limit = 4096;
        const QString root = newRoot();
        const QString day = root + QStringLiteral("/Log/")
                            + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (earlierRuns > 0) {
            QVERIFY(QDir().mkpath(day));
            QFile old(day + QStringLiteral("/earlier.log"));
            QVERIFY(old.open(QIODevice::WriteOnly));
            // The file object goes out of scope with this block, which closes and flushes it
            // before the logger measures the folder.
            old.write(QByteArray(int(earlierRuns), 'e'));
        }
        st_logger log;
        log.setLogRoot(root);
        log.setDayLimit(limit);
        // Far above the day limit, so rotation plays no part here.
        log.setMaxFileSize(1048576);
        QCOMPARE(log.dayLimit(), limit);
        // Holds even for the row with 5000 bytes already present: the limit is not reported as
        // reached before the first line is written.
        QVERIFY(!log.dayLimitReached());
        // These lines have 102 to 104 bytes, so 200 of them come to more than 20000 bytes and pass
        // the limit in each row.
        for (int i = 0; i < 200; ++i)
            log.writeLog(QtWarningMsg, context(), QStringLiteral("line %1 ").arg(i) + QString(60, QLatin1Char('w')));
        QVERIFY(log.dayLimitReached());
        log.writeLog(QtCriticalMsg, context(), QStringLiteral("after the limit"));
        const QByteArray written = readAll(log.currentPath());
        // One line says so, the last one; the folder holds at most the limit and that line.
        QCOMPARE(written.count("reached its limit of 4096 bytes"), 1);
        // The text ends in a newline, so the last piece is empty and the notice is the one before
        // it.
        const QList<QByteArray> lines = written.split('\n');
        QVERIFY2(lines.at(lines.size() - 2).contains("Warning :\tThe log folder of this day has reached its limit"),
                 lines.at(lines.size() - 2).constData());
        QVERIFY(!written.contains("after the limit"));
        qint64 total = 0;
        for (const QFileInfo &f : QDir(day).entryInfoList(QDir::Files))
            total += f.size();
        // The notice may go beyond the limit, so its bytes, with the newline that split removed,
        // are taken off the total. What is left must lie above 3896 and at most at 4096.
        const qint64 noticeLine = lines.at(lines.size() - 2).size() + 1;
        if (earlierRuns < limit) {
            QVERIFY2(total - noticeLine <= limit, qPrintable(QString::number(total)));
            QVERIFY(total - noticeLine > limit - 200); // the day's budget is used, not thrown away
        } else {
            QCOMPARE(lines.size(), 2); // only the notice
        }
        // A fatal message still gets written: it is the one that explains the end.
        log.writeLog(QtFatalMsg, context(), QStringLiteral("fatal after the limit"));
        QVERIFY(readAll(log.currentPath()).endsWith("\tfatal after the limit\n"));
        // Values below one byte are ignored.
        log.setDayLimit(0);
        QCOMPARE(log.dayLimit(), limit);
    }

    void dayLimitEndsAtMidnight_data()
    {
        QTest::addColumn<bool>("fullBeforeMidnight");
        QTest::newRow("full before midnight") << true;
        QTest::newRow("the line after midnight would go past it") << false;
    }
    // With 60 characters of text a line has 95 bytes, so 43 lines make 4085 and the 44th would
    // pass 4096. The other row stops at 40 lines, or 3800 bytes, with room left when the day
    // changes.
    void dayLimitEndsAtMidnight()
    {
        // The limit holds for one day: the next day's lines go to a file of their own
        // folder, with the whole budget again.
        QFETCH(bool, fullBeforeMidnight);
        const QDate day(2030, 3, 9);
        g_fakeNow = QDateTime(day, QTime(23, 58)).toMSecsSinceEpoch();
        const QString root = newRoot();
        st_logger log;
        // The clock is replaced before the first line, so the folder, the file name and the time
        // stamps all come from the fake time.
        log.setClock(&fakeClock);
        log.setLogRoot(root);
        log.setDayLimit(4096);
        const QString line = QString(60, QLatin1Char('m'));
        int written = 0;
        // The cap on the count ends the loop if the limit is not reported, and the check after it
        // then fails.
        while (!log.dayLimitReached() && written < 1000) {
            if (!fullBeforeMidnight && written == 40) // 40 lines of 95 bytes: short of the limit
                break;
            log.writeLog(QtWarningMsg, context(), line);
            ++written;
        }
        QCOMPARE(log.dayLimitReached(), fullBeforeMidnight);
        const QString firstFile = log.currentPath();
        QVERIFY(firstFile.contains(QStringLiteral("/Log/2030-03-09/")));
        const QByteArray before = readAll(firstFile);

        g_fakeNow = QDateTime(day.addDays(1), QTime(0, 0, 30)).toMSecsSinceEpoch();
        // No line has been written since the clock moved, so the answer has to depend on the
        // current day and not just on a flag set yesterday.
        QVERIFY(!log.dayLimitReached());
        log.writeLog(QtWarningMsg, context(), QStringLiteral("next day ") + line);
        if (!fullBeforeMidnight) {
            // A line that fits still goes on in the open file (rotation, not the clock,
            // changes files) ...
            QCOMPARE(log.currentPath(), firstFile);
            // The "next day" line brings the file to 3904 bytes and "late 0" to 4006. "late 1"
            // would make 4108, so it opens the new day's file and ends the loop.
            for (int i = 0; i < 10 && log.currentPath() == firstFile; ++i)
                log.writeLog(QtWarningMsg, context(), QStringLiteral("late %1 ").arg(i) + line);
            // ... and the one that would go past the old day's limit starts the new day's file.
            QVERIFY(!readAll(firstFile).contains("reached its limit"));
        }
        QVERIFY2(log.currentPath().contains(QStringLiteral("/Log/2030-03-10/2030_03_10_00_00_30_")),
                 qPrintable(log.currentPath()));
        QVERIFY(!log.dayLimitReached());
        QVERIFY(readAll(firstFile).startsWith(before));
        // The extra 200 bytes leave room for the notice that the full row writes into the first
        // file.
        QVERIFY(QFileInfo(firstFile).size() <= 4096 + 200);
        log.writeLog(QtWarningMsg, context(), QStringLiteral("still written"));
        QVERIFY(readAll(log.currentPath()).endsWith("\tstill written\n"));
        // The fake time stands at a whole second, so the stamp ends in .000.
        QVERIFY(readAll(log.currentPath()).startsWith("2030-03-10 00:00:30.000\t"));
    }

    void dayLimitSpansRotatedFiles()
    {
        // Rotation does not restart the day's budget.
        const QString root = newRoot();
        st_logger log;
        log.setLogRoot(root);
        log.setMaxFileSize(1048576);
        log.setDayLimit(3 * 1048576);
        // A line takes 614400 + 35 bytes, so two of them fill a file. The fifth, the first in file
        // three, brings the day to 3072175 bytes, and the sixth would pass 3145728. If each file
        // began a new budget, there would be more than three.
        const QString big(600 * 1024, QLatin1Char('r'));
        for (int i = 0; i < 8; ++i)
            log.writeLog(QtWarningMsg, context(), big);
        const QStringList files = logFiles(root);
        QCOMPARE(files.size(), 3);
        qint64 total = 0;
        for (const QString &f : files)
            total += QFileInfo(f).size();
        QVERIFY(total <= 3 * 1048576 + 200);
        QVERIFY(readAll(files.last()).contains("reached its limit"));
    }

    void handlerChainsAndLogs()
    {
        const QString root = newRoot();
        STMsgLogger::logger().setLogRoot(root);
        STMsgLogger::logger().setLogLevel(3);
        const QtMessageHandler original = qInstallMessageHandler(captureHandler);
        STMsgLogger::installMessageHandler();
        // If the second call recorded the handler it finds installed, it would record itself, and
        // the first message would recurse without end.
        STMsgLogger::installMessageHandler(); // a second installation must not make it call itself
        // Must stay directly above the qWarning call, whose line number it works out for the
        // expected text.
        const int line = __LINE__ + 1;
        qWarning("handled %d", 42);
        qInfo() << "info line";
        // Restored before the checks, since a failing one returns and would leave the logger's
        // handler in place for the next case.
        qInstallMessageHandler(original);

        // The file, function and line are there only if Qt records message contexts, which it
        // leaves out of release builds unless QT_MESSAGELOGCONTEXT is defined.
        const QString expected =
            QStringLiteral("[tst_messagelog.cpp]->[handlerChainsAndLogs](%1)\tWarning : handled 42").arg(line);
        QCOMPARE(g_chained.size(), 2);
        QCOMPARE(g_chained.at(0), expected);
        QVERIFY2(g_chained.at(1).endsWith(QStringLiteral("\tInfo    : info line")), qPrintable(g_chained.at(1)));
        const QStringList lines = QString::fromUtf8(readAll(STMsgLogger::logger().currentPath()))
                                      .split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0).mid(24), QStringLiteral("Warning :\t") + expected);
        QVERIFY(lines.at(1).mid(24).startsWith(QStringLiteral("Unknown :\t[tst_messagelog.cpp]")));
        // The handler leaves the locale codec at UTF-8.
        QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));
    }

    // The level also decides what the previous handler gets to see. Level 2 passes on warning and
    // critical, level 3 all four. There is no fatal message because qFatal would end the test
    // program.
    void levelFiltersBeforeThePreviousHandler_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("chained"); // of debug, info, warning, critical
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("3") << 3 << 4;
    }
    void levelFiltersBeforeThePreviousHandler()
    {
        QFETCH(int, level);
        QFETCH(int, chained);
        STMsgLogger::logger().setLogRoot(newRoot());
        // The shared logger lives on from row to row, so a file under the new root is opened here
        // explicitly; at level 0 none of the four messages would be written.
        STMsgLogger::logger().openLogFile();
        STMsgLogger::logger().setLogLevel(level);
        const QtMessageHandler original = qInstallMessageHandler(captureHandler);
        STMsgLogger::installMessageHandler();
        // Cleared after the installation, so that only the four messages below are counted.
        g_chained.clear();
        qDebug() << "d";
        qInfo() << "i";
        qWarning() << "w";
        qCritical() << "c";
        qInstallMessageHandler(original);
        QCOMPARE(g_chained.size(), chained);
        g_chained.clear();
    }
};

// The cases need no window system, but they do need the application object this macro creates: its
// name and process id go into the log file names.
QTEST_GUILESS_MAIN(TestMessageLog)
#include "tst_messagelog.moc"
