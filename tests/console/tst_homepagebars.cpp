// Home page: its tool-bar modes, output-group renames and switches, and the scene
// list the link fills.
#include "fhelper.h"
#include "homepagewidget.h"
#include "msencelistwidget.h"
#include "outputgroupwidget.h"
#include "toptoolbarwidget.h"
#include "wallhost.h"

#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The slots run in the order declared here and share one page, so each starts from the state the
// one before it left. initTestCase moves into a temporary directory before it asks for the page,
// and cleanupTestCase deletes the page last.
class TestHomePageBars : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void matrixAndFullScreen();
    void outputGroupSwitch();
    void renameOutputGroup();
    void sceneList();
    void layoutNamesReadStoredEntriesOnly();

private:
    // It is the working directory for the whole run, so relative paths such as "config/..." and
    // "data/snaps" land in it.
    QTemporaryDir m_dir;
    HomePageWidget *home = nullptr;
};

void TestHomePageBars::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
    home = HomePageWidget::getInstance();
    QCOMPARE(HomePageWidget::getInstance(), home);
}

// A huge "size" in the split-window layout arrays is no reason to walk to it.
void TestHomePageBars::layoutNamesReadStoredEntriesOnly()
{
    {
        // The inner scope destroys the QSettings, which writes the file out, before
        // refreshLayoutNames looks for it.
        QSettings s("config/PageScreenModeConfig.dat", QSettings::IniFormat);
        // Each array holds one entry at its far end, and that entry has to reach the first layout
        // button, Layout1.
        s.setValue("SplitWindowModeLayoutName/2000000000/LayoutName", QStringLiteral("远"));
        s.setValue("SplitWindowModeLayoutName/size", 2000000000);
        s.setValue("SplitWindowModeLayout/2000000000/LayoutMode", QStringLiteral("2x3"));
        s.setValue("SplitWindowModeLayout/size", 2000000000);
    }
    TopToolbarWidget *bar = home->topToolbarWidget();
    bar->refreshLayoutNames();
    QCOMPARE(bar->butList.at(TopToolbarWidget::Layout1)->text(), QStringLiteral("远"));
    QCOMPARE(bar->butList.at(TopToolbarWidget::Layout1)->property("LayoutMode").toString(), QStringLiteral("2x3"));
    QFile::remove("config/PageScreenModeConfig.dat");
}

void TestHomePageBars::cleanupTestCase()
{
    delete home;
    QVERIFY(HomePageWidget::getInstance() != nullptr); // a fresh page after the old one went
    delete HomePageWidget::getInstance();
}

void TestHomePageBars::matrixAndFullScreen()
{
    QList<QPushButton *> buttons = home->topToolbarWidget()->butList;
    QPushButton *matrix = buttons.at(TopToolbarWidget::MatrixMode);
    QPushButton *full = buttons.at(TopToolbarWidget::FullScreen);
    QVERIFY(!bMatrixMode);
    // Full screen is switched on first so that entering matrix mode has something to clear.
    QTest::mouseClick(full, Qt::LeftButton);
    QVERIFY(FHelper::bFullScreenMode);
    QTest::mouseClick(matrix, Qt::LeftButton);
    QVERIFY(bMatrixMode);
    QVERIFY(!FHelper::bFullScreenMode); // matrix mode clears full screen
    QTest::mouseClick(matrix, Qt::LeftButton);
    QVERIFY(!bMatrixMode);
}

void TestHomePageBars::outputGroupSwitch()
{
    // Buttons count from 0 and groups from 1, so button 5 selects group 6, on the page and in
    // WallHost alike.
    QTest::mouseClick(home->outputGroupWidget()->butList.at(5), Qt::LeftButton);
    QCOMPARE(home->curGroupIndex, 6);
    QCOMPARE(WallHost::instance()->curGroupIndex(), 6);
    home->switchOutputGroup(2);
    QCOMPARE(home->curGroupIndex, 2);
    QVERIFY(home->outputGroupWidget()->butList.at(1)->isChecked());
    // Group 40 is out of range, and the call leaves group 2 current.
    home->switchOutputGroup(40);
    QCOMPARE(home->curGroupIndex, 2);
}

void TestHomePageBars::renameOutputGroup()
{
    home->renameOutputGroup("输出分组3", "大厅");
    QCOMPARE(home->outputGroupWidget()->butList.at(2)->text(), QStringLiteral("大厅"));
    // The old name is put back, so no button bears "大厅" when the unknown name is tried below.
    home->renameOutputGroup("大厅", "输出分组3");

    // A name no button bears changes nothing.
    QStringList before;
    for (QPushButton *b : home->outputGroupWidget()->butList)
        before << b->text();
    home->renameOutputGroup("无此分组", "大厅");
    QStringList after;
    for (QPushButton *b : home->outputGroupWidget()->butList)
        after << b->text();
    QCOMPARE(after, before);
}

void TestHomePageBars::sceneList()
{
    // The snapshot is named after the scene id, and it is on disk before scene 4 is added. Scene 3
    // gets none.
    QDir().mkpath("data/snaps");
    QImage snap(32, 18, QImage::Format_RGB32);
    snap.fill(Qt::red);
    QVERIFY(snap.save("data/snaps/4.jpg"));
    home->addSceneItem(3, "早班");
    home->addSceneItem(4, "晚班");
    QListWidget *list = home->senceListWidget()->listWidget();
    QCOMPARE(list->count(), 2);
    // Without a snapshot the tile takes the stock picture (absent here), else its snapshot.
    QVERIFY(list->item(0)->icon().pixmap(16, 9).isNull());
    QVERIFY(!list->item(1)->icon().pixmap(16, 9).isNull());
    // The argument is a scene id and the result a list row: scene 4 was added second, so it is row
    // 1. An id not in the list gives -1.
    QCOMPARE(home->selectSceneRow(4), 1);
    QCOMPARE(home->selectSceneRow(9), -1);
    home->setSceneControlsDisabled(true);
    QVERIFY(!list->isEnabled());
    QVERIFY(home->senceListWidget()->roundButton()->isEnabled());
    home->setSceneControlsDisabled(false);
    QVERIFY(list->isEnabled());
}

QTEST_MAIN(TestHomePageBars)
#include "tst_homepagebars.moc"
