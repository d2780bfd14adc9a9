// The input node page's groups: the chooser read from "config/Local_Config.dat", the
// row filter, select all / invert within the shown group, the header sort, the
// registry's input order and the operations the input-group dialog calls.
#include "fcomboboxheaderview.h"
#include "inputconfigurationwidget.h"
#include "inputoutputsettingstablewidget.h"
#include "inputoutputsettingswidget.h"
#include "msubcardmanage.h"
#include "nodepagesreset.h"
#include "subcardconf.h"

#include <QComboBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// One discovery record in the order the page expects: name, address, synchronised flag, role text,
// uuid, version. The flag and the role text end up together in column 6.
QStringList line(const QString &name, const QString &ip, const QString &uuid)
{
    return {name, ip, "true", "master", uuid, "v1"};
}

// order: the groupIndex of each "Order" entry, 0 for an entry left without keys.
void writeGroups(const QList<int> &order, const QMap<int, QString> &names)
{
    // The old file goes first, since keys of groups from an earlier case would otherwise stay in
    // it.
    QFile::remove("config/Local_Config.dat");
    QSettings s("config/Local_Config.dat", QSettings::IniFormat);
    // The size is written explicitly, so a slot without keys still counts. {1, 0, 2} gives three
    // slots with a gap in the middle, as a deleted group leaves behind.
    s.beginWriteArray("Order", order.size());
    for (int i = 0; i < order.size(); ++i) {
        s.setArrayIndex(i);
        if (order.at(i) != 0)
            s.setValue("groupIndex", order.at(i));
    }
    s.endArray();
    // The names are stored apart from the order, one section per group. The settings object writes
    // the file when it goes out of scope, so the page can read it after this function returns.
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        s.beginGroup(QString("InputGroup%1").arg(it.key()));
        s.setValue("Name", it.value());
        s.setValue("Index", it.key());
        s.endGroup();
    }
}

// The group operations find a row by its uuid, so the other fields can keep their defaults.
SUB_CARD_CONF card(const QString &uuid)
{
    SUB_CARD_CONF c;
    c.uuid = uuid;
    return c;
}
} // namespace

class TestInputNodeGroups : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void chooserFromFile_data();
    void chooserFromFile();
    void filterByGroup();
    void selectAllAndInvert();
    void headerSortsByAddress();
    void discoveryKeepsGroupAndTick();
    void listOrderFollowsDefaultGroupRows();
    void chooserOperations();
    void rowGroupOperations();

private:
    // Rows u0..u3: group 0 online, group 0 offline, group 1 offline, group 2 online.
    void addFourRows();
    QStringList shownUuids() const;
    QStringList chooserTexts() const;
    QList<bool> ticks() const;

    // Working directory of the whole run, deleted together with the test object.
    QTemporaryDir m_dir;
    // These three pointers belong to the page singleton and are fetched again in init after each
    // reset.
    InputConfigurationWidget *page = nullptr;
    InputOutputSettingsTableWidget *table = nullptr;
    QComboBox *chooser = nullptr;
};

void TestInputNodeGroups::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The config path is relative, so the directory has to change before a page is made or a file
    // is written.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QDir().mkpath("config");
}

void TestInputNodeGroups::init()
{
    // The order matters: the old page is dropped, the file is written, and only then does
    // getInstance build a page that reads it.
    resetNodePagesSingletons();
    writeGroups({1, 0, 2}, {{1, "A"}, {2, "B"}});
    page = InputConfigurationWidget::getInstance();
    table = page->nodeTable();
    chooser = page->groupComboBox();
}

void TestInputNodeGroups::cleanupTestCase()
{
    resetNodePagesSingletons();
}

void TestInputNodeGroups::addFourRows()
{
    const int groups[] = {0, 0, 1, 2};
    // The rows have to exist before the next loop, which looks them up by uuid to assign their
    // groups.
    for (int i = 0; i < 4; ++i)
        page->refreshInputNodeInfo(
            line(QString("   n%1").arg(i), QString("10.0.0.%1").arg(i + 1), QString("u%1").arg(i)));
    for (int i = 0; i < 4; ++i)
        page->setInputTableWidgetGroup(card(QString("u%1").arg(i)), groups[i]);
    // Column 3 is the status. The text is set directly, in Chinese for u1 and in English for u2.
    for (int i : {1, 2})
        table->item(i, 3)->setText(i == 1 ? "离线" : "Off line");
    // Runs the filter again, so that the rows shown match the groups and status texts set above.
    page->onComboBoxActivated();
}

