// The node table, the parameter table and the volume slider of the node pages.
#include "atablewidgetitem.h"
#include "ctablewidgetipitem.h"
#include "customizevolumeslider.h"
#include "inputoutputsetrighttablewidget.h"
#include "inputoutputsettingstablewidget.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The position of a label is its column number in the node table: 0 name, 2 IP, 3 status, 6 role.
// Column 7 has a header but no text, because its cell holds the icon buttons.
const QStringList kLabels = {"输出名称", "ID", "IP", "状态", "输出状态", "版本号", "主从", "USB接口"};

// Distinct colours per icon file, so a test can tell which picture a button shows.
const QList<QPair<QString, QColor>> kIcons = {
    {"usb.png", QColor(10, 200, 10)},
    {"usb_offline.png", QColor(200, 10, 10)},
    {"mouse.png", QColor(10, 10, 200)},
    {"mouse_offline.png", QColor(200, 200, 10)},
};

// Works because initTestCase fills each 20x20 icon with one opaque colour and PNG keeps it
// exactly, so the centre pixel alone identifies the file. A picture with a colour not in kIcons
// gives "<other>".
QString iconName(const QPushButton *button)
{
    const QImage image = button->icon().pixmap(20, 20).toImage();
    // A button without an icon yields a null image, which has no pixel to read.
    if (image.isNull())
        return QStringLiteral("<none>");
    const QColor c = image.pixelColor(10, 10);
    for (const auto &icon : kIcons)
        if (icon.second == c)
            return icon.first;
    return QStringLiteral("<other>");
}

// The names come in the order of the cell's child list, so a two-button cell reads as USB first,
// then mouse. Without a cell widget the list is empty. Calling cellWidget() on the node table
// makes a widget that is still pending, so a test that checks whether one exists must not use this
// helper first.
QStringList iconNames(InputOutputSettingsTableWidget *table, int row)
{
    QStringList names;
    if (QWidget *cell = table->cellWidget(row, 7))
        for (QPushButton *b : cell->findChildren<QPushButton *>())
            names << iconName(b);
    return names;
}

// Builds the seven texts of columns 0 to 6 in column order. The parameter order differs: the ID is
// the last argument but the second text. Output status stays empty and the version is fixed.
QStringList rowTexts(const QString &name, const QString &ip, const QString &status = "在线",
                     const QString &role = "master(已同步)", const QString &id = "-1")
{
    return {name, id, ip, status, "", "v1.0", role};
}

// visualRect() is in viewport coordinates, so the click is sent to the viewport and not to the
// table. The table must be laid out with the cell in view, or the rectangle does not point at it.
void clickCell(QTableWidget *table, int row, int column)
{
    const QRect rect = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
}
} // namespace

// Qt Test runs initTestCase once and then each test slot, once per row of the slot of the same
// name ending in _data where there is one. Tests share only the process state set up at the start:
// the icon files, the working directory and the locale. Each builds its own widgets, so no test
// depends on the order of the others.
class TestNodeWidgets : public QObject
{
    Q_OBJECT
private:
    // Becomes the working directory of the process, so it has to live as long as the test object:
    // relative icon paths resolve inside it. The destructor removes it.
    QTemporaryDir m_dir;

