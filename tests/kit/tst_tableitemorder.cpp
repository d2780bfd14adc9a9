// Number-ordered table items and the node state texts read in both languages.
#include "atablewidgetitem.h"
#include "nodetexts.h"

#include <QLocale>
#include <QTableWidget>
#include <QtTest>

// Covers two separate things: the ordering ATableWidgetItem gives to table sorting, and the
// NodeTexts checks that read a node's state from its displayed text.
class TestTableItemOrder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // What ctest and LANG=C.UTF-8 give: numeric collation must not depend on it.
        qunsetenv("LANG");
        // Done before the first item is created, because it affects only default locales taken
        // from then on.
        QLocale::setDefault(QLocale::c());
    }

    // Runs of digits compare as numbers, also behind a common prefix: "输出2" comes before "输出10",
    // although plain text order would put the "1" first.
    void pairs_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("aLess");
        QTest::addColumn<bool>("bLess");
        QTest::newRow("2 before 10") << "2"
                                     << "10" << true << false;
        QTest::newRow("9 before 10") << "9"
                                     << "10" << true << false;
        QTest::newRow("node 2 before node 10") << "node 2"
                                               << "node 10" << true << false;
        QTest::newRow("equal") << "7"
                               << "7" << false << false;
        QTest::newRow("-1 and -1") << "-1"
                                   << "-1" << false << false;
        QTest::newRow("empty first") << ""
                                     << "1" << true << false;
        QTest::newRow("Chinese text") << "输出2"
                                      << "输出10" << true << false;
    }
    void pairs()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, aLess);
        QFETCH(bool, bLess);
        ATableWidgetItem ia(a), ib(b);
        // Both directions are checked because sorting needs a strict order: equal items must not
        // be less than each other either way.
        QCOMPARE(ia < ib, aLess);
        QCOMPARE(ib < ia, bLess);
    }

    void sortsAColumn()
    {
        const QStringList texts = {"10", "2", "1", "100", "21", "3"};
        QTableWidget table(texts.size(), 1);
        // The table takes ownership of the items, so they are not deleted here.
        for (int i = 0; i < texts.size(); ++i)
            table.setItem(i, 0, new ATableWidgetItem(texts.at(i)));
        table.sortItems(0, Qt::AscendingOrder);
        QStringList sorted;
        for (int i = 0; i < texts.size(); ++i)
            sorted << table.item(i, 0)->text();
        // Plain text order would give 1, 10, 100, 2, 21, 3.
        QCOMPARE(sorted, QStringList({"1", "2", "3", "10", "21", "100"}));
        table.sortItems(0, Qt::DescendingOrder);
        QCOMPARE(table.item(0, 0)->text(), QStringLiteral("100"));
    }

    void stateTexts_data()
    {
        // At most one of the three answers is true per row, and a text that is not recognised
        // gives false for all of them. Letter case counts: "off line" is not offline.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("offline");
        QTest::addColumn<bool>("synchronized");
        QTest::addColumn<bool>("online");
        QTest::newRow("离线") << "离线" << true << false << false;
        QTest::newRow("Off line") << "Off line" << true << false << false;
        QTest::newRow("在线") << "在线" << false << false << true;
        QTest::newRow("On line") << "On line" << false << false << true;
        QTest::newRow("off line, other case") << "off line" << false << false << false;
        QTest::newRow("master(已同步)") << "master(已同步)" << false << true << false;
        // The line break between role and state must not affect the result.
        QTest::newRow("master, line break") << "master\n(已同步)" << false << true << false;
        QTest::newRow("master(synchronized)") << "master(synchronized)" << false << true << false;
        QTest::newRow("master(未同步)") << "master(未同步)" << false << false << false;
        // This text contains "synchronized", so a search for the bare word would wrongly match.
        // The opening bracket directly before the word makes the difference.
        QTest::newRow("master(unsynchronized)") << "master(unsynchronized)" << false << false << false;
        QTest::newRow("slave\n(unsynchronized)") << "slave\n(unsynchronized)" << false << false << false;
        // Without brackets the word does not count as a state.
        QTest::newRow("bare word") << "synchronized" << false << false << false;
        QTest::newRow("on line, other case") << "on line" << false << false << false;
    }
    void stateTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, offline);
        QFETCH(bool, synchronized);
        QFETCH(bool, online);
        QCOMPARE(NodeTexts::isOnline(text), online);
        QCOMPARE(NodeTexts::isOffline(text), offline);
        QCOMPARE(NodeTexts::isSynchronized(text), synchronized);
    }
};

QTEST_MAIN(TestTableItemOrder)
#include "tst_tableitemorder.moc"
