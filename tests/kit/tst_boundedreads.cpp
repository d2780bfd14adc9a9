// Readers of stored lists that know how many entries their user can take: a table
// file read up to its rows, an INI array up to its entries, each telling once that
// the file held more.
#include <QtTest>
#include <QSettings>
#include <QTextCodec>

#include "fhelper.h"
#include "iniarray.h"

namespace {
// Feeds FHelper::ReadFromCSV and IniArray::read with files holding fewer entries than the bound,
// exactly as many, or more, and checks what comes back. The table reader tells of a cut by a
// warning, the INI reader through its last argument. A message handler installed once in
// initTestCase gathers the warnings in g_warnings, and init empties that list before each data
// row, so a test counts just its own.
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;
// Warnings are collected and, like debug messages, not passed on. Other types go to the handler
// that was active before, so a fatal message keeps its usual effect.
void keepWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
    if (g_previous && type != QtDebugMsg && type != QtWarningMsg)
        g_previous(type, context, text);
}

// f is closed when it goes out of scope, so the content is written out before a reader opens the
// file. A short or failed write gives false.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// rows(2) gives the lines "1,cmd1," and "2,cmd2,". from lets the numbering go on after other
// content: rows(5, 4) yields 4 to 8.
QByteArray rows(int count, int from = 1)
{
    QByteArray out;
    for (int i = from; i < from + count; ++i)
        out += QByteArray::number(i) + ",cmd" + QByteArray::number(i) + ",\n";
    return out;
}
} // namespace

class TestBoundedReads : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void tableFile_data();
    void tableFile();
    void tableFileUnboundedAsBefore();
    void iniArray_data();
    void iniArray();

private:
    QTemporaryDir m_dir;
};

void TestBoundedReads::initTestCase()
{
    QVERIFY(m_dir.isValid());
    g_previous = qInstallMessageHandler(keepWarnings);
}

void TestBoundedReads::init()
{
    g_warnings.clear();
}

void TestBoundedReads::tableFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("last"); // first field of the last row read
    QTest::addColumn<int>("warnings");

    const QByteArray header = "No,Command,\n";
    QTest::newRow("fewer rows") << header + rows(5) << 5 << "5" << 0;
    QTest::newRow("exactly the rows") << header + rows(120) << 120 << "120" << 0;
    QTest::newRow("exactly the rows, no final line end") << header + rows(120).chopped(1) << 120 << "120" << 0;
    // 49,880 rows stay unread, yet one warning is expected, not one per row.
    QTest::newRow("50,000 rows") << header + rows(50000) << 120 << "120" << 1;
    // The 200,000 bytes exceed the 64 * 1024 passed below. Reading ends at that row, so rows 4 to
    // 8 behind it are not returned.
    QTest::newRow("a row longer than a datagram")
        << header + rows(3) + QByteArray(200000, 'x') + ",\n" + rows(5, 4) << 3 << "3" << 1;
    QTest::newRow("one endless line") << QByteArray(3000000, 'y') << 0 << "" << 1;
    // Read with a bound of 2, so the third row is what causes the warning.
    QTest::newRow("CR LF rows") << QByteArray("A,\r\n1,\r\n2,\r\n3,\r\n") << 2 << "2" << 1;
}

void TestBoundedReads::tableFile()
{
    QFETCH(QByteArray, content);
    QFETCH(int, rows);
    QFETCH(QString, last);
    QFETCH(int, warnings);
    const QString path = m_dir.filePath(QStringLiteral("t.csv"));
    QVERIFY(writeFile(path, content));
    // The tag is compared as a QByteArray; two plain char pointers would be compared by address.
    const int maxRows = QTest::currentDataTag() == QByteArray("CR LF rows") ? 2 : 120;
    const QList<QStringList> got = FHelper::ReadFromCSV(path, maxRows, 64 * 1024);
    QCOMPARE(got.size(), rows);
    if (rows)
        QCOMPARE(got.last().value(0), last);
    QCOMPARE(g_warnings.size(), warnings);
}

// Without a bound the whole file is read, as every reader did before.
void TestBoundedReads::tableFileUnboundedAsBefore()
{
    const QString path = m_dir.filePath(QStringLiteral("u.csv"));
    const QByteArray name = QTextCodec::codecForName("GB2312")->fromUnicode(QString::fromUtf8("名称,\n红外,\n"));
    QVERIFY(writeFile(path, name + rows(500)));
    const QList<QStringList> all = FHelper::ReadFromCSV(path);
    // The header line is left out: the one named row and 500 numbered ones make 501.
    QCOMPARE(all.size(), 501);
    QCOMPARE(all.first(), QStringList{QString::fromUtf8("红外")});
    // Bounded, the same rows as far as it reads, decoded the same way.
    QCOMPARE(FHelper::ReadFromCSV(path, 120, 1024), all.mid(0, 120));
    // One warning for both reads together, as the bounded one stops at 120 of 501 rows.
    QCOMPARE(g_warnings.size(), 1);
}

void TestBoundedReads::iniArray_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("read");
    QTest::addColumn<bool>("more");
    QTest::newRow("fewer") << 10 << 99 << 10 << false;
    QTest::newRow("exactly") << 99 << 99 << 99 << false;
    QTest::newRow("many more") << 5000 << 99 << 99 << true;
    QTest::newRow("no bound") << 300 << -1 << 300 << false;
    QTest::newRow("none wanted") << 3 << 0 << 0 << true;
}

void TestBoundedReads::iniArray()
{
    QFETCH(int, stored);
    QFETCH(int, max);
    QFETCH(int, read);
    QFETCH(bool, more);
    const QString path = m_dir.filePath(QStringLiteral("a%1.ini").arg(QTest::currentDataTag()));
    QStringList values;
    for (int i = 0; i < stored; ++i)
        values << QStringLiteral("v%1").arg(i);
    {
        // The block ends this QSettings object, whose destructor stores the file before it is
        // opened again.
        QSettings settings(path, QSettings::IniFormat);
        IniArray::rewrite(settings, QStringLiteral("Arr"), QStringLiteral("Key"), values);
        // A hole in the numbering is not an entry, and does not count.
        settings.remove(QStringLiteral("Arr/2"));
    }
    // INI arrays are numbered from 1, so the removed Arr/2 held v1, which is index 1 here.
    values.removeAt(1);
    QSettings settings(path, QSettings::IniFormat);
    // Starts as the wrong answer, so the reader has to set it.
    bool hasMore = !more;
    const QStringList got = IniArray::read(settings, QStringLiteral("Arr"), QStringLiteral("Key"), max, &hasMore);
    // mid stops at the end of the list: with 10 stored and one removed, 9 values are compared.
    // With 5000 stored the hole takes no place in the bound, and the 99 values are v0 and v2 to
    // v99.
    QCOMPARE(got, values.mid(0, read));
    QCOMPARE(hasMore, more);
}

QTEST_MAIN(TestBoundedReads)
#include "tst_boundedreads.moc"
