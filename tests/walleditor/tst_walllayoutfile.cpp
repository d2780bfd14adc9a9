// The wall layout file and the output list as the wall editor reads and writes
// them: round trips, the group count rule, default names in both languages.
#include "fhelper.h"
#include "messagehooks.h"
#include "mscreengroupmanage.h"
#include "nodelistfile.h"
#include "screengroupmanagementwidget.h"
#include "sendrecorder.h"
#include "splicingscreentreewidget.h"
#include "walleditorreset.h"
#include "walllayoutfile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString kLayout = QString::fromLatin1(WallLayoutFile::kLayoutFile);
const QString kList = NodeListFile::path();

// Starts from the default groups with Chinese names and cuts or extends the list. For 7 it drops
// group 8; for 9 it appends index 9 named "组9", as the list holds 8 entries when the arguments are
// worked out.
QList<WallLayoutFile::OutputGroup> groups(int count)
{
    QList<WallLayoutFile::OutputGroup> list = WallLayoutFile::defaultGroups(0);
    while (list.size() > count)
        list.removeLast();
    while (list.size() < count)
        list.append({list.size() + 1, QStringLiteral("组%1").arg(list.size() + 1), {}});
    return list;
}

// A file that cannot be opened gives an empty array, so a missing file and an empty one look the
// same to the caller.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Each test that needs the page writes its files first and only then calls getInstance, because a
// new page already fills its group tree. cleanup resets the singletons, so the next test gets a
// page that knows nothing of the last one.
class TestWallLayoutFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void shownNames_data();
    void shownNames();
    void roundTripThroughThePage();
    void otherGroupCountsLoadButDoNotSave_data();
    void otherGroupCountsLoadButDoNotSave();
    void missingFileSeedsDefaultGroups_data();
    void missingFileSeedsDefaultGroups();
    void shortRowsStayOutOfTheList();
    void saveWithoutGroupFails();
    void treeClicks();

private:
    // Becomes the current directory of the whole process and is deleted together with the test
    // object.
    QTemporaryDir m_dir;
    // Texts of the notices since the last init, collected by the hook set in initTestCase.
    QStringList notices;
};

void TestWallLayoutFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Has to come before any test touches a file, so that the config folder made next lies in the
    // temporary directory.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QDir().mkpath("config");
    MessageHooks::setNoticeHook([this](const QString &text, int) { notices.append(text); });
}

void TestWallLayoutFile::init()
{
    QFile::remove(kLayout);
    QFile::remove(kList);
    notices.clear();
    MScreenGroupManage::resetInstance();
}

void TestWallLayoutFile::cleanup()
{
    resetWallEditorSingletons();
    // The language is global and missingFileSeedsDefaultGroups changes it; the other page tests
    // expect Chinese default names.
    FHelper::nLanguage = 0;
}

void TestWallLayoutFile::shownNames_data()
{
    // Positions count from 1; language 0 is Chinese and 1 is English. A default name is translated
    // only when its number equals its position: "Output Group 3" changes at 3 but stays as it is
    // at 4.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("shown");
    QTest::newRow("English default in Chinese") << "Output Group 3" << 3 << 0 << QStringLiteral("输出分组3");
    QTest::newRow("at another position stays") << "Output Group 3" << 4 << 0 << QStringLiteral("Output Group 3");
    QTest::newRow("Chinese default in English") << QStringLiteral("输出分组2") << 2 << 1 << "Output Group 2";
    QTest::newRow("own language unchanged") << QStringLiteral("输出分组2") << 2 << 0 << QStringLiteral("输出分组2");
    QTest::newRow("operator's name") << QStringLiteral("大厅") << 1 << 1 << QStringLiteral("大厅");
}

void TestWallLayoutFile::shownNames()
{
    QFETCH(QString, stored);
    QFETCH(int, position);
    QFETCH(int, language);
    QFETCH(QString, shown);
    QCOMPARE(WallLayoutFile::shownGroupName(stored, position, language), shown);
}

