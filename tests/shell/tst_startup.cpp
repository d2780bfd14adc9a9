#include <QtTest>
#include <QProcess>
#include <QSettings>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

// Runs the client as child processes in a temporary folder that stands for the
// program's folder: a link to the built executable, a fake crash notice beside
// it that records its arguments, and a private runtime folder for the
// single-instance lock and socket.
class TestStartup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_program;
    QProcessEnvironment m_env;
    QList<QProcess *> m_children;

    QProcess *start()
    {
        auto *p = new QProcess(this);
        p->setProgram(m_program);
        p->setWorkingDirectory(m_dir.path());
        p->setProcessEnvironment(m_env);
        p->start();
        p->waitForStarted(10000);
        m_children << p;
        return p;
    }

    // The client writes a line when its login dialog comes up (a debug line; below
    // level 3 the offscreen platform's warning about the dialog's fade-in).
    static bool waitUntilOpen(QProcess *p, const QByteArray &marker = "MLoginDialog::showAnimation")
    {
        QElapsedTimer t;
        t.start();
        QByteArray err;
        while (t.elapsed() < 30000 && p->state() == QProcess::Running) {
            p->waitForReadyRead(100);
            err += p->readAllStandardError();
            if (err.contains(marker))
                return true;
        }
        qWarning().noquote() << "client did not open; state" << p->state() << "exit" << p->exitCode()
                             << QString::fromUtf8(err + p->readAllStandardError()).right(2000);
        return false;
    }

    static QString readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The crash tests end children by a signal: no core files.
        struct rlimit none = {0, 0};
        ::setrlimit(RLIMIT_CORE, &none);

        const QString built = QStringLiteral(VELKORA_BINARY_DIR "/src/shell/Velkora");
        QVERIFY2(QFileInfo::exists(built), qPrintable(built));
        m_program = m_dir.filePath(QStringLiteral("Velkora"));
        // A hard link keeps the program's folder here (a symbolic one would resolve to the build).
        if (::link(QFile::encodeName(built).constData(), QFile::encodeName(m_program).constData()) != 0)
            QVERIFY(QFile::copy(built, m_program));

        QFile notice(m_dir.filePath(QStringLiteral("velkora-crashnotice")));
        QVERIFY(notice.open(QIODevice::WriteOnly));
        notice.write("#!/bin/sh\nprintf '%s\\n%s' \"$1\" \"$2\" > \"$(dirname \"$0\")/notice.txt\"\n");
        notice.close();
        notice.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        m_env = QProcessEnvironment::systemEnvironment();
        // The client's debug lines are what these tests read: the quiet print of the
        // test runs must not reach the started clients.
        m_env.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        // The language choice of the user running the tests stays out of them.
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("xdgconfig")));
        // Leak reports of the toolkit's own objects would turn a clean exit into 1.
        m_env.insert(QStringLiteral("ASAN_OPTIONS"),
                     m_env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    }

    void cleanup()
    {
        for (QProcess *p : qAsConst(m_children)) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
            delete p;
        }
        m_children.clear();
    }

    void secondInstanceWakesFirstAndExits()
    {
        QProcess *first = start();
        QVERIFY(waitUntilOpen(first));

        QProcess *second = start();
        // A hang would show as no end at all; how long the start takes is not the point.
        QVERIFY(second->waitForFinished(60000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);

        QByteArray firstErr;
        QTRY_VERIFY2_WITH_TIMEOUT((firstErr += first->readAllStandardError()).contains("Wake up!"),
                                  firstErr.constData(), 30000);
        QTest::qWait(300);
        QCOMPARE(first->state(), QProcess::Running);
    }

    // A killed instance leaves its lock and socket behind; the next start takes them over.
    void lockOfKilledInstanceIsTakenOver()
    {
        QProcess *first = start();
        QVERIFY(waitUntilOpen(first));
        ::kill(pid_t(first->processId()), SIGKILL);
        QVERIFY(first->waitForFinished(60000));

        QProcess *next = start();
        QVERIFY2(waitUntilOpen(next), "a stale lock must not keep the program from starting");
        QProcess *third = start();
        QVERIFY(third->waitForFinished(60000));
        QCOMPARE(third->exitCode(), 0);
        QCOMPARE(next->state(), QProcess::Running);
    }

    // A save killed mid-write leaves "<file>.lock"; the next save would wait for it.
    // The instance holding the single-instance lock removes such locks at start;
    // a second start that only wakes the first touches nothing.
    void staleSettingsLocksRemovedAtStart()
    {
        const QString config = m_dir.filePath(QStringLiteral("config"));
        QVERIFY(QDir().mkpath(config));
        auto writeLock = [&](const QString &name) {
            QFile f(config + QLatin1Char('/') + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("999999\nVelkora\nsomehost\n");
        };
        writeLock(QStringLiteral("inputOutput_Config.dat.lock"));
        writeLock(QStringLiteral("PageScreenModeConfig.dat.lock"));
        {
            QSettings kept(config + QStringLiteral("/Local_Config.dat"), QSettings::IniFormat);
            kept.setValue(QStringLiteral("k"), 1);
        }

        QProcess *first = start();
        QVERIFY(waitUntilOpen(first));
        QCOMPARE(QDir(config).entryList({QStringLiteral("*.lock")}, QDir::Files), QStringList());
        QVERIFY(QFileInfo::exists(config + QStringLiteral("/Local_Config.dat")));

        writeLock(QStringLiteral("inputOutput_Config.dat.lock"));
        QProcess *second = start();
        QVERIFY(second->waitForFinished(60000));
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(QFileInfo::exists(config + QStringLiteral("/inputOutput_Config.dat.lock")));
        QFile::remove(config + QStringLiteral("/inputOutput_Config.dat.lock"));
        QFile::remove(config + QStringLiteral("/Local_Config.dat"));
    }

    void crashLeavesDumpAndStartsNotice_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("Chinese") << "zh_CN" << QStringLiteral("错误")
                                 << QStringLiteral("程序异常崩溃捕获！\nerrCode：b \nerrAddr：0");
        QTest::newRow("English") << "en_US"
                                 << "Error"
                                 << "Program crash caught!\nerrCode: b \nerrAddr: 0";
    }
    void crashLeavesDumpAndStartsNotice()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, text);
        {
            QSettings choice(m_dir.filePath(QStringLiteral("xdgconfig/Velkora.conf")), QSettings::IniFormat);
            choice.setValue(QStringLiteral("Language"), language);
        }
        const QString dumps = m_dir.filePath(QStringLiteral("DumpCrashes"));
        QDir(dumps).removeRecursively();
        QFile::remove(m_dir.filePath(QStringLiteral("notice.txt")));

        QProcess *p = start();
        QVERIFY(waitUntilOpen(p));
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        ::kill(pid_t(p->processId()), SIGSEGV);
        QVERIFY(p->waitForFinished(60000));
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        QCOMPARE(p->exitStatus(), QProcess::CrashExit);

        const QStringList files = QDir(dumps).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{14}\\.dmp$")).match(files.first()).hasMatch(),
                 qPrintable(files.first()));
        const qint64 stamp = QDateTime::fromString(files.first().left(14), QStringLiteral("yyyyMMddhhmmss"))
                                 .toSecsSinceEpoch();
        QVERIFY(stamp >= before - 1 && stamp <= after + 1);
        QVERIFY(readAll(dumps + QLatin1Char('/') + files.first()).contains(QStringLiteral("signal: 11 (SIGSEGV)")));

        QVERIFY(QString::fromUtf8(p->readAllStandardError()).contains(text));
        const QString notice = m_dir.filePath(QStringLiteral("notice.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(!readAll(notice).isEmpty(), 30000);
        QCOMPARE(readAll(notice), title + QLatin1Char('\n') + text);
    }

    // "config/App_Config.dat" of the working folder: level 2 keeps debug lines out
    // of the log file, and 0 days kept removes old day folders but not the one
    // the running log file is in.
    void logSettingsApplyAtStart()
    {
        const QString config = m_dir.filePath(QStringLiteral("config/App_Config.dat"));
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("config")));
        {
            QSettings s(config, QSettings::IniFormat);
            s.setValue(QStringLiteral("Log_note/LogKeepDays"), QStringLiteral("0"));
            s.setValue(QStringLiteral("Log_note/LOG_NOR"), false);
        }
        const QString old = m_dir.filePath(QStringLiteral("Log/2020-01-01"));
        QVERIFY(QDir().mkpath(old));
        QFile oldLog(old + QStringLiteral("/2020_01_01_08_00_00_Velkora(1).log"));
        QVERIFY(oldLog.open(QIODevice::WriteOnly));
        oldLog.close();

        QProcess *p = start();
        QVERIFY(waitUntilOpen(p, "setting window opacity"));
        QVERIFY(!QFileInfo::exists(old));

        const QString today = m_dir.filePath(QStringLiteral("Log/")
                                             + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
        const QStringList logs = QDir(today).entryList({QStringLiteral("*(%1).log").arg(p->processId())}, QDir::Files);
        QCOMPARE(logs.size(), 1);
        const QString text = readAll(today + QLatin1Char('/') + logs.first());
        QVERIFY2(text.contains(QStringLiteral("setChineseSimp")) || text.contains(QStringLiteral("setEnglish"))
                     || text.contains(QStringLiteral("strLanguage")),
                 "lines before the settings are read are written at level 3");
        QVERIFY2(!text.contains(QStringLiteral("MLoginDialog::showAnimation")),
                 "debug lines after the settings are filtered");
        QFile::remove(config);
    }

    // The real notice program shows its box until the operator closes it.
    void noticeProgramShowsBox()
    {
        const QString program = QStringLiteral(VELKORA_BINARY_DIR "/src/shell/velkora-crashnotice");
        QVERIFY(QFileInfo::exists(program));
        QProcess *p = new QProcess(this);
        m_children << p;
        p->setProcessEnvironment(m_env);
        p->start(program, {QStringLiteral("错误"), QStringLiteral("程序异常崩溃捕获！")});
        QVERIFY(p->waitForStarted());
        QVERIFY(!p->waitForFinished(1500)); // still showing the box

        QProcess bare;
        bare.setProcessEnvironment(m_env);
        bare.start(program, QStringList());
        QVERIFY(bare.waitForFinished(60000));
        QCOMPARE(bare.exitCode(), 2);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
