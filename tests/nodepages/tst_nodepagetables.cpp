// Node tables of the input and output pages: discovery lines, duplicate addresses,
// node states, and the tables saved in "config/inputOutput_Config.dat".
#include "inputconfigurationwidget.h"
#include "inputoutputsettingstablewidget.h"
#include "inputoutputsettingswidget.h"
#include "nodepagebase.h"
#include "outputconfigurationwidget.h"

#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Builds a discovery line in field order: name, address, sync flag, "master", uuid, "v1". The
// table orders its columns differently: the address lands in column 2, "v1" in 5, and "master"
// joined with the sync text in 6.
QStringList line(const QString &name, const QString &ip, const QString &uuid, const QString &sync = "true")
{
    return {name, ip, sync, "master", uuid, "v1"};
}
QStringList column(QTableWidget *t, int c)
{
    QStringList texts;
    for (int r = 0; r < t->rowCount(); ++r)
        texts.append(t->item(r, c) ? t->item(r, c)->text() : QStringLiteral("<none>"));
    return texts;
}
} // namespace

// Drives the two page singletons through their public calls and checks the resulting table cells
// or the settings file. The pages outlive each test function, so rows must be cleared between
// tests, while the config file stays until a test removes or overwrites it.
class TestNodePageTables : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void discoveryLines();
    void duplicateAddresses();
    void nodeStates();
    void savedTables_data();
    void savedTables();
    void emptyTableKeepsOtherArrays();
    void hugeSizeReadsStoredRowsOnly();

private:
    QTemporaryDir m_dir;
    // Borrowed pointers, set once in initTestCase() and not deleted here. Every test relies on the
    // pages keeping the same table objects.
    InputConfigurationWidget *in = nullptr;
    OutputConfigurationWidget *out = nullptr;
    QTableWidget *inTable = nullptr;
    QTableWidget *outTable = nullptr;
};

void TestNodePageTables::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The config path is relative, so the current directory must change before any test saves or
    // reads tables; the file then lands in the temporary directory.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QDir().mkpath("config");
    in = InputConfigurationWidget::getInstance();
    out = OutputConfigurationWidget::getInstance();
    QCOMPARE(InputConfigurationWidget::getInstance(), in);
    inTable = in->settingsWidget()->nodeTable();
    outTable = out->settingsWidget()->nodeTable();
}

// Runs before every test function and every data row, so row numbers in the tests count from 0.
void TestNodePageTables::init()
{
    inTable->setRowCount(0);
    outTable->setRowCount(0);
}

void TestNodePageTables::discoveryLines()
{
    in->refreshInputNodeInfo(line("   a", "10.0.0.1", "u1"));
    in->refreshInputNodeInfo(line("   b", "10.0.0.2", "u2", "false"));
    // Two fields are too few for a discovery line: it adds no row, and the columns below hold two
    // entries.
    in->refreshInputNodeInfo({"short", "line"});
    QCOMPARE(column(inTable, 0), (QStringList{"   a", "   b"}));
    QCOMPARE(column(inTable, 1), (QStringList{"", ""}));
    QCOMPARE(column(inTable, 3), (QStringList{"在线", "在线"}));
    QCOMPARE(column(inTable, 6), (QStringList{"master\n(已同步)", "master\n(未同步)"}));
    // The first cell of a row also carries hidden data: the uuid under Qt::UserRole + 1 and the
    // group number under Qt::UserRole.
    QCOMPARE(inTable->item(1, 0)->data(Qt::UserRole + 1).toString(), QStringLiteral("u2"));

    // The same uuid updates its row, keeping group and the other columns.
    inTable->item(0, 0)->setData(Qt::UserRole, 3);
    inTable->item(0, 4)->setText("1080p");
    in->refreshInputNodeInfo(line("   a2", "10.0.0.9", "u1"));
    QCOMPARE(inTable->rowCount(), 2);
    QCOMPARE(inTable->item(0, 0)->text(), QStringLiteral("   a2"));
    QCOMPARE(inTable->item(0, 2)->text(), QStringLiteral("10.0.0.9"));
    QCOMPARE(inTable->item(0, 4)->text(), QStringLiteral("1080p"));
    QCOMPARE(inTable->item(0, 0)->data(Qt::UserRole).toInt(), 3);

    out->refreshOutputNodeInfo(line("   d", "10.0.1.1", "o1"));
    // Column 1 of a new output row starts as "-1", where an input row has an empty text.
    QCOMPARE(column(outTable, 1), QStringList{"-1"});
}

