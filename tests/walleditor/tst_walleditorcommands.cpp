// Wall editor commands: "确定" programs the bound decoders in order with its pauses,
// releases what was unbound and hands the wall to the wall model and the home page;
// deleting a wall releases its decoders; refused input sends nothing.
#include "cscreenwidget.h"
#include "fhelper.h"
#include "cwindowmapwidget.h"
#include "fakenode.h"
#include "livewallpeer.h"
#include "messagehooks.h"
#include "mscreengroupmanage.h"
#include "mscreenmapviewwidget.h"
#include "mscreenviewwidget.h"
#include "pagepeers.h"
#include "scansetup.h"
#include "screengroupmanagementwidget.h"
#include "sendrecorder.h"
#include "splicingscreentreewidget.h"
#include "timesource.h"
#include "udpcommunication.h"
#include "testfixture.h"
#include "walleditorreset.h"
#include "wallgroupsfile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {
// Drives the wall editor page through its own buttons, fields and lists, then compares what comes
// out: sends traced by SendRecorder or heard by a FakeNode, error notices, the layout file, the
// wall model and the calls to a fake home page. init gives each case a newly written layout file
// and new page and model instances. Most cases then fill the output list with addOutputs, lay out
// a map with newWall or open a stored one with loadWall, bind windows and press okBut. A case that
// writes its own layout file must reload the page or trigger a load before using it. Group numbers
// start at 1 while tree rows start at 0.
const auto &kLayout = WallGroupsFile::kPath;

struct FakeHomePage : HomePagePeer
{
    // One entry per call, as group, rows, columns.
    QList<QList<int>> sizes;
    int refreshes = 0;
    QList<QStringList> renames;
    void renameOutputGroup(const QString &oldText, const QString &newText) override
    {
        renames.append({oldText, newText});
    }
    void setGroupWallSize(int group, int rows, int cols) override { sizes.append({group, rows, cols}); }
    void refreshOutputGroup() override { ++refreshes; }
};

// What the node heard on its own address (it hears the wall group's datagrams too).
QStringList texts(const FakeNode &node)
{
    QStringList out;
    for (const QByteArray &bytes : node.texts(41234, node.ip()))
        out.append(QString::fromUtf8(bytes));
    return out;
}
} // namespace

class TestWallEditorCommands : public TestFixture
{
    Q_OBJECT
public:
    TestWallEditorCommands()
        : TestFixture({resetWallEditorSingletons})
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void bindAndApply();
    void rebindReleasesOnlyWhatLeft();
    void unbindAllReleasesEveryOutput();
    void deleteReleasesTheFormsWall();
    void refusalsSendNothing_data();
    void refusalsSendNothing();
    void panelInputIsChecked_data();
    void panelInputIsChecked();
    void boundOutputIsNotBoundTwice();
    void unbindTakesOnlyThisWallsOutputs();
    void renameActsOnTheGroup();
    void liveWallViewFollowsTheWall();
    void liveWallViewGoingDuringApply();
    void sortingKeepsRowsFoundByUuid();
    void clicksDuringApplyAreIgnored();
    void pageGoesDuringASeries_data();
    void pageGoesDuringASeries();

private:
    // Borrowed from the singleton: init sets it for each case and cleanup drops it, because the
    // instance changes between cases.
    ScreenGroupManagementWidget *page = nullptr;
    FakeHomePage home;
    // The error notices since the last call, taken.
    QStringList errors() { return takeNoticeTexts(FHelper::ErrorNotice); }

    // These three finders match Qt object names, so renaming a control in the page breaks the
    // cases that use it.
    QPushButton *button(const char *name) const { return page->findChild<QPushButton *>(name); }
    QLineEdit *edit(const char *name) const { return page->findChild<QLineEdit *>(name); }
    QSpinBox *spin(const char *name) const { return page->findChild<QSpinBox *>(name); }
    void addOutputs();
    // Group row 1 clicked, rows x columns laid out with a window on every screen.
    void newWall(int rows, int columns);
    void selectOutput(const QString &ip);
    // value() gives a null pointer for an index outside the list instead of asserting.
    CWindowMapWidget *window(int i) const { return page->mapView()->getOpenWindowList().value(i); }
    void bind(const QString &ip, int windowIndex);
    // A click on a map window with no output selected: selects it and fills the panel.
    void clickWindow(int i);
    void loadWall(int group);
};

void TestWallEditorCommands::initTestCase()
{
    TestFixture::initTestCase();
    // The fake is a member of the test object and stays registered over all cases; init empties it
    // in between.
    Peers<HomePagePeer>::set(&home);
}