// Chinese names and a wall without windows come back byte for byte; the wall
// without windows gives the model one empty window and sends nothing.
void TestWallLayoutFile::roundTripThroughThePage()
{
    QList<WallLayoutFile::OutputGroup> list = groups(8);
    list[1].name = QStringLiteral("大厅组");
    // The second window has no address. It must survive the save, yet it gets no command and adds
    // nothing to the model's address list.
    list[0].walls = QStringList{
        QStringLiteral("1;1;大厅墙;1;2;1920;1080;600001;10.0.0.3#0#0#1920#1080,#1920#0#1920#1080")};
    list[2].walls = QStringList{QStringLiteral("3;1;空墙;2;2;1920;1080;600002;")};
    // An English default name at its own position, so the Chinese page shows it, and later saves
    // it, as "输出分组4".
    list[3].name = QStringLiteral("Output Group 4");
    QVERIFY(WallLayoutFile::writeGroups(kLayout, list));

    // Created before the page, so a command sent while the page is being built would be recorded
    // too.
    SendRecorder sent;
    ScreenGroupManagementWidget *page = ScreenGroupManagementWidget::getInstance();
    page->refreshTreeListRight(true);
    QCOMPARE(sent.texts(), (QStringList{"{SetVideoWall;600001;3840,1080;0,0,1920,1080}", "{SetWindows;600001;}"}));
    QCOMPARE(page->treeWidget()->topLevelItem(2)->child(0)->text(0), QStringLiteral("空墙"));
    const SCREEN_MAP_CONF empty = MScreenGroupManage::getInstance()->getGroupSpliceWallConf(3);
    QCOMPARE(empty.nWinConfList.size(), 1);
    QCOMPARE(empty.nWinConfList.first().nBindIp, QString());
    QCOMPARE(empty.nWinConfList.first().nWidth, 0);
    // The wall without windows still counts as a user of its id.
    QCOMPARE(page->usedUuidList(), (QList<int>{600001, 600002}));
    QCOMPARE(MScreenGroupManage::getInstance()->getIpList(), QStringList{"10.0.0.3"});

    // Without this the groups read back could be the ones written at the start of the test.
    QFile::remove(kLayout);
    QVERIFY(page->saveOutputGroupConfig().isEmpty());
    const QList<WallLayoutFile::OutputGroup> back = WallLayoutFile::readGroups(kLayout);
    QCOMPARE(back.size(), 8);
    QCOMPARE(back.at(0).walls, list.at(0).walls);
    QCOMPARE(back.at(2).walls, list.at(2).walls);
    QCOMPARE(back.at(1).name, QStringLiteral("大厅组"));
    // The shown name is what the next save writes.
    QCOMPARE(back.at(3).name, QStringLiteral("输出分组4"));
    QCOMPARE(back.at(7).index, 8);
}

void TestWallLayoutFile::otherGroupCountsLoadButDoNotSave_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("seven") << 7;
    QTest::newRow("nine") << 9;
}

void TestWallLayoutFile::otherGroupCountsLoadButDoNotSave()
{
    QFETCH(int, count);
    {
        // Written directly: the writer itself refuses other counts.
        QVERIFY(!WallLayoutFile::writeGroups(kLayout, groups(count)));
        QSettings s(kLayout, QSettings::IniFormat);
        const QList<WallLayoutFile::OutputGroup> list = groups(count);
        // endArray stores the size from the highest index used, so Order/size becomes count.
        // setArrayIndex counts from 0 while the stored keys count from 1.
        s.beginWriteArray("Order");
        for (int i = 0; i < count; ++i) {
            s.setArrayIndex(i);
            s.setValue("groupIndex", list.at(i).index);
        }
        s.endArray();
        for (int i = 0; i < count; ++i) {
            s.setValue(QString("OutputGroup%1/Name").arg(i + 1), list.at(i).name);
            s.setValue(QString("OutputGroup%1/Index").arg(i + 1), i + 1);
        }
    }
    // The temporary object ends with this statement and writes the file, as the end of the block
    // above does for the layout. Both files are therefore complete when their bytes are read.
    QSettings(kList, QSettings::IniFormat).setValue("OutputGroupList/1/RowData", "1;a;10.0.0.1;;u");
    const QByteArray layout = fileBytes(kLayout);
    const QByteArray list = fileBytes(kList);
    ScreenGroupManagementWidget *page = ScreenGroupManagementWidget::getInstance();
    page->readOutputGroupList();
    page->refreshTreeListRight(false);
    QCOMPARE(page->treeWidget()->topLevelItemCount(), count);
    QCOMPARE(page->groupComboBox()->count(), count);
    // Gives the output list a change worth saving. Its file staying the same shows that a wrong
    // group count holds back both files, not just the layout.
    page->setOutputNodeRow({"b", "10.0.0.2", "u2"});
    page->saveAllConfig();
    QCOMPARE(fileBytes(kLayout), layout);
    QCOMPARE(fileBytes(kList), list);
}

void TestWallLayoutFile::missingFileSeedsDefaultGroups_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("first");
    QTest::newRow("Chinese") << 0 << QStringLiteral("输出分组1");
    QTest::newRow("English") << 1 << QStringLiteral("Output Group 1");
}

void TestWallLayoutFile::missingFileSeedsDefaultGroups()
{
    QFETCH(int, language);
    QFETCH(QString, first);
    // Must be set before the page is created, since the default groups are named in the language
    // of that moment.
    FHelper::nLanguage = language;
    ScreenGroupManagementWidget *page = ScreenGroupManagementWidget::getInstance();
    QCOMPARE(page->treeWidget()->topLevelItemCount(), 8);
    QCOMPARE(page->treeWidget()->topLevelItem(0)->text(0), first);
    // The chooser keeps the group number as item data: entry 7 carries group 8.
    QCOMPARE(page->groupComboBox()->itemData(7, Qt::UserRole).toInt(), 8);
    // The seeded groups make the editor usable: a wall can be stored.
    page->onTreeItemClicked(page->treeWidget()->topLevelItem(4), 0);
    QCOMPARE(page->currentGroup(), 5);
    QVERIFY(page->saveOutputGroupLayout());
    QVERIFY(page->saveOutputGroupConfig().isEmpty());
    const QList<WallLayoutFile::OutputGroup> back = WallLayoutFile::readGroups(kLayout);
    QCOMPARE(back.size(), 8);
    // With nothing typed in, the wall takes its group's name, one screen of 1920 x 1080 and the id
    // 600001, and it has no windows.
    QCOMPARE(back.at(4).walls,
             QStringList{QString("5;1;%1;1;1;1920;1080;600001;").arg(WallLayoutFile::defaultGroupName(5, language))});
}

