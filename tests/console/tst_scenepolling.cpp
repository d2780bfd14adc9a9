// The scene tour dialog (move with wrap, set, start, stop, the tour file, the filling
// from the wall's scene names) and the yes/no confirmation box.
#include "broadcastingwindow.h"
#include "fakenode.h"
#include "messagecatcher.h"
#include "mscreenviewwidget.h"
#include "msencelistwidget.h"
#include "msencemanage.h"
#include "msubcardmanage.h"
#include "scenefixture.h"
#include "scenepollfile.h"
#include "sendrecorder.h"
#include "timesource.h"
#include "titlebar.h"
#include "udpcommunication.h"

#include <QGraphicsView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {

// Drives the dialog as an operator would and checks the outcome in the table's rows, the caught
// notices, the tour kept in MSenceManage, the datagrams sent and the tour file. Modes 5 and 7 give
// the yes/no box, mode 3 the tour table. Entering mode 3 fills the table at once and may ask the
// wall for its scene names, so the group, the wall, the model and the scene list have to be
// prepared first. The scene model and the UDP link are singletons shared by the dialog and the
// tests, while a SceneFixture is built anew around each test.
const char kPollFile[] = "config/SencePoll_Config.dat";

// check takes a Qt::CheckState value, so a ticked scene is 2 (Qt::Checked), not 1; callers pass 0
// for an unticked one.
SENCE_CONF planScene(int group, int id, const QString &name, int check, int interval)
{
    SENCE_CONF s;
    s.nIndexScreenGroup = group;
    s.id = id;
    s.strName = name;
    s.CheckStatus = check;
    s.pollInterval = interval;
    return s;
}

// Rows as "number:name:interval:checked".
QStringList rows(const QTableWidget *table)
{
    // The tick sits on the item in column 0, beside the number, and is written here as 1 or 0: a
    // ticked scene 3 called Lobby with interval 30 gives "3:Lobby:30:1". The model and the tour
    // file hold 2 for the same tick.
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << QStringLiteral("%1:%2:%3:%4")
                   .arg(table->item(r, 0)->text(), table->item(r, 1)->text(), table->item(r, 2)->text())
                   .arg(table->item(r, 0)->checkState() == Qt::Checked ? 1 : 0);
    return out;
}

// QPushButton::click runs directly connected slots before it returns, so callers can check the
// outcome on the next line; on a disabled button it does nothing. A failed QVERIFY leaves just
// this helper: the test is marked failed, but its body goes on.
void click(BroadcastingWindow &w, const char *button)
{
    QPushButton *b = w.planButton(QLatin1String(button));
    QVERIFY(b);
    b->click();
}

// The fixture's console, calling back into the tour dialog when stopping the tour
// switches the tool bar back on.
struct ReenteringConsole : SceneConsole
{
    // Runs on each setTopToolbarEnabled call, on or off alike, while it is set; an empty function
    // is skipped.
    std::function<void()> onToolbar;
    void setTopToolbarEnabled(bool enabled) override
    {
        // The base goes first, so the callback runs when the fixture's own handling is already
        // done.
        SceneConsole::setTopToolbarEnabled(enabled);
        if (onToolbar)
            onToolbar();
    }
};

} // namespace

// Qt Test runs the private slots as tests, feeding one the rows of the slot with the same name
// plus _data, with init and cleanup around each row. Nothing kept in the fixture carries over from
// one row to the next.
class TestScenePolling : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void confirmationMessage_data();
    void confirmationMessage();
    void confirmationAnswers_data();
    void confirmationAnswers();

    void moveWraps_data();
    void moveWraps();
    void setStoresTourAndFile();
    void setRefusesEmptyTable();
    void setReportsFailedWrite();
    void tourFileRewrittenWhole();
    void startAndStop();
    void startWithNothingTicked();
    void startWithoutBoundDecoder();
    void planButtonRefusedWhileOneRuns();
    void fillFromDecoderReply();
    void fillWithoutReplyKeepsTour();
    void fillWithoutInputs();
    void listGoingDuringFill();