void TestWallEditorCommands::init()
{
    TestFixture::init();
    // Written before the page is created, since some cases use its tree without a refresh.
    WallGroupsFile::write();
    QFile::remove("config/inputOutput_Config.dat");
    home.sizes.clear();
    home.refreshes = 0;
    home.renames.clear();
    // Both resets come before getInstance, so the new page meets neither the page nor the wall
    // model of the previous case.
    resetWallEditorSingletons();
    MScreenGroupManage::resetInstance();
    page = ScreenGroupManagementWidget::getInstance();
    page->resize(1600, 900);
    page->show();
    // A failure here makes Qt Test skip the case instead of running it on a window that is not
    // shown.
    QVERIFY(QTest::qWaitForWindowExposed(page));
}

void TestWallEditorCommands::cleanup()
{
    TestFixture::cleanup();
    // The instance may be gone after the fixture's cleanup, so the pointer is not kept for the
    // next init.
    page = nullptr;
}

void TestWallEditorCommands::cleanupTestCase()
{
    // The reverse order of initTestCase: the peer is withdrawn first, then the fixture is taken
    // down.
    Peers<HomePagePeer>::remove(&home);
    TestFixture::cleanupTestCase();
}

void TestWallEditorCommands::addOutputs()
{
    // The fields are name, address and uuid. The uuid is the key of a row, so calling this again,
    // as newWall does, updates the three rows instead of adding three more.
    page->setOutputNodeRow({"dec-3", "127.0.0.3", "u-3"});
    page->setOutputNodeRow({"dec-4", "127.0.0.4", "u-4"});
    page->setOutputNodeRow({"dec-5", "127.0.0.5", "u-5"});
}

void TestWallEditorCommands::newWall(int rows, int columns)
{
    // Tree row 0 is group 1, the group all walls made by this helper belong to.
    page->onTreeItemClicked(page->treeWidget()->topLevelItem(0), 0);
    // The click searches again: the outputs answer and show their rows.
    addOutputs();
    spin("rowSpinBox")->setValue(rows);
    spin("columnSpinBox")->setValue(columns);
    button("newBuiltBut")->click();
    // The layout opens one window per screen, so 1 x 2 gives two. A failed comparison leaves this
    // helper, not the calling case.
    QCOMPARE(page->mapView()->getOpenWindowList().size(), rows * columns);
}

void TestWallEditorCommands::selectOutput(const QString &ip)
{
    QTableWidget *t = page->outputListTable();
    t->clearSelection();
    for (int r = 0; r < t->rowCount(); ++r) {
        // Column 2 holds the address. Searching by text keeps the helper independent of the row
        // order.
        if (t->item(r, 2)->text() == ip) {
            t->selectRow(r);
            return;
        }
    }
    QFAIL("no such output");
}

void TestWallEditorCommands::bind(const QString &ip, int windowIndex)
{
    // The row has to be selected first: bindWindow takes the address from the selected row and,
    // without one, merely fills the panel.
    selectOutput(ip);
    page->bindWindow(window(windowIndex));
}

void TestWallEditorCommands::clickWindow(int i)
{
    page->outputListTable()->clearSelection();
    page->mapView()->WindowWidgetClicked(window(i));
}

void TestWallEditorCommands::loadWall(int group)
{
    // Walls are children of their group's row, so group 2 is read from top-level row 1 and its
    // first child.
    QTreeWidgetItem *entry = page->treeWidget()->topLevelItem(group - 1)->child(0);
    QVERIFY(entry);
    page->onTreeItemClicked(entry, 0);
}

