#include <QtTest>

#include "crashhandler.h"

#include <csignal>
#include <stdexcept>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A sanitizer build would report the bad store itself, so the checks are switched off here. The
// volatile access keeps the compiler from dropping the write.
__attribute__((no_sanitize("address", "undefined"))) void writeToAddress(std::uintptr_t address)
{
    *reinterpret_cast<volatile int *>(address) = 1;
}

// Thrown on a thread of its own, so that no test framework catches it.
void throwUncaught()
{
    // The exception leaves the thread's function, so the runtime calls std::terminate and the
    // process aborts while join() is still waiting.
    std::thread([] { throw std::runtime_error("boom in worker"); }).join();
}

// A notice program that records its arguments instead of opening a window.
QString writeFakeNotice(const QString &folder)
{
    const QString path = folder + QStringLiteral("/fake-notice");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // The script finds its own folder through $0, so notice.txt lands beside it whatever the
    // working directory. Title and text are joined by one newline with none at the end, which lets
    // the test compare the whole file.
    f.write("#!/bin/sh\nprintf '%s\\n%s' \"$1\" \"$2\" > \"$(dirname \"$0\")/notice.txt\"\n");
    // Closed before the fork: the content is flushed, and Linux refuses to execute a file that is
    // still open for writing.
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// A file that does not exist yet reads as empty, so callers can poll with this until the notice
// program has written.
QString readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestCrashHandler : public QObject
{
    Q_OBJECT
private slots:
    void formatHex_data()
    {
        QTest::addColumn<quint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << quint64(0) << "0";
        QTest::newRow("access violation code") << quint64(0xc0000005) << "c0000005";
        QTest::newRow("sigsegv") << quint64(11) << "b";
        // With 8-byte pointers this is sixteen f digits, the longest text the formatter can give.
        QTest::newRow("pointer width") << quint64(UINTPTR_MAX) << QString(int(2 * sizeof(void *)), QLatin1Char('f'));
    }
    void formatHex()
    {
        QFETCH(quint64, value);
        QFETCH(QString, text);
        char out[32];
        const std::size_t n = ApplicationCrashHandler::formatHex(std::uintptr_t(value), out);
        QCOMPARE(QString::fromLatin1(out), text);
        QCOMPARE(int(n), text.size());
    }

    void formatDumpTime_data()
    {
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<int>("offset");
        const QTimeZone utc = QTimeZone::utc();
        QTest::newRow("epoch") << QDateTime(QDate(1970, 1, 1), QTime(0, 0), utc) << 0;
        // The offset carries across a month end: 20:05:09 on 29 February plus 8 hours gives
        // 20240301040509. The next row goes back over a year end, to 19991231210000.
        QTest::newRow("leap day, east") << QDateTime(QDate(2024, 2, 29), QTime(20, 5, 9), utc) << 8 * 3600;
        QTest::newRow("new year, west") << QDateTime(QDate(2000, 1, 1), QTime(2, 0, 0), utc) << -5 * 3600;
        QTest::newRow("end of century year") << QDateTime(QDate(2100, 12, 31), QTime(23, 59, 59), utc) << 0;
        QTest::newRow("half-hour zone") << QDateTime(QDate(2026, 3, 1), QTime(18, 45, 0), utc) << 5 * 3600 + 1800;
    }
    void formatDumpTime()
    {
        QFETCH(QDateTime, utc);
        QFETCH(int, offset);
        char out[32];
        ApplicationCrashHandler::formatDumpTime(std::time_t(utc.toSecsSinceEpoch()), offset, out);
        // The shifted time is still a UTC value, so the expected text does not depend on the time
        // zone of the machine.
        QCOMPARE(QString::fromLatin1(out), utc.addSecs(offset).toString(QStringLiteral("yyyyMMddhhmmss")));
    }

    // Each row crashes a forked child with the handler installed and checks the
    // dump, the notice program's arguments and the signal that ended the child.
    void crashWritesDumpAndNotice_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("extra");
        QTest::newRow("segfault") << 0 << SIGSEGV << "10"
                                  << "code: 1";
        // abort() and raise() send a signal without a faulting address. On Linux siginfo_t keeps
        // the sender's pid in the same storage as the address, so these rows expect 0 there.
        QTest::newRow("abort") << 1 << SIGABRT << "0"
                               << "sender pid: ";
        QTest::newRow("uncaught exception") << 2 << SIGABRT << "0"
                                            << "terminate: uncaught exception: boom in worker";
        QTest::newRow("floating point signal") << 3 << SIGFPE << "0"
                                               << "signal: 8 (SIGFPE)";
    }
    void crashWritesDumpAndNotice()
    {
        QFETCH(int, kind);
        QFETCH(int, signal);
        QFETCH(QString, address);
        QFETCH(QString, extra);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString notice = writeFakeNotice(dir.path());
        QVERIFY(!notice.isEmpty());
        // Missing parents are created by the handler.
        const QByteArray dumpFolder = (dir.path() + QStringLiteral("/app/DumpCrashes/")).toUtf8();
        // Named variables keep the pointers from constData() valid in the child until it crashes.
        const QByteArray noticePath = notice.toUtf8();
        const qint64 before = QDateTime::currentSecsSinceEpoch();

        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        // The handler is installed in the child alone, leaving the test runner's signal handling
        // as it was. A child that outlives its crash leaves through _exit(0), which the
        // WIFSIGNALED check below reports as a failure.
        if (pid == 0) {
            ApplicationCrashHandler::installWith(dumpFolder.constData(), noticePath.constData());
            switch (kind) {
            case 0:
                writeToAddress(0x10);
                break;
            case 1:
                std::abort();
            case 2:
                throwUncaught();
                break;
            case 3:
                ::raise(SIGFPE);
                break;
            }
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY2(WIFSIGNALED(status), "the default action must end the process");
        QCOMPARE(WTERMSIG(status), signal);
        const qint64 after = QDateTime::currentSecsSinceEpoch();

        const QStringList dumps = QDir(QString::fromUtf8(dumpFolder)).entryList(QDir::Files);
        QCOMPARE(dumps.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{14}\\.dmp$")).match(dumps.first()).hasMatch(),
                 qPrintable(dumps.first()));
        // Parsed as local time, so the file name has to carry local time as well. The range check
        // allows a second either side.
        const QDateTime stamp = QDateTime::fromString(dumps.first().left(14), QStringLiteral("yyyyMMddhhmmss"));
        QVERIFY(stamp.isValid());
        QVERIFY(stamp.toSecsSinceEpoch() >= before - 1 && stamp.toSecsSinceEpoch() <= after + 1);

        const QString dump = readAll(QString::fromUtf8(dumpFolder) + dumps.first());
        QVERIFY(dump.contains(QStringLiteral("signal: %1 (").arg(signal)));
        // The newlines on both sides pin the whole line, so an expected 10 does not match 100.
        QVERIFY(dump.contains(QStringLiteral("\naddress: %1\n").arg(address)));
        QVERIFY2(dump.contains(extra), qPrintable(dump.left(600)));
        QVERIFY(dump.contains(QStringLiteral("backtrace:\n")));
        QVERIFY(dump.contains(QStringLiteral("memory map:\n")));

        const QString noticeFile = dir.path() + QStringLiteral("/notice.txt");
        // The dump is read once, as it must be complete when the child ends, but the notice
        // program may still be running then and is polled for.
        QTRY_VERIFY_WITH_TIMEOUT(!readAll(noticeFile).isEmpty(), 30000);
        // The code is the signal number in hex: a segfault, signal 11, gives errCode b and errAddr
        // 10.
        QCOMPARE(readAll(noticeFile), QStringLiteral("错误\n程序异常崩溃捕获！\nerrCode：%1 \nerrAddr：%2")
                                          .arg(QString::number(signal, 16), address));
    }

    // The dump folder cannot be made: no dump, but the operator is still told.
    void unwritableDumpFolderStillNotifies()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString notice = writeFakeNotice(dir.path());
        QFile blocker(dir.path() + QStringLiteral("/app"));
        // A regular file in the way makes creating the folder fail even for root, which removing
        // write permission would not.
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        const QByteArray dumpFolder = (dir.path() + QStringLiteral("/app/DumpCrashes/")).toUtf8();
        const QByteArray noticePath = notice.toUtf8();

        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            ApplicationCrashHandler::installWith(dumpFolder.constData(), noticePath.constData());
            ::raise(SIGBUS);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGBUS);
        const QString noticeFile = dir.path() + QStringLiteral("/notice.txt");
        QTRY_VERIFY_WITH_TIMEOUT(!readAll(noticeFile).isEmpty(), 30000);
        // SIGBUS is 7 on common Linux platforms; the trailing space keeps a longer code starting
        // with 7 from matching.
        QVERIFY(readAll(noticeFile).contains(QStringLiteral("errCode：7 ")));
    }
};

QTEST_GUILESS_MAIN(TestCrashHandler)
#include "tst_crashhandler.moc"