void TestNodePageTables::duplicateAddresses()
{
    // The link asks after every line; the table is marked once the event loop turns.
    for (const QString &ip : {"10.0.0.1", "10.0.0.2", "10.0.0.1", "10.0.0.10"}) {
        in->refreshInputNodeInfo(line("n", ip, "u" + ip + QString::number(inTable->rowCount())));
        in->checkRepeatIp();
    }
    // Has to be a call, because QTRY_COMPARE evaluates it again on each poll until the marking has
    // run. It needs an address cell in every row.
    auto colours = [this] {
        QList<QColor> list;
        for (int r = 0; r < inTable->rowCount(); ++r)
            list.append(inTable->item(r, 2)->foreground().color());
        return list;
    };
    const QColor red(255, 0, 0), white(255, 255, 255);
    QTRY_COMPARE_WITH_TIMEOUT(colours(), (QList<QColor>{red, white, red, white}), 30000);
    // Once the clash is gone the column is white again.
    inTable->item(2, 2)->setText("10.0.0.3");
    in->checkRepeatIp();
    QTRY_COMPARE_WITH_TIMEOUT(colours(), (QList<QColor>{white, white, white, white}), 30000);

    // A row without an address cell is left out; the output page marks the same way.
    out->refreshOutputNodeInfo(line("n", "10.0.1.1", "o1"));
    out->refreshOutputNodeInfo(line("n", "10.0.1.1", "o2"));
    out->refreshOutputNodeInfo(line("n", "10.0.1.2", "o3"));
    // takeItem() hands ownership to the caller, so the item is deleted here and the cell is left
    // null.
    delete outTable->takeItem(2, 2);
    out->checkRepeatIp();
    QTRY_COMPARE_WITH_TIMEOUT(outTable->item(1, 2)->foreground().color(), red, 30000);
    QCOMPARE(outTable->item(0, 2)->foreground().color(), red);
    QVERIFY(!outTable->item(2, 2));

    // The marking waits for the event loop: a page gone before it is not touched.
    auto *table = new QTableWidget(1, 3);
    table->setItem(0, 2, new QTableWidgetItem("10.0.0.1"));
    NodePageTable::scheduleRepeatIpCheck(table);
    delete table;
    // Turns the event loop so that a check still pending for the deleted table would run now.
    QTest::qWait(10);
}

void TestNodePageTables::nodeStates()
{
    for (int i = 0; i < 3; ++i) {
        in->refreshInputNodeInfo(line("n", i == 1 ? "10.0.0.2" : "10.0.0.1", QString("u%1").arg(i)));
        out->refreshOutputNodeInfo(line("n", i == 1 ? "10.0.0.2" : "10.0.0.1", QString("o%1").arg(i)));
    }
    // Rows 0 and 2 share this address. The input page sets the state on both, the output page on
    // the first match alone.
    in->setInputNodeState("10.0.0.1", "HDMI");
    out->setOutputNodeState("10.0.0.1", "1080P60");
    in->setInputNodeState("10.0.0.", "x"); // not exactly an address of a row
    QCOMPARE(column(inTable, 4), (QStringList{"HDMI", "", "HDMI"}));
    QCOMPARE(column(outTable, 4), (QStringList{"1080P60", "", ""}));
}

void TestNodePageTables::savedTables_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    // A ";" from the network would cut the row into too many fields: it is stored
    // as a blank, and the row comes back.
    QTest::newRow("plain") << "   编码器"
                           << "   编码器";
    QTest::newRow("with ;") << "a;b"
                            << "a b";
    QTest::newRow("empty") << ""
                           << "";
}