void TestWallEditorCommands::bindAndApply()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs the private test network");
    FakeNode a(FakeNode::Output, QStringLiteral("127.0.0.3"));
    FakeNode b(FakeNode::Output, QStringLiteral("127.0.0.4"));
    // Both nodes must be listening before the apply, since a datagram sent earlier would be lost.
    QVERIFY(a.start());
    QVERIFY(b.start());
    addOutputs();
    newWall(1, 2);
    QCOMPARE(spin("uuidSpinBox")->value(), 600001);
    bind("127.0.0.3", 0);
    bind("127.0.0.4", 1);
    QCOMPARE(edit("bindIpEdit")->text(), QStringLiteral("127.0.0.4"));

    // Created right before the click, so that sends from the setup do not appear in the order
    // checked below.
    SendRecorder sent;
    button("okBut")->click();
    QVERIFY(errors().isEmpty());
    // Two datagrams per decoder are its own commands. The wait for a third, further down, is for
    // the one sent to the wall group, which both nodes hear.
    QVERIFY(a.waitForDatagrams(2, 30000, 41234));
    QVERIFY(b.waitForDatagrams(2, 30000, 41234));
    // The decoder is told {SetWindows;-1;} before it gets its new part of the wall; the total of
    // 3840 is two columns of 1920.
    QCOMPARE(texts(a), (QStringList{"{SetWindows;-1;}", "{SetVideoWall;600001;3840,1080;0,0,1920,1080}"}));
    QCOMPARE(texts(b), (QStringList{"{SetWindows;-1;}", "{SetVideoWall;600001;3840,1080;1920,0,1920,1080}"}));
    QVERIFY(a.waitForDatagrams(3, 30000, 41234));
    QCOMPARE(a.texts(41234, "224.168.1.1"), QList<QByteArray>{"{SetWindows;600001;}"});

    // Order over all destinations, with the pause before each SetVideoWall.
    QStringList order;
    // One decoder is finished before the next begins, and the wall group address gets a single
    // message once both have their parts. The per-node lists above cannot show this order.
    for (const auto &r : qAsConst(sent.records))
        order.append(r.address + " " + r.text);
    QCOMPARE(order,
             (QStringList{"127.0.0.3 {SetWindows;-1;}", "127.0.0.3 {SetVideoWall;600001;3840,1080;0,0,1920,1080}",
                          "127.0.0.4 {SetWindows;-1;}", "127.0.0.4 {SetVideoWall;600001;3840,1080;1920,0,1920,1080}",
                          "224.168.1.1 {SetWindows;600001;}"}));
    // Records 1 and 3 are the SetVideoWall commands; each waits 100 ms after the SetWindows
    // command to the same decoder.
    QCOMPARE(sent.pausesBefore.at(1), 100);
    QCOMPARE(sent.pausesBefore.at(3), 100);

    // No name was typed, so the wall is stored under the group's default name. The second output
    // starts at x = 1920.
    const QString wall = QStringLiteral("1;1;输出分组1;1;2;1920;1080;600001;"
                                        "127.0.0.3#0#0#1920#1080,127.0.0.4#1920#0#1920#1080");
    QCOMPARE(WallGroupsFile::storedWalls(1), QStringList{wall});
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    const SCREEN_MAP_CONF record = model->getGroupSpliceWallConf(1);
    QCOMPARE(record.nSpliceUuid, 600001);
    // The record and its screen carry the wall group address, while the decoders' own addresses
    // are kept in bindIpList.
    QCOMPARE(record.nBindIp, QStringLiteral("224.168.1.1"));
    QCOMPARE(record.layout, QStringLiteral("1x2"));
    QCOMPARE(record.screenGroupType, int(VWP::SPLICESCREEN));
    QCOMPARE(record.nSpliceWidth, 3840);
    QCOMPARE(record.bindIpList, (QStringList{"127.0.0.3", "127.0.0.4"}));
    QCOMPARE(model->getScreenConf(1, 0).nOutPutIp, QStringLiteral("224.168.1.1"));
    QCOMPARE(model->getScreenMode(1, model->getScreenModeIndex(1)), QStringLiteral("1x2"));
    // Group 1 with one row and two columns, reported once, followed by a single refresh.
    QCOMPARE(home.sizes, (QList<QList<int>>{{1, 1, 2}}));
    QCOMPARE(home.refreshes, 1);
    // Bound marks and wall names in the output list.
    QTableWidget *t = page->outputListTable();
    QCOMPARE(t->item(0, 2)->data(Qt::UserRole).toInt(), 1);
    QCOMPARE(t->item(0, 3)->text(), QStringLiteral("输出分组1"));
    QCOMPARE(t->item(2, 2)->data(Qt::UserRole).toInt(), 0);
}

// Window 1 moves from decoder .4 to .5 and window 0 is unbound and bound again to .3
// by typing: .3 and .5 are programmed, only .4 is released.
void TestWallEditorCommands::rebindReleasesOnlyWhatLeft()
{
    WallGroupsFile::write({{1, {"1;1;Hall;1;2;1920;1080;600007;127.0.0.3#0#0#1920#1080,127.0.0.4#1920#0#1920#1080"}}});
    // The page was created in init, before this layout was written, so it has to read the file
    // again.
    page->refreshTreeListRight(false);
    addOutputs();
    loadWall(1);
    QCOMPARE(page->mapView()->getOpenWindowList().size(), 2);

    clickWindow(1);
    button("unbindBut")->click();
    // Unbinding sends nothing yet; the address is noted here and released by the next apply.
    QCOMPARE(page->unbindIpList(), QStringList{"127.0.0.4"});
    bind("127.0.0.5", 1);
    clickWindow(0);
    button("unbindBut")->click();
    edit("bindIpEdit")->setText("127.0.0.3");
    button("modifyBut")->click();
    // Binding .3 again does not take it off this list. The apply therefore has to compare the list
    // with the addresses still in use, or it would release a decoder it has just programmed.
    QCOMPARE(page->unbindIpList(), (QStringList{"127.0.0.4", "127.0.0.3"}));

    SendRecorder sent;
    button("okBut")->click();
    // errors() empties the notices as it reads them, so the result is kept for the failure
    // message.
    const QStringList refused = errors();
    QVERIFY2(refused.isEmpty(), qPrintable(refused.join('|')));
    QCOMPARE(sent.texts("127.0.0.3"),
             (QStringList{"{SetWindows;-1;}", "{SetVideoWall;600007;3840,1080;0,0,1920,1080}"}));
    QCOMPARE(sent.texts("127.0.0.5"),
             (QStringList{"{SetWindows;-1;}", "{SetVideoWall;600007;3840,1080;1920,0,1920,1080}"}));
    // The release names the wall's identifier, and .4 gets no SetVideoWall.
    QCOMPARE(sent.texts("127.0.0.4"), QStringList{"{SetWindows;600007;}"});
    QCOMPARE(MScreenGroupManage::getInstance()->getIpList(), (QStringList{"127.0.0.3", "127.0.0.5"}));
    QVERIFY(page->unbindIpList().isEmpty());
    QCOMPARE(WallGroupsFile::storedWalls(1).value(0),
             QStringLiteral("1;1;Hall;1;2;1920;1080;600007;127.0.0.3#0#0#1920#1080,127.0.0.5#1920#0#1920#1080"));

    // A wall whose window drops an address without any unbind releases it too.
    loadWall(1);
    clickWindow(1);
    // Clearing the field and pressing modify does not go through unbindBut, so the apply can find
    // this address only by comparing the wall with its earlier state.
    edit("bindIpEdit")->setText("");
    button("modifyBut")->click();
    sent.clear();
    button("okBut")->click();
    QCOMPARE(sent.texts("127.0.0.5"), QStringList{"{SetWindows;600007;}"});
    // Once a window is unbound while another is still bound, "-1" holds its place in
    // allBindIpList, which keeps the list in step with the windows.
    QCOMPARE(MScreenGroupManage::getInstance()->getGroupSpliceWallConf(1).allBindIpList,
             (QStringList{"127.0.0.3", "-1"}));
}

