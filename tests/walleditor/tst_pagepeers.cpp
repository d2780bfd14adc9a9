// The wall editor reaches the home page and the node pages only through the page
// peers they register: group names go to the home page's output-group buttons, and
// the save-all writes both node tables. The send of the re-programming is checked
// through the link's send trace, without nodes.
#include "pagepeers.h"
#include "screengroupmanagementwidget.h"
#include "sendrecorder.h"
#include "walleditorreset.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Drives the wall editor's page singleton with recording fakes and then checks what the fakes or
// the SendRecorder collected. The cases share one temporary working directory and one page
// instance until cleanupTestCase, so settings written by one case are still on disk for the next.
// Where a case registers peers, they are objects on its stack, and it removes them before its
// first assertion: a failing check returns at once and would otherwise leave Peers pointing at a
// dead fake.
struct FakeHomePage : HomePagePeer
{
    // Pairs of old and new text in call order; repeated calls add entries instead of replacing
    // one.
    QList<QStringList> renames;
    void renameOutputGroup(const QString &oldText, const QString &newText) override
    {
        renames.append({oldText, newText});
    }
    void setGroupWallSize(int, int, int) override { }
    void refreshOutputGroup() override { }
};

struct FakeNodePage : InputNodePagePeer
{
    // A count instead of a flag, so that a second write within one save-all fails the comparison
    // too.
    int writes = 0;
    bool writeNodeTable() override
    {
        ++writes;
        return true;
    }
    void addInputGroup(const QString &, int) override { }
    void delInputGroup(int) override { }
    void setInputHeaderViewGroupName(const QString &, int) override { }
    void setInputHeaderViewComboBoxCurruntGroupIndex(const QString &) override { }
    void setInputTableWidgetGroup(const SUB_CARD_CONF &, int) override { }
    void delInputTableWidgetGroup(const SUB_CARD_CONF &) override { }
    void scanNodeInformation() override { }
};

struct FakeOutputPage : OutputNodePagePeer
{
    int writes = 0;
    bool writeNodeTable() override
    {
        ++writes;
        return true;
    }
};
} // namespace

class TestPagePeers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs these slots in the order declared here, with initTestCase before them and
    // cleanupTestCase after.
    void groupNamesReachTheHomePage();
    void saveAllWritesBothNodeTables();
    void withdrawnPeersAreNotCalled();
    void reprogrammingSendsThroughTheTrace();

private:
    QTemporaryDir m_dir;
    QString m_before;
};

void TestPagePeers::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_before = QDir::currentPath();
    // The settings paths are relative, so this must come before the first case touches a file or
    // creates the page.
    QDir::setCurrent(m_dir.path());
    QDir().mkpath("config");
}

void TestPagePeers::cleanupTestCase()
{
    // The reset comes before the directory change, so a relative path used during it still
    // resolves inside the temporary directory.
    resetWallEditorSingletons();
    QDir::setCurrent(m_before);
}

void TestPagePeers::groupNamesReachTheHomePage()
{
    FakeHomePage home;
    Peers<HomePagePeer>::set(&home);
    {
        // The inner block destroys the QSettings object, which flushes it to disk before the page
        // reads the file.
        QSettings s("config/ScreenGroupManagement_Config.dat", QSettings::IniFormat);
        s.beginWriteArray("Order");
        for (int i = 0; i < 2; ++i) {
            s.setArrayIndex(i);
            // Array positions start at 0 and group numbers at 1: positions 0 and 1 hold groups 1
            // and 2.
            s.setValue("groupIndex", i + 1);
        }
        s.endArray();
        for (int i = 1; i <= 2; ++i) {
            s.beginGroup(QString("OutputGroup%1").arg(i));
            // Group 2 gets a name of its own while group 1 keeps the default one, so the load
            // should report one real rename and one with equal texts.
            s.setValue("Name", i == 2 ? QStringLiteral("大厅组") : QStringLiteral("输出分组1"));
            s.setValue("Index", i);
            s.endGroup();
        }
    }
    // With false the groups are loaded without the sending that the last case asks for with true.
    ScreenGroupManagementWidget::getInstance()->refreshTreeListRight(false);
    Peers<HomePagePeer>::remove(&home);
    QVERIFY(home.renames.contains(QStringList{QStringLiteral("输出分组2"), QStringLiteral("大厅组")}));
    QVERIFY(home.renames.contains(QStringList{QStringLiteral("输出分组1"), QStringLiteral("输出分组1")}));
}

