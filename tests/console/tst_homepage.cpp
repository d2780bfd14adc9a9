// Home page: group switching with its default screens and layout button, the
// tool-bar actions, the wall editor's calls, and the first-show search, checked in
// the models and in what the link sends (fake nodes for the first show).
#include "broadcastingwindow.h"
#include "fakenode.h"
#include "faketime.h"
#include "fhelper.h"
#include "homepagewidget.h"
#include "messagecatcher.h"
#include "mleftwidget.h"
#include "minputlistwidget.h"
#include "mpreviewlistwidget.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "msencelistwidget.h"
#include "msencemanage.h"
#include "msubcardmanage.h"
#include "outputgroupwidget.h"
#include "preview/previewrenderer.h"
#include "previewcontrolwidget.h"
#include "sendrecorder.h"
#include "toptoolbarwidget.h"
#include "udpcommunication.h"
#include "protocol/wallcommands.h"
#include "wallhost.h"

#include <QGraphicsView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const char kDecoder[] = "127.0.0.4";

void setWall(int group, int id, const QString &bindIp)
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    SCREEN_MAP_CONF wall = model->getGroupSpliceWallConf(group);
    wall.nSpliceUuid = id;
    wall.nBindIp = bindIp;
    model->setSpliceWallConf(group, wall);
}

void setModes(int group, const QString &screenMode, const QString &splitMode)
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    model->setScreenMode(group, model->getScreenModeIndex(group), screenMode);
    model->setSplitWindowMode(group, model->getScreenModeIndex(group), splitMode);
}

QString splitMode(int group)
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    return model->getSplitWindowMode(group, model->getScreenModeIndex(group));
}

int checkedLayoutButton(TopToolbarWidget *bar)
{
    for (int i = TopToolbarWidget::Layout1; i <= TopToolbarWidget::Layout4; ++i) {
        if (bar->butList.at(i)->isChecked())
            return i;
    }
    return -1;
}

// An input of the tree dropped on a tile, as a drag from the tree delivers it.
bool dropInput(QWidget *tile, int card)
{
    QMimeData mime;
    mime.setData(QLatin1String(WallMime::InputListMime), QByteArray::number(card));
    const QPoint at = tile->rect().center();
    QDragEnterEvent enter(at, Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &enter);
    QDragMoveEvent move(at, Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &move);
    QDropEvent drop(at, Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

} // namespace

class TestHomePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void groupSwitchBuildsTheGrid();
    void layoutButtonOfTheGroup_data();
    void layoutButtonOfTheGroup();
    void matrixModeRestoresTheLayout();
    void matrixModeLeftInAnotherGroup();
    void pollingGroupDisablesControls();
    void switchAllWithoutInput();
    void switchAllWhileItWaits_data();
    void switchAllWhileItWaits();
    void refreshAsksForWindows();
    void clearScreenAsksFirst_data();
    void clearScreenAsksFirst();
    void previewButtonToggles();
    void englishButtonSize();
    void wallEditorResize();
    void firstShowSearchesAndSelectsGroupOne();
    void tileTitleFollowsTheTree();

private:
    HomePageWidget *home = nullptr;
    QTemporaryDir m_dir;
};

void TestHomePage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
    if (FakeNetwork::isIsolated())
        UdpCommunication::getInstance()->udpBind(QStringLiteral("127.0.0.1"));
    home = HomePageWidget::getInstance();
}

void TestHomePage::cleanupTestCase()
{
    HomePageWidget::resetInstance();
}