void TestWallEditorCommands::unbindAllReleasesEveryOutput()
{
    WallGroupsFile::write({{2, {"2;1;Hall;1;2;1920;1080;600003;127.0.0.3#0#0#1920#1080,127.0.0.4#1920#0#1920#1080"}}});
    page->refreshTreeListRight(false);
    addOutputs();
    loadWall(2);
    button("unbindAllBut")->click();
    SendRecorder sent;
    button("okBut")->click();
    // One release for each of the two decoders and no other send: without a bound output there is
    // no SetVideoWall and no message to the wall group.
    QCOMPARE(sent.texts(), (QStringList{"{SetWindows;600003;}", "{SetWindows;600003;}"}));
    QCOMPARE(sent.texts("127.0.0.3"), QStringList{"{SetWindows;600003;}"});
    QCOMPARE(sent.texts("224.168.1.1"), QStringList{});
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    QVERIFY(model->getIpList().isEmpty());
    QVERIFY(model->getGroupSpliceWallConf(2).bindIpList.isEmpty());
    // With no window bound the list is empty, not filled with "-1" as in the partly bound wall
    // above.
    QVERIFY(model->getGroupSpliceWallConf(2).allBindIpList.isEmpty());
    QCOMPARE(model->getScreenConf(2, 0).nOutPutIp, QString());
    // The windows keep their geometry in the file; just the part before the first # is empty.
    QCOMPARE(WallGroupsFile::storedWalls(2).value(0),
             QStringLiteral("2;1;Hall;1;2;1920;1080;600003;#0#0#1920#1080,#1920#0#1920#1080"));
}

// The wall in the form is deleted, even when another tree row was pressed last.
void TestWallEditorCommands::deleteReleasesTheFormsWall()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs the private test network");
    FakeNode a(FakeNode::Output, QStringLiteral("127.0.0.3"));
    QVERIFY(a.start());
    WallGroupsFile::write({{1, {"1;1;Hall;1;1;1920;1080;600001;127.0.0.3#0#0#1920#1080"}},
                           {3, {"3;1;Lobby;1;1;1920;1080;600002;127.0.0.4#0#0#1920#1080"}}});
    page->refreshTreeListRight(false);
    loadWall(1);
    // The current row moves to group 3's wall without a click, so the form still holds group 1's
    // wall when delete is pressed.
    page->treeWidget()->setCurrentItem(page->treeWidget()->topLevelItem(2)->child(0));
    SendRecorder sent;
    button("m_deleteScreenGroupBtn")->click();
    QVERIFY(a.waitForDatagrams(1, 30000, 41234));
    QCOMPARE(texts(a), QStringList{"{SetWindows;600001;}"});
    QCOMPARE(sent.texts(), QStringList{"{SetWindows;600001;}"});
    QCOMPARE(page->treeWidget()->topLevelItem(0)->childCount(), 0);
    QCOMPARE(page->treeWidget()->topLevelItem(2)->childCount(), 1);
    QVERIFY(WallGroupsFile::storedWalls(1).isEmpty());
    QCOMPARE(WallGroupsFile::storedWalls(3).size(), 1);
    QCOMPARE(MScreenGroupManage::getInstance()->getIpList(), QStringList{"127.0.0.4"});
    // The identifier is free again for another wall.
    QVERIFY(!page->usedUuidList().contains(600001));
    QCOMPARE(home.sizes, (QList<QList<int>>{{1, 1, 1}}));
    // The group's record now carries -1 in place of the deleted identifier.
    QCOMPARE(MScreenGroupManage::getInstance()->getGroupSpliceWallConf(1).nSpliceUuid, -1);

    // Nothing left in the form's group: deleting again does nothing.
    sent.clear();
    button("m_deleteScreenGroupBtn")->click();
    QVERIFY(sent.records.isEmpty());
}

