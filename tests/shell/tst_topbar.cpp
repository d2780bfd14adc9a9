// Top bars: the top tool bar's buttons and their rights, the home page's tool bar
// with its layout names, the output-group bar, and the split-window drawing.
#include "clientsetupdialog.h"
#include "cusermanage.h"
#include "fhelper.h"
#include "mcentermainwindow.h"
#include "peripheralcontroldialog.h"
#include "outputgroupwidget.h"
#include "splitwindowmodedialog.h"
#include "splitwindowmodewidget.h"
#include "toptoolbarwidget.h"
#include "topsetwidget.h"

#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

// QTest passes the user through a QVariant in addColumn<User_Info> and QFETCH, which needs the
// type registered here.
Q_DECLARE_METATYPE(User_Info)

namespace {
// Flags are given in the order home page, input, output, wall, system. A short list means that the
// rest are refused.
User_Info account(qint64 id, qint32 group, QList<bool> flags)
{
    User_Info user;
    user.nUserId = id;
    user.nGroup = group;
    // Five spare entries keep at(0) to at(4) in range even for an empty list: {0, 1} is read as 0,
    // 1, 0, 0, 0.
    flags += QList<bool>{false, false, false, false, false};
    user.bHomePage = flags.at(0);
    user.bInputConfiguration = flags.at(1);
    user.bOutputConfiguration = flags.at(2);
    user.bScreenGroupManagement = flags.at(3);
    user.bSystemManagement = flags.at(4);
    return user;
}

// Stores the two layout arrays for a TopToolbarWidget to read. The path is relative, so
// initTestCase must have moved to the temporary folder first. The settings reach the disk when the
// local QSettings is destroyed, hence before the caller goes on.
void writeLayouts(const QStringList &names, const QStringList &modes)
{
    // Without this, entries of an earlier, longer list would stay in the file under their old
    // indexes.
    QFile::remove("config/PageScreenModeConfig.dat");
    QSettings settings("config/PageScreenModeConfig.dat", QSettings::IniFormat);
    settings.beginWriteArray("SplitWindowModeLayoutName");
    for (int i = 0; i < names.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue("LayoutName", names.at(i));
    }
    settings.endArray();
    // The second array has its own length, so a test can store four names with five modes.
    settings.beginWriteArray("SplitWindowModeLayout");
    for (int i = 0; i < modes.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue("LayoutMode", modes.at(i));
    }
    settings.endArray();
}
} // namespace

// Slots run in the order declared and share the logged-in user, the main window and the current
// folder. A slot that changes the user or the page must put back the administrator and page 0 for
// those after it.
class TestTopBar : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void topSetButtons();
    void topSetPageButtonsChangePage();
    void topSetDialogs();
    void topSetRights_data();
    void topSetRights();
    void toolbarButtons();
    void refreshLayoutNames_data();
    void refreshLayoutNames();
    void outputGroupButtons();
    void renameGroupButton_data();
    void renameGroupButton();
    void splitDrawing();
    void layoutsReloadAfterTheDialogSaves();

private:
    QTemporaryDir m_dir;
};

void TestTopBar::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Every config path here is relative, so this keeps the tests away from real settings.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QDir().mkpath("config");
    // Group 0 has every right without any flag, so bars built by later tests start with all their
    // buttons enabled.
    CUserManage::getInstance()->setLoggedInUser(account(1, 0, {}));
}

void TestTopBar::cleanupTestCase()
{
    // Widgets must go while the application object still exists, and it outlives this slot.
    delete MCenterMainWindow::getInstance();
}

void TestTopBar::topSetButtons()
{
    TopSetWidget bar;
    const QStringList texts = {"主页", "输入设置", "输出设置", "输出映射", "外设控制", "分窗模式", "客户端设置"};
    QCOMPARE(bar.butList.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        QPushButton *b = bar.butList.at(i);
        QCOMPARE(b->text(), texts.at(i));
        QCOMPARE(b->size(), QSize(100, 40));
        QCOMPARE(b->property("Type").toString(), QStringLiteral("TopSetWidgetBut"));
        // The first four buttons choose a page, so they are checkable and exclude each other; the
        // last three open dialogs and hold no state.
        QCOMPARE(b->isCheckable(), i <= 3);
        QCOMPARE(b->autoExclusive(), i <= 3);
        QCOMPARE(b->isChecked(), i == 0);
        QVERIFY(b->isEnabled());
    }
    QVERIFY(bar.peripheralControlDialog());
    // The peripheral dialog exists as soon as the bar does, but stays hidden until asked for.
    QVERIFY(!bar.peripheralControlDialog()->isVisible());
}

