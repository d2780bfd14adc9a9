// A host on the LAN floods the link with large datagrams while the log runs at the
// level the client ships with: the log and the output of the previous handler grow
// by a bounded amount per datagram, and the day's log folder stops at its limit.
#include <QtTest>
#include <QApplication>
#include <QDirIterator>
#include <QUdpSocket>

#include "fakenode.h"
#include "messagelog.h"
#include "udpcommunication.h"

namespace {

qint64 g_chainedBytes = 0;
int g_chainedLines = 0;
void countingHandler(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_chainedBytes += text.toUtf8().size() + 1;
    ++g_chainedLines;
}

qint64 folderBytes(const QString &folder)
{
    qint64 total = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

QByteArray report(int size)
{
    QByteArray text = "{GetWindows;600001";
    for (int i = 0; text.size() < size - 60; ++i)
        text += ";127.0.0." + QByteArray::number(2 + i % 8) + "-0,udp://224.168.0.2:30000," + QByteArray::number(i)
                + ",0,960,540";
    return text + "}";
}

QByteArray sceneNames(int size)
{
    QByteArray text = "{GetSceneNames;600001";
    for (int i = 0; text.size() < size - 30; ++i)
        text += ";" + QByteArray::number(i) + ",scene" + QByteArray::number(i);
    return text + "}";
}

} // namespace

class TestLogFlood : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    UdpCommunication *link = nullptr;
    QUdpSocket m_sender;
    int m_handled = 0;
    int m_case = 0;

    QString newRoot()
    {
        const QString root = m_dir.filePath(QString::number(++m_case));
        QDir().mkpath(root);
        STMsgLogger::logger().setLogRoot(root);
        STMsgLogger::logger().openLogFile();
        return root;
    }

    // Sends count copies of datagram from 127.0.0.2 and waits until the link handled
    // them (a few may be lost while the link is busy); returns how many it handled.
    int flood(const QByteArray &datagram, int count)
    {
        const int before = m_handled;
        for (int i = 0; i < count; ++i) {
            m_sender.writeDatagram(datagram, QHostAddress(QStringLiteral("127.0.0.1")), 41234);
            if (i % 16 == 15)
                QCoreApplication::processEvents();
        }
        QElapsedTimer t;
        t.start();
        // Nothing more is coming once the count stood still for a good while (a busy
        // machine may hand the datagrams over slowly, but not stop for seconds).
        int last = m_handled;
        QElapsedTimer still;
        still.start();
        while (t.elapsed() < 120000 && m_handled - before < count && still.elapsed() < 10000) {
            QTest::qWait(200);
            if (m_handled != last) {
                last = m_handled;
                still.restart();
            }
        }
        return m_handled - before;
    }

private slots:
    void initTestCase()
    {
        if (!FakeNetwork::isIsolated())
            QSKIP("needs a private network namespace");
        QVERIFY(m_dir.isValid());
        QCoreApplication::setApplicationName(QStringLiteral("Velkora"));
        link = UdpCommunication::getInstance();
        link->udpBind(QStringLiteral("127.0.0.1"));
        QVERIFY(link->isBound());
        link->setDispatchTrace([this](const char *handler, const QString &) {
            if (qstrcmp(handler, "checkAckReply") == 0)
                ++m_handled;
        });
        QVERIFY(m_sender.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        // As shipped: every message is written and passed on to the previous handler.
        qInstallMessageHandler(countingHandler);
        STMsgLogger::installMessageHandler();
        STMsgLogger::logger().setLogLevel(3);
    }

    void cleanupTestCase() { qInstallMessageHandler(nullptr); }

    void growthPerDatagramIsBounded_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::newRow("plain text") << QByteArray(65000, 'x');
        QTest::newRow("window report") << report(65000);
        QTest::newRow("scene names") << sceneNames(65000);
        QTest::newRow("window report with a long wall id")
            << QByteArray("{GetWindows;") + QByteArray(65000, '7') + ";1.2.3.4-0,udp://1.1.1.1:1,0,0,1,1}";
    }
    void growthPerDatagramIsBounded()
    {
        QFETCH(QByteArray, datagram);
        const QString root = newRoot();
        const qint64 log0 = folderBytes(root);
        g_chainedBytes = 0;
        const int handled = flood(datagram, 60);
        QVERIFY2(handled >= 10, qPrintable(QString::number(handled)));
        // A few cut copies and a handful of short lines per datagram, whatever its size.
        const qint64 perDatagram = (folderBytes(root) - log0) / handled;
        const qint64 chainedPerDatagram = g_chainedBytes / handled;
        QVERIFY2(perDatagram < 8 * 1024, qPrintable(QString::number(perDatagram)));
        QVERIFY2(chainedPerDatagram < 8 * 1024, qPrintable(QString::number(chainedPerDatagram)));
    }

    void lowerLevelKeepsThePreviousHandlerQuiet()
    {
        newRoot();
        STMsgLogger::logger().setLogLevel(2);
        g_chainedLines = 0;
        const int handled = flood(QByteArray(4000, 'y'), 20);
        STMsgLogger::logger().setLogLevel(3);
        QVERIFY(handled > 0);
        QCOMPARE(g_chainedLines, 0);
    }

    void dayFolderStopsAtItsLimit()
    {
        const QString root = newRoot();
        const qint64 limit = 64 * 1024;
        STMsgLogger::logger().setDayLimit(limit);
        g_chainedLines = 0;
        g_chainedBytes = 0;
        const int handled = flood(QByteArray(65000, 'z'), 200);
        QVERIFY(handled > 50);
        // The last line says why the log ends; nothing follows it, on either output.
        QDirIterator it(root, {QStringLiteral("*.log")}, QDir::Files, QDirIterator::Subdirectories);
        QByteArray content;
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            content += f.readAll();
        }
        QVERIFY2(content.size() <= limit + 200, qPrintable(QString::number(content.size())));
        QCOMPARE(content.count("further lines of the day are dropped"), 1);
        QVERIFY(content.endsWith("further lines of the day are dropped.\n"));
        // The previous handler stopped with the file.
        QVERIFY2(g_chainedBytes <= limit, qPrintable(QString::number(g_chainedBytes)));
        g_chainedLines = 0;
        qWarning() << "after the limit";
        QCOMPARE(g_chainedLines, 0);
        QCOMPARE(folderBytes(root), qint64(content.size()));
        STMsgLogger::logger().setDayLimit(512LL * 1024 * 1024);
    }
};

VELKORA_ISOLATED_TEST_MAIN(TestLogFlood)
#include "tst_logflood.moc"
