#include <QtTest>

#include "datagramlog.h"

// The cut copy of a datagram that goes into the log.
class TestDatagramLog : public QObject
{
    Q_OBJECT

private slots:
    void cut_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QString>("logged");
        const QByteArray a512(512, 'a');
        const QByteArray zh = QString(200, QChar(0x7a97)).toUtf8(); // 600 bytes, 3 per character
        const QByteArray emoji = QByteArray(510, 'b') + QString::fromUcs4(U"\U0001F600").toUtf8(); // 514 bytes
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("short, whole") << QByteArray("{GetWindows;7;}") << QStringLiteral("{GetWindows;7;}");
        QTest::newRow("exactly the limit, whole") << a512 << QString::fromLatin1(a512);
        QTest::newRow("one byte over") << a512 + 'z' << QString::fromLatin1(a512) + " ...[cut, 513 bytes]";
        QTest::newRow("64 KB") << QByteArray(65507, 'x') << QString(512, QLatin1Char('x')) + " ...[cut, 65507 bytes]";
        // 512 falls inside the 171st character: it is left out whole.
        QTest::newRow("between characters") << zh << QString(170, QChar(0x7a97)) + " ...[cut, 600 bytes]";
        QTest::newRow("four-byte character at the limit")
            << emoji << QString(510, QLatin1Char('b')) + " ...[cut, 514 bytes]";
    }
    void cut()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(QString, logged);
        QCOMPARE(DatagramLog::cut(datagram), logged);
        // A text about to be sent is logged as its datagram would be.
        QCOMPARE(DatagramLog::cut(QString::fromUtf8(datagram)), logged);
        // Never longer than the limit plus the note.
        QVERIFY(DatagramLog::cut(datagram).toUtf8().size() <= DatagramLog::kLoggedBytes + 32);
    }

    void anyBytes()
    {
        // Outside input: invalid UTF-8, a cut inside a sequence, lone continuation
        // bytes and NULs are logged without reading past the datagram.
        QByteArray junk(700, '\x80');
        QVERIFY(DatagramLog::cut(junk).endsWith(QStringLiteral(" ...[cut, 700 bytes]")));
        QByteArray mixed = QByteArray(511, 'q') + QByteArray("\xe7\xaa\x97", 3) + QByteArray(10, '\0');
        QCOMPARE(DatagramLog::cut(mixed), QString(511, QLatin1Char('q')) + " ...[cut, 524 bytes]");
        QString lone(300, QChar(0xd800)); // unpaired surrogates
        QVERIFY(DatagramLog::cut(lone).endsWith(QStringLiteral("bytes]")));
    }

    void entriesLine()
    {
        QCOMPARE(DatagramLog::entriesNotLogged(DatagramLog::kLoggedEntries + 292),
                 QStringLiteral("... 292 more entries not logged"));
    }
};

QTEST_GUILESS_MAIN(TestDatagramLog)
#include "tst_datagramlog.moc"