// A 2x3 group: six screens of its wall record's size, numbered from the first index
// of its screen-mode key, drawn by the wall view and asked for their windows.
void TestHomePage::groupSwitchBuildsTheGrid()
{
    setWall(3, 600003, QLatin1String(kDecoder));
    setModes(3, QStringLiteral("2x3"), QStringLiteral("1x1"));
    SendRecorder sends;
    home->switchScreenGroup(3);
    QCOMPARE(home->curGroupIndex, 3);
    QVERIFY(home->outputGroupWidget()->butList.at(2)->isChecked());

    const SCREEN_GROUP_CONF group = MScreenGroupManage::getInstance()->getGroupConf(3);
    QCOMPARE(group.screenMap.keys(), (QList<int>{0, 1, 2, 3, 4, 5}));
    for (int i = 0; i < 6; ++i) {
        const SCREEN_CONF s = group.screenMap.value(i);
        QCOMPARE(QPoint(s.nX, s.nY), QPoint((i % 3) * 1920, (i / 3) * 1080));
        QCOMPARE(s.nOutPutIp, QLatin1String(kDecoder));
    }
    QCOMPARE(home->screenViewWidget()->getScreenList().size(), 6);
    QCOMPARE(home->screenViewWidget()->m_curGroupIndex, 3);
    QCOMPARE(sends.texts(QLatin1String(kDecoder), 41234).count(WallCommands::getWindows(600003)), 6);
    QCOMPARE(sends.texts(QLatin1String(kDecoder), 41234).first(), WallCommands::getSceneNames(600003));

    // After a scene call the group is shown again without asking for its names.
    sends.clear();
    emit home->senceListWidget()->sceneCalled(3);
    QVERIFY(!sends.texts().contains(WallCommands::getSceneNames(600003)));
    QCOMPARE(sends.texts().count(WallCommands::getWindows(600003)), 6);

    // A number outside 1..34 keeps the group and still rebuilds it.
    setModes(3, QStringLiteral("1x2"), QStringLiteral("1x1"));
    sends.clear();
    home->switchOutputGroup(35);
    QCOMPARE(home->curGroupIndex, 3);
    QCOMPARE(MScreenGroupManage::getInstance()->getGroupConf(3).screenMap.size(), 2);
    QCOMPARE(sends.texts(QLatin1String(kDecoder), 41234).count(WallCommands::getWindows(600003)), 2);

    // No screen for a layout that is not a number.
    setModes(3, QStringLiteral("abc"), QStringLiteral("1x1"));
    home->switchScreenGroup();
    QVERIFY(MScreenGroupManage::getInstance()->getGroupConf(3).screenMap.isEmpty());
    QVERIFY(home->screenViewWidget()->getScreenList().isEmpty());
}

void TestHomePage::layoutButtonOfTheGroup_data()
{
    QTest::addColumn<QStringList>("layouts"); // saved "LayoutMode" of buttons 3..6, none when empty
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("after");
    const QStringList none;
    const QStringList saved = {"1x2", "2x2", "3x4", "1x1"};
    QTest::newRow("default texts: 3x3") << none << "3x3" << int(TopToolbarWidget::Layout3) << "3x3";
    QTest::newRow("default texts: 4x4") << none << "4x4" << int(TopToolbarWidget::Layout4) << "4x4";
    QTest::newRow("default texts: no match") << none << "5x5" << int(TopToolbarWidget::Layout1) << "1x1";
    QTest::newRow("saved: first match wins") << saved << "1x1" << int(TopToolbarWidget::Layout4) << "1x1";
    QTest::newRow("saved: 3x4") << saved << "3x4" << int(TopToolbarWidget::Layout3) << "3x4";
    QTest::newRow("saved: no match takes layout one") << saved << "4x4" << int(TopToolbarWidget::Layout1) << "1x2";
}

void TestHomePage::layoutButtonOfTheGroup()
{
    QFETCH(QStringList, layouts);
    QFETCH(QString, stored);
    QFETCH(int, button);
    QFETCH(QString, after);
    TopToolbarWidget *bar = home->topToolbarWidget();
    for (int i = 0; i < 4; ++i)
        bar->butList.at(TopToolbarWidget::Layout1 + i)->setProperty("LayoutMode", layouts.value(i));
    setModes(6, QStringLiteral("1x1"), stored);
    home->switchOutputGroup(6);
    QCOMPARE(checkedLayoutButton(bar), button);
    QCOMPARE(splitMode(6), after);
    for (int i = 0; i < 4; ++i)
        bar->butList.at(TopToolbarWidget::Layout1 + i)->setProperty("LayoutMode", QVariant());
}