void TestTopBar::topSetPageButtonsChangePage()
{
    TopSetWidget bar;
    QSignalSpy spy(&bar, &TopSetWidget::changeIndex);
    QStackedWidget *stack = MCenterMainWindow::getInstance()->stackedWidget();
    // Starting at 2 makes the first click a real page change, and ending at 0 leaves the shared
    // stack on the first page for later tests.
    for (int i : {2, 1, 0}) {
        QTest::mouseClick(bar.butList.at(i), Qt::LeftButton);
        QCOMPARE(spy.last().at(0).toInt(), i);
        QCOMPARE(stack->currentIndex(), i);
    }
    // Three clicks give exactly three signals: a page button being unchecked by its neighbour must
    // not announce itself.
    QCOMPARE(spy.count(), 3);
}

void TestTopBar::topSetDialogs()
{
    TopSetWidget bar;
    bar.show();
    for (int button : {int(TopSetWidget::Peripheral), int(TopSetWidget::SplitWindow), int(TopSetWidget::ClientSet)}) {
        QString opened;
        QSize size;
        // The click below blocks in the modal dialog's own event loop, so the timer has to be
        // armed before it. It fires inside that loop, notes the dialog's class and size and closes
        // it, which lets the click return. With no modal dialog up, the class name stays empty and
        // the comparison fails.
        QTimer::singleShot(300, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = modal->metaObject()->className();
                size = modal->size();
                modal->close();
            }
        });
        QTest::mouseClick(bar.butList.at(button), Qt::LeftButton);
        if (button == TopSetWidget::Peripheral) {
            QCOMPARE(opened, QStringLiteral("PeripheralControlDialog"));
            QCOMPARE(size, QSize(1000, 600));
        } else if (button == TopSetWidget::SplitWindow) {
            QCOMPARE(opened, QStringLiteral("SplitWindowModeDialog"));
        } else {
            QCOMPARE(opened, QStringLiteral("ClientSetupDialog"));
            QCOMPARE(bar.clientSetupDialog()->parentWidget(), &bar);
        }
    }
}

// The enabled list follows butList: four pages, then peripheral, split window and client setup.
// For ordinary users each page flag opens its own page, the system flag opens client setup alone,
// and the other two dialogs stay with group 0. The checked column is the first page allowed, or -1
// if there is none.
void TestTopBar::topSetRights_data()
{
    QTest::addColumn<User_Info>("user");
    QTest::addColumn<QList<bool>>("enabled");
    QTest::addColumn<int>("checked");
    QTest::newRow("administrator") << account(1, 0, {}) << QList<bool>{1, 1, 1, 1, 1, 1, 1} << 0;
    QTest::newRow("ordinary, all pages") << account(2, 1, {1, 1, 1, 1, 0}) << QList<bool>{1, 1, 1, 1, 0, 0, 0} << 0;
    QTest::newRow("ordinary, input and system")
        << account(2, 1, {0, 1, 0, 0, 1}) << QList<bool>{0, 1, 0, 0, 0, 0, 1} << 1;
    QTest::newRow("ordinary, wall only") << account(2, 3, {0, 0, 0, 1, 0}) << QList<bool>{0, 0, 0, 1, 0, 0, 0} << 3;
    QTest::newRow("ordinary, nothing") << account(2, 1, {}) << QList<bool>{0, 0, 0, 0, 0, 0, 0} << -1;
    QTest::newRow("nobody") << User_Info() << QList<bool>{0, 0, 0, 0, 0, 0, 0} << -1;
}

void TestTopBar::topSetRights()
{
    QFETCH(User_Info, user);
    QFETCH(QList<bool>, enabled);
    QFETCH(int, checked);
    // The user is set before the bar is built because the checks read the bar as its constructor
    // leaves it.
    CUserManage::getInstance()->setLoggedInUser(user);
    TopSetWidget bar;
    for (int i = 0; i < enabled.size(); ++i) {
        QCOMPARE(bar.butList.at(i)->isEnabled(), enabled.at(i));
        // With checked at -1 no index matches, so every button must be unchecked.
        QCOMPARE(bar.butList.at(i)->isChecked(), i == checked);
    }
    // A refused page cannot be reached through the bar's signal either.
    QStackedWidget *stack = MCenterMainWindow::getInstance()->stackedWidget();
    for (int page = 0; page < 4; ++page) {
        // Read again each round, since an allowed page moves the stack. With input as the only
        // page, page 0 leaves the stack at 0, page 1 moves it to 1, and pages 2 and 3 leave it at
        // 1.
        const int before = stack->currentIndex();
        emit bar.changeIndex(page);
        QCOMPARE(stack->currentIndex(), enabled.at(page) ? page : before);
    }
    // The administrator comes back first, so the return to page 0 is not made with the row's
    // rights.
    CUserManage::getInstance()->setLoggedInUser(account(1, 0, {}));
    MCenterMainWindow::getInstance()->getChangeIndex(0);
}

