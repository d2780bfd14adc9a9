// Wall configuration page: the output-group tree read from and written to
// "config/ScreenGroupManagement_Config.dat", the output list and its search, and
// the re-programming of bound output nodes after an import.
#include "fakenode.h"
#include "mscreengroupmanage.h"
#include "msubcardmanage.h"
#include "screengroupmanagementwidget.h"
#include "testfixture.h"
#include "udpcommunication.h"
#include "wallgroupsfile.h"

#include <QSettings>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Fields: group, a second number, name, rows, columns, width and height of one screen, wall id,
// then the windows as address#x#y#width#height. One row of two 1920 x 1080 screens makes a wall of
// 3840 x 1080, and the second window starts at x 1920.
const char kWall[] = "1;1;Hall;1;2;1920;1080;600001;127.0.0.3#0#0#1920#1080,127.0.0.4#1920#0#1920#1080";

// Group 2 is called "大厅组", the others by an English name the page shows as its
// default; group 1 holds the wall kWall.
void writeGroups(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << (i == 2 ? QStringLiteral("大厅组") : QString("Output Group %1").arg(i));
    WallGroupsFile::write({{1, {QString::fromUtf8(kWall)}}}, count, names);
}

// Reads port 41234 only, where the wall commands arrive, so a discovery datagram on port 3700
// cannot get into the comparison.
QStringList sentTexts(const FakeNode &node)
{
    QStringList texts;
    for (const FakeDatagram &d : node.receivedOnPort(41234))
        texts.append(QString::fromUtf8(d.bytes));
    return texts;
}
} // namespace

// The slots run in declared order on one shared page, so state passes from one to the next.
// defaultTree has to come before the first writeGroups, and outputRows loads no layout itself: its
// bound wall comes from the eight groups that incompleteTreeIsNotWritten loads at its end.
class TestWallGroupsPage : public TestFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void defaultTree();
    void treeFromFile();
    void saveRoundTrip();
    void incompleteTreeIsNotWritten();
    void outputRows();
    void outputListSearch();
    void bindMarksFollowTheModel();
    void reprogramAfterImport();
    void hugeSizesReadStoredEntriesOnly();

private:
    ScreenGroupManagementWidget *page = nullptr;
};

void TestWallGroupsPage::initTestCase()
{
    // This slot hides the base class's one, so the base set-up runs only through this call, and it
    // comes before the page is created.
    TestFixture::initTestCase();
    page = ScreenGroupManagementWidget::getInstance();
    QCOMPARE(ScreenGroupManagementWidget::getInstance(), page);
}

void TestWallGroupsPage::defaultTree()
{
    // No file: the eight default groups.
    QCOMPARE(page->treeWidget()->topLevelItemCount(), 8);
    // Rows count from 0 and group names from 1, so row 7 is group 8.
    QCOMPARE(page->treeWidget()->topLevelItem(7)->text(0), QStringLiteral("输出分组8"));
}

void TestWallGroupsPage::treeFromFile()
{
    writeGroups(8);
    page->refreshTreeListRight(false);
    QTreeWidget *tree = page->treeWidget();
    QCOMPARE(tree->topLevelItemCount(), 8);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("输出分组1")); // default name in Chinese
    QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("大厅组"));
    QCOMPARE(tree->topLevelItem(0)->childCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Hall"));
    // Loading a layout also puts the window addresses of its walls into the model. The bound marks
    // of the output list depend on this.
    QCOMPARE(MScreenGroupManage::getInstance()->getIpList(), (QStringList{"127.0.0.3", "127.0.0.4"}));
}

void TestWallGroupsPage::saveRoundTrip()
{
    writeGroups(8);
    page->refreshTreeListRight(false);
    // With the file gone, everything read below must come from the save and not from writeGroups.
    QFile::remove("config/ScreenGroupManagement_Config.dat");
    page->saveOutputGroupConfig();
    QSettings s("config/ScreenGroupManagement_Config.dat", QSettings::IniFormat);
    QCOMPARE(s.value("Order/size").toInt(), 8);
    // The groups are stored as a QSettings array, whose entries count from 1: entry 8 is the last
    // group.
    QCOMPARE(s.value("Order/8/groupIndex").toInt(), 8);
    QCOMPARE(s.value("OutputGroup1/Index").toInt(), 1);
    QCOMPARE(s.value("OutputGroup2/Name").toString(), QStringLiteral("大厅组"));
    QCOMPARE(s.value("OutputGroup1/size").toInt(), 1);
    QCOMPARE(s.value("OutputGroup1/1/NodeConfig").toString(), QString::fromUtf8(kWall));
    QCOMPARE(s.value("OutputGroup3/size").toInt(), 0);
}