void TestWallEditorCommands::refusalsSendNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("wallId");
    // 0 leaves the row count as it was laid out.
    QTest::addColumn<int>("rowsAfterLayout");
    QTest::addColumn<QString>("notice");
    // An empty text leaves the screen width untouched.
    QTest::addColumn<QString>("screenWidth");
    QTest::newRow("blank name") << QStringLiteral("   ") << 600005 << 0 << QStringLiteral("屏幕名称不能为空！")
                                << QString();
    QTest::newRow("separator in name") << QStringLiteral("Hall;2") << 600005 << 0
                                       << QStringLiteral("名称不能包含 ; , # $ 字符！") << QString();
    // 600002 is taken by the wall stored in group 3; the other rows use the free 600005, so that
    // just their own fault is reported.
    QTest::newRow("identifier of another wall")
        << QStringLiteral("Hall") << 600002 << 0 << QStringLiteral("当前uuid已经使用！") << QString();
    QTest::newRow("screen width not a number")
        << QStringLiteral("Hall") << 600005 << 0 << QStringLiteral("单屏图像大小必须为1到16384的整数！")
        << QStringLiteral("19x0");
    // The map has been laid out as 1 x 2 when the row count becomes 2, so the form no longer
    // describes the windows on it.
    QTest::newRow("map not laid out again")
        << QStringLiteral("Hall") << 600005 << 2 << QStringLiteral("拼接规模或单屏大小已修改，请先点击“配置”！")
        << QString();
    // 1280 is a valid width, but the windows were laid out with another one, so it is refused for
    // a different reason than 19x0.
    QTest::newRow("screen width changed")
        << QStringLiteral("Hall") << 600005 << 0 << QStringLiteral("拼接规模或单屏大小已修改，请先点击“配置”！")
        << QStringLiteral("1280");
}

void TestWallEditorCommands::refusalsSendNothing()
{
    QFETCH(QString, name);
    QFETCH(int, wallId);
    QFETCH(int, rowsAfterLayout);
    QFETCH(QString, notice);
    QFETCH(QString, screenWidth);
    // Group 3 holds a wall with identifier 600002 and no bound output.
    WallGroupsFile::write({{3, {"3;1;Other;1;1;1920;1080;600002;#0#0#1920#1080"}}});
    page->refreshTreeListRight(false);
    addOutputs();
    newWall(1, 2);
    // With an output bound, an apply that went through would send, so the empty trace below does
    // prove the refusal.
    bind("127.0.0.3", 0);
    edit("wallNameEdit")->setText(name);
    spin("uuidSpinBox")->setValue(wallId);
    if (rowsAfterLayout)
        spin("rowSpinBox")->setValue(rowsAfterLayout);
    if (!screenWidth.isEmpty())
        edit("screenWidthEdit")->setText(screenWidth);
    // The file is read as raw bytes, so even a rewrite with the same settings in another form
    // would be noticed.
    const QByteArray before = [] {
        QFile f(kLayout);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    SendRecorder sent;
    button("okBut")->click();
    // Exactly one notice is expected: the checks stop at the first input they refuse.
    QCOMPARE(errors(), QStringList{notice});
    QVERIFY(sent.records.isEmpty());
    QFile f(kLayout);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    QCOMPARE(page->treeWidget()->topLevelItem(0)->childCount(), 0);
    QVERIFY(home.sizes.isEmpty());
    // A refusal must also release the running state, or later clicks would be ignored.
    QVERIFY(!page->isCommandRunning());
}

void TestWallEditorCommands::panelInputIsChecked_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("w");
    QTest::addColumn<QString>("notice");
    QTest::newRow("address") << "127.0.0.300"
                             << "0"
                             << "200" << QStringLiteral("绑定IP格式错误！");
    QTest::newRow("address with blanks inside") << "127.0. 0.3"
                                                << "0"
                                                << "200" << QStringLiteral("绑定IP格式错误！");
    // 1e3 would be 1000 as a floating-point number; positions must be written as plain integers.
    QTest::newRow("not a number") << ""
                                  << "1e3"
                                  << "200" << QStringLiteral("起始位置和宽高必须为整数！");
    // The leading 30 is a number, but the field is refused as a whole instead of being read up to
    // the comma.
    QTest::newRow("injected text") << ""
                                   << "0"
                                   << "30,\"w\":1" << QStringLiteral("起始位置和宽高必须为整数！");
    // One below the smallest accepted size of 100.
    QTest::newRow("too narrow") << ""
                                << "0"
                                << "99" << QStringLiteral("窗口宽高不能小于100！");
    // 1900 + 200 = 2100, beyond the wall's width of 1920.
    QTest::newRow("past the wall") << ""
                                   << "1900"
                                   << "200" << QStringLiteral("窗口超出拼接墙范围！");
    QTest::newRow("negative position") << ""
                                       << "-1"
                                       << "200" << QStringLiteral("窗口超出拼接墙范围！");
    // Blanks around a number are accepted, and 100 + 1820 = 1920 ends exactly on the wall's right
    // edge.
    QTest::newRow("accepted") << "127.0.0.3"
                              << " 100 "
                              << "1820" << QString();
}