void TestHomePage::matrixModeRestoresTheLayout()
{
    setModes(2, QStringLiteral("1x2"), QStringLiteral("2x2"));
    home->switchScreenGroup(2);
    const QList<QPushButton *> buttons = home->topToolbarWidget()->butList;
    QPushButton *matrix = buttons.at(TopToolbarWidget::MatrixMode);
    QTest::mouseClick(buttons.at(TopToolbarWidget::FullScreen), Qt::LeftButton);
    QVERIFY(FHelper::bFullScreenMode);
    QVERIFY(!buttons.at(TopToolbarWidget::SwitchAll)->isEnabled());

    QTest::mouseClick(matrix, Qt::LeftButton);
    QVERIFY(bMatrixMode);
    QVERIFY(!FHelper::bFullScreenMode);
    QCOMPARE(splitMode(2), QStringLiteral("1x1"));
    QCOMPARE(home->savedSplitWindowMode(), QStringLiteral("2x2"));
    QVERIFY(buttons.at(TopToolbarWidget::SwitchAll)->isEnabled());
    for (int i = TopToolbarWidget::FullScreen; i <= TopToolbarWidget::Layout4; ++i) {
        QVERIFY2(!buttons.at(i)->isChecked(), qPrintable(buttons.at(i)->text()));
        QVERIFY2(!buttons.at(i)->isEnabled(), qPrintable(buttons.at(i)->text()));
    }
    // Group switches leave the forced layout alone.
    home->switchScreenGroup(2);
    QCOMPARE(splitMode(2), QStringLiteral("1x1"));
    QCOMPARE(checkedLayoutButton(home->topToolbarWidget()), -1);

    QTest::mouseClick(matrix, Qt::LeftButton);
    QVERIFY(!bMatrixMode);
    QCOMPARE(splitMode(2), QStringLiteral("2x2"));
    QVERIFY(!buttons.at(TopToolbarWidget::SwitchAll)->isEnabled());
    for (int i = TopToolbarWidget::FullScreen; i <= TopToolbarWidget::Layout4; ++i)
        QVERIFY(buttons.at(i)->isEnabled());
}

// Matrix mode switched on in one group and off in another: the layout goes back to
// the group it was taken from; the other group keeps its own.
void TestHomePage::matrixModeLeftInAnotherGroup()
{
    setModes(2, QStringLiteral("1x1"), QStringLiteral("3x3"));
    setModes(5, QStringLiteral("1x1"), QStringLiteral("4x4"));
    home->switchScreenGroup(2);
    QPushButton *matrix = home->topToolbarWidget()->butList.at(TopToolbarWidget::MatrixMode);
    QTest::mouseClick(matrix, Qt::LeftButton);
    QCOMPARE(splitMode(2), QStringLiteral("1x1"));
    home->switchScreenGroup(5);
    QTest::mouseClick(matrix, Qt::LeftButton);
    QVERIFY(!bMatrixMode);
    QCOMPARE(splitMode(2), QStringLiteral("3x3"));
    QCOMPARE(splitMode(5), QStringLiteral("4x4"));
}