// A RowData with fewer than five parts is no row, but its address still gets an entry.
void TestWallLayoutFile::shortRowsStayOutOfTheList()
{
    {
        // Entry 1 has five parts, entry 2 has four, entry 3 is not stored and entry 4 has six.
        // Only entry 1 becomes a row.
        QSettings s(kList, QSettings::IniFormat);
        s.setValue("OutputGroupList/1/RowData", "1;dec-1;10.0.0.1;Hall;u1");
        s.setValue("OutputGroupList/2/RowData", "2;dec-2;10.0.0.2;Lobby");
        s.setValue("OutputGroupList/4/RowData", "4;dec;4;x;y;z");
        s.setValue("OutputGroupList/size", 4);
    }
    ScreenGroupManagementWidget *page = ScreenGroupManagementWidget::getInstance();
    page->readOutputGroupList();
    QCOMPARE(page->outputListTable()->rowCount(), 1);
    QCOMPARE(page->outputListTable()->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("u1"));
    QVERIFY(page->ipWallNameMap().contains("10.0.0.2"));
    // A node answering later with the same uuid keeps its row number.
    page->setOutputNodeRow({"dec-1;new", "10.0.0.7", "u1"});
    QCOMPARE(page->outputListTable()->rowCount(), 1);
    QVERIFY(page->saveOutputGroupConfig().isEmpty());
    QCOMPARE(QSettings(kList, QSettings::IniFormat).value("OutputGroupList/1/RowData").toString(),
             QStringLiteral("1;dec-1 new;10.0.0.7;;u1"));
}

void TestWallLayoutFile::saveWithoutGroupFails()
{
    ScreenGroupManagementWidget *page = ScreenGroupManagementWidget::getInstance();
    page->findChild<QLineEdit *>("wallNameEdit")->setText("Hall");
    // An empty chooser leaves no group to store the wall in, although the tree still shows eight.
    page->groupComboBox()->clear();
    QVERIFY(!page->saveOutputGroupLayout());
    QCOMPARE(notices, QStringList{QStringLiteral("未找到输出分组，保存失败！")});
    for (int g = 0; g < 8; ++g)
        QCOMPARE(page->treeWidget()->topLevelItem(g)->childCount(), 0);
}

// A group row never stays current; a wall entry too short to read changes nothing,
// and the chooser still loads walls afterwards.
void TestWallLayoutFile::treeClicks()
{
    QList<WallLayoutFile::OutputGroup> list = groups(8);
    // Ends after the column count, so the screen size and the id are missing.
    list[0].walls = QStringList{QStringLiteral("1;1;Short;1;2")};
    list[1].walls = QStringList{QStringLiteral("2;1;Lobby;1;2;1280;720;600003;")};
    QVERIFY(WallLayoutFile::writeGroups(kLayout, list));
    ScreenGroupManagementWidget *page = ScreenGroupManagementWidget::getInstance();
    SplicingScreenTreeWidget *tree = page->treeWidget();
    QTreeWidgetItem *wall = tree->topLevelItem(1)->child(0);
    tree->setCurrentItem(wall);
    // Making a group row current puts the selection back on the wall chosen before.
    tree->setCurrentItem(tree->topLevelItem(3));
    QCOMPARE(tree->currentItem(), wall);

    auto *name = page->findChild<QLineEdit *>("wallNameEdit");
    // A marker: it would be overwritten if the click on the short entry loaded anything.
    name->setText("typed");
    page->onTreeItemClicked(tree->topLevelItem(0)->child(0), 0);
    QCOMPARE(name->text(), QStringLiteral("typed"));
    // Entry 1 is group 2, whose stored wall is loaded: two columns of 1280 give the total width of
    // 2560.
    page->groupComboBox()->setCurrentIndex(1);
    QCOMPARE(name->text(), QStringLiteral("Lobby"));
    QCOMPARE(page->findChild<QLineEdit *>("totalWidthEdit")->text(), QStringLiteral("2560"));
    // Group 5 has no wall, so the name field falls back to the group's own name.
    page->groupComboBox()->setCurrentIndex(4);
    QCOMPARE(name->text(), page->groupComboBox()->itemText(4));
}

QTEST_MAIN(TestWallLayoutFile)
#include "tst_walllayoutfile.moc"