void TestWallEditorCommands::panelInputIsChecked()
{
    QFETCH(QString, ip);
    QFETCH(QString, x);
    QFETCH(QString, w);
    QFETCH(QString, notice);
    newWall(1, 1);
    edit("bindIpEdit")->setText(ip);
    edit("xEdit")->setText(x);
    edit("yEdit")->setText("0");
    edit("widthEdit")->setText(w);
    edit("heightEdit")->setText("200");
    button("newSingleScreenBut")->click();
    // The layout already opened one window, so an accepted input makes two and a refused one
    // leaves one.
    QCOMPARE(page->mapView()->getOpenWindowList().size(), notice.isEmpty() ? 2 : 1);
    QCOMPARE(errors(), notice.isEmpty() ? QStringList() : QStringList{notice});
    // Modify refuses the same input and leaves the window as it was.
    clickWindow(0);
    // Read after the click and before the fields are changed, so it holds the window's untouched
    // state.
    const WINDOW_CONF before = window(0)->getWindowConf();
    edit("bindIpEdit")->setText(ip);
    edit("xEdit")->setText(x);
    edit("widthEdit")->setText(w);
    button("modifyBut")->click();
    QCOMPARE(errors(), notice.isEmpty() ? QStringList() : QStringList{notice});
    if (!notice.isEmpty()) {
        QCOMPARE(window(0)->getWindowConf().nX, before.nX);
        QCOMPARE(window(0)->getWindowConf().nWidth, before.nWidth);
    } else {
        QCOMPARE(window(0)->getWindowConf().nX, 100);
        QCOMPARE(window(0)->getWindowConf().nBindIp, QStringLiteral("127.0.0.3"));
    }
}

// A bound output is refused; the binding moves between windows of the map.
void TestWallEditorCommands::boundOutputIsNotBoundTwice()
{
    WallGroupsFile::write({{1, {"1;1;Hall;1;1;1920;1080;600001;127.0.0.3#0#0#1920#1080"}}});
    page->refreshTreeListRight(false);
    addOutputs();
    newWall(1, 2);
    bind("127.0.0.3", 0);
    // The address is bound by the wall stored for this same group; being laid out anew does not
    // free it.
    QCOMPARE(errors(), QStringList{QStringLiteral("当前IP已经绑定!")});
    QCOMPARE(window(0)->getWindowConf().nBindIp, QString());
    bind("127.0.0.4", 0);
    // Binding .4 to a second window of the open map is no error: it leaves window 0 and moves to
    // window 1.
    bind("127.0.0.4", 1);
    QCOMPARE(window(0)->getWindowConf().nBindIp, QString());
    QCOMPARE(window(1)->getWindowConf().nBindIp, QStringLiteral("127.0.0.4"));
    // No row selected: the click only fills the panel.
    page->outputListTable()->clearSelection();
    page->bindWindow(window(0));
    QCOMPARE(window(0)->getWindowConf().nBindIp, QString());
    QCOMPARE(edit("widthEdit")->text(), QStringLiteral("1920"));
    QCOMPARE(edit("xEdit")->text(), QStringLiteral("0"));
}

void TestWallEditorCommands::unbindTakesOnlyThisWallsOutputs()
{
    WallGroupsFile::write({{1, {"1;1;Hall;1;1;1920;1080;600001;127.0.0.3#0#0#1920#1080"}},
                           {2, {"2;1;Lobby;1;1;1920;1080;600002;127.0.0.4#0#0#1920#1080"}}});
    page->refreshTreeListRight(false);
    addOutputs();
    loadWall(1);
    clickWindow(0);
    edit("bindIpEdit")->clear();
    edit("xEdit")->setText("0");
    edit("widthEdit")->setText("1920");
    // Modify takes the address off the window without noting it for release, which sets up the
    // case below.
    button("modifyBut")->click();
    QCOMPARE(window(0)->getWindowConf().nBindIp, QString());
    // The selected window has no address: the output row's address is taken, and
    // only when this wall uses it.
    page->outputListTable()->setCurrentCell(1, 0);
    button("unbindBut")->click();
    QVERIFY(page->unbindIpList().isEmpty());
    QCOMPARE(errors().size(), 1);
    QVERIFY(MScreenGroupManage::getInstance()->getIpList().contains("127.0.0.4"));
    page->outputListTable()->setCurrentCell(0, 0);
    button("unbindBut")->click();
    QCOMPARE(page->unbindIpList(), QStringList{"127.0.0.3"});
}