private:
    // A tour dialog with its table filled by hand (no input node: the filling adds nothing).
    void fillTable(BroadcastingWindow &w, const QList<SENCE_CONF> &scenes);

    // Owned here: made in init, deleted in cleanup, null between tests. The windows get f->list as
    // a plain pointer, so the fixture has to outlive them.
    SceneFixture *f = nullptr;
};

void TestScenePolling::init()
{
    f = new SceneFixture;
}

// Runs even when a failed check made the test return early, which is why the delete stands here
// and not at the end of the tests. The test's local windows are destroyed by then, so they no
// longer refer to the fixture's list.
void TestScenePolling::cleanup()
{
    delete f;
    f = nullptr;
}

void TestScenePolling::fillTable(BroadcastingWindow &w, const QList<SENCE_CONF> &scenes)
{
    // The list has to be known before setMode, because entering mode 3 starts the filling.
    w.setSceneList(f->list);
    w.setMode(3, QStringLiteral("场景轮巡设置"));
    // Rows are appended in the order given, so the scene at index i lands in row i, and the tick
    // goes to the row just added. A CheckStatus other than Qt::Checked counts as unticked.
    for (const SENCE_CONF &s : scenes) {
        w.addTableRow({QString::number(s.id), s.strName, QString::number(s.pollInterval)}, true);
        w.tableWidget()
            ->item(w.tableWidget()->rowCount() - 1, 0)
            ->setCheckState(s.CheckStatus == Qt::Checked ? Qt::Checked : Qt::Unchecked);
    }
}

// The two modes differ for an empty text: mode 5 clears the label, mode 7 leaves what it showed.
void TestScenePolling::confirmationMessage_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("mode 5") << 5 << "确认删除已选定场景?"
                            << "确认删除已选定场景?";
    QTest::newRow("mode 5, empty") << 5 << ""
                                   << "";
    QTest::newRow("mode 7") << 7 << "确认覆盖已有场景?"
                            << "确认覆盖已有场景?";
    QTest::newRow("mode 7, empty keeps the label") << 7 << ""
                                                   << "earlier";
}

void TestScenePolling::confirmationMessage()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    BroadcastingWindow w;
    w.setMode(mode, QStringLiteral("场景删除"));
    QCOMPARE(w.windowTitle(), QStringLiteral("场景删除"));
    // The message modes build no table, so the pointer is null.
    QVERIFY(!w.tableWidget());
    // A first text is set so that the outcome of an empty one can be told apart: an empty label
    // means it was replaced, "earlier" means the call was ignored.
    w.setMessage(QStringLiteral("earlier"));
    w.setMessage(text);
    QCOMPARE(w.messageLabel()->text(), shown);
    QVERIFY(!w.bAccepted);
}

void TestScenePolling::confirmationAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("ok") << "ok" << true;
    QTest::newRow("cancel") << "cancel" << false;
    QTest::newRow("title bar close") << "close" << false;
}

void TestScenePolling::confirmationAnswers()
{
    QFETCH(QString, how);
    QFETCH(bool, accepted);
    BroadcastingWindow w;
    w.setMode(5, QStringLiteral("清屏"));
    // Has to be registered before exec, which does not return until the box is closed; the
    // function is then handed the open box.
    answerNextModal([how](QWidget *modal) {
        auto *box = qobject_cast<BroadcastingWindow *>(modal);
        if (how == QLatin1String("ok"))
            box->okButton()->click();
        else if (how == QLatin1String("cancel"))
            box->cancelButton()->click();
        else
            emit box->m_titleBar->send_close();
        // A second click during the fade-out changes nothing.
        box->okButton()->click();
    });
    w.exec();
    QCOMPARE(w.bAccepted, accepted);
    // The button stays off once an answer is given, so after a cancel the late OK click cannot
    // turn bAccepted to true.
    QVERIFY(!w.okButton()->isEnabled());
}

