#include <QtTest>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>
#include <QtEndian>

#include "singleinstance.h"

#include <atomic>
#include <thread>

namespace {

const QString kKey = QStringLiteral("Velkora-test");

// Runs sendMessage on its own thread while this thread serves the events of
// the instance under test; returns the result and the time it took.
struct SendResult
{
    bool acknowledged = false;
    qint64 ms = 0;
};

SendResult sendFromThread(const QString &folder, const QString &message, int timeoutMs)
{
    SendResult result;
    std::atomic<bool> done{false};
    std::thread client([&] {
        SingleInstance second(folder, kKey);
        QElapsedTimer t;
        t.start();
        result.acknowledged = second.sendMessage(message, timeoutMs);
        result.ms = t.elapsed();
        done = true;
    });
    QElapsedTimer guard;
    guard.start();
    while (!done && guard.elapsed() < timeoutMs + 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    client.join();
    return result;
}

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
        QTemporaryDir dir;
        SingleInstance first(dir.path(), kKey);
        QVERIFY(!first.isRunning());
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
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("Wake up! 唤醒"));
        QVERIFY(!(window.windowState() & Qt::WindowMinimized));

        // A second message is served the same way.
        QVERIFY(sendFromThread(dir.path(), QStringLiteral("Wake up!"), 5000).acknowledged);
        QTRY_COMPARE(received.count(), 2);
    }

    void activationCanBeSwitchedOff()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path(), kKey);
        QWidget window;
        window.show();
        window.setWindowState(Qt::WindowMinimized);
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
        QLockFile lock(dir.filePath(kKey + QStringLiteral(".lock")));
        QVERIFY(lock.tryLock(0));
        QLocalServer server;
        QList<QLocalSocket *> peers;
        if (listen) {
            QVERIFY(server.listen(dir.filePath(kKey + QStringLiteral(".socket"))));
            connect(&server, &QLocalServer::newConnection, this, [&] {
                QLocalSocket *s = server.nextPendingConnection();
                peers << s;
                connect(s, &QLocalSocket::readyRead, s, [s, answer] {
                    s->readAll();
                    if (!answer.isEmpty())
                        s->write(answer);
                });
            });
        }
        const SendResult r = sendFromThread(dir.path(), QStringLiteral("Wake up!"), 1500);
        QVERIFY(!r.acknowledged);
        QVERIFY2(r.ms < 5000, "the time limit must hold");
    }

    // Bytes from any local client must not crash the running instance nor stop it serving.
    void badClientsAreDropped()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path(), kKey);
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        const QString path = dir.filePath(kKey + QStringLiteral(".socket"));

        const QList<QByteArray> inputs = {
            frame(0xffffffffu, "x"),                             // absurd length
            frame(SingleInstance::kMaxMessageSize + 1, "x"),     // just too large
            QByteArray("\x00\x00", 2),                           // header cut short
            frame(10, "abc"),                                    // message cut short
            frame(3, QByteArray("\xff\xfe\x00", 3)),             // not UTF-8: still a message
        };
        for (const QByteArray &bytes : inputs) {
            QLocalSocket s;
            s.connectToServer(path);
            QVERIFY(s.waitForConnected(2000));
            s.write(bytes);
            QVERIFY(s.waitForBytesWritten(2000));
            QTest::qWait(50);
            s.abort();
        }
        QTRY_COMPARE(received.count(), 1);
        QVERIFY(sendFromThread(dir.path(), QStringLiteral("Wake up!"), 5000).acknowledged);
        QTRY_COMPARE(received.count(), 2);
        QCOMPARE(received.at(1).at(0).toString(), QStringLiteral("Wake up!"));
    }

    void lockIsReleasedWithTheInstance()
    {
        QTemporaryDir dir;
        {
            SingleInstance first(dir.path(), kKey);
            QVERIFY(!first.isRunning());
        }
        SingleInstance next(dir.path(), kKey);
        QVERIFY(!next.isRunning());
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