void TestPagePeers::saveAllWritesBothNodeTables()
{
    FakeNodePage input;
    FakeOutputPage output;
    Peers<InputNodePagePeer>::set(&input);
    Peers<OutputNodePagePeer>::set(&output);
    ScreenGroupManagementWidget::getInstance()->saveAllConfig();
    Peers<InputNodePagePeer>::remove(&input);
    Peers<OutputNodePagePeer>::remove(&output);
    QCOMPARE(input.writes, 1);
    QCOMPARE(output.writes, 1);
}

void TestPagePeers::withdrawnPeersAreNotCalled()
{
    FakeHomePage home;
    FakeNodePage input;
    Peers<HomePagePeer>::set(&home);
    Peers<InputNodePagePeer>::set(&input);
    Peers<HomePagePeer>::remove(&home);
    Peers<InputNodePagePeer>::remove(&input);
    QVERIFY(!Peers<HomePagePeer>::get());
    QVERIFY(!Peers<InputNodePagePeer>::get());
    // Both calls now run with no peer registered for these pages and have to get through without
    // one.
    ScreenGroupManagementWidget::getInstance()->refreshTreeListRight(false);
    ScreenGroupManagementWidget::getInstance()->saveAllConfig();
    QVERIFY(home.renames.isEmpty());
    QCOMPARE(input.writes, 0);
}

// The wall geometry of an import goes to each bound decoder's port 41234; the link is
// not bound here, so only the trace sees it.
void TestPagePeers::reprogrammingSendsThroughTheTrace()
{
    {
        QSettings s("config/ScreenGroupManagement_Config.dat", QSettings::IniFormat);
        s.beginWriteArray("OutputGroup1");
        s.setArrayIndex(0);
        // One row and two columns of 1920x1080 make the 3840x1080 wall expected below. After the
        // identifier 600001 come the outputs as address#x#y#width#height, separated by commas.
        s.setValue("NodeConfig", "1;1;Hall;1;2;1920;1080;600001;10.1.0.3#0#0#1920#1080,10.1.0.4#1920#0#1920#1080");
        s.endArray();
    }
    SendRecorder sent;
    ScreenGroupManagementWidget::getInstance()->refreshTreeListRight(true);
    // The second column starts at x = 1 * 1920, which is why this decoder's part is
    // 1920,0,1920,1080.
    QCOMPARE(sent.texts(QStringLiteral("10.1.0.4"), 41234),
             (QStringList{"{SetVideoWall;600001;3840,1080;1920,0,1920,1080}", "{SetWindows;600001;}"}));
    QCOMPARE(sent.records.size(), 4);
    // Decoder by decoder: its part of the wall, a pause of 5 ms, then no windows.
    QStringList order;
    // Fourteen characters hold exactly "{SetVideoWall;", enough to tell the two commands apart
    // without repeating the geometry.
    for (const auto &r : qAsConst(sent.records))
        order.append(r.address + " " + r.text.left(14));
    QCOMPARE(order, (QStringList{"10.1.0.3 {SetVideoWall;", "10.1.0.3 {SetWindows;60", "10.1.0.4 {SetVideoWall;",
                                 "10.1.0.4 {SetWindows;60"}));
    // Records 1 and 3 are the two SetWindows commands, so these are the pauses between the halves
    // of one decoder's pair.
    QCOMPARE(sent.pausesBefore.at(1), 5);
    QCOMPARE(sent.pausesBefore.at(3), 5);
}

QTEST_MAIN(TestPagePeers)
#include "tst_pagepeers.moc"