QStringList TestInputNodeGroups::shownUuids() const
{
    QStringList uuids;
    for (int r = 0; r < table->rowCount(); ++r) {
        // Column 0 keeps the uuid under UserRole + 1 and the group index under UserRole, so a row
        // can be identified after sorting.
        if (!table->isRowHidden(r))
            uuids << table->item(r, 0)->data(Qt::UserRole + 1).toString();
    }
    return uuids;
}

QStringList TestInputNodeGroups::chooserTexts() const
{
    QStringList texts;
    for (int i = 0; i < chooser->count(); ++i)
        texts << chooser->itemText(i);
    return texts;
}

// Hidden rows are included, in table order, so a change to a row that is not shown can be seen
// too.
QList<bool> TestInputNodeGroups::ticks() const
{
    QList<bool> list;
    for (int r = 0; r < table->rowCount(); ++r)
        list << table->isRowChecked(r);
    return list;
}

void TestInputNodeGroups::chooserFromFile_data()
{
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<QStringList>("names"); // "index=name"
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("data"); // -1: no data
    // The chooser follows the slots and not the group numbers: {2, 0, 1} lists B before A, and the
    // empty slot leaves no entry.
    QTest::newRow("slot order, deleted slot skipped") << QList<int>{2, 0, 1} << QStringList{"1=A", "2=B"}
                                                      << QStringList{"默认分组", "B", "A"} << QList<int>{-1, 2, 1};
    QTest::newRow("group without name skipped")
        << QList<int>{1, 3} << QStringList{"1=A", "3="} << QStringList{"默认分组", "A"} << QList<int>{-1, 1};
    QTest::newRow("no file") << QList<int>{} << QStringList{} << QStringList{"默认分组"} << QList<int>{-1};
}

void TestInputNodeGroups::chooserFromFile()
{
    QFETCH(QList<int>, order);
    QFETCH(QStringList, names);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, data);
    resetNodePagesSingletons();
    QMap<int, QString> map;
    // Everything before the first equals sign is the index and the rest is the name, so "3=" gives
    // group 3 with an empty name.
    for (const QString &n : names)
        map.insert(n.section('=', 0, 0).toInt(), n.section('=', 1));
    writeGroups(order, map);
    // writeGroups has created a file even for an empty order, so it is removed again before the
    // page is built.
    if (order.isEmpty())
        QFile::remove("config/Local_Config.dat");
    chooser = InputConfigurationWidget::getInstance()->groupComboBox();

    QCOMPARE(chooserTexts(), texts);
    // An entry without data is mapped to -1, which tells the default group apart from a real
    // index.
    for (int i = 0; i < data.size(); ++i)
        QCOMPARE(chooser->itemData(i).isValid() ? chooser->itemData(i).toInt() : -1, data.at(i));
    QCOMPARE(chooser->currentIndex(), 0);
    QCOMPARE(InputConfigurationWidget::getInstance()->shownGroup(), 0);
    // The chooser sits in the header of the node table.
    auto *header = qobject_cast<FComboBoxHeaderView *>(
        InputConfigurationWidget::getInstance()->nodeTable()->horizontalHeader());
    QVERIFY(header);
    QCOMPARE(header->comboBox(), chooser);
}

void TestInputNodeGroups::filterByGroup()
{
    addFourRows();
    // Offline nodes of the default group are not listed there; those of other groups are.
    QCOMPARE(shownUuids(), QStringList{"u0"});
    QCOMPARE(chooserTexts(), (QStringList{"默认分组", "A", "B"}));
    chooser->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt sends only for a choice made by the user,
    // so the signal is sent by hand to run the filter.
    emit chooser->activated(1);
    QCOMPARE(shownUuids(), QStringList{"u2"});
    chooser->setCurrentIndex(2);
    emit chooser->activated(2);
    QCOMPARE(shownUuids(), QStringList{"u3"});
    // Visible columns: name, IP, status, input state, version.
    for (int c = 0; c < 8; ++c)
        QCOMPARE(table->isColumnHidden(c), c == 1 || c == 6 || c == 7);
}