void TestTopBar::toolbarButtons()
{
    // With nothing stored, the layout buttons must show their built-in captions.
    writeLayouts({}, {});
    TopToolbarWidget bar;
    const QStringList texts = {"切换所有", "矩阵模式", "全屏", "布局一", "布局二", "布局三", "布局四", "刷新", "清屏"};
    QCOMPARE(bar.butList.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        QPushButton *b = bar.butList.at(i);
        QCOMPARE(b->text(), texts.at(i));
        QCOMPARE(b->size(), QSize(100, 40));
        QCOMPARE(b->property("Type").toString(), QStringLiteral("TopToolbarWidgetBut"));
        // Matrix mode and full screen toggle independently of each other, while the four layouts
        // allow one choice at a time.
        QCOMPARE(b->isCheckable(), i >= 1 && i <= 6);
        QVERIFY(!b->autoRepeat()); // holding a mode button must not toggle it over and over
        QCOMPARE(b->autoExclusive(), i >= 3 && i <= 6);
        QCOMPARE(b->isEnabled(), i != 0);
    }
}

// Each row is applied to a bar showing A to D. A list longer than the four buttons is refused
// whole, a shorter one changes only the leading buttons, and the checked layout is announced only
// when both lists were accepted.
void TestTopBar::refreshLayoutNames_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("modes");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("tips");
    QTest::addColumn<int>("announced");
    const QStringList before = {"A", "B", "C", "D"};
    const QStringList beforeModes = {"1x1", "2x2", "3x3", "4x4"};
    QTest::newRow("four") << QStringList{"大厅", "会议", "值班", "全景"} << QStringList{"1x2", "2x2", "3x4", "1x1"}
                          << QStringList{"大厅", "会议", "值班", "全景"} << QStringList{"1x2", "2x2", "3x4", "1x1"}
                          << 1;
    // Too many names stop the refresh before the modes, so the single 5x5 is not applied either.
    QTest::newRow("five names") << QStringList{"1", "2", "3", "4", "5"} << QStringList{"5x5"} << before << beforeModes
                                << 0;
    // The names fit and are taken; the five modes are refused, so the old ones stay beside the new
    // names.
    QTest::newRow("four names, five modes")
        << QStringList{"w", "x", "y", "z"} << QStringList{"1x1", "1x1", "1x1", "1x1", "1x1"}
        << QStringList{"w", "x", "y", "z"} << beforeModes << 0;
    QTest::newRow("two") << QStringList{"p", "q"} << QStringList{"2x3", "3x2"} << QStringList{"p", "q", "C", "D"}
                         << QStringList{"2x3", "3x2", "3x3", "4x4"} << 1;
}

void TestTopBar::refreshLayoutNames()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, modes);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, tips);
    QFETCH(int, announced);

    writeLayouts({"A", "B", "C", "D"}, {"1x1", "2x2", "3x3", "4x4"});
    TopToolbarWidget bar;
    bar.butList.at(TopToolbarWidget::Layout3)->setChecked(true);
    // The spies are attached after the button is checked, so they record only what the refresh
    // emits.
    QSignalSpy third(bar.butList.at(TopToolbarWidget::Layout3), &QPushButton::clicked);
    QSignalSpy first(bar.butList.at(TopToolbarWidget::Layout1), &QPushButton::clicked);

    // The file changes under a finished bar, so new texts can only come from the refresh reading
    // it again.
    writeLayouts(names, modes);
    bar.refreshLayoutNames();
    for (int i = 0; i < 4; ++i) {
        QPushButton *b = bar.butList.at(TopToolbarWidget::Layout1 + i);
        QCOMPARE(b->text(), texts.at(i));
        QCOMPARE(b->property("LayoutMode").toString(), tips.at(i));
        QCOMPARE(b->toolTip(), tips.at(i));
    }
    // A user's click on a checked exclusive button would carry true; the refresh announces the
    // layout with false.
    QCOMPARE(third.count(), announced);
    if (announced)
        QCOMPARE(third.first().at(0).toBool(), false);
    QCOMPARE(first.count(), 0);
}

