/*
 * Drives four widget classes with simulated clicks, keys and drag events and reads the outcome
 * back through their public methods. The combo tests follow a typed number from clamping through
 * the history rows to their delete buttons. The address item is tested alone and inside a sorted
 * table, the header view by its signal and by the combo box placed over section 0, and the tree by
 * the items it remembers as pressed. Each slot builds its own widgets, so none depends on another.
 */
#include <QtTest>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "ctablewidgetipitem.h"
#include "fbasetreewidget.h"
#include "fcomboboxheaderview.h"
#include "mycombobox.h"

static QStringList rowTexts(const MyComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

// Returns -1 when the row has no widget, which cannot be mistaken for the margins 5 and 15 that
// the tests expect.
static int rightMargin(const MyComboBox &box, int row)
{
    QWidget *w = box.listView()->itemWidget(box.listView()->item(row));
    return w ? w->layout()->contentsMargins().right() : -1;
}

// The old text is selected first so that the typed one replaces it; otherwise 9 typed after 5
// would be read as 59. Return then puts the text into the history.
static void enter(MyComboBox &box, const QString &text)
{
    box.lineEdit()->selectAll();
    QTest::keyClicks(&box, text);
    QTest::keyClick(&box, Qt::Key_Return);
}

class TestWidgetKit : public QObject
{
    Q_OBJECT
private slots:
    // The accepted range is 1 to 64. Numbers outside it move to the nearer bound, and a text that
    // is no number counts as 1.
    void comboClamp_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("in range") << "12"
                                  << "12";
        QTest::newRow("upper bound") << "64"
                                     << "64";
        QTest::newRow("above") << "100"
                               << "64";
        QTest::newRow("zero") << "0"
                              << "1";
        QTest::newRow("negative") << "-3"
                                  << "1";
        QTest::newRow("not a number") << "abc"
                                      << "1";
        QTest::newRow("empty") << ""
                               << "1";
    }
    void comboClamp()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        MyComboBox box;
        QVERIFY(box.isEditable());
        QCOMPARE(box.maxVisibleItems(), 5);
        QCOMPARE(box.view(), box.listView());
        // 7 is valid and no row expects it, so a box that merely kept its former text on bad input
        // would fail.
        box.setEditText(QStringLiteral("7"));
        box.setEditText(typed);
        QCOMPARE(box.currentText(), shown);
    }

    void comboTypingIsClampedAsItGoes()
    {
        MyComboBox box;
        box.show();
        box.lineEdit()->selectAll();
        // 1 and 10 are in range and stay; the third key makes 100, which becomes 64 without Return
        // being pressed.
        QTest::keyClicks(&box, QStringLiteral("100"));
        QCOMPARE(box.currentText(), QStringLiteral("64"));
    }

    void comboEnterKeepsHistory()
    {
        MyComboBox box;
        box.show();
        box.setFocus();
        enter(box, QStringLiteral("5"));
        enter(box, QStringLiteral("9"));
        QCOMPARE(rowTexts(box), QStringList({"5", "9"}));
        QCOMPARE(box.currentText(), QStringLiteral("9"));
        // Every row carries its own delete button.
        for (int i = 0; i < box.count(); ++i) {
            auto *row = qobject_cast<ComboItem *>(box.listView()->itemWidget(box.listView()->item(i)));
            QVERIFY(row);
            // The button is reached through the row's ComboItem, so this also shows that the row
            // widget is in place.
            QCOMPARE(row->deleteButton()->size(), QSize(18, 18));
        }

        // A text already listed: nothing unrelated is removed; the text is listed again.
        enter(box, QStringLiteral("5"));
        // The history may hold equal texts, which is why a row has to be deleted by its widget and
        // not by its text.
        QCOMPARE(rowTexts(box), QStringList({"5", "9", "5"}));
        QCOMPARE(box.currentText(), QStringLiteral("5"));
        for (int i = 0; i < box.count(); ++i)
            QVERIFY(qobject_cast<ComboItem *>(box.listView()->itemWidget(box.listView()->item(i))));

        // Other keys add nothing.
        QTest::keyClick(&box, Qt::Key_A);
        QCOMPARE(box.count(), 3);
    }

    // Five rows fit into the popup, as maxVisibleItems() is 5. The sixth widens the right margin
    // from 5 to 15 on every row, also on those added before it, and going back to five rows undoes
    // that.
    void comboMarginsFollowRowCount()
    {
        MyComboBox box;
        for (int i = 1; i <= 5; ++i)
            box.addHistoryItem(QString::number(i));
        QCOMPARE(rightMargin(box, 0), 5);
        box.addHistoryItem(QStringLiteral("6"));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(rightMargin(box, i), 15);

        // Delete the 3rd row by its button: back to 5 rows, narrow margins.
        auto *row = qobject_cast<ComboItem *>(box.listView()->itemWidget(box.listView()->item(2)));
        // The click arrives from a button inside the row, so the row cannot be deleted while its
        // own signal is still being handled. The guard turns null once the delayed deletion has
        // happened.
        QPointer<ComboItem> guard(row);
        QTest::mouseClick(row->deleteButton(), Qt::LeftButton);
        QCOMPARE(rowTexts(box), QStringList({"1", "2", "4", "5", "6"}));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(rightMargin(box, i), 5);
        // The row widget goes once control is back in the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 30000);
    }

    void comboRowsSpanTheList()
    {
        MyComboBox box;
        box.resize(160, 25);
        box.show();
        for (int i = 1; i <= 8; ++i)
            box.addHistoryItem(QString::number(i));
        box.showPopup();
        ComboView *view = box.listView();
        // The popup may need some turns of the event loop to appear, so the check repeats for up
        // to 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), 30000);
        const QModelIndex first = view->model()->index(0, 0);
        // A hidden scroll bar counts as 0, and the next check then fails instead of comparing
        // against a width that was never reduced.
        const int bar = view->verticalScrollBar()->isVisible() ? view->verticalScrollBar()->width() : 0;
        QVERIFY(bar > 0); // 8 rows, 5 visible
        QCOMPARE(view->visualRect(first).width(), view->width() - bar);
        box.hidePopup();
    }

    // With the rows 3, 8, 3 a deletion by text could take the first 3 and leave 8, 3. Clicking the
    // last button must leave 3, 8.
    void comboDeletesTheClickedRowAmongEqualTexts()
    {
        MyComboBox box;
        box.addHistoryItem(QStringLiteral("3"));
        box.addHistoryItem(QStringLiteral("8"));
        box.addHistoryItem(QStringLiteral("3"));
        auto *last = qobject_cast<ComboItem *>(box.listView()->itemWidget(box.listView()->item(2)));
        auto *first = box.listView()->itemWidget(box.listView()->item(0));
        QTest::mouseClick(last->deleteButton(), Qt::LeftButton);
        QCOMPARE(rowTexts(box), QStringList({"3", "8"}));
        // Comparing the pointers shows that the first row was left alone and not rebuilt.
        QCOMPARE(box.listView()->itemWidget(box.listView()->item(0)), first);
    }

    // Each pair is compared in both directions, because sorting needs a strict order: two equal
    // items must both answer false.
    void ipItemOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("aLess");
        QTest::addColumn<bool>("bLess");
        QTest::newRow("numeric, not text order") << "10.0.0.2"
                                                 << "10.0.0.10" << true << false;
        QTest::newRow("first part decides") << "9.255.255.255"
                                            << "10.0.0.0" << true << false;
        QTest::newRow("equal") << "192.168.1.9"
                               << "192.168.1.9" << false << false;
        QTest::newRow("not an address sorts after an address") << "abc"
                                                               << "1.2.3.4" << false << true;
        QTest::newRow("three parts sort after four") << "1.2.3"
                                                     << "1.2.3.4" << false << true;
        QTest::newRow("two unreadable texts tie") << "abc"
                                                  << "" << false << false;
        QTest::newRow("non-numeric part counts 0") << "1.x.3.4"
                                                   << "1.1.3.4" << true << false;
    }
    void ipItemOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, aLess);
        QFETCH(bool, bLess);
        CTableWidgetIPItem ia(a), ib(b);
        QCOMPARE(ia < ib, aLess);
        QCOMPARE(ib < ia, bLess);
    }

    void ipItemSortsAColumn()
    {
        // Empty and unreadable cells among addresses: they gather at the end.
        QTableWidget table(7, 1);
        // Four addresses are mixed with an empty text, a letter and a three-part text, which do
        // not count as addresses.
        const QStringList ips = {"192.168.1.10", "", "192.168.1.9", "10.0.0.10", "x", "10.0.0.2", "1.2.3"};
        for (int i = 0; i < ips.size(); ++i)
            table.setItem(i, 0, new CTableWidgetIPItem(ips.at(i)));
        table.sortItems(0, Qt::AscendingOrder);
        QStringList sorted;
        for (int i = 0; i < 4; ++i)
            sorted << table.item(i, 0)->text();
        QCOMPARE(sorted, QStringList({"10.0.0.2", "10.0.0.10", "192.168.1.9", "192.168.1.10"}));
        QStringList rest;
        for (int i = 4; i < 7; ++i)
            rest << table.item(i, 0)->text();
        // Unreadable texts tie with each other, so their order among themselves is not part of the
        // rule. They are sorted as text to compare only which ones are there.
        std::sort(rest.begin(), rest.end());
        QCOMPARE(rest, QStringList({"", "1.2.3", "x"}));
    }

    // Sections 1 to 3 announce a click with the left button; -1 stands for no signal at all.
    void headerColumnSignals_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("emitted");
        QTest::newRow("section 0") << 0 << int(Qt::LeftButton) << -1;
        QTest::newRow("section 1") << 1 << int(Qt::LeftButton) << 1;
        QTest::newRow("section 2") << 2 << int(Qt::LeftButton) << 2;
        QTest::newRow("section 3") << 3 << int(Qt::LeftButton) << 3;
        QTest::newRow("section 4") << 4 << int(Qt::LeftButton) << -1;
        QTest::newRow("right button") << 2 << int(Qt::RightButton) << -1;
    }
    void headerColumnSignals()
    {
        QFETCH(int, section);
        QFETCH(int, button);
        QFETCH(int, emitted);
        QTableWidget table(3, 5);
        auto *header = new FComboBoxHeaderView(Qt::Horizontal, &table);
        table.setHorizontalHeader(header);
        // Sorting is switched on so that a built-in reaction to the click would show in the sort
        // indicator checked below.
        table.setSortingEnabled(true);
        table.resize(700, 300);
        table.show();
        QSignalSpy spy(header, &FComboBoxHeaderView::currentSelectedColumnChange);
        const int widthBefore = header->sectionSize(section);
        const int sortBefore = header->sortIndicatorSection();
        const Qt::SortOrder orderBefore = header->sortIndicatorOrder();
        // The middle of the section keeps the click away from the edges, where a press would start
        // resizing a column. The x value is relative to the viewport, which is also where the
        // click is sent.
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, 5);
        QTest::mouseClick(header->viewport(), Qt::MouseButton(button), {}, at);
        if (emitted < 0) {
            QCOMPARE(spy.count(), 0);
        } else {
            QCOMPARE(spy.count(), 1);
            QCOMPARE(spy.first().first().toInt(), emitted);
        }
        // No built-in reaction to the press: no sorting, no selection.
        QCOMPARE(header->sortIndicatorSection(), sortBefore);
        QCOMPARE(header->sortIndicatorOrder(), orderBefore);
        QVERIFY(table.selectedItems().isEmpty());
        QCOMPARE(header->sectionSize(section), widthBefore);
    }

    void headerHostsComboOverSectionZero()
    {
        QTableWidget table(2, 4);
        auto *header = new FComboBoxHeaderView(Qt::Horizontal, &table);
        QCOMPARE(header->comboBox()->count(), 4);
        // The QPointer would turn null if the header deleted its first combo box when another one
        // is set.
        QPointer<QComboBox> original = header->comboBox();
        table.setHorizontalHeader(header);
        auto *groups = new QComboBox;
        groups->setObjectName(QStringLiteral("inputHeaderViewComboBox"));
        groups->addItems({"全部", "分组1"});
        header->setComboBox(groups);
        // The header becomes the parent of the new box and so deletes it together with itself; the
        // test must not.
        QCOMPARE(groups->parentWidget(), header);
        QVERIFY(original);
        QCOMPARE(original->parentWidget(), header);
        table.resize(600, 200);
        table.show();
        header->viewport()->grab(); // paints the sections
        const QRect section0(header->sectionViewportPosition(0), 0, header->sectionSize(0), header->height());
        QCOMPARE(groups->geometry(), section0);
        header->resizeSection(0, 150);
        // The section has changed its width, and grab() renders at once, so the box can be checked
        // without waiting for a paint event.
        header->viewport()->grab();
        QCOMPARE(groups->width(), 150);
    }

    void treePressedItems()
    {
        FBaseTreeWidget tree(false);
        QCOMPARE(tree.indentation(), 15);
        QVERIFY(tree.isAnimated());
        QCOMPARE(tree.dragDropMode(), QAbstractItemView::InternalMove);
        QCOMPARE(tree.selectionMode(), QAbstractItemView::SingleSelection);
        auto *group = new QTreeWidgetItem(&tree, {"分组"});
        auto *child = new QTreeWidgetItem(group, {"墙1"});
        auto *group2 = new QTreeWidgetItem(&tree, {"分组2"});
        // A child of a collapsed group has no visible rectangle, and the clicks below aim at the
        // centre of one.
        tree.expandAll();
        tree.resize(300, 300);
        tree.show();

        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(child).center());
        QCOMPARE(tree.pressedItem(), child);
        QCOMPARE(tree.pressedChildItem(), child);
        // A press fills either the top-level record or the child record, and pressedItem() returns
        // whichever item it was.
        QVERIFY(!tree.pressedTopLevelItem());

        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(group2).center());
        QCOMPARE(tree.pressedItem(), group2);
        QCOMPARE(tree.pressedTopLevelItem(), group2);
        QVERIFY(!tree.pressedChildItem());

        // A right press records nothing.
        QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, tree.visualItemRect(child).center());
        QCOMPARE(tree.pressedItem(), group2);

        // An empty place clears the record.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(150, 280));
        // Three rows end far above y = 280 in a tree 300 high, so this press hits no item.
        QVERIFY(!tree.pressedItem() && !tree.pressedTopLevelItem() && !tree.pressedChildItem());

        // A removed item is never handed out.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(child).center());
        QCOMPARE(tree.pressedChildItem(), child);
        // takeChild() hands the item over to the caller, who has to delete it. After that the tree
        // must return null instead of a pointer to freed memory.
        delete group->takeChild(0);
        QVERIFY(!tree.pressedChildItem());
        QVERIFY(!tree.pressedItem());

        // A top-level item is pressed first, so that clearPressedItems() has something to clear.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(group).center());
        tree.clearPressedItems();
        QVERIFY(!tree.pressedItem() && !tree.pressedTopLevelItem());
    }

    // The drag events are built by hand and sent to the viewport, as a real drag would block in
    // its own event loop. Enter, move and drop must each be left unaccepted.
    void treeRefusesDrops()
    {
        FBaseTreeWidget tree(false);
        new QTreeWidgetItem(&tree, {"A"});
        new QTreeWidgetItem(&tree, {"B"});
        tree.resize(300, 300);
        tree.show();

        // The model's own data is used, so the refusal is not merely due to an unknown format.
        QMimeData *data = tree.model()->mimeData({tree.model()->index(0, 0)});
        QVERIFY(data->hasFormat(QStringLiteral("ItemMimeData")));
        const QPoint target = tree.visualItemRect(tree.topLevelItem(1)).center();
        QDragEnterEvent enterEv(target, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &enterEv);
        QVERIFY(!enterEv.isAccepted());
        QDragMoveEvent moveEv(target, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &moveEv);
        QVERIFY(!moveEv.isAccepted());
        QDropEvent dropEv(target, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &dropEv);
        QVERIFY(!dropEv.isAccepted());
        // InternalMove is the tree's drag mode, so an accepted drop on B could move A into or
        // beside it. Both must still be at the top level, in the old order and without children.
        QCOMPARE(tree.topLevelItemCount(), 2);
        QCOMPARE(tree.topLevelItem(0)->text(0), QStringLiteral("A"));
        QCOMPARE(tree.topLevelItem(1)->text(0), QStringLiteral("B"));
        QCOMPARE(tree.topLevelItem(1)->childCount(), 0);
        // mimeData() returns a new object that belongs to the caller, and the events only point to
        // it, so it is deleted after the last one was sent.
        delete data;
    }
};

// Widgets need a QApplication, which this main creates, unlike the guiless one of the account
// tests.
QTEST_MAIN(TestWidgetKit)
#include "tst_widgetkit.moc"
