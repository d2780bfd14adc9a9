// Text rules of the peripheral tables: the serial format switch, whole IR bytes, and
// the orders of the number and address columns. Run with LANG unset, so a collator
// that relied on the process locale would lose its numeric mode.
#include "peripheralformat.h"
#include "peripheralitems.h"

#include <QApplication>
#include <QtTest>

#include <algorithm>

// Runs PeripheralFormat's text conversions and the comparisons of the two item classes against
// tables of expected results. Qt Test pairs a slot with the rows of the slot of the same name plus
// "_data", so column names and types must match what QFETCH asks for. The format rows go through
// two conversions in turn, while the order rows are sorted with the static lessThan. The last slot
// checks the address order on triples of texts, and main() prepares the environment before the
// application starts.
class TestPeripheralFormat : public QObject
{
    Q_OBJECT
private slots:
    void formatSwitch_data();
    void formatSwitch();
    void evenHexDigits_data();
    void evenHexDigits();
    void numberOrder_data();
    void numberOrder();
    void addressOrder_data();
    void addressOrder();
    void addressOrderIsStrictWeak();
};

void TestPeripheralFormat::formatSwitch_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("ascii");    // switched to "Ascii"
    // Made from the "ascii" column, not from the command, so a lossy first step shows here as
    // different bytes.
    QTest::addColumn<QString>("hexAgain"); // that switched back to "HEX"

    QTest::newRow("letters") << "48 49"
                             << "HI"
                             << "48 49";
    QTest::newRow("lower-case hex") << "48 6a"
                                    << "Hj"
                                    << "48 6A";
    // The names must be read back as single bytes: "\CR\LF" gives 0D 0A, not the codes of its
    // letters.
    QTest::newRow("CR LF") << "0D 0A"
                           << "\\CR\\LF"
                           << "0D 0A";
    // No separator follows the name, so "\HTB" has to split into 09 and the letter B (42).
    QTest::newRow("control inside text") << "41 09 42"
                                         << "A\\HTB"
                                         << "41 09 42";
    // High bytes lose their "\x" and come out as hex digits, which then count as hex.
    QTest::newRow("high bytes, lossy") << "AA BB"
                                       << "aabb"
                                       << "aabb";
    // The backslash byte comes out as the digits 5C; with the A behind it that makes three digits,
    // an odd count, so the way back encodes 5, C and A as characters.
    QTest::newRow("backslash byte, lossy") << "5C 41"
                                           << "5CA"
                                           << "35 43 41";
    // An odd number of digits is text: "Ascii" leaves it, "HEX" encodes its characters.
    QTest::newRow("odd digits") << "ABC"
                                << "ABC"
                                << "41 42 43";
    QTest::newRow("text") << "HI"
                          << "HI"
                          << "48 49";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestPeripheralFormat::formatSwitch()
{
    QFETCH(QString, command);
    QFETCH(QString, ascii);
    QFETCH(QString, hexAgain);
    QCOMPARE(PeripheralFormat::toAsciiText(command), ascii);
    QCOMPARE(PeripheralFormat::toHexText(ascii), hexAgain);
}

void TestPeripheralFormat::evenHexDigits_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("stored");
    // Of five digits the last has no partner and goes; the blank in front of it stays.
    QTest::newRow("odd, blank kept") << "AA BB C"
                                     << "AA BB ";
    QTest::newRow("even") << "AA BB"
                          << "AA BB";
    QTest::newRow("one digit") << "A"
                               << "";
    QTest::newRow("empty") << ""
                           << "";
    // Blanks do not count as digits: two digits are even, so nothing is cut.
    QTest::newRow("trailing blank, even") << "AA "
                                          << "AA ";
}

void TestPeripheralFormat::evenHexDigits()
{
    QFETCH(QString, code);
    QFETCH(QString, stored);
    QCOMPARE(PeripheralFormat::evenHexDigits(code), stored);
}