void TestHomePage::pollingGroupDisablesControls()
{
    MSenceManage::getInstance()->setGroupPolling(4, true);
    home->switchOutputGroup(4);
    QVERIFY(!home->topToolbarWidget()->isEnabled());
    QVERIFY(!home->screenViewWidget()->graphicsView()->isEnabled());
    QVERIFY(!home->senceListWidget()->listWidget()->isEnabled());
    QVERIFY(!home->senceListWidget()->callButton()->isEnabled());

    // A click of the output-group bar re-evaluates it.
    QTest::mouseClick(home->outputGroupWidget()->butList.at(4), Qt::LeftButton);
    QCOMPARE(home->curGroupIndex, 5);
    QVERIFY(home->topToolbarWidget()->isEnabled());
    QVERIFY(home->screenViewWidget()->graphicsView()->isEnabled());
    QVERIFY(home->senceListWidget()->listWidget()->isEnabled());
    MSenceManage::getInstance()->setGroupPolling(4, false);
}

void TestHomePage::switchAllWithoutInput()
{
    setWall(1, 600001, QLatin1String(kDecoder));
    setModes(1, QStringLiteral("1x2"), QStringLiteral("1x1"));
    home->switchScreenGroup(1);
    QPushButton *matrix = home->topToolbarWidget()->butList.at(TopToolbarWidget::MatrixMode);
    QTest::mouseClick(matrix, Qt::LeftButton);
    MessageCatcher catcher;
    SendRecorder sends;
    QTest::mouseClick(home->topToolbarWidget()->butList.at(TopToolbarWidget::SwitchAll), Qt::LeftButton);
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("请选中要切换的输入源"));
    QCOMPARE(catcher.lastNoticeKind(), 1);
    QVERIFY(sends.records.isEmpty());
    QTest::mouseClick(matrix, Qt::LeftButton);
}

void TestHomePage::switchAllWhileItWaits_data()
{
    QTest::addColumn<bool>("pageGoes");
    QTest::newRow("pressed again") << false;
    QTest::newRow("page goes") << true;
}

// "Switch all" pauses after clearing the wall and between its layouts: a second
// press meanwhile starts nothing, and the page (its wall view with it) may go
// meanwhile without being touched again (the sanitizer build reports it if it is).
void TestHomePage::switchAllWhileItWaits()
{
    QFETCH(bool, pageGoes);
    SUB_CARD_CONF input;
    input.nIndexCard = 2;
    input.node_model = QStringLiteral("input");
    input.strName = QStringLiteral("B");
    input.node_ip = QStringLiteral("192.168.1.11");
    input.online = true;
    MSubCardManage::getInstance()->setInputCardConf(input);
    setWall(1, 600001, QLatin1String(kDecoder));
    setModes(1, QStringLiteral("1x2"), QStringLiteral("1x1"));
    home->switchScreenGroup(1);
    QPushButton *matrix = home->topToolbarWidget()->butList.at(TopToolbarWidget::MatrixMode);
    QPushButton *switchAll = home->topToolbarWidget()->butList.at(TopToolbarWidget::SwitchAll);
    matrix->click();
    QVERIFY(switchAll->isEnabled());
    home->leftWidget()->inputListWidget()->treeList()->m_nCurCardIndex = 2;
    QPointer<HomePageWidget> page(home);
    SendRecorder sends;
    int sentBySecondPress = -1;
    // Runs in the first pause, the one after the wall is cleared.
    QTimer::singleShot(0, [&] {
        if (pageGoes) {
            HomePageWidget::resetInstance();
            return;
        }
        const int before = sends.records.size();
        switchAll->click();
        sentBySecondPress = sends.records.size() - before;
    });
    switchAll->click();
    if (pageGoes) {
        QVERIFY(!page);
        QCOMPARE(sends.texts(), QStringList{WallCommands::clearWindows(600001)});
        bMatrixMode = false;
        home = HomePageWidget::getInstance();
        return;
    }
    QCOMPARE(sentBySecondPress, 0);
    // The first press went on to a layout on each of the two screens.
    int layouts = 0;
    for (const QString &text : sends.texts())
        layouts += text.startsWith(QStringLiteral("{SetWindows;600001;192.168.1.11")) ? 1 : 0;
    QCOMPARE(layouts, 2);
    home->leftWidget()->inputListWidget()->treeList()->m_nCurCardIndex = -1;
    matrix->click();
    home->screenViewWidget()->closeAllWindows(1);
}

