// Saved node tables longer than the registry could ever fill (a crafted or damaged
// "config/inputOutput_Config.dat"): each is read up to the registry's cap of its
// side, with one log line for the rest.
#include "messagecatcher.h"
#include "msubcardmanage.h"
#include "savednodetables.h"
#include "testfixture.h"

#include <QSettings>
#include <QtTest>

// Each case writes a table through SavedNodeTables and reads it back, so size, order and log lines
// are checked on a real round trip.
class TestSavedNodeTableCap : public TestFixture
{
    Q_OBJECT
public:
    TestSavedNodeTableCap()
        : TestFixture({}, NoLink)
    {
    }

private slots:
    void tablesStopAtTheRegistryCaps_data();
    void tablesStopAtTheRegistryCaps();
};

void TestSavedNodeTableCap::tablesStopAtTheRegistryCaps_data()
{
    QTest::addColumn<QString>("array");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("read");
    QTest::addColumn<int>("warnings");
    const QString in = QLatin1String(SavedNodeTables::kInputArray);
    const QString out = QLatin1String(SavedNodeTables::kOutputArray);
    QTest::newRow("inputs within the numbers") << in << 99 << 99 << 0;
    // The caps come from the registry's constants, but the stored counts are fixed: a cap raised
    // to 2000 or more would leave nothing to cut and this row would expect a warning in vain.
    QTest::newRow("inputs, 2000 rows") << in << 2000 << MSubCardManage::kMaxInputNodes << 1;
    QTest::newRow("outputs within the cap") << out << 1000 << 1000 << 0;
    QTest::newRow("outputs, 1500 rows") << out << 1500 << MSubCardManage::kMaxOutputNodes << 1;
}

void TestSavedNodeTableCap::tablesStopAtTheRegistryCaps()
{
    QFETCH(QString, array);
    QFETCH(int, stored);
    QFETCH(int, read);
    QFETCH(int, warnings);
    QList<SavedNodeTables::Row> rows;
    for (int i = 0; i < stored; ++i) {
        SavedNodeTables::Row row;
        // The row index goes into name, address and uuid, so rows differ from one another; row
        // 1999 gets 10.0.7.249.
        row.cells = QStringList{QStringLiteral("   n%1").arg(i), QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250),
                                QStringLiteral("true"),          QStringLiteral("master"),
                                QStringLiteral("u%1").arg(i),    QStringLiteral("V1")};
        row.uuid = QStringLiteral("u%1").arg(i);
        row.group = 1;
        rows << row;
    }
    QVERIFY(SavedNodeTables::write(array, rows));
    // The catcher is created after the write, so the count is about what the read logs.
    LogCatcher log;
    const QList<SavedNodeTables::Row> got = SavedNodeTables::read(array);
    // The size is compared first because QCOMPARE leaves the function on a mismatch, and first()
    // and last() need a list that is not empty.
    QCOMPARE(got.size(), read);
    QCOMPARE(got.first().uuid, QStringLiteral("u0"));
    // With the size and the first uuid this shows that the leading rows are the ones kept: 99 rows
    // must end at u98.
    QCOMPARE(got.last().uuid, QStringLiteral("u%1").arg(read - 1));
    QCOMPARE(log.warnings.size(), warnings);
}

QTEST_MAIN(TestSavedNodeTableCap)
#include "tst_savednodetablecap.moc"