void TestPeripheralFormat::numberOrder_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("plain") << QStringList{"10", "2", "1", "120"} << QStringList{"1", "2", "10", "120"};
    QTest::newRow("P-") << QStringList{"P-10", "P-2", "P-1"} << QStringList{"P-1", "P-2", "P-10"};
    QTest::newRow("槽位") << QStringList{"槽位12", "槽位3"} << QStringList{"槽位3", "槽位12"};
    // The expected order follows the numbers 2, 3 and 12 across different prefixes; plain
    // character order would put "3" before "P-2".
    QTest::newRow("mixed") << QStringList{"槽位12", "P-2", "3"} << QStringList{"P-2", "3", "槽位12"};
}

void TestPeripheralFormat::numberOrder()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, sorted);
    std::stable_sort(texts.begin(), texts.end(), CustomNumberStandardItem::lessThan);
    QCOMPARE(texts, sorted);

    // Through the items, as the model's sort calls them.
    const CustomNumberStandardItem a(sorted.first()), b(sorted.last());
    // Needs a strict difference between the ends of the list, so a row must hold at least two
    // texts that do not compare equal.
    QVERIFY(a < b);
    QVERIFY(!(b < a));
}

void TestPeripheralFormat::addressOrder_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("last part") << QStringList{"192.168.1.10", "192.168.1.9"}
                               << QStringList{"192.168.1.9", "192.168.1.10"};
    // 10 against 192 decides before the 255s count; the other two differ first at 167 against 168.
    QTest::newRow("first part decides") << QStringList{"192.168.1.2", "10.255.255.255", "192.167.9.9"}
                                        << QStringList{"10.255.255.255", "192.167.9.9", "192.168.1.2"};
    // The three unreadable texts compare equal, so the stable sort keeps them in input order
    // behind the addresses.
    QTest::newRow("unreadable last") << QStringList{"", "192.168.1.9", "x", "1.2.3", "10.0.0.1"}
                                     << QStringList{"10.0.0.1", "192.168.1.9", "", "x", "1.2.3"};
}

void TestPeripheralFormat::addressOrder()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, sorted);
    std::stable_sort(texts.begin(), texts.end(), CustomNodeIpStandardItem::lessThan);
    QCOMPARE(texts, sorted);
}

void TestPeripheralFormat::addressOrderIsStrictWeak()
{
    // Includes a duplicate, unreadable texts and a part above 255; eight texts give 512 triples.
    const QStringList texts{"", "x", "1.2.3.4", "1.2.3.4", "192.168.1.9", "192.168.1.10", "a.b.c.d", "300.1.1.1"};
    const auto less = CustomNodeIpStandardItem::lessThan;
    for (const QString &a : texts) {
        QVERIFY2(!less(a, a), qPrintable(a));
        for (const QString &b : texts) {
            QVERIFY2(!(less(a, b) && less(b, a)), qPrintable(a + " / " + b));
            for (const QString &c : texts) {
                if (less(a, b) && less(b, c))
                    QVERIFY2(less(a, c), qPrintable(a + " / " + b + " / " + c));
                // Incomparability is transitive too.
                const bool ab = !less(a, b) && !less(b, a);
                const bool bc = !less(b, c) && !less(c, b);
                if (ab && bc)
                    QVERIFY2(!less(a, c) && !less(c, a), qPrintable(a + " / " + b + " / " + c));
            }
        }
    }
    const CustomNodeIpStandardItem empty, address(QStringLiteral("192.168.1.9"));
    QVERIFY(address < empty);
    QVERIFY(!(empty < address));
}

int main(int argc, char **argv)
{
    // Must happen before QApplication, which takes the locale from the environment. LC_ALL
    // outranks LC_COLLATE, which outranks LANG, so all three have to go.
    qunsetenv("LANG");
    qunsetenv("LC_ALL");
    qunsetenv("LC_COLLATE");
    QApplication app(argc, argv);
    TestPeripheralFormat test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_peripheralformat.moc"