void TestHomePage::refreshAsksForWindows()
{
    setWall(1, 600001, QLatin1String(kDecoder));
    setModes(1, QStringLiteral("1x1"), QStringLiteral("1x1"));
    home->switchScreenGroup(1);
    SendRecorder sends;
    QTest::mouseClick(home->topToolbarWidget()->butList.at(TopToolbarWidget::Refresh), Qt::LeftButton);
    QCOMPARE(sends.texts(), QStringList{WallCommands::getWindows(600001)});
    QCOMPARE(sends.records.first().address, QLatin1String(kDecoder));
}

void TestHomePage::clearScreenAsksFirst_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("groupChanges");
    QTest::newRow("confirmed") << true << false;
    QTest::newRow("cancelled") << false << false;
    // The question named the group shown when it was asked: another group shown by
    // the time of the answer is not cleared.
    QTest::newRow("confirmed after a group change") << true << true;
}

void TestHomePage::clearScreenAsksFirst()
{
    QFETCH(bool, confirm);
    QFETCH(bool, groupChanges);
    setWall(1, 600001, QLatin1String(kDecoder));
    setWall(2, 600002, QLatin1String(kDecoder));
    setModes(1, QStringLiteral("1x1"), QStringLiteral("1x1"));
    home->switchScreenGroup(1);
    SendRecorder sends;
    QString title;
    QString message;
    answerNextModal([&](QWidget *modal) {
        auto *box = qobject_cast<BroadcastingWindow *>(modal);
        QVERIFY(box);
        title = box->m_strTitle;
        message = box->messageLabel()->text();
        if (groupChanges)
            home->switchScreenGroup(2);
        QTest::mouseClick(confirm ? box->okButton() : box->cancelButton(), Qt::LeftButton);
    });
    MessageCatcher catcher;
    QTest::mouseClick(home->topToolbarWidget()->butList.at(TopToolbarWidget::ClearScreen), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("清屏"));
    QCOMPARE(message, QStringLiteral("确认清除当前分组所有窗口？"));
    if (groupChanges) {
        // The operator learns that the wall was left as it was.
        QCOMPARE(catcher.lastNoticeText(), QStringLiteral("分组已切换，未清屏!"));
        QCOMPARE(catcher.lastNoticeKind(), 1);
    } else {
        QVERIFY(catcher.notices.isEmpty());
    }
    if (groupChanges) {
        QCOMPARE(home->curGroupIndex, 2);
        for (const QString &text : sends.texts()) {
            QVERIFY2(!text.startsWith(QStringLiteral("{SetWindows")), qPrintable(text));
            QVERIFY2(!text.startsWith(QStringLiteral("{SetAudios")), qPrintable(text));
        }
    } else if (confirm) {
        QCOMPARE(sends.texts(QLatin1String(kDecoder), 41234), QStringList{WallCommands::clearWindows(600001)});
        QCOMPARE(sends.texts(QStringLiteral("224.168.1.1"), 41234), QStringList{WallCommands::setAudiosNone(600001)});
    } else {
        QVERIFY(sends.records.isEmpty());
    }
}

void TestHomePage::previewButtonToggles()
{
    QPushButton *button = home->previewButton();
    QCOMPARE(button->objectName(), QStringLiteral("PreviewButton"));
    QCOMPARE(button->text(), QStringLiteral("输入预览"));
    QCOMPARE(button->size(), QSize(100, 30));
    QVERIFY(!home->previewListWidget()->isHidden());
    QVERIFY(home->previewListWidget()->previewLabel()->isHidden());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(home->previewListWidget()->isHidden());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!home->previewListWidget()->isHidden());
}