void TestTopBar::outputGroupButtons()
{
    OutputGroupWidget bar;
    QSignalSpy spy(&bar, &OutputGroupWidget::signalModeChanged);
    QCOMPARE(bar.butList.size(), 8);
    for (int i = 0; i < 8; ++i) {
        QPushButton *b = bar.butList.at(i);
        QCOMPARE(b->text(), QString("输出分组%1").arg(i + 1));
        QCOMPARE(b->size(), QSize(100, 40));
        // Groups count from 1 while butList counts from 0, so the click on index 6 below must
        // signal 7.
        QCOMPARE(b->property("curGroup").toInt(), i + 1);
        QCOMPARE(b->property("Type").toString(), QStringLiteral("TopSetWidgetBut"));
        QVERIFY(b->isCheckable() && b->autoExclusive() && !b->isChecked());
    }
    QTest::mouseClick(bar.butList.at(6), Qt::LeftButton);
    QTest::mouseClick(bar.butList.at(1), Qt::LeftButton);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), 7);
    QCOMPARE(spy.at(1).at(0).toInt(), 2);
    QVERIFY(bar.butList.at(1)->isChecked() && !bar.butList.at(6)->isChecked());
}

void TestTopBar::renameGroupButton_data()
{
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QString>("oldText");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QStringList>("expected");
    const QStringList defaults = {"输出分组1", "输出分组2", "输出分组3", "输出分组4",
                                  "输出分组5", "输出分组6", "输出分组7", "输出分组8"};
    QStringList renamed = defaults;
    renamed[2] = "大厅";
    QTest::newRow("match") << defaults << "输出分组3"
                           << "大厅" << renamed;
    QTest::newRow("no match") << defaults << "输出分组9"
                              << "大厅" << defaults;
    QStringList twins = defaults;
    twins[1] = "同名";
    twins[5] = "同名";
    QStringList twinsAfter = twins;
    twinsAfter[1] = "新名";
    // When two buttons share a name only the first is renamed: index 1 changes and index 5 keeps
    // the old text.
    QTest::newRow("first of two") << twins << "同名"
                                  << "新名" << twinsAfter;
}

void TestTopBar::renameGroupButton()
{
    QFETCH(QStringList, start);
    QFETCH(QString, oldText);
    QFETCH(QString, newText);
    QFETCH(QStringList, expected);
    OutputGroupWidget bar;
    for (int i = 0; i < 8; ++i)
        bar.butList.at(i)->setText(start.at(i));
    bar.renameGroupButton(oldText, newText);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(bar.butList.at(i)->text(), expected.at(i));
}

void TestTopBar::splitDrawing()
{
    SplitWindowModeWidget widget;
    widget.resize(104, 84);
    QCOMPARE(widget.layoutMode(), QStringLiteral("1x1"));
    // grab() renders the widget without showing it. Both samples near the centre are plain fill,
    // so a dark pixel found later comes from the split.
    const QImage plain = widget.grab().toImage();
    QCOMPARE(plain.pixelColor(50, 40), QColor(216, 216, 216));
    QCOMPARE(plain.pixelColor(60, 50), QColor(216, 216, 216));

    widget.setLayoutMode("2x2");
    const QImage split = widget.grab().toImage();
    // Dashed: somewhere on the middle column there is a dark pixel.
    bool dark = false;
    // A single sample could fall in a gap between dashes, so the column is searched, leaving out
    // its ends where a border could be mistaken for the line.
    for (int y = 5; y < 78 && !dark; ++y)
        dark = split.pixelColor(50, y).lightness() < 128;
    QVERIFY(dark);
}

void TestTopBar::layoutsReloadAfterTheDialogSaves()
{
    // The tool bar is the split-window dialog's peer: what the dialog stores reaches its buttons.
    writeLayouts({"A", "B", "C", "D"}, {"1x1", "2x2", "3x3", "4x4"});
    TopToolbarWidget bar;
    writeLayouts({"甲", "乙", "丙", "丁"}, {"1x2", "2x1", "2x2", "3x3"});
    // Calling through the interface proves that the bar overrides the peer's method, which is how
    // the dialog reaches it.
    SplitWindowModePeer *peer = &bar;
    peer->refreshLayoutNames();
    QCOMPARE(bar.butList.at(TopToolbarWidget::Layout2)->text(), QStringLiteral("乙"));
    QCOMPARE(bar.butList.at(TopToolbarWidget::Layout4)->toolTip(), QStringLiteral("3x3"));
}

QTEST_MAIN(TestTopBar)
#include "tst_topbar.moc"