    // usbKind 1 gives a cell with one USB button, 2 adds the mouse button. Groups cycle through 0,
    // 1, 2 and the uuid holds the append position, so after a sort "uuid-3" still names the fourth
    // row added.
    void makeNodeTable(InputOutputSettingsTableWidget &t, int usbKind, const QList<QStringList> &rows)
    {
        // Has to come before the rows: appendNodeRow adds nothing until the stored column count is
        // 8.
        t.initTableWidget(0, 8, kLabels, 1);
        int n = 0;
        for (const QStringList &r : rows)
            t.appendNodeRow(r, usbKind, n % 3, QStringLiteral("uuid-%1").arg(n)), ++n;
    }

private slots:
    // The pictures must be on disk before any table makes its icon buttons, otherwise iconName
    // would find no known colour.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QVERIFY(QDir().mkpath("style/image/icon"));
        for (const auto &icon : kIcons) {
            QImage image(20, 20, QImage::Format_ARGB32);
            image.fill(icon.second);
            QVERIFY(image.save("style/image/icon/" + icon.first));
        }
        // The collation must give numeric order without a named process locale.
        qunsetenv("LANG");
        // Default-constructed QLocale objects use this from here on, which makes text comparison
        // independent of the machine running the tests.
        QLocale::setDefault(QLocale::c());
    }

    // ---- Node table ---------------------------------------------------------------------

    void initRefusals_data()
    {
        // A table is built when there is at least one column and exactly one label for each. Eight
        // columns are not required here, as "3 of 3" shows; only appendNodeRow insists on them.
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<bool>("built");
        QTest::newRow("8 labels") << 8 << kLabels << true;
        QTest::newRow("no columns") << 0 << QStringList() << false;
        QTest::newRow("no labels") << 8 << QStringList() << false;
        QTest::newRow("count differs") << 7 << kLabels << false;
        QTest::newRow("3 of 3") << 3 << QStringList{"a", "b", "c"} << true;
    }
    void initRefusals()
    {
        QFETCH(int, columns);
        QFETCH(QStringList, labels);
        QFETCH(bool, built);
        InputOutputSettingsTableWidget t;
        t.initTableWidget(2, columns, labels, 1);
        // A refusal leaves no partial state: the stored count, the real columns and the rows all
        // stay at 0, although two rows were asked for.
        QCOMPARE(t.storedColumnCount(), built ? columns : 0);
        QCOMPARE(t.columnCount(), built ? columns : 0);
        QCOMPARE(t.rowCount(), built ? 2 : 0);
        if (!built)
            return;
        // Every cell exists and empty; column 0 has a tick box.
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < columns; ++c)
                QVERIFY(t.item(r, c) && t.item(r, c)->text().isEmpty());
            QVERIFY(!t.isRowChecked(r));
            t.setRowChecked(r, true);
            QVERIFY(t.isRowChecked(r));
        }
        QVERIFY(!t.verticalHeader()->isVisible());
        QCOMPARE(t.verticalHeader()->defaultSectionSize(), 40);
        QCOMPARE(t.editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(t.selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(t.selectionBehavior(), QAbstractItemView::SelectRows);
        // With sorting enabled, QTableWidget may move a row as soon as an item is set in it, and
        // the following columns would then be written to the wrong row.
        QVERIFY(!t.isSortingEnabled());
        QVERIFY(t.isColumnHidden(1));
        // For a table of three columns, column 7 does not exist and isColumnHidden() returns
        // false, so one comparison covers both table sizes.
        QCOMPARE(t.isColumnHidden(7), columns == 8);
        QCOMPARE(t.horizontalHeaderItem(0)->text(), labels.first());
    }

    void rowBuilder()
    {
        InputOutputSettingsTableWidget t;
        t.initTableWidget(0, 8, kLabels, 1);
        t.appendNodeRow(rowTexts("   大厅1", "192.168.1.9"), 2, 4, QStringLiteral("u-9"));
        QCOMPARE(t.rowCount(), 1);
        QTableWidgetItem *name = t.item(0, 0);
        // Leading blanks are kept, since they count when sorting by name.
        QCOMPARE(name->text(), QStringLiteral("   大厅1"));
        // The item in column 0 carries the data of the whole row: the group under UserRole and the
        // uuid under UserRole + 1. rowOfUuid depends on the second one.
        QCOMPARE(name->data(Qt::UserRole).toInt(), 4);
        QCOMPARE(name->data(Qt::UserRole + 1).toString(), QStringLiteral("u-9"));
        QCOMPARE(name->toolTip(), QStringLiteral("uuid: u-9 group: 4"));
        QCOMPARE(name->font().pixelSize(), 13);
        // ID and IP cells need their own item classes, because sorting compares items with each
        // other and plain items would compare as text.
        QVERIFY(dynamic_cast<ATableWidgetItem *>(t.item(0, 1)));
        QVERIFY(dynamic_cast<CTableWidgetIPItem *>(t.item(0, 2)));
        QCOMPARE(t.item(0, 3)->textAlignment(), int(Qt::AlignCenter));
        QCOMPARE(t.item(0, 6)->text(), QStringLiteral("master(已同步)"));
        QCheckBox *box = t.cellWidget(0, 0)->findChild<QCheckBox *>();
        QVERIFY(box);
        QCOMPARE(box->property("Type").toString(), QStringLiteral("TableWidgetCheckBox"));
        QVERIFY(box->text().isEmpty());
        QCOMPARE(iconNames(&t, 0), QStringList({"usb.png", "mouse.png"}));

        // Wrong sizes add nothing.
        t.appendNodeRow(rowTexts("x", "1.1.1.1").mid(0, 6), 1, 0, "u");
        QStringList eight = rowTexts("x", "1.1.1.1");
        eight << "extra";
        t.appendNodeRow(eight, 1, 0, "u");
        QCOMPARE(t.rowCount(), 1);
        // Seven texts are the right number, but the table has seven stored columns instead of
        // eight, so the row is refused.
        InputOutputSettingsTableWidget seven;
        seven.initTableWidget(0, 7, kLabels.mid(0, 7), 1);
        seven.appendNodeRow(rowTexts("x", "1.1.1.1"), 1, 0, "u");
        QCOMPARE(seven.rowCount(), 0);
        // setColumnCount() bypasses initTableWidget, so the stored count is still 0. The row is
        // refused even though columnCount() is 8.
        InputOutputSettingsTableWidget unset;
        unset.setColumnCount(8);
        unset.appendNodeRow(rowTexts("x", "1.1.1.1"), 1, 0, "u");
        QCOMPARE(unset.rowCount(), 0);

        // Builders outside the stored columns or with an unknown icon kind do nothing.
        t.addTableItem(0, 8, "out", 0, "");
        t.addTableItem(0, -1, "out", 0, "");
        t.addUsbCellWidget(0, 8, 1);
        // Comparing the pointers shows that the unknown kind 3 leaves the same widget in place,
        // not merely one that looks alike.
        QWidget *before = t.cellWidget(0, 7);
        t.addUsbCellWidget(0, 7, 3);
        QCOMPARE(t.cellWidget(0, 7), before);
        // A known kind replaces the cell widget that is there: the two buttons give way to a
        // single one.
        t.addUsbCellWidget(0, 7, 1);
        QCOMPARE(iconNames(&t, 0), QStringList({"usb.png"}));
    }

    void sortOrders_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("ascending");
        // As text the order would be "-1", "1", "10", "2".
        QTest::newRow("ID by number") << 1 << QStringList{"10", "2", "1", "-1"} << QStringList{"-1", "1", "2", "10"};
        QTest::newRow("IP by numbers") << 2 << QStringList{"192.168.1.10", "192.168.1.9", "10.0.0.2", "192.168.2.1"}
                                       << QStringList{"10.0.0.2", "192.168.1.9", "192.168.1.10", "192.168.2.1"};
        // A blank sorts before any letter, and "   c" precedes " d" because its second character
        // is also a blank. Ignoring blanks would give a, b, c, d.
        QTest::newRow("name as text, blanks count")
            << 0 << QStringList{"b", "   c", "a", " d"} << QStringList{"   c", " d", "a", "b"};
    }
    void sortOrders()
    {
        QFETCH(int, column);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, ascending);
        InputOutputSettingsTableWidget t;
        QList<QStringList> rows;
        // Each row starts with a unique name and address, then the column under test is
        // overwritten. The texts are distinct within a case, so indexOf() below finds exactly one
        // row.
        for (int i = 0; i < texts.size(); ++i) {
            QStringList r = rowTexts(QStringLiteral("n%1").arg(i), QStringLiteral("10.0.0.%1").arg(i));
            r[column] = texts.at(i);
            rows << r;
        }
        makeNodeTable(t, 2, rows);
        // Tick the row holding the first text: the tick travels with its row.
        t.setRowChecked(0, true);
        t.sortItems(column, Qt::AscendingOrder);
        QStringList sorted;
        for (int r = 0; r < t.rowCount(); ++r)
            sorted << t.item(r, column)->text();
        QCOMPARE(sorted, ascending);
        // For the ID case the ticked row holds "10", which moves from row 0 to row 3.
        const int tickedRow = ascending.indexOf(texts.first());
        for (int r = 0; r < t.rowCount(); ++r) {
            QCOMPARE(t.isRowChecked(r), r == tickedRow);
            // The index of a text in the unsorted list is its append number. In the ID case sorted
            // row 0 shows "-1", which was text 3, so its uuid must be "uuid-3".
            QCOMPARE(t.item(r, 0)->data(Qt::UserRole + 1).toString(),
                     QStringLiteral("uuid-%1").arg(texts.indexOf(t.item(r, column)->text())));
        }
    }

    void clickTicksOnlyThatRow_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("IP cell") << 2;
        QTest::newRow("status cell") << 3;
    }
    void clickTicksOnlyThatRow()
    {
        QFETCH(int, column);
        InputOutputSettingsTableWidget t;
        QList<QStringList> rows;
        for (int i = 0; i < 5; ++i)
            rows << rowTexts(QStringLiteral("n%1").arg(i), QStringLiteral("10.0.0.%1").arg(i));
        makeNodeTable(t, 2, rows);
        // Five rows of 40 pixels fit in this height, so the clicked row is in view without
        // scrolling.
        t.resize(900, 400);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        // Two ticks are set beforehand, so the click has to clear both and set row 3.
        t.setRowChecked(1, true);
        t.setRowChecked(2, true);
        clickCell(&t, 3, column);
        for (int r = 0; r < 5; ++r)
            QCOMPARE(t.isRowChecked(r), r == 3);
        // The tick box itself toggles only its own row.
        QCheckBox *box = t.cellWidget(1, 0)->findChild<QCheckBox *>();
        // This click goes to the check box itself and not to the viewport, so it does not count as
        // a cell click and the tick of row 3 survives.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
        QVERIFY(t.isRowChecked(1));
        QVERIFY(t.isRowChecked(3));
    }

    void outputStatusColours_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QColor>("statusColour");
        QTest::addColumn<QColor>("roleColour");
        QTest::addColumn<QStringList>("icons");
        // An offline status outweighs the role: the status turns red, the role goes white even
        // when synced, and both icons switch to their offline pictures.
        const QColor red(255, 0, 0), white(255, 255, 255), blue(0, 154, 244), green(51, 183, 139);
        const QStringList on = {"usb.png", "mouse.png"}, off = {"usb_offline.png", "mouse_offline.png"};
        QTest::newRow("synced master") << "在线"
                                       << "master(已同步)" << white << blue << on;
        QTest::newRow("synced master, English") << "On line"
                                                << "master(synchronized)" << white << blue << on;
        QTest::newRow("synced slave") << "在线"
                                      << "slave(已同步)" << white << green << on;
        // The line break in the role means that comparing with "slave(synchronized)" as a whole
        // would miss this text.
        QTest::newRow("synced slave, English") << "On line"
                                               << "slave\n(synchronized)" << white << green << on;
        QTest::newRow("unsynced master") << "在线"
                                         << "master(未同步)" << white << white << on;
        // "unsynchronized" contains "synchronized", so a bare substring search would wrongly
        // colour this role as synced.
        QTest::newRow("unsynced master, English") << "On line"
                                                  << "master(unsynchronized)" << white << white << on;
        QTest::newRow("offline master") << "离线"
                                        << "master(已同步)" << red << white << off;
        QTest::newRow("offline, English") << "Off line"
                                          << "master(synchronized)" << red << white << off;
    }
    void outputStatusColours()
    {
        QFETCH(QString, status);
        QFETCH(QString, role);
        QFETCH(QColor, statusColour);
        QFETCH(QColor, roleColour);
        QFETCH(QStringList, icons);
        InputOutputSettingsTableWidget t;
        makeNodeTable(t, 2, {rowTexts("n", "10.0.0.1", "在线", "master(已同步)")});
        // The row is painted once as a synced online master before the texts change. The second
        // call must therefore replace colours and icons already set, not just paint a fresh row.
        t.refreshOutputNodeStatus();
        t.item(0, 3)->setText(status);
        t.item(0, 6)->setText(role);
        t.refreshOutputNodeStatus();
        QCOMPARE(t.item(0, 3)->foreground().color(), statusColour);
        QCOMPARE(t.item(0, 6)->foreground().color(), roleColour);
        QCOMPARE(iconNames(&t, 0), icons);
    }

    void inputStatusColours_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("icon");
        QTest::newRow("在线") << "在线" << QColor(255, 255, 255) << "usb.png";
        QTest::newRow("On line") << "On line" << QColor(255, 255, 255) << "usb.png";
        QTest::newRow("离线") << "离线" << QColor(255, 0, 0) << "usb_offline.png";
        QTest::newRow("Off line") << "Off line" << QColor(255, 0, 0) << "usb_offline.png";
    }
    void inputStatusColours()
    {
        QFETCH(QString, status);
        QFETCH(QColor, colour);
        QFETCH(QString, icon);
        InputOutputSettingsTableWidget t;
        // Kind 1 gives the single USB button of an input node; role and ID are empty.
        makeNodeTable(t, 1, {rowTexts("n", "10.0.0.1", status, "", "")});
        t.refreshInputNodeStatus();
        QCOMPARE(t.item(0, 3)->foreground().color(), colour);
        QCOMPARE(iconNames(&t, 0), QStringList{icon});
        // An output painter leaves a single-icon cell alone.
        t.item(0, 3)->setText(QStringLiteral("在线"));
        t.refreshOutputNodeStatus();
        // The offline cases are the telling ones: the text now says online, yet the icon must
        // remain usb_offline.png.
        QCOMPARE(iconNames(&t, 0), QStringList{icon});
    }

    void paintersSkipMissingCells()
    {
        InputOutputSettingsTableWidget t;
        makeNodeTable(t, 2, {rowTexts("a", "10.0.0.1", "离线"), rowTexts("b", "10.0.0.2")});
        // takeItem() hands the item to the caller, who has to delete it. Row 0 now lacks its
        // status, and below row 1 loses its icon cell and role.
        delete t.takeItem(0, 3);
        t.removeCellWidget(1, 7);
        delete t.takeItem(1, 6);
        t.refreshOutputNodeStatus();
        t.refreshInputNodeStatus();
        // The missing icon cell and role of row 1 do not stop its status from being painted.
        QCOMPARE(t.item(1, 3)->foreground().color(), QColor(255, 255, 255));
        t.removeCellWidget(0, 0);
        QVERIFY(!t.isRowChecked(0));
        t.setRowChecked(0, true);
        QVERIFY(!t.isRowChecked(0));
        // A click on a row without a tick box must not crash and must not tick another row.
        t.setWidgetCellClickedData(0, 2);
        QVERIFY(!t.isRowChecked(1));
    }

    // The row of a uuid and the duplicate-address marks follow every change of the rows,
    // compared after each step with a search over all rows.
    void indexFollowsRowChanges()
    {
        InputOutputSettingsTableWidget t;
        QList<QStringList> rows;
        // Rows 1, 6 and 11 get the address of row 0, so four of the twelve rows start out sharing
        // 10.0.0.0.
        for (int i = 0; i < 12; ++i)
            rows.append(rowTexts(QString("n%1").arg(i), QString("10.0.0.%1").arg(i % 5 == 1 ? 0 : i)));
        makeNodeTable(t, 2, rows);
        // QVERIFY2 returns from the lambda only. A failing step is recorded and the later steps
        // still run.
        auto check = [&t](const char *step) {
            t.markRepeatedAddresses();
            QStringList uuids;
            for (int r = 0; r < t.rowCount(); ++r) {
                // Cells can be null here: insertRow, takeItem and clearContents all leave rows
                // without items.
                if (QTableWidgetItem *first = t.item(r, 0))
                    uuids << first->data(Qt::UserRole + 1).toString();
            }
            // A uuid that no row has must give -1, the start value of expected.
            uuids << "absent";
            for (const QString &uuid : uuids) {
                int expected = -1;
                for (int r = 0; r < t.rowCount() && expected < 0; ++r) {
                    if (t.item(r, 0) && t.item(r, 0)->data(Qt::UserRole + 1).toString() == uuid)
                        expected = r;
                }
                QVERIFY2(t.rowOfUuid(uuid) == expected, qPrintable(QString("%1: %2").arg(step, uuid)));
            }
            for (int r = 0; r < t.rowCount(); ++r) {
                if (!t.item(r, 2))
                    continue;
                // The count includes the row itself, so a unique address gives 1 and a shared one
                // 2 or more.
                int same = 0;
                for (int o = 0; o < t.rowCount(); ++o)
                    same += t.item(o, 2) && t.item(o, 2)->text() == t.item(r, 2)->text();
                const QColor colour = same > 1 ? QColor(255, 0, 0) : QColor(255, 255, 255);
                QVERIFY2(t.item(r, 2)->foreground().color() == colour,
                         qPrintable(QString("%1: row %2").arg(step).arg(r)));
            }
        };
        check("appended");
        t.sortItems(0, Qt::DescendingOrder);
        check("sorted");
        t.removeRow(3);
        check("row removed");
        // Both edits go straight through the items, without calling a method of the table, and the
        // next lookup must still see them.
        t.item(4, 2)->setText(t.item(0, 2)->text());
        t.item(0, 0)->setData(Qt::UserRole + 1, "renamed");
        check("address and uuid changed");
        // Two rows of one uuid: the first is found, and the later one once the first changes.
        t.item(7, 0)->setData(Qt::UserRole + 1, t.item(2, 0)->data(Qt::UserRole + 1));
        check("uuid twice");
        t.item(2, 0)->setData(Qt::UserRole + 1, "other");
        check("first of the two changed");
        // The new row is empty until the two calls below fill it, and the rows from 1 downwards
        // each move by one.
        t.insertRow(1);
        t.addTableItem(1, 0, "new", 0, "inserted");
        t.addTableItem(1, 2, "10.0.0.3", 0, QString());
        check("row inserted above");
        delete t.takeItem(5, 2);
        // Something other than markRepeatedAddresses changes this colour. The next call has to
        // restore red or white although the address is the same.
        t.item(6, 2)->setForeground(QColor(0, 0, 255));
        check("address taken, colour set elsewhere");
        // Removes the items but keeps the rows, so every row now has a null cell in columns 0 and
        // 2.
        t.clearContents();
        check("cleared");
        // Nothing remembered from the removed rows may show up in the lookups for the new ones.
        t.setRowCount(0);
        t.appendNodeRow(rowTexts("again", "10.0.0.1"), 2, 0, "u-again");
        t.appendNodeRow(rowTexts("again", "10.0.0.1"), 2, 0, "u-again2");
        check("refilled");
        QCOMPARE(t.rowsOfAddress("10.0.0.1"), (QVector<int>{0, 1}));

        // A status changed after a sort is painted in the row it moved to.
        t.refreshOutputNodeStatus();
        t.sortItems(0, Qt::AscendingOrder);
        t.item(1, 3)->setText("离线");
        t.refreshOutputNodeStatus();
        QCOMPARE(t.item(1, 3)->foreground().color(), QColor(255, 0, 0));
        QCOMPARE(t.item(0, 3)->foreground().color(), QColor(255, 255, 255));
    }

    // Cell widgets of rows out of view are hidden, and shown where their cell is once
    // scrolled into view; their ticks work either way.
    void cellWidgetsShownInView()
    {
        InputOutputSettingsTableWidget t;
        QList<QStringList> rows;
        for (int i = 0; i < 200; ++i)
            rows.append(rowTexts(QString("n%1").arg(i), QString("10.0.1.%1").arg(i)));
        makeNodeTable(t, 2, rows);
        // initTableWidget hides column 7 in an eight-column table, and widgets in a hidden column
        // are not shown.
        t.showColumn(7);
        // At 40 pixels a row only about ten rows fit, which puts row 150 far out of view.
        t.resize(700, 400);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        // Cell widgets are children of the viewport, so their geometry can be compared directly
        // with visualRect(). Visibility alone would not reveal a widget left at an old position.
        auto shownAt = [&t](int row, int column) {
            QWidget *cell = t.cellWidget(row, column);
            return cell && cell->isVisible() && cell->geometry() == t.visualRect(t.model()->index(row, column));
        };
        QTRY_VERIFY(shownAt(0, 0));
        QVERIFY(shownAt(0, 7));
        QVERIFY(!t.cellWidget(150, 0)->isVisible());
        QVERIFY(!t.cellWidget(150, 7)->isVisible());
        t.setRowChecked(150, true);
        QVERIFY(t.isRowChecked(150));

        // Scrolling to the bottom has no effect before the layout has given the scroll bar a
        // range.
        QTRY_VERIFY(t.verticalScrollBar()->maximum() > 0);
        t.scrollToBottom();
        QTRY_VERIFY(shownAt(199, 0));
        QVERIFY(!t.cellWidget(0, 0)->isVisible());
        t.hideColumn(7);
        QTRY_VERIFY(!t.cellWidget(199, 7)->isVisible());
        t.setRowHidden(199, true);
        QTRY_VERIFY(!t.cellWidget(199, 0)->isVisible());
        // Hiding row 199 must not take its neighbour along.
        QVERIFY(shownAt(198, 0));
    }

    // A row's tick box and icons are made only when it comes into view or is asked for:
    // what was set on the row before (tick, status) shows on them when they are made,
    // and follows the row through a sort.
    void cellWidgetsMadeWhenNeeded()
    {
        InputOutputSettingsTableWidget t;
        QList<QStringList> rows;
        // The number is padded to three digits ("n007"), so text order equals number order and the
        // row positions after the sort can be calculated.
        for (int i = 0; i < 300; ++i)
            rows.append(rowTexts(QString("n%1").arg(i, 3, 10, QChar('0')), QString("10.0.2.%1").arg(i)));
        makeNodeTable(t, 2, rows);
        t.showColumn(7);
        t.resize(700, 400);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        // cellWidget() is not virtual in QTableWidget. Through this reference it reports only
        // widgets that already exist, whereas the call on t makes a pending one. The checks for
        // "not made yet" have to use view.
        QTableWidget &view = t;
        QTRY_VERIFY(view.cellWidget(0, 0) && view.cellWidget(0, 7));
        QVERIFY(!view.cellWidget(290, 0));
        QVERIFY(!view.cellWidget(290, 7));

        t.refreshOutputNodeStatus();
        // Row 295 has no icons at this point, so its offline status has to be kept for when they
        // are made.
        t.item(295, 3)->setText("离线");
        t.refreshOutputNodeStatus();
        t.setRowChecked(280, true);
        // Ticking and unticking a row without a box must leave no pending tick behind.
        t.setRowChecked(281, true);
        t.setRowChecked(281, false);
        QVERIFY(t.isRowChecked(280));
        QVERIFY(!t.isRowChecked(281));
        // Setting and reading the tick have not made the box.
        QVERIFY(!view.cellWidget(280, 0));
        // A click elsewhere unticks it without building it.
        t.setWidgetCellClickedData(1, 2);
        QVERIFY(!t.isRowChecked(280));
        QVERIFY(t.isRowChecked(1));
        QVERIFY(!view.cellWidget(280, 0));
        t.setRowChecked(1, false);
        t.setRowChecked(280, true);

        // Descending: rows 299..0, so the old row 295 is row 4, in view, and 280 is row 19.
        t.sortItems(0, Qt::DescendingOrder);
        QCOMPARE(t.item(19, 0)->text(), QStringLiteral("n280"));
        t.scrollToTop();
        QTRY_VERIFY(view.cellWidget(4, 7) && view.cellWidget(4, 7)->isVisible());
        QCOMPARE(iconNames(&t, 4), QStringList({"usb_offline.png", "mouse_offline.png"}));
        QCOMPARE(iconNames(&t, 5), QStringList({"usb.png", "mouse.png"}));
        // Row 19 starts 760 pixels down, outside the 400 pixel window, so this call makes the box,
        // and it must come up ticked from the pending state.
        QCheckBox *box = t.cellWidget(19, 0)->findChild<QCheckBox *>();
        QVERIFY(box && box->isChecked());
        for (int r = 0; r < t.rowCount(); ++r)
            QCOMPARE(t.isRowChecked(r), r == 19);
        // Asked for, a row out of view gets its widgets at once, hidden.
        QWidget *far = t.cellWidget(250, 0);
        QVERIFY(far && !far->isVisible());
        QVERIFY(far->findChild<QCheckBox *>());
        // Removed, the row has no tick, not even one to make.
        t.removeCellWidget(260, 0);
        t.setRowChecked(260, true);
        QVERIFY(!t.isRowChecked(260));
        QVERIFY(!t.cellWidget(260, 0));
    }

    // ---- Parameter table -------------------------------------------------------------------

    void parameterLook()
    {
        InputOutputSetRightTableWidget t;
        // The constructor alone sets up the columns and headers; this table needs no init call.
        QCOMPARE(t.columnCount(), 4);
        QCOMPARE(t.rowCount(), 0);
        QCOMPARE(t.horizontalHeaderItem(2)->text(), QStringLiteral("修改值"));
        QVERIFY(t.isColumnHidden(3));
        QCOMPARE(t.columnWidth(0), 185);
        QCOMPARE(t.verticalHeader()->defaultSectionSize(), 40);
        // A mismatched header changes nothing.
        t.setHeaderStyle(3, 3, {"a", "b"});
        QCOMPARE(t.columnCount(), 4);
        QCOMPARE(t.rowCount(), 0);
    }

    void parameterCells()
    {
        InputOutputSetRightTableWidget t;
        // Writing to row 5 of an empty table grows it to six rows. Only that row gets an item;
        // rows 0 to 4 stay without one. The last argument decides whether the row gets a tick box.
        t.setTableItem(5, 0, QStringLiteral("名称:"), true);
        QCOMPARE(t.rowCount(), 6);
        QVERIFY(t.cellWidget(5, 0)->findChild<QCheckBox *>());
        // The checkable flag is stored on the column 0 item, where it tells a parameter from a
        // group title.
        QCOMPARE(t.item(5, 0)->data(Qt::UserRole).toBool(), true);
        QCOMPARE(t.item(5, 0)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(t.item(5, 0)->font().pixelSize(), 14);
        for (int r = 0; r < 5; ++r) {
            QVERIFY(!t.item(r, 0));
            QVERIFY(!t.isRowChecked(r));
        }
        // A row that is not checkable gets no cell widget, so ticking it has no effect.
        t.setTableItem(2, 0, QStringLiteral("网络设置"), false);
        QCOMPARE(t.item(2, 0)->data(Qt::UserRole).toBool(), false);
        QVERIFY(!t.cellWidget(2, 0));
        t.setRowChecked(2, true);
        QVERIFY(!t.isRowChecked(2));
        t.setTableItem(5, 1, QStringLiteral("大厅"), false);
        QCOMPARE(t.item(5, 1)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
        // A reply writes column 1 only: the tick stays.
        t.setRowChecked(5, true);
        t.setTableItem(5, 1, QStringLiteral("大厅2"), false);
        QVERIFY(t.isRowChecked(5));
        QCOMPARE(t.rowCount(), 6);
    }

    // Rows: 0 group title, 1..9 checkable parameters.
    void parameterClicks_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("value cell of row 3") << QList<int>{1, 2} << 3 << 1 << QList<int>{3};
        QTest::newRow("label of row 3") << QList<int>{1, 2} << 3 << 0 << QList<int>{3};
        // A group title has no tick box, so a click on it leaves the existing ticks alone instead
        // of clearing them.
        QTest::newRow("group title") << QList<int>{1, 2} << 0 << 1 << QList<int>{1, 2};
        // With all nine parameters ticked, one click must leave just row 6.
        QTest::newRow("after an import") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9} << 6 << 0 << QList<int>{6};
    }
    void parameterClicks()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QList<int>, after);
        InputOutputSetRightTableWidget t;
        t.setTableItem(0, 0, QStringLiteral("网络设置"), false);
        for (int r = 1; r < 10; ++r) {
            t.setTableItem(r, 0, QStringLiteral("参数%1:").arg(r), true);
            t.setTableItem(r, 1, QStringLiteral("v%1").arg(r), false);
        }
        // Ten rows of 40 pixels fit in this height, so each row can be clicked without scrolling.
        t.resize(600, 600);
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        for (int r : ticked)
            t.setRowChecked(r, true);
        if (column == 0) {
            // The label area right of the tick box.
            const QRect rect = t.visualRect(t.model()->index(row, 0));
            QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 5, rect.center().y()));
        } else {
            clickCell(&t, row, column);
        }
        // Row 0 is checked as well: the title must never report a tick.
        for (int r = 0; r < 10; ++r)
            QCOMPARE(t.isRowChecked(r), after.contains(r));
    }

    // ---- Volume slider -----------------------------------------------------------------------

    void volumeSlider_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("value");
        // The buttons move by 1 and stop at the ends of the range, 0 and 100.
        QTest::newRow("minus at 0") << 0 << "minus" << 0;
        QTest::newRow("plus at 0") << 0 << "plus" << 1;
        QTest::newRow("plus at 100") << 100 << "plus" << 100;
        QTest::newRow("minus at 100") << 100 << "minus" << 99;
        QTest::newRow("set 50") << 0 << "set:50" << 50;
        QTest::newRow("set above range") << 0 << "set:150" << 100;
        QTest::newRow("set below range") << 40 << "set:-5" << 0;
        QTest::newRow("key step 10") << 30 << "right" << 40;
        // An arrow key moves by 10, so 95 would become 105 and is held at 100.
        QTest::newRow("key step at 95") << 95 << "right" << 100;
    }
    void volumeSlider()
    {
        QFETCH(int, start);
        QFETCH(QString, action);
        QFETCH(int, value);
        CustomizeVolumeSlider s;
        QCOMPARE(s.valueLabel()->text(), QStringLiteral("0"));
        QCOMPARE(s.slider()->maximum(), 100);
        QCOMPARE(s.plusButton()->objectName(), QStringLiteral("volumePlusBut"));
        QCOMPARE(s.minusButton()->objectName(), QStringLiteral("volumeReductionBut"));
        s.slider()->setValue(start);
        // The label follows the slider with no further call. For a start of 0 the value does not
        // change and no signal is sent, so the label relies on its initial "0".
        QCOMPARE(s.valueLabel()->text(), QString::number(start));
        // Any other action has the form "set:N"; mid(4) cuts off the prefix, so "set:-5" sets -5,
        // which the slider raises to 0.
        if (action == QLatin1String("plus"))
            s.plusButton()->click();
        else if (action == QLatin1String("minus"))
            s.minusButton()->click();
        else if (action == QLatin1String("right"))
            QTest::keyClick(s.slider(), Qt::Key_Right);
        else
            s.slider()->setValue(action.mid(4).toInt());
        QCOMPARE(s.slider()->value(), value);
        QCOMPARE(s.valueLabel()->text(), QString::number(value));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file rather than in a header.
QTEST_MAIN(TestNodeWidgets)
#include "tst_nodewidgets.moc"
