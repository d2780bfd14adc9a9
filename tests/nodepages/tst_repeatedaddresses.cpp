// Duplicate addresses of a node table, found in one pass: the same marks as comparing
// every row with every other.
#include "repeatedaddresses.h"

#include <QtTest>

namespace {
// The rule the node tables have always followed, row against row.
QVector<bool> pairwise(const QStringList &addresses)
{
    // An empty table skips both loops and returns an empty vector, so the result has one mark per
    // row for every table size.
    QVector<bool> repeated(addresses.size(), false);
    for (int r = 0; r < addresses.size(); ++r) {
        int same = 0;
        // The inner loop also meets the row itself, so the count is at least 1 and a repeat needs
        // more than 1. For a, b, b, a, c the counts are 2, 2, 2, 2, 1, which marks all but the
        // last row.
        for (int o = 0; o < addresses.size(); ++o)
            same += addresses.at(o) == addresses.at(r) ? 1 : 0;
        repeated[r] = same > 1;
    }
    return repeated;
}
} // namespace

// The small tables pin both the reference rule and the function under test to marks written by
// hand; the large table then uses the reference as its expected value.
class TestRepeatedAddresses : public QObject
{
    Q_OBJECT
private slots:
    void marks_data();
    void marks();
    void largeTable();
};

void TestRepeatedAddresses::marks_data()
{
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QVector<bool>>("repeated");
    const bool T = true, F = false;
    QTest::newRow("empty table") << QStringList() << QVector<bool>();
    QTest::newRow("one row") << QStringList{"10.0.0.1"} << QVector<bool>{F};
    QTest::newRow("two different") << QStringList{"10.0.0.1", "10.0.0.2"} << QVector<bool>{F, F};
    QTest::newRow("two the same") << QStringList{"10.0.0.1", "10.0.0.1"} << QVector<bool>{T, T};
    QTest::newRow("apart, among others") << QStringList{"10.0.0.1", "10.0.0.2", "10.0.0.1", "10.0.0.10"}
                                         << QVector<bool>{T, F, T, F};
    QTest::newRow("prefix is not the same") << QStringList{"10.0.0.1", "10.0.0.12"} << QVector<bool>{F, F};
    QTest::newRow("three the same") << QStringList{"a", "a", "a"} << QVector<bool>{T, T, T};
    QTest::newRow("two pairs") << QStringList{"a", "b", "b", "a", "c"} << QVector<bool>{T, T, T, T, F};
    QTest::newRow("exact text: blanks count") << QStringList{"10.0.0.1", "10.0.0.1 "} << QVector<bool>{F, F};
    QTest::newRow("exact text: case counts") << QStringList{"fe80::a", "FE80::A"} << QVector<bool>{F, F};
    QTest::newRow("exact text: leading zeros count") << QStringList{"10.0.0.1", "10.0.0.01"} << QVector<bool>{F, F};
    QTest::newRow("empty addresses are the same") << QStringList{"", "10.0.0.1", ""} << QVector<bool>{T, F, T};
    QTest::newRow("non-ASCII") << QStringList{"节点", "节点", "節点"} << QVector<bool>{T, T, F};
}

void TestRepeatedAddresses::marks()
{
    QFETCH(QStringList, addresses);
    QFETCH(QVector<bool>, repeated);
    // The reference is checked first: a failure here means the expected marks or the rule are off,
    // not repeatedAddresses(), which is then not reached.
    QCOMPARE(pairwise(addresses), repeated);
    QCOMPARE(repeatedAddresses(addresses), repeated);
}

void TestRepeatedAddresses::largeTable()
{
    // A scan of a large LAN: every seventh node reuses an address seen before.
    QStringList addresses;
    for (int i = 0; i < 1500; ++i)
        addresses
            << QStringLiteral("10.0.%1.%2").arg((i % 7 == 6 ? i / 3 : i) / 250).arg((i % 7 == 6 ? i / 3 : i) % 250);
    QCOMPARE(repeatedAddresses(addresses), pairwise(addresses));
    // Without a repeat in the data, two results of all false would agree and the comparison would
    // prove little.
    QVERIFY(repeatedAddresses(addresses).contains(true));
}

QTEST_APPLESS_MAIN(TestRepeatedAddresses)
#include "tst_repeatedaddresses.moc"
