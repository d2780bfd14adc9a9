/*
 * Plays both sides of the single-instance handshake within one process: an instance on the main
 * thread holds "<key>.lock" and listens on "<key>.socket" in a temporary folder, and a second one
 * on a client thread sends it a message. The main thread must keep processing events meanwhile, or
 * the listening side could not answer. Where a broken or foreign partner is needed, a bare lock,
 * server, socket or handwritten lock file takes the place of one side. Each test has its own
 * folder, so the shared key never makes two tests meet.
 */
#include <QtTest>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QWidget>
#include <QtEndian>

#include "singleinstance.h"

#include <atomic>
#include <thread>

namespace {

// The tests derive file names from this key, "Velkora-test.lock" and "Velkora-test.socket", so it
// must match the names SingleInstance builds from the same key.
const QString kKey = QStringLiteral("Velkora-test");
// Far longer than a takeover needs. The takeover test accepts up to half of it, 60000 ms, which
// leaves room for a slow machine and still exposes a start that waited for an answer.
const int kNoAnswerMs = 120000;

// Runs sendMessage on its own thread while this thread serves the events of
// the instance under test; returns the result and the time it took.
struct SendResult
{
    bool acknowledged = false;
    // Covers the sendMessage call alone; constructing the second instance is not counted.
    qint64 ms = 0;
};

SendResult sendFromThread(const QString &folder, const QString &message, int timeoutMs)
{
    SendResult result;
    // Polled by one thread while the other sets it, hence atomic. The result is a plain struct and
    // is read only after join().
    std::atomic<bool> done{false};
    std::thread client([&] {
        // A QObject belongs to the thread that creates it, so the second instance is built, used
        // and destroyed in here.
        SingleInstance second(folder, kKey);
        QElapsedTimer t;
        t.start();
        result.acknowledged = second.sendMessage(message, timeoutMs);
        result.ms = t.elapsed();
        done = true;
    });
    QElapsedTimer guard;
    guard.start();
    // The guard ends the event loop 10 s after the sender's own limit, for example at 15000 ms for
    // a limit of 5000.
    while (!done && guard.elapsed() < timeoutMs + 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The thread holds references to the locals above, so it must have ended before this function
    // returns.
    client.join();
    return result;
}

// Builds a message as it travels: a four-byte big-endian length, then the payload. The length is
// passed separately so that it can lie: frame(10, "abc") announces ten bytes and carries three.
QByteArray frame(quint32 size, const QByteArray &payload)
{
    QByteArray f(4, '\0');
    qToBigEndian<quint32>(size, f.data());
    return f + payload;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void onlyInstanceHasNobodyToWake()
    {
        // Declared before the instance and thus destroyed after it, so the folder outlives the
        // lock and socket inside. The other tests keep the same order.
        QTemporaryDir dir;
        SingleInstance first(dir.path(), kKey);
        QVERIFY(!first.isRunning());
        // The sender holds the lock itself, so false here means that there is nobody to wake.
        QVERIFY(!first.sendMessage(QStringLiteral("Wake up!"), 5000));
    }

    void messageIsAcknowledgedAndRaisesWindow()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path(), kKey);
        QWidget window;
        window.show();
        window.setWindowState(Qt::WindowMinimized);
        first.setActivationWindow(&window);
        QSignalSpy received(&first, &SingleInstance::messageReceived);

        const SendResult r = sendFromThread(dir.path(), QStringLiteral("Wake up! 唤醒"), 5000);
        QVERIFY(r.acknowledged);
        // Polled, so the test does not rely on the signal having been emitted by the time the
        // client has its answer.
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 30000);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("Wake up! 唤醒"));
        QVERIFY(!(window.windowState() & Qt::WindowMinimized));

        // A second message is served the same way.
        QVERIFY(sendFromThread(dir.path(), QStringLiteral("Wake up!"), 5000).acknowledged);
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 2, 30000);
    }

    void activationCanBeSwitchedOff()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path(), kKey);
        QWidget window;
        window.show();
        window.setWindowState(Qt::WindowMinimized);
        // With false the window is known but not raised. The message must still be acknowledged:
        // delivery does not depend on activation.
        first.setActivationWindow(&window, false);
        QVERIFY(sendFromThread(dir.path(), QStringLiteral("Wake up!"), 5000).acknowledged);
        QVERIFY(window.windowState() & Qt::WindowMinimized);
    }

    // The lock is held but whatever listens does not acknowledge: not counted,
    // and the sender gives up within its time limit.
    void unacknowledgedMessageDoesNotCount_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("listen");
        QTest::newRow("silent listener") << QByteArray() << true;
        QTest::newRow("wrong answer") << QByteArray("NAK\n") << true;
        QTest::newRow("short answer") << QByteArray("AC") << true;
        QTest::newRow("nobody listening") << QByteArray() << false;
    }
    void unacknowledgedMessageDoesNotCount()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, listen);
        QTemporaryDir dir;
        // Without this lock the sender would be the only instance and return false for that
        // reason, and the listener rows would prove nothing.
        QLockFile lock(dir.filePath(kKey + QStringLiteral(".lock")));
        QVERIFY(lock.tryLock(0));
        QLocalServer server;
        QList<QLocalSocket *> peers;
        if (listen) {
            QVERIFY(server.listen(dir.filePath(kKey + QStringLiteral(".socket"))));
            connect(&server, &QLocalServer::newConnection, this, [&] {
                QLocalSocket *s = server.nextPendingConnection();
                peers << s;
                // The socket is also the context object, so the handler goes away with it; the
                // answer is copied because the handler outlives the enclosing call.
                connect(s, &QLocalSocket::readyRead, s, [s, answer] {
                    s->readAll();
                    if (!answer.isEmpty())
                        s->write(answer);
                });
            });
        }
        const SendResult r = sendFromThread(dir.path(), QStringLiteral("Wake up!"), 1500);
        QVERIFY(!r.acknowledged);
        // The sender was given 1500 ms; the remaining 3500 ms are slack for thread start and a
        // loaded machine.
        QVERIFY2(r.ms < 5000, "the time limit must hold");
    }

    // Bytes from any local client must not crash the running instance nor stop it serving.
    void badClientsAreDropped()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path(), kKey);
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        const QString path = dir.filePath(kKey + QStringLiteral(".socket"));

        // The first four inputs must produce no message and the last one exactly one, hence the
        // count of 1 after the loop. Explicit sizes keep the zero bytes, at which a plain C string
        // would end.
        const QList<QByteArray> inputs = {
            frame(0xffffffffu, "x"),                         // absurd length
            frame(SingleInstance::kMaxMessageSize + 1, "x"), // just too large
            QByteArray("\x00\x00", 2),                       // header cut short
            frame(10, "abc"),                                // message cut short
            frame(3, QByteArray("\xff\xfe\x00", 3)),         // not UTF-8: still a message
        };
        for (const QByteArray &bytes : inputs) {
            QLocalSocket s;
            s.connectToServer(path);
            // The server shares this thread and cannot accept yet; the connection completes in the
            // system's listen queue, so this wait does not block itself.
            QVERIFY(s.waitForConnected(2000));
            s.write(bytes);
            QVERIFY(s.waitForBytesWritten(2000));
            // Runs the event loop so that the instance reads the bytes before the connection is
            // dropped.
            QTest::qWait(50);
            s.abort();
        }
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 30000);
        QVERIFY(sendFromThread(dir.path(), QStringLiteral("Wake up!"), 5000).acknowledged);
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 2, 30000);
        // Entry 0 is the frame that was not UTF-8; entry 1 comes from the well-behaved client.
        QCOMPARE(received.at(1).at(0).toString(), QStringLiteral("Wake up!"));
    }

    // A lock that names no running instance of this program is taken over at
    // once: the start runs, holding a lock that now names this process.
    void deadLockIsTakenOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty file") << "empty";
        QTest::newRow("random bytes") << "random";
        QTest::newRow("another host") << "host";
        QTest::newRow("process gone") << "gone";
        QTest::newRow("pid of another program") << "other";
        QTest::newRow("empty folder") << "folder";
    }
    void deadLockIsTakenOver()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(kKey + QStringLiteral(".lock"));
        const QByteArray self = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        QProcess other;
        // Stays empty for the "empty" row, which matches no branch below and so gets a lock file
        // of zero bytes.
        QByteArray content;
        if (kind == QLatin1String("random")) {
            content = QByteArray("\x9f\x00\xfe\x12garbage\n\x01", 13);
        } else if (kind == QLatin1String("host")) {
            // The pid and program name fit a live process, this one; the host line alone marks the
            // lock as foreign.
            content = QByteArray::number(QCoreApplication::applicationPid()) + '\n' + self + "\nsome-other-host\n";
        } else if (kind == QLatin1String("gone")) {
            other.start(QStringLiteral("true"), QStringList());
            QVERIFY(other.waitForStarted(60000));
            // Read before the process ends, because QProcess reports 0 afterwards.
            const qint64 pid = other.processId();
            QVERIFY(other.waitForFinished(60000));
            content = QByteArray::number(pid) + '\n' + self + '\n' + host + '\n';
        } else if (kind == QLatin1String("other")) {
            other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
            QVERIFY(other.waitForStarted(60000));
            // Named like this program, as a reused pid would be.
            content = QByteArray::number(other.processId()) + '\n' + self + '\n' + host + '\n';
        }
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(lockPath));
        } else {
            // Local to this block, so the file is flushed and closed before the instance looks at
            // it.
            QFile f(lockPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }

        QElapsedTimer t;
        // Started before the constructor, so time spent there counts as well as time spent in
        // claim().
        t.start();
        SingleInstance first(dir.path(), kKey);
        QVERIFY(!first.isRunning());
        // A wait for an answer would last the whole long timeout; taking the lot over does not.
        QCOMPARE(first.claim(QStringLiteral("Wake up!"), kNoAnswerMs), SingleInstance::Outcome::Run);
        QVERIFY2(t.elapsed() < kNoAnswerMs / 2, "no waiting for an answer");
        QFile lock(lockPath);
        // In the "folder" row this also shows that the directory has given way to a regular file.
        QVERIFY(lock.open(QIODevice::ReadOnly));
        QCOMPARE(lock.readLine().trimmed(), QByteArray::number(QCoreApplication::applicationPid()));
        // True for the "other" row, whose child had to stay alive until the claim was decided.
        if (other.state() != QProcess::NotRunning) {
            other.kill();
            other.waitForFinished(5000);
        }

        // And it serves the next start like any running instance.
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        QVERIFY(sendFromThread(dir.path(), QStringLiteral("Wake up!"), 5000).acknowledged);
    }

    // A start that finds the lock held by a live instance hands its message over;
    // one that can take no lock and gets no answer is refused, never run beside.
    void startWithoutLockIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("live holder, silent") << "silent";
        QTest::newRow("folder with content") << "folder";
    }
    void startWithoutLockIsRefused()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString lockPath = dir.filePath(kKey + QStringLiteral(".lock"));
        QLockFile holder(lockPath);
        if (kind == QLatin1String("silent")) {
            QVERIFY(holder.tryLock(0));
        } else {
            // Creates the lock path itself as a directory with a subdirectory in it; unlike the
            // empty folder above, it must not be cleared away.
            QVERIFY(QDir().mkpath(lockPath + QStringLiteral("/inside")));
        }
        SingleInstance second(dir.path(), kKey);
        // True in both rows, though no instance answers in either: it tells that the lock could
        // not be taken.
        QVERIFY(second.isRunning());
        QCOMPARE(second.claim(QStringLiteral("Wake up!"), 300), SingleInstance::Outcome::Refused);
        QVERIFY(!SingleInstance::refusedText().isEmpty());
        if (kind == QLatin1String("silent")) {
            QVERIFY(holder.isLocked()); // not taken from a live holder
            QVERIFY(QFileInfo(lockPath).isFile());
        } else {
            QVERIFY(QFileInfo(lockPath + QStringLiteral("/inside")).isDir());
        }
    }

    void claimHandsOverToTheRunningInstance()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path(), kKey);
        QCOMPARE(first.claim(QStringLiteral("Wake up!"), 5000), SingleInstance::Outcome::Run);
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        std::atomic<bool> done{false};
        // Starts with the value that would fail the comparison below, so a claim that never
        // reports cannot pass.
        SingleInstance::Outcome outcome = SingleInstance::Outcome::Run;
        std::thread client([&] {
            SingleInstance second(dir.path(), kKey);
            outcome = second.claim(QStringLiteral("Wake up!"), 5000);
            done = true;
        });
        QElapsedTimer guard;
        guard.start();
        // Same event serving as in sendFromThread, repeated because the client calls claim() here;
        // 15000 is again the limit plus 10 s.
        while (!done && guard.elapsed() < 15000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        client.join();
        QCOMPARE(outcome, SingleInstance::Outcome::HandedOver);
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 1, 30000);
    }

    void lockIsReleasedWithTheInstance()
    {
        QTemporaryDir dir;
        {
            SingleInstance first(dir.path(), kKey);
            QVERIFY(!first.isRunning());
        }
        // A lock left behind would name this still living process, and the new instance would then
        // count as a second one.
        SingleInstance next(dir.path(), kKey);
        QVERIFY(!next.isRunning());
    }
};

// Creates a full QApplication, which the QWidget tests need.
QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