// The English text needs a wider button.
void TestHomePage::englishButtonSize()
{
    FHelper::nLanguage = 1;
    HomePageWidget::resetInstance();
    home = HomePageWidget::getInstance();
    FHelper::nLanguage = 0;
    QCOMPARE(home->previewButton()->size(), QSize(130, 30));
    HomePageWidget::resetInstance();
    home = HomePageWidget::getInstance();
    QCOMPARE(home->previewButton()->size(), QSize(100, 30));
}

void TestHomePage::wallEditorResize()
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    setWall(1, 600001, QLatin1String(kDecoder));
    setModes(1, QStringLiteral("1x1"), QStringLiteral("1x1"));
    setModes(7, QStringLiteral("1x1"), QStringLiteral("1x1"));
    home->switchScreenGroup(1);

    // Another group: only its layout text changes.
    const QList<int> screens7 = model->getGroupConf(7).screenMap.keys();
    SendRecorder sends;
    home->setGroupWallSize(7, 3, 2);
    QCOMPARE(model->getScreenMode(7, model->getScreenModeIndex(7)), QStringLiteral("3x2"));
    QCOMPARE(model->getGroupConf(7).screenMap.keys(), screens7);
    QVERIFY(sends.records.isEmpty());

    // The shown group is rebuilt and asked for its windows at once.
    home->setGroupWallSize(1, 2, 2);
    QCOMPARE(model->getScreenMode(1, model->getScreenModeIndex(1)), QStringLiteral("2x2"));
    QCOMPARE(model->getGroupConf(1).screenMap.size(), 4);
    QCOMPARE(home->screenViewWidget()->getScreenList().size(), 4);
    QCOMPARE(sends.texts(QLatin1String(kDecoder), 41234).count(WallCommands::getWindows(600001)), 4);
}

// The first show searches both sides 1000 ms later and selects group 1 after another
// 2000 ms, answer or not; a second show before the search ran arms one more search.
void TestHomePage::firstShowSearchesAndSelectsGroupOne()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs the private test network");
    FakeNode output(FakeNode::Output, QStringLiteral("127.0.0.3"));
    FakeNode input(FakeNode::Input, QStringLiteral("127.0.0.5"));
    output.answersDiscovery = false;
    input.answersDiscovery = false;
    QVERIFY2(output.start(), qPrintable(output.errorString()));
    QVERIFY2(input.start(), qPrintable(input.errorString()));

    HomePageWidget::resetInstance();
    home = HomePageWidget::getInstance();
    setWall(1, 600001, QStringLiteral("127.0.0.3"));
    setModes(1, QStringLiteral("1x1"), QStringLiteral("1x1"));
    home->switchScreenGroup(8);
    output.clearReceived();

    FakeTime time;
    SendRecorder sends;
    home->show();
    time.advance(300);
    home->hide();
    home->show();
    QCOMPARE(time.requested, (QList<int>{1000, 1000}));
    time.advance(699);
    QVERIFY(!home->isStarted()); // not before 1000 ms
    QVERIFY(!sends.texts(QString(), 3700).contains(QStringLiteral("FIND_NODE_UNI")));
    time.advance(1);
    QVERIFY(home->isStarted());
    const int firstSearch = sends.texts(QString(), 3700).count(QStringLiteral("FIND_NODE_UNI"));
    QVERIFY(firstSearch >= 1);
    time.advance(300); // the search of the second show
    QVERIFY(sends.texts(QString(), 3700).count(QStringLiteral("FIND_NODE_UNI")) > firstSearch);

    QVERIFY(output.waitForDatagrams(2, 30000, 3700));
    QVERIFY(input.waitForDatagrams(2, 30000, 11));
    QCOMPARE(output.texts(3700), (QList<QByteArray>{"FIND_NODE_UNI", "FIND_NODE_UNI"}));
    QCOMPARE(input.texts(11), (QList<QByteArray>{"FIND_NODE_UNI", "FIND_NODE_UNI"}));
    QCOMPARE(home->curGroupIndex, 8);

    // 2000 ms after the first search.
    time.advance(1699);
    QCOMPARE(home->curGroupIndex, 8);
    time.advance(1);
    QTRY_COMPARE_WITH_TIMEOUT(home->curGroupIndex, 1, 30000);
    QVERIFY(home->outputGroupWidget()->butList.at(0)->isChecked());
    time.advance(300);
    // Each selection asks the wall for its windows and its scene names.
    const QByteArray ask = WallCommands::getWindows(600001).toUtf8();
    const QByteArray names = WallCommands::getSceneNames(600001).toUtf8();
    QTRY_COMPARE_WITH_TIMEOUT(output.texts(41234, QStringLiteral("127.0.0.3")).count(names), 2, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(output.texts(41234, QStringLiteral("127.0.0.3")).count(ask) >= 1, 30000);
    QTest::qWait(300);
    QVERIFY(output.texts(41234, QStringLiteral("127.0.0.3")).count(ask) <= 2);

    // Later shows search no more.
    sends.clear();
    home->hide();
    home->show();
    time.advance(10000);
    QVERIFY(!sends.texts(QString(), 3700).contains(QStringLiteral("FIND_NODE_UNI")));
    QCOMPARE(time.pending(), 0);
    home->hide();
}

