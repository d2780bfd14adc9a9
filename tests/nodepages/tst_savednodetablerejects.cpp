// Saved node tables whose rows are not the node table's shape: the rows are refused at
// start, and the file as it stood is kept beside it before a save can overwrite it.
#include "inputoutputsettingswidget.h"
#include "inputoutputsettingstablewidget.h"
#include "messagecatcher.h"
#include "savednodetables.h"
#include "testfixture.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {

const QString kFile = NodeListFile::path();

void writeArray(const QString &array, const QStringList &rowData)
{
    QSettings settings(kFile, QSettings::IniFormat);
    settings.beginWriteArray(array);
    for (int i = 0; i < rowData.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("RowData"), rowData.at(i));
    }
    settings.endArray();
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::unique_ptr<InputOutputSettingsWidget> makePage(bool input)
{
    return std::make_unique<InputOutputSettingsWidget>(nullptr, input ? QStringLiteral("inSetting")
                                                                      : QStringLiteral("outSetting"));
}

void readBack(InputOutputSettingsWidget *page, bool input)
{
    if (input)
        page->readInputConfig();
    else
        page->readOutputConfig();
}

} // namespace

class TestSavedNodeTableRejects : public TestFixture
{
    Q_OBJECT
public:
    TestSavedNodeTableRejects()
        : TestFixture({}, NoLink)
    {
    }

private slots:
    void init() override;
    void refusedRowsKeepTheFile_data();
    void refusedRowsKeepTheFile();
    void eachDifferentRefusedFileIsKept();
};

void TestSavedNodeTableRejects::init()
{
    TestFixture::init();
    QFile::remove(kFile);
    for (const QString &name : QDir(QStringLiteral("config")).entryList({QStringLiteral("*.rejected*")}))
        QFile::remove(QStringLiteral("config/") + name);
}

void TestSavedNodeTableRejects::refusedRowsKeepTheFile_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<QStringList>("rowData");
    QTest::addColumn<QStringList>("listed"); // column-2 texts read into the table
    QTest::addColumn<bool>("kept");

    const QString good1 = QStringLiteral("a;;10.0.0.1;在线;;v1;m;u1;0");
    const QString good2 = QStringLiteral("b;-1;10.0.0.2;离线;;v1;m;u2;3");
    QTest::newRow("input, every row fits")
        << true << QStringList{good1, good2} << QStringList{"10.0.0.1", "10.0.0.2"} << false;
    QTest::newRow("output, every row fits") << false << QStringList{good2} << QStringList{"10.0.0.2"} << false;
    // A table of one more column, as another version of the client saves it.
    QTest::newRow("input, a wider row") << true
                                        << QStringList{good1, QStringLiteral("w;;10.0.0.3;在线;;v1;m;x;u3;0"), good2}
                                        << QStringList{"10.0.0.1", "10.0.0.2"} << true;
    QTest::newRow("output, a narrower row")
        << false << QStringList{QStringLiteral("n;-1;10.0.0.4;在线;v1;u4;0"), good2} << QStringList{"10.0.0.2"} << true;
    QTest::newRow("output, a row without uuid and group")
        << false << QStringList{QStringLiteral("lone")} << QStringList{} << true;
}

void TestSavedNodeTableRejects::refusedRowsKeepTheFile()
{
    QFETCH(bool, input);
    QFETCH(QStringList, rowData);
    QFETCH(QStringList, listed);
    QFETCH(bool, kept);
    const QString array = QLatin1String(input ? SavedNodeTables::kInputArray : SavedNodeTables::kOutputArray);
    writeArray(array, rowData);
    // The other side's array and the wall editor's share the file and must survive too.
    writeArray(QStringLiteral("OutputGroupList"), {QStringLiteral("1;d;10.0.1.1;;o1")});
    const QByteArray original = contents(kFile);

    auto page = makePage(input);
    LogCatcher log;
    readBack(page.get(), input);
    QStringList shown;
    for (int r = 0; r < page->nodeTable()->rowCount(); ++r)
        shown << page->nodeTable()->item(r, 2)->text();
    QCOMPARE(shown, listed);

    const QString copy = kFile + QStringLiteral(".rejected");
    QCOMPARE(QFile::exists(copy), kept);
    QCOMPARE(log.warningsWith(copy), kept ? 1 : 0);
    if (!kept)
        return;
    QCOMPARE(contents(copy), original);

    // The save the client makes at close drops the refused rows from the file; the
    // copy keeps them, and a read of the saved table refuses nothing more.
    page->writeTableConfig(array);
    QCOMPARE(contents(copy), original);
    QVERIFY(contents(kFile) != original);
    log.clear();
    readBack(page.get(), input);
    QCOMPARE(log.warningsWith(QStringLiteral("rejected")), 0);
    QCOMPARE(page->nodeTable()->rowCount(), listed.size());
}

// Reading the same file twice (both pages, or a restored backup) keeps one copy; a later
// start refusing other rows keeps its own beside the first.
void TestSavedNodeTableRejects::eachDifferentRefusedFileIsKept()
{
    const QString in = QLatin1String(SavedNodeTables::kInputArray);
    const QString out = QLatin1String(SavedNodeTables::kOutputArray);
    writeArray(in, {QStringLiteral("w;;10.0.0.3;在线;;v1;m;x;u3;0")});
    writeArray(out, {QStringLiteral("w;-1;10.0.0.5;在线;;v1;m;x;u5;0")});
    const QByteArray first = contents(kFile);
    auto inPage = makePage(true);
    auto outPage = makePage(false);
    LogCatcher log;
    inPage->readInputConfig();
    outPage->readOutputConfig();
    const QString copy = kFile + QStringLiteral(".rejected");
    QCOMPARE(contents(copy), first);
    QVERIFY(!QFile::exists(copy + QStringLiteral(".1")));
    QCOMPARE(log.warningsWith(copy), 2);

    inPage->writeTableConfig(in);
    outPage->writeTableConfig(out);
    writeArray(in, {QStringLiteral("z;;10.0.0.9;在线;u9;0")});
    const QByteArray second = contents(kFile);
    inPage->readInputConfig();
    QCOMPARE(contents(copy), first);
    QCOMPARE(contents(copy + QStringLiteral(".1")), second);
}

QTEST_MAIN(TestSavedNodeTableRejects)
#include "tst_savednodetablerejects.moc"