// A move past either end is a rotation, not a swap of the end rows: with A, B, C, moving A up
// gives B, C, A, where a swap would give C, B, A. current is the row expected to be current
// afterwards and moved the scene number in it, so the current row follows the moved scene.
void TestScenePolling::moveWraps_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("moved");
    // Scene 1 is ticked: the tick travels with the row.
    QTest::newRow("first up goes last") << true << 0 << QStringList{"2:B:0:0", "3:C:0:0", "1:A:0:1"} << 2 << "1";
    QTest::newRow("last down goes first") << false << 2 << QStringList{"3:C:0:0", "1:A:0:1", "2:B:0:0"} << 0 << "3";
    QTest::newRow("middle up") << true << 1 << QStringList{"2:B:0:0", "1:A:0:1", "3:C:0:0"} << 0 << "2";
    QTest::newRow("first down") << false << 0 << QStringList{"2:B:0:0", "1:A:0:1", "3:C:0:0"} << 1 << "1";
    QTest::newRow("nothing selected") << true << -1 << QStringList{"1:A:0:1", "2:B:0:0", "3:C:0:0"} << -1 << "";
}

void TestScenePolling::moveWraps()
{
    QFETCH(bool, up);
    QFETCH(int, row);
    QFETCH(QStringList, after);
    QFETCH(int, current);
    QFETCH(QString, moved);
    BroadcastingWindow w;
    fillTable(w, {planScene(1, 1, "A", Qt::Checked, 0), planScene(1, 2, "B", 0, 0), planScene(1, 3, "C", 0, 0)});
    // Clears a selection the filling may have left, so that the row value -1 really starts with
    // nothing selected.
    w.tableWidget()->clearSelection();
    if (row >= 0)
        w.tableWidget()->selectRow(row);
    click(w, up ? "moveUpBut" : "moveDownBut");
    QCOMPARE(rows(w.tableWidget()), after);
    // With nothing selected, the unchanged order is the whole check.
    if (current >= 0) {
        QCOMPARE(w.tableWidget()->currentRow(), current);
        QCOMPARE(w.tableWidget()->item(current, 0)->text(), moved);
    }
}

// Ticked rows 2 and 4 take the spin box's interval, the others "0"; the tour goes to
// the scene model and the file, one entry per group with tour scenes.
void TestScenePolling::setStoresTourAndFile()
{
    MessageCatcher catcher;
    f->console.group = 1;
    // Group 3 already has a tour: it stays in the file.
    MSenceManage::getInstance()->setPlanScene(3, planScene(3, 40, "Yard", Qt::Checked, 9));
    BroadcastingWindow w;
    fillTable(w, {planScene(1, 3, "Lobby", 0, 0), planScene(1, 5, "Hall", 0, 0), planScene(1, 6, "Gate", 0, 0),
                  planScene(1, 8, "Dock", 0, 0)});
    // Rows count from 0, so these are scenes 3 and 6.
    for (int r : {0, 2})
        w.tableWidget()->item(r, 0)->setCheckState(Qt::Checked);
    w.intervalSpinBox()->setValue(30);
    click(w, "setEditBut");
    QCOMPARE(rows(w.tableWidget()), (QStringList{"3:Lobby:30:1", "5:Hall:0:0", "6:Gate:30:1", "8:Dock:0:0"}));
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("场景轮巡设置成功!"));
    // Kind 0 goes with a success; the refusals and the failed write below expect 1.
    QCOMPARE(catcher.lastNoticeKind(), 0);

    // Unticked scenes are kept in the model too, with interval 0, so all four come back in table
    // order.
    const QList<SENCE_CONF> plan = MSenceManage::getInstance()->getPlanScenes(1);
    QCOMPARE(plan.size(), 4);
    QCOMPARE(plan.at(0).pollInterval, 30);
    QCOMPARE(plan.at(1).pollInterval, 0);
    QCOMPARE(plan.at(1).CheckStatus, int(Qt::Unchecked));
    QCOMPARE(plan.at(2).CheckStatus, int(Qt::Checked));

    // Opened after the click, so it reads what the dialog has written.
    QSettings s(QString::fromLatin1(kPollFile), QSettings::IniFormat);
    // Two entries: group 1 as just set, then group 3.
    QCOMPARE(s.beginReadArray("SencePollConfig"), 2);
    s.setArrayIndex(0);
    // Scenes are joined by ';' and their fields by '#'. In the first one 3 is the scene number, 2
    // the Qt::Checked value, 30 the interval and the final 1 the group. The fourth and fifth
    // fields read the same for group 3 below, where the final field is 3.
    QCOMPARE(s.value("SenceData").toString(),
             QStringLiteral("3#Lobby#2#预案组1#1#30#1;5#Hall#0#预案组1#1#0#1;6#Gate#2#预案组1#1#30#1;"
                            "8#Dock#0#预案组1#1#0#1"));
    s.setArrayIndex(1);
    QCOMPARE(s.value("SenceData").toString(), QStringLiteral("40#Yard#2#预案组1#1#9#3"));
    // The array has to be closed before s is passed on, otherwise keys would be looked up below
    // SencePollConfig.
    s.endArray();

    // What the home page reads at the next start is the tour as set.
    MSenceManage::resetInstance();
    // The model was reset just before, so what comes back stems from the file and not from memory.
    ScenePollFile::read(s, *MSenceManage::getInstance());
    QStringList readBack;
    for (const SENCE_CONF &c : MSenceManage::getInstance()->getPlanScenes(1))
        readBack << QStringLiteral("%1:%2:%3:%4").arg(c.id).arg(c.strName).arg(c.pollInterval).arg(c.CheckStatus);
    QCOMPARE(readBack, (QStringList{"3:Lobby:30:2", "5:Hall:0:0", "6:Gate:30:2", "8:Dock:0:0"}));
    QCOMPARE(MSenceManage::getInstance()->getPlanScenes(3).size(), 1);
    // Nothing goes to the decoder.
    QCOMPARE(w.tableWidget()->rowCount(), 4);
}