void TestWallGroupsPage::incompleteTreeIsNotWritten()
{
    writeGroups(5);
    page->refreshTreeListRight(false);
    QCOMPARE(page->treeWidget()->topLevelItemCount(), 5);
    page->saveOutputGroupConfig();
    QSettings s("config/ScreenGroupManagement_Config.dat", QSettings::IniFormat);
    QCOMPARE(s.value("Order/size").toInt(), 5); // left as it was
    // Puts the full layout back for the slots that follow on the same page.
    writeGroups(8);
    page->refreshTreeListRight(false);
}

void TestWallGroupsPage::outputRows()
{
    page->outputListTable()->setRowCount(0);
    // The braces hold name, address and uuid. A row is found by its uuid, so the third call
    // rewrites the row of o-1: two rows remain, and row 0 shows dec-1b.
    page->setOutputNodeRow({"   dec-1", "127.0.0.3", "o-1"});
    page->setOutputNodeRow({"dec-2", "10.1.1.1", "o-2"});
    page->setOutputNodeRow({"dec-1b", "127.0.0.3", "o-1"});
    QTableWidget *t = page->outputListTable();
    QCOMPARE(t->rowCount(), 2);
    QCOMPARE(t->item(0, 0)->text(), QStringLiteral("1"));
    QCOMPARE(t->item(0, 1)->text(), QStringLiteral("dec-1b"));
    QCOMPARE(t->item(0, 3)->text(), QStringLiteral("Hall")); // bound to that wall
    QCOMPARE(t->item(1, 3)->text(), QString());

    page->saveOutputGroupConfig();
    QSettings s("config/inputOutput_Config.dat", QSettings::IniFormat);
    QCOMPARE(s.value("OutputGroupList/size").toInt(), 2);
    // Stored as row number;name;address;wall name;uuid, so the bound wall's name is saved with the
    // row.
    QCOMPARE(s.value("OutputGroupList/1/RowData").toString(), QStringLiteral("1;dec-1b;127.0.0.3;Hall;o-1"));
    // Reading replaces the rows instead of adding to them: the count stays at 2.
    page->readOutputGroupList();
    QCOMPARE(t->rowCount(), 2);
    QCOMPARE(t->item(1, 2)->text(), QStringLiteral("10.1.1.1"));
    page->setOutputNodeRow({"dec-2", "10.1.1.2", "o-2"}); // the uuid read back finds its row
    QCOMPARE(t->rowCount(), 2);
}

void TestWallGroupsPage::outputListSearch()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs the private test network");
    FakeNode node(FakeNode::Output, QStringLiteral("127.0.0.5"));
    // The node stays silent, so no answer of its own can refill the registry or show a row while
    // the search is checked.
    node.answersDiscovery = false;
    QVERIFY2(node.start(), qPrintable(node.errorString()));
    page->setOutputNodeRow({"x", "1.2.3.4", "o-9"});
    MSubCardManage *registry = MSubCardManage::getInstance();
    SUB_CARD_CONF known;
    known.node_model = QStringLiteral("output");
    known.uuid = QStringLiteral("o-9");
    known.node_ip = QStringLiteral("1.2.3.4");
    QVERIFY(registry->setOutputCardConf(known));
    // Set beforehand so that the check below proves the search itself clears it.
    UdpCommunication::getInstance()->bScan = true;
    page->getOutputNodeList();
    QTableWidget *t = page->outputListTable();
    // A search hides the old rows but keeps them in the table; an answer with the same uuid shows
    // its row again, as the last two lines check.
    for (int r = 0; r < t->rowCount(); ++r)
        QVERIFY(t->isRowHidden(r));
    QVERIFY(!UdpCommunication::getInstance()->bScan);
    // The search starts the registry afresh: only what answers now is known.
    QVERIFY(registry->outputCardMap.isEmpty());
    QVERIFY(!registry->isOutputNodeAddress(QStringLiteral("1.2.3.4")));
    QVERIFY(node.waitForDatagrams(1, 30000, 3700));
    QCOMPARE(node.receivedOnPort(3700).first().bytes, QByteArray("FIND_NODE_UNI"));
    page->setOutputNodeRow({"x", "1.2.3.4", "o-9"});
    QVERIFY(!t->isRowHidden(t->rowCount() - 1));
}