void TestInputNodeGroups::selectAllAndInvert()
{
    addFourRows();
    // Rows 0 and 1 form the shown default group; row 1 is offline and therefore hidden. The ticks
    // start as false, true, false, true.
    const QList<QPushButton *> buttons{
        page->settingsWidget()->barButton(InputOutputSettingsWidget::SelectAllButton),
        page->settingsWidget()->barButton(InputOutputSettingsWidget::InvertSelectButton)};
    QVERIFY(buttons.at(0) && buttons.at(1));
    table->setRowChecked(3, true); // another group's tick stays as it is
    table->setRowChecked(1, true);

    buttons.at(1)->click(); // invert
    // Both rows of the default group flip, the hidden one too, while rows 2 and 3 keep their
    // ticks.
    QCOMPARE(ticks(), (QList<bool>{true, false, false, true}));
    buttons.at(1)->click();
    QCOMPARE(ticks(), (QList<bool>{false, true, false, true}));
    buttons.at(0)->click(); // select all: the hidden offline row too
    QCOMPARE(ticks(), (QList<bool>{true, true, false, true}));
    QVERIFY(table->isRowHidden(1));
}

void TestInputNodeGroups::headerSortsByAddress()
{
    for (const QString &ip : {"192.168.1.10", "192.168.1.9", "192.168.1.2"})
        page->refreshInputNodeInfo(line("n", ip, "u" + ip));
    page->resize(1200, 600);
    page->show();
    // The click position is taken from the header's geometry, which needs the page laid out on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(page));
    auto *header = qobject_cast<FComboBoxHeaderView *>(table->horizontalHeader());
    QVERIFY(header);
    auto addresses = [this] {
        QStringList list;
        for (int r = 0; r < table->rowCount(); ++r)
            list << table->item(r, 2)->text();
        return list;
    };
    const QStringList ascending{"192.168.1.2", "192.168.1.9", "192.168.1.10"};
    const QStringList descending{"192.168.1.10", "192.168.1.9", "192.168.1.2"};
    // A point 5 pixels inside column 2, at half the header's height, hits the address section and
    // not its border.
    const QPoint onIp(header->sectionViewportPosition(2) + 5, header->height() / 2);
    // Each click on the same column turns the direction round, so the third one is ascending
    // again.
    for (const QStringList &expected : {ascending, descending, ascending}) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onIp);
        QCOMPARE(addresses(), expected);
        // Sorting must not hide any row of the shown group.
        QCOMPARE(shownUuids().size(), 3);
    }
    page->hide();
}

void TestInputNodeGroups::discoveryKeepsGroupAndTick()
{
    page->refreshInputNodeInfo(line("   a", "10.0.0.1", "u1"));
    page->setInputTableWidgetGroup(card("u1"), 1);
    table->setRowChecked(0, true);
    // The uuid is the same while name, address, role and version differ, so the existing row is
    // updated and no second one is added.
    page->refreshInputNodeInfo({"   a2", "10.0.0.9", "false", "slave", "u1", "v2"});
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("   a2"));
    QCOMPARE(table->item(0, 6)->text(), QStringLiteral("slave\n(未同步)"));
    // The group was assigned on the page and is not part of the record, so a new record must not
    // set it back to 0.
    QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toInt(), 1);
    QVERIFY(table->isRowChecked(0));

    // The role text contains place markers of its own. They have to appear unchanged and must not
    // be filled in when the cell text is put together.
    page->refreshInputNodeInfo({"   b", "10.0.0.2", "true", "%1 %2", "u2", "v1"});
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(1, 0)->data(Qt::UserRole).toInt(), 0);
    QCOMPARE(table->item(1, 6)->text(), QStringLiteral("%1 %2\n(已同步)"));
    QCOMPARE(table->cellWidget(1, 7)->findChildren<QPushButton *>().size(), 1);
    QVERIFY(!table->isRowHidden(1));
    QVERIFY(table->isRowHidden(0)); // group 1 is not shown
}