void TestWallEditorCommands::renameActsOnTheGroup()
{
    WallGroupsFile::write({{2, {"2;1;Lobby;1;1;1920;1080;600002;"}}});
    page->refreshTreeListRight(false);
    // Loading the groups reports names to the home page as well; clearing leaves just the rename
    // made through the dialog.
    home.renames.clear();
    loadWall(2);
    // The click below blocks in the modal dialog's own event loop, so the timer has to be set
    // beforehand and fires inside that loop.
    QTimer::singleShot(100, [] {
        auto *dialog = qobject_cast<scanSetup *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->m_pNameEdit->setText(QStringLiteral("大厅"));
        dialog->okButton()->click();
    });
    button("m_ModifyGroupName")->click();
    // A wall is loaded, yet its group's row takes the new name and the wall row below keeps its
    // own.
    QCOMPARE(page->treeWidget()->topLevelItem(1)->text(0), QStringLiteral("大厅"));
    QCOMPARE(page->treeWidget()->topLevelItem(1)->child(0)->text(0), QStringLiteral("Lobby"));
    QCOMPARE(home.renames, (QList<QStringList>{{QStringLiteral("输出分组2"), QStringLiteral("大厅")}}));
    QSettings s(kLayout, QSettings::IniFormat);
    QCOMPARE(s.value("OutputGroup2/Name").toString(), QStringLiteral("大厅"));
    // The group box is in step with the tree: entry 1 is group 2.
    QCOMPARE(page->groupComboBox()->itemText(1), QStringLiteral("大厅"));
}

// The home page's live view: an unbound wall frees the screen (its old node shows
// no windows), a bound one gives the screen the wall and the wall group address.
void TestWallEditorCommands::liveWallViewFollowsTheWall()
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    SCREEN_CONF old;
    old.nIndexScreen = 0;
    old.nIndexScreenGroup = 1;
    old.nOutPutIp = QStringLiteral("127.0.0.9");
    old.nScreenConf.nSpliceUuid = 600050;
    model->setScreenConf(1, 0, old);
    model->setSpliceWallConf(1, old.nScreenConf);
    MScreenViewWidget live;
    live.screenLayout();
    QCOMPARE(live.getScreenList().size(), 1);

    addOutputs();
    newWall(1, 1);
    SendRecorder sent;
    // Nothing is bound in this first apply, so the screen loses its wall and the node it used
    // before is told to show no windows of 600050.
    button("okBut")->click();
    QCOMPARE(sent.texts("127.0.0.9"), QStringList{"{SetWindows;600050;}"});
    SCREEN_CONF shown = live.getScreenList().first()->getScreenConf();
    QCOMPARE(shown.nOutPutIp, QString());
    QCOMPARE(shown.nScreenConf.nSpliceUuid, -1);

    bind("127.0.0.3", 0);
    // The second apply has a bound decoder: the screen now points to the wall group address, and
    // the decoder is listed in bindIpList.
    button("okBut")->click();
    shown = live.getScreenList().first()->getScreenConf();
    QCOMPARE(shown.nOutPutIp, QStringLiteral("224.168.1.1"));
    QCOMPARE(shown.nScreenConf.nSpliceUuid, 600001);
    QCOMPARE(shown.nScreenConf.bindIpList, QStringList{"127.0.0.3"});
}

// The view going while "确定" pauses before it shows the wall: the wall is still
// stored and nothing reaches the view (the sanitizer build sees any touch).
void TestWallEditorCommands::liveWallViewGoingDuringApply()
{
    auto *live = new MScreenViewWidget;
    live->screenLayout();
    addOutputs();
    newWall(1, 1);
    bind("127.0.0.3", 0);
    // The watch reacts to the pause of 200 ms. Setting live to null keeps a second such pause from
    // deleting the view twice.
    TimeSource::setPauseWatch([&live](int ms) {
        if (ms == 200 && live) {
            delete live;
            live = nullptr;
        }
    });
    button("okBut")->click();
    // Cleared before the function ends, because the watch holds a reference to the local variable
    // live.
    TimeSource::setPauseWatch(nullptr);
    QVERIFY(!live);
    // A destroyed view must no longer be registered as a peer, or the apply would call into it
    // after the pause.
    QVERIFY(!Peers<LiveWallPeer>::get());
    const SCREEN_MAP_CONF wall = MScreenGroupManage::getInstance()->getSpliceWallConf(1);
    // The wall reaches the model although the view it was to be shown in went away halfway.
    QCOMPARE(wall.nSpliceUuid, 600001);
    QCOMPARE(wall.bindIpList, QStringList{"127.0.0.3"});
}