// There are two refusals, each with its own notice: no row at all, and rows without a tick. The
// refusal comes before any change: the second table keeps its interval 7 instead of getting 0, and
// neither the model nor the file receives a tour.
void TestScenePolling::setRefusesEmptyTable()
{
    MessageCatcher catcher;
    {
        BroadcastingWindow w;
        fillTable(w, {});
        click(w, "setEditBut");
        QCOMPARE(catcher.lastNoticeText(), QStringLiteral("表格数据为空!"));
        QCOMPARE(catcher.lastNoticeKind(), 1);
    }
    BroadcastingWindow w;
    fillTable(w, {planScene(1, 3, "Lobby", 0, 7)});
    click(w, "setEditBut");
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("请至少勾选一个节点!"));
    QCOMPARE(rows(w.tableWidget()), QStringList{"3:Lobby:7:0"});
    QVERIFY(MSenceManage::getInstance()->getPlanScenes(1).isEmpty());
    QVERIFY(!QFile::exists(QString::fromLatin1(kPollFile)));
}

// A tour that could not be stored is lost at the next start: the operator is told
// which file failed instead of being told that it was set.
void TestScenePolling::setReportsFailedWrite()
{
    MessageCatcher catcher;
    QVERIFY(QDir().mkpath(QString::fromLatin1(kPollFile))); // a folder where the file should be
    BroadcastingWindow w;
    fillTable(w, {planScene(1, 3, "Lobby", Qt::Checked, 0)});
    w.intervalSpinBox()->setValue(20);
    click(w, "setEditBut");
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("配置文件保存失败: config/SencePoll_Config.dat"));
    QCOMPARE(catcher.lastNoticeKind(), 1);
    // Looks through all the notices, since a success shown ahead of the failure would not be the
    // last one.
    for (const MessageCatcher::Notice &n : catcher.notices)
        QVERIFY(n.text != QStringLiteral("场景轮巡设置成功!"));
    // The tour holds for this run.
    QCOMPARE(MSenceManage::getInstance()->getPlanScenes(1).value(0).pollInterval, 20);
    // rmdir removes a folder only when it is empty, so this also shows that nothing was written
    // inside; it frees the path for the tests that follow.
    QVERIFY(QDir().rmdir(QString::fromLatin1(kPollFile)));
}

