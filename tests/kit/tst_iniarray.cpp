// Numbered arrays of the settings files: readers visit the entries that are
// stored, never every number up to a stored "size".
#include <QtTest>
#include <QSettings>
#include <QTemporaryDir>

#include "iniarray.h"

// Stored entry numbers start at 1 and the indexes IniArray returns start at 0, so A/7 comes back
// as 6. The cases write a file, read it through QSettings and compare both the values and those
// indexes.
class TestIniArray : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    int m_case = 0;

    // The counter grows on each call, data rows included. A name used twice would let keys of an
    // earlier row show up in a later one, because QSettings merges into an existing file.
    QString freshFile() { return m_dir.filePath(QStringLiteral("case%1.dat").arg(++m_case)); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Each fixture is written through QSettings as the program writes its files.
    // A size of two thousand million with a walk up to it would never end.
    void readsStoredEntriesOnly_data()
    {
        QTest::addColumn<QVariantMap>("keys");   // "<array>/<n>/<key>" and "<array>/size"
        QTest::addColumn<QStringList>("values"); // IniArray::read of array "A", key "v"
        QTest::addColumn<QList<int>>("indexes");

        QTest::newRow("as written") << QVariantMap{{"A/1/v", "a"}, {"A/2/v", "b"}, {"A/size", 2}}
                                    << QStringList{"a", "b"} << QList<int>{0, 1};
        // The result follows from the two stored entries. A loop up to the stored size would make
        // a hundred million lookups here.
        QTest::newRow("huge size, two entries") << QVariantMap{{"A/1/v", "a"}, {"A/2/v", "b"}, {"A/size", 100000000}}
                                                << QStringList{"a", "b"} << QList<int>{0, 1};
        QTest::newRow("one entry with a huge number") << QVariantMap{{"A/100000000/v", "zz,5"}, {"A/size", 100000000}}
                                                      << QStringList{"zz,5"} << QList<int>{99999999};
        // As text, 1999999999 sorts before 3 and 7. The expected order 3, 7, 1999999999 therefore
        // demands a numeric sort of the group names.
        QTest::newRow("size 2000000000, entries spread")
            << QVariantMap{{"A/7/v", "seven"}, {"A/1999999999/v", "far"}, {"A/3/v", "three"}, {"A/size", 2000000000}}
            << QStringList{"three", "seven", "far"} << QList<int>{2, 6, 1999999998};
        // Size still acts as an upper bound: entry 3 is stored but lies past 2, so it is left out.
        QTest::newRow("entries past size")
            << QVariantMap{{"A/1/v", "a"}, {"A/3/v", "c"}, {"A/size", 2}} << QStringList{"a"} << QList<int>{0};
        QTest::newRow("no size") << QVariantMap{{"A/1/v", "a"}} << QStringList{} << QList<int>{};
        QTest::newRow("negative size") << QVariantMap{{"A/1/v", "a"}, {"A/size", -5}} << QStringList{} << QList<int>{};
        QTest::newRow("size not a number")
            << QVariantMap{{"A/1/v", "a"}, {"A/size", "lots"}} << QStringList{} << QList<int>{};
        // Only the plain decimal form counts as an entry. If "+2" were parsed as a number, it
        // would name entry 2 a second time.
        QTest::newRow("names the array never writes")
            << QVariantMap{{"A/01/v", "zero-one"}, {"A/+2/v", "plus"}, {"A/0/v", "zero"},
                           {"A/x/v", "x"},         {"A/2/v", "two"},   {"A/size", 5}}
            << QStringList{"two"} << QList<int>{1};
        // Entry 1 holds just a subgroup and is skipped. Entry 2 has a key of its own but no "v",
        // so it keeps its place with an empty string.
        QTest::newRow("entry without own keys, entry without the key")
            << QVariantMap{{"A/1/sub/v", "deeper"}, {"A/2/other", "o"}, {"A/3/v", "c"}, {"A/size", 3}}
            << QStringList{"", "c"} << QList<int>{1, 2};
    }
    void readsStoredEntriesOnly()
    {
        QFETCH(QVariantMap, keys);
        QFETCH(QStringList, values);
        QFETCH(QList<int>, indexes);
        const QString file = freshFile();
        {
            // The writer's scope ends before the reader is made, so its destructor has synced the
            // keys to disk.
            QSettings s(file, QSettings::IniFormat);
            for (auto it = keys.cbegin(); it != keys.cend(); ++it)
                s.setValue(it.key(), it.value());
        }
        QSettings s(file, QSettings::IniFormat);
        QCOMPARE(IniArray::entryIndexes(s, QStringLiteral("A")), indexes);
        QCOMPARE(IniArray::read(s, QStringLiteral("A"), QStringLiteral("v")), values);
        // The settings object is left where it was.
        QCOMPARE(s.group(), QString());
        s.beginGroup(QStringLiteral("G"));
        s.endGroup();
    }

    // Inside a group, and with a value hand-edited without quotes (read as a list).
    void groupAndHandEditedValue()
    {
        const QString file = freshFile();
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A backslash separates groups inside an INI key, so the first line is G/A/1/v. The
            // unquoted comma makes QSettings return a list of two strings, which read must join
            // again.
            f.write("[G]\nA\\1\\v=10.0.0.1,3\nA\\size=1\n");
        }
        QSettings s(file, QSettings::IniFormat);
        s.beginGroup(QStringLiteral("G"));
        QCOMPARE(IniArray::read(s, QStringLiteral("A"), QStringLiteral("v")), QStringList{"10.0.0.1,3"});
        QCOMPARE(s.group(), QStringLiteral("G"));
    }

    void rewriteReplacesWholeArray()
    {
        const QString file = freshFile();
        QSettings s(file, QSettings::IniFormat);
        // Entry 9 lies outside the new array of two. Overwriting entries 1 and 2 alone would leave
        // it in the file.
        s.setValue(QStringLiteral("A/9/v"), QStringLiteral("stale"));
        s.setValue(QStringLiteral("A/size"), 9);
        s.setValue(QStringLiteral("B/1/v"), QStringLiteral("other array"));
        IniArray::rewrite(s, QStringLiteral("A"), QStringLiteral("v"), {"x", "y"});
        QCOMPARE(IniArray::read(s, QStringLiteral("A"), QStringLiteral("v")), (QStringList{"x", "y"}));
        QCOMPARE(s.value(QStringLiteral("A/size")).toInt(), 2);
        QVERIFY(!s.contains(QStringLiteral("A/9/v")));
        QCOMPARE(s.value(QStringLiteral("B/1/v")).toString(), QStringLiteral("other array"));
    }
};

QTEST_GUILESS_MAIN(TestIniArray)
#include "tst_iniarray.moc"