// The first click on "序号" sorts descending, on "名称" ascending; a discovery answer
// still finds its row after the rows moved.
void TestWallEditorCommands::sortingKeepsRowsFoundByUuid()
{
    page->setOutputNodeRow({"b", "10.0.0.2", "u-b"});
    page->setOutputNodeRow({"a", "10.0.0.10", "u-a"});
    page->setOutputNodeRow({"c", "10.0.0.9", "u-c"});
    QTableWidget *t = page->outputListTable();
    // Three rows were added, so descending order puts number 3 on top.
    page->sortTableByCol(0);
    QCOMPARE(t->item(0, 0)->text(), QStringLiteral("3"));
    page->sortTableByCol(1);
    QCOMPARE(t->item(0, 1)->text(), QStringLiteral("a"));
    page->sortTableByCol(2);
    QCOMPARE(t->item(2, 2)->text(), QStringLiteral("10.0.0.10"));
    // The uuid u-b is known, so its row gets the new name and address in place. It keeps number 1,
    // which it was given on arrival.
    page->setOutputNodeRow({"b2", "10.0.0.3", "u-b"});
    QCOMPARE(t->rowCount(), 3);
    QCOMPARE(t->item(0, 1)->text(), QStringLiteral("b2"));
    QCOMPARE(t->item(0, 0)->text(), QStringLiteral("1"));
}

// "确定" pauses between decoders; a tree click or another "确定" arriving meanwhile
// changes nothing and sends nothing.
void TestWallEditorCommands::clicksDuringApplyAreIgnored()
{
    addOutputs();
    newWall(1, 2);
    bind("127.0.0.3", 0);
    bind("127.0.0.4", 1);
    bool ran = false;
    // 40 ms falls into the 100 ms pause before the first SetVideoWall. The pause lets events
    // through, which is how real clicks could arrive there. With page as its context, the timer is
    // dropped if the page goes first.
    QTimer::singleShot(40, page, [&] {
        ran = page->isCommandRunning();
        page->onTreeItemClicked(page->treeWidget()->topLevelItem(3), 0);
        button("okBut")->click();
        button("m_deleteScreenGroupBtn")->click();
    });
    SendRecorder sent;
    button("okBut")->click();
    // Proves that the clicks really came while the command was running; otherwise the checks below
    // would pass without testing it.
    QVERIFY(ran);
    // Two commands for each of two decoders and one to the wall group: 2 * 2 + 1 = 5, so the inner
    // apply and delete added nothing.
    QCOMPARE(sent.records.size(), 5);
    // The click on tree row 3 would have switched to group 4.
    QCOMPARE(page->currentGroup(), 1);
    QCOMPARE(page->treeWidget()->topLevelItem(0)->childCount(), 1);
    QCOMPARE(page->mapView()->getOpenWindowList().size(), 2);
    QVERIFY(!page->isCommandRunning());
}

void TestWallEditorCommands::pageGoesDuringASeries_data()
{
    QTest::addColumn<bool>("apply");
    QTest::addColumn<QStringList>("sentBefore");
    // The apply pauses after the first decoder's SetWindows, so nothing else has gone out when the
    // page is deleted.
    QTest::newRow("确定") << true << QStringList{"{SetWindows;-1;}"};
    // Re-programming sends the decoder's part of the wall first and pauses after it, so a
    // different command has left by then.
    QTest::newRow("re-programming after an import")
        << false << QStringList{"{SetVideoWall;600007;3840,1080;0,0,1920,1080}"};
}

// A handler in the first pause of a series deletes the page: the series ends there
// and nothing of the page is touched again (the sanitizer build reports any use).
void TestWallEditorCommands::pageGoesDuringASeries()
{
    QFETCH(bool, apply);
    QFETCH(QStringList, sentBefore);
    if (apply) {
        addOutputs();
        newWall(1, 2);
        bind("127.0.0.3", 0);
        bind("127.0.0.4", 1);
    } else {
        WallGroupsFile::write(
            {{1, {"1;1;Hall;1;2;1920;1080;600007;127.0.0.3#0#0#1920#1080,127.0.0.4#1920#0#1920#1080"}}});
    }
    SendRecorder sent;
    // The watch just queues the reset; it runs from the event loop inside the pause, as a real
    // handler would, and not from within the watch call itself.
    TimeSource::setPauseWatch([](int) { QTimer::singleShot(0, [] { ScreenGroupManagementWidget::resetInstance(); }); });
    if (apply)
        button("okBut")->click();
    else
        page->refreshTreeListRight(true);
    TimeSource::setPauseWatch(nullptr);
    // The instance this pointed to has been deleted, so from here on the checks use the trace, the
    // static state and the fake.
    page = nullptr;
    QCOMPARE(sent.texts(), sentBefore);
    // The flag is static and outlives the page, so an aborted series has to clear it or later
    // programming would stay blocked.
    QVERIFY(!ScreenGroupManagementWidget::isProgramming());
    // The series ended before the home page was told of the wall's size.
    QVERIFY(home.sizes.isEmpty());
}

VELKORA_ISOLATED_TEST_MAIN(TestWallEditorCommands)
#include "tst_walleditorcommands.moc"