// Entries left from a longer tour do not survive; names from the decoder cannot
// break the entry's fields.
void TestScenePolling::tourFileRewrittenWhole()
{
    {
        // The block ends this QSettings object, whose destructor writes the five old entries to
        // disk before the tour is saved over them.
        QSettings s(QString::fromLatin1(kPollFile), QSettings::IniFormat);
        s.beginWriteArray("SencePollConfig");
        for (int i = 0; i < 5; ++i) {
            s.setArrayIndex(i);
            s.setValue("SenceData", QStringLiteral("%1#old#0#预案组1#1#0#%1").arg(i + 1));
        }
        s.endArray();
    }
    MSenceManage::getInstance()->setPlanScene(2, planScene(2, 7, "a#b;c", Qt::Checked, 15));
    // A static call: it saves the tours held in the model and needs no dialog.
    BroadcastingWindow::saveSencePollConfig();
    QSettings s(QString::fromLatin1(kPollFile), QSettings::IniFormat);
    QCOMPARE(s.beginReadArray("SencePollConfig"), 1);
    s.setArrayIndex(0);
    const QString entry = s.value("SenceData").toString();
    // '#' and ';' are the file's separators, so each becomes a space inside a name: a#b;c turns
    // into a b c, and the entry still splits into seven fields.
    QCOMPARE(entry, QStringLiteral("7#a b c#2#预案组1#1#15#2"));
    QCOMPARE(entry.split('#').size(), 7);
    s.endArray();
    // INI arrays are numbered from 1, so this is the second of the old entries. The array size
    // alone would not reveal it, as a size of 1 merely hides later keys.
    QVERIFY(!s.contains("SencePollConfig/2/SenceData"));
}

void TestScenePolling::startAndStop()
{
    MessageCatcher catcher;
    f->console.group = 2;
    SceneFixture::setWall(2, 0, 7, "127.0.0.5");
    SendRecorder sent;
    // Set beforehand so that the start has something to clear.
    UdpCommunication::getInstance()->bRoundBusy = true;
    BroadcastingWindow w;
    fillTable(w, {planScene(2, 3, "Lobby", Qt::Checked, 30), planScene(2, 4, "Hall", 0, 0),
                  planScene(2, 9, "Gate", Qt::Checked, 30)});
    sent.clear(); // the scene names asked for while filling
    click(w, "startPollBut");
    // Wall 7, interval 30, then the ticked scenes: 3 and 9 are sent, the unticked 4 is left out.
    QCOMPARE(sent.texts("127.0.0.5", 41234), QStringList{"{SetScenesPolling;7;30;3,9}"});
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("场景轮巡启动成功!"));
    QVERIFY(!UdpCommunication::getInstance()->bRoundBusy);
    QVERIFY(!w.planButton("startPollBut")->isEnabled());
    QVERIFY(MSenceManage::getInstance()->isGroupPolling(2));
    // A running tour locks the scene list, the call button and the view, while the round button
    // stays usable.
    QVERIFY(!f->list->listWidget()->isEnabled());
    QVERIFY(!f->list->callButton()->isEnabled());
    QVERIFY(f->list->roundButton()->isEnabled());
    QVERIFY(!f->view->graphicsView()->isEnabled());

    // A tour report switched the tool bar off too; stopping brings everything back.
    f->console.toolbarEnabled = false;
    sent.clear();
    click(w, "stopPollBut");
    // Stopping uses the same command with interval 0 and no scenes.
    QCOMPARE(sent.texts("127.0.0.5", 41234), QStringList{"{SetScenesPolling;7;0}"});
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("场景轮巡停止成功!"));
    QVERIFY(w.planButton("startPollBut")->isEnabled());
    QVERIFY(!MSenceManage::getInstance()->isGroupPolling(2));
    QVERIFY(f->list->listWidget()->isEnabled());
    QVERIFY(f->list->callButton()->isEnabled());
    QVERIFY(f->view->graphicsView()->isEnabled());
    QVERIFY(f->console.toolbarEnabled);
}

// A tour button pressed while another button's handler runs (here from a page it
// calls) starts nothing.
void TestScenePolling::planButtonRefusedWhileOneRuns()
{
    SceneFixture::setWall(1, 0, 7, "127.0.0.5");
    ReenteringConsole console;
    console.list = f->list;
    SendRecorder sent;
    BroadcastingWindow w;
    fillTable(w, {planScene(1, 3, "Lobby", Qt::Checked, 30)});
    click(w, "startPollBut");
    sent.clear();
    // -1 means the callback never ran, so the 0 checked later shows both that the nested click
    // happened and that it sent nothing.
    int sentMeanwhile = -1;
    // Runs inside the stop handler. A start let through here would send a second command and could
    // leave the group polling after the stop.
    console.onToolbar = [&] {
        const int before = sent.records.size();
        click(w, "startPollBut");
        sentMeanwhile = sent.records.size() - before;
    };
    click(w, "stopPollBut");
    // The callback refers to w and sent, which are destroyed before console, so it is taken out
    // while they still exist.
    console.onToolbar = nullptr;
    QCOMPARE(sentMeanwhile, 0);
    QCOMPARE(sent.texts(), QStringList{"{SetScenesPolling;7;0}"});
    QVERIFY(!MSenceManage::getInstance()->isGroupPolling(1));
    QVERIFY(w.planButton("startPollBut")->isEnabled());
}