// An answer re-marks its own row only; a change of the bound outputs, told by the
// page or not, reaches every row at the next answer.
void TestWallGroupsPage::bindMarksFollowTheModel()
{
    writeGroups(8);
    page->refreshTreeListRight(false);
    QTableWidget *t = page->outputListTable();
    t->setRowCount(0);
    page->setOutputNodeRow({"a", "127.0.0.3", "m-a"});
    page->setOutputNodeRow({"b", "10.2.2.2", "m-b"});
    page->setOutputNodeRow({"c", "10.2.2.3", "m-c"});
    // One text per row: the bound flag kept in the address cell, a slash, then the wall name.
    // "1/Hall" is bound to that wall, "0/" is not bound.
    auto marks = [&] {
        QStringList m;
        for (int r = 0; r < t->rowCount(); ++r)
            m << t->item(r, 2)->data(Qt::UserRole).toString() + QLatin1Char('/') + t->item(r, 3)->text();
        return m;
    };
    QCOMPARE(marks(), (QStringList{"1/Hall", "0/", "0/"}));

    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    // Changes the model without telling the page. The answer for row b then marks row c as well,
    // as "1/" with no name, because no wall has a window at 10.2.2.3.
    model->addIp(QStringLiteral("10.2.2.3"));
    page->setOutputNodeRow({"b", "10.2.2.2", "m-b"});
    QCOMPARE(marks(), (QStringList{"1/Hall", "0/", "1/"}));
    // An answer moving a row onto a bound address marks it.
    page->setOutputNodeRow({"b", "127.0.0.3", "m-b"});
    QCOMPARE(marks(), (QStringList{"1/Hall", "1/Hall", "1/"}));
    // Rows a and b both hold this address by now, so one removal clears two marks.
    model->removeIp(QStringLiteral("127.0.0.3"));
    page->refreshBindMarks();
    QCOMPARE(marks(), (QStringList{"0/", "0/", "1/"}));
    model->removeIp(QStringLiteral("10.2.2.3"));
    page->setOutputNodeRow({"a", "127.0.0.3", "m-a"});
    QCOMPARE(marks(), (QStringList{"0/", "0/", "0/"}));
    // Loading the layout again gives the model back the wall address removed above.
    writeGroups(8);
    page->refreshTreeListRight(false);
}

void TestWallGroupsPage::reprogramAfterImport()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs the private test network");
    FakeNode a(FakeNode::Output, QStringLiteral("127.0.0.3"));
    FakeNode b(FakeNode::Output, QStringLiteral("127.0.0.4"));
    QVERIFY2(a.start(), qPrintable(a.errorString()));
    QVERIFY2(b.start(), qPrintable(b.errorString()));
    writeGroups(8);
    page->refreshTreeListRight(false);
    // Gives a datagram wrongly sent by the plain load time to arrive before the check that there
    // was none.
    QTest::qWait(200);
    QVERIFY(sentTexts(a).isEmpty());

    page->refreshTreeListRight(true);
    QVERIFY(a.waitForDatagrams(2, 30000, 41234));
    QVERIFY(b.waitForDatagrams(2, 30000, 41234));
    // Each node gets the whole wall's size, 2 x 1920 by 1080, and then its own window's rectangle.
    // The two nodes differ only in x, 0 and 1920.
    QCOMPARE(sentTexts(a), (QStringList{"{SetVideoWall;600001;3840,1080;0,0,1920,1080}", "{SetWindows;600001;}"}));
    QCOMPARE(sentTexts(b), (QStringList{"{SetVideoWall;600001;3840,1080;1920,0,1920,1080}", "{SetWindows;600001;}"}));
}

// Sizes of a hundred million (the output list, the group order, a group's walls)
// once froze the page; only the stored entries are read.
void TestWallGroupsPage::hugeSizesReadStoredEntriesOnly()
{
    writeGroups(8);
    {
        // Both settings objects end with this block, which writes their files before the page
        // reads them.
        QSettings s("config/ScreenGroupManagement_Config.dat", QSettings::IniFormat);
        s.setValue("Order/size", 100000000);
        s.setValue("OutputGroup1/size", 2000000000);
        QSettings list("config/inputOutput_Config.dat", QSettings::IniFormat);
        // Drops the rows earlier slots saved, so exactly one row is stored under the huge size.
        list.remove("OutputGroupList");
        list.setValue("OutputGroupList/1/RowData", "1;dec-1;127.0.0.3;Hall;o-1");
        list.setValue("OutputGroupList/size", 100000000);
    }
    page->refreshTreeListRight(false);
    QCOMPARE(page->treeWidget()->topLevelItemCount(), 8);
    QCOMPARE(page->treeWidget()->topLevelItem(0)->childCount(), 1);
    page->readOutputGroupList();
    QCOMPARE(page->outputListTable()->rowCount(), 1);
    writeGroups(8);
    page->refreshTreeListRight(false);
}

VELKORA_ISOLATED_TEST_MAIN(TestWallGroupsPage)
#include "tst_wallgroupspage.moc"