void TestNodePageTables::savedTables()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    in->refreshInputNodeInfo(line(name, "10.0.0.7", "uu-7"));
    inTable->item(0, 0)->setData(Qt::UserRole, 2);
    in->refreshInputNodeInfo(line("second", "10.0.0.8", "uu-8"));
    in->settingsWidget()->writeTableConfig("InputTable");

    QSettings settings("config/inputOutput_Config.dat", QSettings::IniFormat);
    QCOMPARE(settings.value("InputTable/size").toInt(), 2);
    // Arrays in QSettings count from 1, so table row 0 is entry 1. The row is nine fields joined
    // by ";": the seven columns, then uuid and group, here "uu-7" and 2.
    QCOMPARE(settings.value("InputTable/1/RowData").toString(),
             QString("%1;;10.0.0.7;在线;;v1;master\n(已同步);uu-7;2").arg(stored));

    in->settingsWidget()->readInputConfig();
    // The table still held its two rows before the read, so a count of 2 shows that loading does
    // not append to them.
    QCOMPARE(inTable->rowCount(), 2);
    QCOMPARE(inTable->item(0, 0)->text(), stored);
    QCOMPARE(inTable->item(0, 0)->data(Qt::UserRole).toInt(), 2);
    QCOMPARE(inTable->item(0, 0)->data(Qt::UserRole + 1).toString(), QStringLiteral("uu-7"));
    QCOMPARE(inTable->item(inTable->rowCount() - 1, 0)->text(), QStringLiteral("second"));
}

void TestNodePageTables::emptyTableKeepsOtherArrays()
{
    QFile::remove("config/inputOutput_Config.dat");
    {
        // The inner scope destroys this QSettings, which writes its values to the file before the
        // page saves.
        QSettings settings("config/inputOutput_Config.dat", QSettings::IniFormat);
        settings.beginWriteArray("OutputTable");
        settings.setArrayIndex(0);
        settings.setValue("RowData", "d;-1;10.0.1.1;在线;;v;m;o1;0");
        settings.endArray();
        settings.beginWriteArray("OutputGroupList");
        settings.setArrayIndex(0);
        settings.setValue("RowData", "1;d;10.0.1.1;;o1");
        settings.endArray();
        settings.beginWriteArray("InputTable");
        settings.setArrayIndex(0);
        settings.setValue("RowData", "old;;1.1.1.1;在线;;v;m;u;0");
        settings.endArray();
    }
    // The input table is empty after init(), so this save must replace the stored size 1 with 0;
    // otherwise the "old" row would return on the next read.
    in->settingsWidget()->writeTableConfig("InputTable");
    QSettings settings("config/inputOutput_Config.dat", QSettings::IniFormat);
    QCOMPARE(settings.value("InputTable/size").toInt(), 0);
    QCOMPARE(settings.value("OutputTable/size").toInt(), 1);
    QCOMPARE(settings.value("OutputGroupList/1/RowData").toString(), QStringLiteral("1;d;10.0.1.1;;o1"));
    in->settingsWidget()->readInputConfig();
    QCOMPARE(inTable->rowCount(), 0);
    out->settingsWidget()->readOutputConfig();
    QCOMPARE(column(outTable, 2), QStringList{"10.0.1.1"});
}

// "size=100000000" once froze the page for half a minute after login: the tables
// read the rows that are stored, not every number up to the size.
void TestNodePageTables::hugeSizeReadsStoredRowsOnly()
{
    QFile::remove("config/inputOutput_Config.dat");
    {
        QSettings settings("config/inputOutput_Config.dat", QSettings::IniFormat);
        // Plain keys instead of beginWriteArray() let the size differ from the number of stored
        // rows.
        settings.setValue("InputTable/1/RowData", "enc;;10.0.0.1;在线;;v;m;u1;0");
        settings.setValue("InputTable/size", 100000000);
        // Entry 2000000000 equals the size given below, so it is the last valid index and still
        // fits a 32-bit int. It has to be found without counting up to it.
        settings.setValue("OutputTable/2000000000/RowData", "dec;-1;10.0.1.1;在线;;v;m;o1;0");
        settings.setValue("OutputTable/size", 2000000000);
    }
    in->settingsWidget()->readInputConfig();
    QCOMPARE(column(inTable, 2), QStringList{"10.0.0.1"});
    out->settingsWidget()->readOutputConfig();
    QCOMPARE(column(outTable, 2), QStringList{"10.0.1.1"});
}

// Creates the QApplication before the test object, as the widgets built in initTestCase() require.
QTEST_MAIN(TestNodePageTables)
#include "tst_nodepagetables.moc"