// A tile takes the name the input tree shows for its input, at the drop and at every
// rebuild of the tree: a node renamed on the network (its discovery answer carries
// the new name) is titled anew once the refresh shows it in the tree; a node without
// a name is titled by its address, as the tree shows it.
void TestHomePage::tileTitleFollowsTheTree()
{
    if (!FakeNetwork::isIsolated())
        QSKIP("needs the private test network");
    FakeNode input(FakeNode::Input, QStringLiteral("127.0.0.6"));
    input.setField(QStringLiteral("node_name"), QStringLiteral("Lobby"));
    QVERIFY2(input.start(), qPrintable(input.errorString()));

    HomePageWidget::resetInstance();
    home = HomePageWidget::getInstance();
    MInputListWidget *inputs = home->leftWidget()->inputListWidget();
    MPreviewListWidget *strip = home->previewListWidget();
    for (int i = 0; i < 2; ++i)
        strip->addPreviewWidget(new PreviewWidgetRenderer);
    PreviewControlWidget *tile = strip->tiles().at(0);
    PreviewControlWidget *untouched = strip->tiles().at(1);
    const QString noSignal = untouched->m_strTitle;

    auto shownRow = [inputs](const QString &text) {
        return !inputs->treeList()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).isEmpty();
    };
    auto refresh = [&](const QString &shown) {
        inputs->refreshButton()->setEnabled(true);
        QTest::mouseClick(inputs->refreshButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(shownRow(shown), 30000);
    };
    refresh(QStringLiteral("Lobby"));
    const int card = MSubCardManage::getInstance()->inputCardNumbers.value(0, -1);
    QVERIFY(card >= 0);

    QVERIFY(dropInput(tile, card));
    QCOMPARE(tile->m_strTitle, QStringLiteral("Lobby"));

    struct Step
    {
        QString name;  // what the node answers with
        QString shown; // what the tree and the tile then show
    };
    const QList<Step> steps{{QStringLiteral("Hall"), QStringLiteral("Hall")},
                            {QString(), QStringLiteral("127.0.0.6")},
                            {QStringLiteral("Foyer"), QStringLiteral("Foyer")}};
    for (const Step &step : steps) {
        input.setField(QStringLiteral("node_name"), step.name);
        refresh(step.shown);
        QCOMPARE(tile->m_strTitle, step.shown);
        QCOMPARE(untouched->m_strTitle, noSignal);
    }
    // A drop after the rename titles the tile with the tree's name too.
    QVERIFY(dropInput(untouched, card));
    QCOMPARE(untouched->m_strTitle, QStringLiteral("Foyer"));
}

VELKORA_ISOLATED_TEST_MAIN(TestHomePage)
#include "tst_homepage.moc"
