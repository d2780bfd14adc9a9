/*
 * Checks the address syntax test and the event-pumping sleep of FHelper. Each address row must
 * match as a whole: surrounding blanks, a trailing dot or a newline make it invalid, while leading
 * zeros are accepted. The sleep is measured once in real time and once through a log of requested
 * pauses.
 */
#include <QtTest>
#include <QElapsedTimer>
#include <QTimer>

#include "faketime.h"
#include "fhelper.h"

class TestFHelperBasic : public QObject
{
    Q_OBJECT
private slots:
    void isIpAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "192.168.1.10" << true;
        QTest::newRow("leading zeros") << "192.168.001.010" << true;
        QTest::newRow("out of range") << "256.1.1.1" << false;
        QTest::newRow("three parts") << "1.2.3" << false;
        QTest::newRow("leading blank") << " 1.2.3.4" << false;
        QTest::newRow("trailing dot") << "1.2.3.4." << false;
        QTest::newRow("trailing newline") << "1.2.3.4\n" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isIpAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(FHelper::IsIpAddress(text), valid);
    }

    void sleepPumpsEvents()
    {
        bool fired = false;
        QTimer::singleShot(20, [&] { fired = true; });
        QElapsedTimer t;
        t.start();
        FHelper::Sleep(60);
        QVERIFY(t.elapsed() >= 60);
        QVERIFY(fired);
    }

    void sleepZeroReturnsAtOnce()
    {
        // Zero and negative times must request no pause. The Sleep(1) afterwards shows that the
        // log does record, without which the empty list would prove nothing.
        PauseLog paused;
        FHelper::Sleep(0);
        FHelper::Sleep(-5);
        QVERIFY(paused.pauses.isEmpty());
        FHelper::Sleep(1);
        QCOMPARE(paused.pauses, QList<int>{1});
    }
};

QTEST_MAIN(TestFHelperBasic)
#include "tst_fhelper_basic.moc"