void TestScenePolling::startWithNothingTicked()
{
    MessageCatcher catcher;
    SceneFixture::setWall(1, 0, 7, "127.0.0.5");
    SendRecorder sent;
    UdpCommunication::getInstance()->bRoundBusy = true;
    BroadcastingWindow w;
    fillTable(w, {planScene(1, 3, "Lobby", 0, 0)});
    // Drops what the filling sent, so that a record found later can only come from the start
    // button.
    sent.clear();
    click(w, "startPollBut");
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("请至少勾选一个节点!"));
    QVERIFY(sent.records.isEmpty());
    // The reports are followed again all the same.
    QVERIFY(!UdpCommunication::getInstance()->bRoundBusy);
    QVERIFY(w.planButton("startPollBut")->isEnabled());
    QVERIFY(!MSenceManage::getInstance()->isGroupPolling(1));
}

// With no address for the wall, start and stop still switch the group's state and the lock on the
// list; just the sending falls away. The recorder is not cleared after the filling, so the check
// also covers the request for scene names.
void TestScenePolling::startWithoutBoundDecoder()
{
    MessageCatcher catcher;
    SceneFixture::setWall(1, 0, 7, QString());
    SendRecorder sent;
    BroadcastingWindow w;
    fillTable(w, {planScene(1, 3, "Lobby", Qt::Checked, 0)});
    click(w, "startPollBut");
    QVERIFY(sent.records.isEmpty());
    QVERIFY(MSenceManage::getInstance()->isGroupPolling(1));
    QVERIFY(!f->list->listWidget()->isEnabled());
    click(w, "stopPollBut");
    QVERIFY(sent.records.isEmpty());
    QVERIFY(f->list->listWidget()->isEnabled());
}

// The dialog asks the wall for its scenes: tour scenes the decoder no longer has go,
// the others are listed with their ticks; a running tour leaves start off.
void TestScenePolling::fillFromDecoderReply()
{
    // Without an input card the filling leaves the table empty, as fillWithoutInputs shows.
    MSubCardManage::getInstance()->inputCardNumbers = {1};
    UdpCommunication *link = UdpCommunication::getInstance();
    link->udpBind(QStringLiteral("127.0.0.1"));
    QVERIFY(link->isBound());
    FakeNode decoder(FakeNode::Output, QStringLiteral("127.0.0.2"));
    QVERIFY2(decoder.start(), qPrintable(decoder.errorString()));
    decoder.addHandler([](FakeNode &node, const FakeDatagram &d) {
        if (!d.bytes.startsWith("{GetSceneNames;7;"))
            return false;
        // Scene 4 is missing from the answer, which is what takes it out of the tour below.
        node.reply(d, QByteArray("{GetSceneNames;7;3,Lobby;5,Hall}"));
        return true;
    });
    // A stranger answering for the same wall is not believed.
    FakeNode stranger(FakeNode::Output, QStringLiteral("127.0.0.3"));
    QVERIFY2(stranger.start(), qPrintable(stranger.errorString()));

    f->console.group = 1;
    SceneFixture::setWall(1, VWP::SPLICESCREEN, 7, "224.168.1.1", {"127.0.0.2"});
    MSenceManage *scenes = MSenceManage::getInstance();
    scenes->setPlanScene(1, planScene(1, 3, "Lobby", Qt::Checked, 20));
    scenes->setPlanScene(1, planScene(1, 4, "Gone", Qt::Checked, 20));
    scenes->setPlanScene(1, planScene(1, 5, "Hall", 0, 0));
    // Set before the dialog opens, so that it comes up with the start button off.
    scenes->setGroupPolling(1, true);
    // An empty scene list for wall 7, sent ahead of the request. Were it believed, all three tour
    // scenes would be dropped.
    stranger.sendFrom(41234, QHostAddress("127.0.0.1"), 41234, "{GetSceneNames;7;}");

    link->replyWaitPauses = 600; // the decoder answers; only a busy machine delays it
    BroadcastingWindow w;
    w.setSceneList(f->list);
    w.setMode(3, QStringLiteral("场景轮巡设置"));
    QCOMPARE(decoder.texts(41234), QList<QByteArray>{"{GetSceneNames;7;}"});
    QCOMPARE(rows(w.tableWidget()), (QStringList{"3:Lobby:20:1", "5:Hall:0:0"}));
    QCOMPARE(scenes->getDeviceSceneIds(1), (QList<int>{3, 5}));
    QVERIFY(!w.planButton("startPollBut")->isEnabled());
    // The list shows the decoder's scenes.
    QCOMPARE(f->list->listWidget()->count(), 2);
}