void TestInputNodeGroups::listOrderFollowsDefaultGroupRows()
{
    MSubCardManage *registry = MSubCardManage::getInstance();
    // The registry starts with the order 1, 2, which the address sort below reverses.
    registry->inputCardNumbers = {1, 2};
    for (int n : {1, 2}) {
        SUB_CARD_CONF c;
        c.nIndexCard = n;
        c.uuid = QString("u%1").arg(n);
        registry->setInputSourceMap(c);
    }
    page->refreshInputNodeInfo(line("a", "192.168.1.10", "u1"));
    page->refreshInputNodeInfo(line("b", "192.168.1.9", "u2"));
    // The first sort is ascending and puts .9 before .10, so card 2 comes ahead of card 1.
    page->sortTableByCol(2);
    page->setInputNodeListOrder();
    QCOMPARE(registry->inputCardNumbers, (QList<int>{2, 1}));

    // The second sort is descending and puts u1 before u2. Counting all rows would give 1, 2, but
    // u2 then leaves the default group and the order stays 2, 1.
    page->sortTableByCol(2);
    page->setInputTableWidgetGroup(card("u2"), 1);
    page->setInputNodeListOrder();
    QCOMPARE(registry->inputCardNumbers, (QList<int>{2, 1}));
}

void TestInputNodeGroups::chooserOperations()
{
    addFourRows();
    // An empty name adds nothing, so the count stays at three.
    page->addInputGroup(QString(), 5);
    QCOMPARE(chooser->count(), 3);
    page->addInputGroup("C", 3);
    QCOMPARE(chooserTexts(), (QStringList{"默认分组", "A", "B", "C"}));
    // A new group is shown at once, and as no row has index 3 the table looks empty.
    QCOMPARE(chooser->currentIndex(), 3);
    QCOMPARE(shownUuids(), QStringList());

    // The entry is found by its group index, where 0 means the default group. The empty name for
    // group 2 is ignored and B stays.
    page->setInputHeaderViewGroupName("A2", 1);
    page->setInputHeaderViewGroupName("Home", 0);
    page->setInputHeaderViewGroupName(QString(), 2);
    QCOMPARE(chooserTexts(), (QStringList{"Home", "A2", "B", "C"}));

    page->setInputHeaderViewComboBoxCurruntGroupIndex("B");
    QCOMPARE(shownUuids(), QStringList{"u3"});
    // An unknown name leaves the current choice as it was.
    page->setInputHeaderViewComboBoxCurruntGroupIndex("no such group");
    QCOMPARE(chooser->currentText(), QStringLiteral("B"));

    // Deleting the shown group shows the last one left; its rows keep their index.
    page->delInputGroup(2);
    QCOMPARE(chooserTexts(), (QStringList{"Home", "A2", "C"}));
    QCOMPARE(chooser->currentText(), QStringLiteral("C"));
    // Row u3 still carries index 2 although that group is gone; deleting a chooser entry does not
    // touch the rows.
    QCOMPARE(table->item(3, 0)->data(Qt::UserRole).toInt(), 2);
    // With C gone, A2 is the last entry and is shown, and its offline row u2 is listed because
    // only the default group hides offline nodes.
    page->delInputGroup(3);
    QCOMPARE(chooser->currentText(), QStringLiteral("A2"));
    QCOMPARE(shownUuids(), QStringList{"u2"});
    // The default group carries no index and is never removed.
    page->delInputGroup(0);
    page->delInputGroup(-1);
    QCOMPARE(chooserTexts(), (QStringList{"Home", "A2"}));
}

void TestInputNodeGroups::rowGroupOperations()
{
    addFourRows();
    // Moving u0 to group 1 also updates its tooltip and the filter, without a further call to the
    // chooser.
    page->setInputTableWidgetGroup(card("u0"), 1);
    QCOMPARE(table->item(0, 0)->data(Qt::UserRole).toInt(), 1);
    QCOMPARE(table->item(0, 0)->toolTip(), QStringLiteral("uuid: u0 group: 1"));
    QCOMPARE(shownUuids(), QStringList()); // default group: u1 is offline, u0 moved

    // Removing a row from its group puts it back into the default group, index 0.
    page->delInputTableWidgetGroup(card("u2"));
    QCOMPARE(table->item(2, 0)->data(Qt::UserRole).toInt(), 0);
    QCOMPARE(table->item(2, 0)->toolTip(), QStringLiteral("uuid: u2 group: 0"));

    // A card the registry does not know (no uuid) names no row, not one saved without uuid.
    table->item(3, 0)->setData(Qt::UserRole + 1, QString());
    // The card and row 3 both have an empty uuid now. A plain comparison would match them and
    // write 7, so the row has to keep group 2.
    page->setInputTableWidgetGroup(card(QString()), 7);
    QCOMPARE(table->item(3, 0)->data(Qt::UserRole).toInt(), 2);
}

QTEST_MAIN(TestInputNodeGroups)
#include "tst_inputnodegroups.moc"