// Silence is not taken for an empty scene list: the stored tour stays whole, and the start button
// stays on because no tour is running.
void TestScenePolling::fillWithoutReplyKeepsTour()
{
    MSubCardManage::getInstance()->inputCardNumbers = {1};
    UdpCommunication::getInstance()->udpBind(QStringLiteral("127.0.0.1"));
    SceneFixture::setWall(1, 0, 7, "127.0.0.9"); // nobody answers there
    MSenceManage *scenes = MSenceManage::getInstance();
    scenes->setPlanScene(1, planScene(1, 3, "Lobby", Qt::Checked, 20));
    BroadcastingWindow w;
    w.setSceneList(f->list);
    w.setMode(3, QStringLiteral("场景轮巡设置"));
    QCOMPARE(rows(w.tableWidget()), QStringList{"3:Lobby:20:1"});
    QCOMPARE(scenes->getPlanScenes(1).size(), 1);
    QVERIFY(w.planButton("startPollBut")->isEnabled());
}

// The wall is still asked for its names, but without an input card no row is added although the
// model holds scene 3. The three columns are set up all the same.
void TestScenePolling::fillWithoutInputs()
{
    SendRecorder sent;
    SceneFixture::setWall(1, 0, 7, "127.0.0.9");
    MSenceManage::getInstance()->setPlanScene(1, planScene(1, 3, "Lobby", Qt::Checked, 20));
    BroadcastingWindow w;
    w.setSceneList(f->list);
    w.setMode(3, QStringLiteral("场景轮巡设置"));
    QCOMPARE(sent.texts("127.0.0.9", 41234), QStringList{"{GetSceneNames;7;}"});
    QCOMPARE(w.tableWidget()->rowCount(), 0);
    QCOMPARE(w.tableWidget()->columnCount(), 3);
}

// The home page, and the list with it, going during the filling's pause: the tour
// is filled from the model as it stands and the list is not reached again (the
// sanitizer build sees any touch).
void TestScenePolling::listGoingDuringFill()
{
    MSubCardManage::getInstance()->inputCardNumbers = {1};
    SceneFixture::setWall(1, 0, 7, "127.0.0.9");
    MSenceManage::getInstance()->setPlanScene(1, planScene(1, 3, "Lobby", Qt::Checked, 20));
    // Owned by this test and not by the fixture, so it can be deleted while the dialog waits.
    auto *list = new MSenceListWidget;
    // The first pause deletes the list and sets the pointer to null; a later pause deletes null,
    // which does nothing.
    TimeSource::setPauseWatch([&list](int) {
        delete list;
        list = nullptr;
    });
    BroadcastingWindow w;
    w.setSceneList(list);
    w.setMode(3, QStringLiteral("场景轮巡设置"));
    // The watch refers to the local pointer, so it must not stay set after this function returns.
    TimeSource::setPauseWatch(nullptr);
    // Shows that a pause did occur; without one the list would have outlived the filling and the
    // test would prove nothing.
    QVERIFY(!list);
    QCOMPARE(rows(w.tableWidget()), QStringList{"3:Lobby:20:1"});
}

QTEST_MAIN(TestScenePolling)
#include "tst_scenepolling.moc"
