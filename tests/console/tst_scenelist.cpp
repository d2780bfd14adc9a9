// The scene list (tiles, the scene commands by wall type, call, delete, clear,
// rename, drag) and the scene save dialog (proposal, checks, overwrite, records).
#include "broadcastingwindow.h"
#include "messagecatcher.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "msencelistwidget.h"
#include "msencemanage.h"
#include "msencesavedialog.h"
#include "scansetup.h"
#include "scenefixture.h"
#include "secondclick.h"
#include "sendrecorder.h"
#include "udpcommunication.h"
#include "wallhost.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Gives one "number:text" string per row from the top down, so a single comparison checks order,
// number and name together: scene 2 named "b" becomes "2:b". The number comes from Qt::UserRole; a
// row without one would read as 0.
QStringList tiles(const QListWidget *list)
{
    QStringList out;
    for (int r = 0; r < list->count(); ++r)
        out << QStringLiteral("%1:%2").arg(list->item(r)->data(Qt::UserRole).toInt()).arg(list->item(r)->text());
    return out;
}

// Samples the centre pixel of the icon. An item without an icon gives a null image and so an
// invalid QColor, which callers test with isValid(). Snapshots are JPEG files, which can shift a
// colour slightly, so callers compare one channel with a threshold instead of an exact colour.
QColor iconColour(const QListWidgetItem *item)
{
    const QImage image = item->icon().pixmap(QSize(64, 36)).toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

// Sets just the group, number and name; the other fields keep whatever SENCE_CONF starts with.
SENCE_CONF scene(int group, int id, const QString &name)
{
    SENCE_CONF s;
    s.nIndexScreenGroup = group;
    s.id = id;
    s.strName = name;
    return s;
}

// Answers the next confirmation box.
void answerBox(bool yes)
{
    // Must be armed before the call that opens the box, because that call blocks until the box is
    // answered. The lambda runs after this function has returned, so it takes its values by copy.
    answerNextModal([yes](QWidget *modal) {
        auto *box = qobject_cast<BroadcastingWindow *>(modal);
        // A failed QVERIFY returns from the lambda alone; the test is marked as failed but carries
        // on.
        QVERIFY(box);
        (yes ? box->okButton() : box->cancelButton())->click();
    });
}

// Types name into the next rename dialog and confirms (or cancels).
void answerRename(const QString &name, bool confirm = true)
{
    answerNextModal([name, confirm](QWidget *modal) {
        auto *dialog = qobject_cast<scanSetup *>(modal);
        QVERIFY(dialog);
        // Set while the dialog is already open, so it replaces any name the dialog filled in
        // itself.
        dialog->m_pNameEdit->setText(name);
        (confirm ? dialog->okButton() : dialog->cancelButton())->click();
        // A name the dialog itself refuses keeps it open: leave it.
        if (confirm && !dialog->bAccepted)
            dialog->cancelButton()->click();
    });
}

// The list's handlers that wait: in a modal dialog, or (the call) in whatever the
// home page does when told of the call.
const QStringList kWaitingHandlers = {"call", "delete", "clear", "rename", "save", "tour"};

// Takes the names in kWaitingHandlers; an unknown name fails the test rather than passing as a
// handler that did nothing. The list may be destroyed inside the handler, so nothing here may use
// the pointer after the call returns.
void runHandler(MSenceListWidget *list, const QString &name)
{
    if (name == QLatin1String("call"))
        list->onSenceCall();
    else if (name == QLatin1String("delete"))
        list->onSenceDel();
    else if (name == QLatin1String("clear"))
        list->onSenceClear();
    else if (name == QLatin1String("rename"))
        list->onReName();
    else if (name == QLatin1String("save"))
        list->onSenceSave();
    else if (name == QLatin1String("tour"))
        list->onSenceRound();
    else
        QFAIL(qPrintable("no handler " + name));
}

// Runs during handler's wait: in its dialog (then rejected) or in the call's notice.
void duringWait(MSenceListWidget *list, const QString &handler, std::function<void()> action)
{
    // The call opens no dialog of its own, so its wait is the time spent inside the sceneCalled
    // signal.
    if (handler == QLatin1String("call")) {
        // Context object that makes the connection work once. It is deleted before the action
        // runs, so a call made by the action cannot start the action again. Qt keeps the lambda
        // alive until it returns, so the captured action stays usable after the delete.
        auto *once = new QObject;
        QObject::connect(list, &MSenceListWidget::sceneCalled, once, [once, action] {
            delete once;
            action();
        });
        // Without this return a dialog answer would stay armed and hit some later, unrelated
        // dialog.
        return;
    }
    answerNextModal([action](QWidget *modal) {
        // The action may destroy the list and the dialog with it. The QPointer then turns null,
        // the cast gives null and the reject is skipped; otherwise the reject ends the dialog's
        // loop and lets the handler return.
        QPointer<QWidget> dialog(modal);
        action();
        if (auto *d = qobject_cast<QDialog *>(dialog.data()))
            d->reject();
    });
}

} // namespace

// Tests for the scene list and its save dialog, driven through a fixture that is made afresh for
// each test function and each data row. Tests put walls, scenes and tiles in place, start a
// SendRecorder, arm the answer to an expected dialog, and then run the handler. The order matters,
// since a handler with a dialog blocks until that dialog is answered. A slot ending in _data
// supplies the rows for the slot of the same name.
class TestSceneList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tilesInNumberOrder();
    void commandsByWallType_data();
    void commandsByWallType();
    void callFollowsUp();
    void callAndDragNeedATile();
    void deleteAskedFirst();
    void clearEmptiesGroup();
    void renameTrimmedOrRefused_data();
    void renameTrimmedOrRefused();
    void contextMenuOnTilesOnly();
    void handlersRefusedWhileOneWaits_data();
    void handlersRefusedWhileOneWaits();
    void listGoesWhileAHandlerWaits_data();
    void listGoesWhileAHandlerWaits();

    void saveProposal();
    void saveChecks_data();
    void saveChecks();
    void saveRecordsAndShows();
    void saveOverwriteAsked();
    void saveWhileItsQuestionIsUp_data();
    void saveWhileItsQuestionIsUp();

private:
    // Group 1's wall 7 with scene 2 "Lobby" current and a window in the view.
    void showOneScene();
    // Group 1's wall 7 with a window in the view and scene 5 "first" stored and shown.
    void showSceneFive();

    // Made in init() and deleted in cleanup(), so it is valid only inside a test. A test that
    // destroys f->list must also set that pointer to null.
    SceneFixture *f = nullptr;
    QList<QPair<int, int>> m_snaps; // (scene, delay) of every snapshot asked for
};

void TestSceneList::init()
{
    // Runs before every data row as well as every plain test, so no row sees the tiles or snapshot
    // requests of the one before.
    f = new SceneFixture;
    m_snaps.clear();
    // The page host's snapshot, standing in: a blue picture per scene.
    MSenceListWidget::setSnapshotTaker([this](int id, int delayMs) {
        // The picture is written before the taker returns, so the list can load it straight away.
        // Tests write their own pictures in red; a blue icon therefore shows that it was loaded
        // after a snapshot request.
        m_snaps.append({id, delayMs});
        SceneFixture::writeSnapshot(id, Qt::blue);
    });
}

void TestSceneList::cleanup()
{
    // The taker is static and its lambda holds this test object, so it is taken out first; nothing
    // that happens while the fixture is torn down can then reach m_snaps.
    MSenceListWidget::setSnapshotTaker(nullptr);
    delete f;
    f = nullptr;
}

void TestSceneList::showOneScene()
{
    // The arguments are group, wall type, wall number and bound address. The wall number is the
    // first number in most commands, as in {CallScene;7;2}.
    SceneFixture::setWall(1, 0, 7, "127.0.0.2");
    f->list->addSceneItem(2, "Lobby");
    // The handlers act on the current tile, so one has to be chosen before they run.
    f->list->listWidget()->setCurrentRow(0);
    f->setWindowShown(true);
}

void TestSceneList::showSceneFive()
{
    // Scene 5 belongs to the console's own group, so saving under 5 asks about overwriting. In
    // saveChecks the same number belongs to another group and is refused outright.
    f->console.group = 1;
    SceneFixture::setWall(1, 0, 7, "127.0.0.2");
    f->setWindowShown(true);
    // Stored in the manager as well as shown, so a test can check that both copies change or stay
    // together.
    MSenceManage::getInstance()->setScene(1, scene(1, 5, "first"));
    f->list->addSceneItem(5, "first");
}

void TestSceneList::tilesInNumberOrder()
{
    // Tiles are added out of order and with numbers on both sides of the limits. 0 and 129 fall
    // outside 1..128 and are dropped without a tile; 128 is the last one accepted, and 9 comes
    // before it because the order is numeric, not by text.
    QListWidget *list = f->list->listWidget();
    f->list->addSceneItem(5, "e");
    f->list->addSceneItem(2, "b");
    f->list->addSceneItem(9, "i");
    f->list->addSceneItem(0, "zero");
    f->list->addSceneItem(129, "too far");
    f->list->addSceneItem(128, "last");
    QCOMPARE(tiles(list), (QStringList{"2:b", "5:e", "9:i", "128:last"}));

    // A known number renames its tile where it is and takes a new snapshot.
    QListWidgetItem *five = list->item(1);
    // No picture for scene 5 exists yet, so the tile has no icon; this makes the red check below
    // meaningful.
    QVERIFY(!iconColour(five).isValid());
    // The file has to be there before addSceneItem, which reads it while it updates the tile.
    SceneFixture::writeSnapshot(5, Qt::red);
    f->list->addSceneItem(5, "E");
    // Compares pointers: the item itself is kept, not replaced by a new one, so the pointer taken
    // earlier remains valid.
    QCOMPARE(list->item(1), five);
    QCOMPARE(tiles(list), (QStringList{"2:b", "5:E", "9:i", "128:last"}));
    QVERIFY(iconColour(five).red() > 200);
    QCOMPARE(five->sizeHint(), QSize(125, 90));
}

// Every scene command, byte for byte, to the decoder the wall type names; without a
// decoder nothing leaves.
void TestSceneList::commandsByWallType_data()
{
    // An empty target and text mean that nothing may be sent. bindIp and bindIps hold different
    // addresses, so the recorded target shows which of the two was used.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("bindIp");
    QTest::addColumn<QStringList>("bindIps");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("text");

    const QStringList two{"127.0.0.3", "127.0.0.4"};
    QTest::newRow("names, single screen") << 0 << "127.0.0.2" << two << "names"
                                          << "127.0.0.2"
                                          << "{GetSceneNames;600001;}";
    QTest::newRow("names, spliced: first decoder") << 2 << "224.168.1.1" << two << "names"
                                                   << "127.0.0.3"
                                                   << "{GetSceneNames;600001;}";
    QTest::newRow("names, synthesised: first decoder") << 1 << "224.168.1.1" << two << "names"
                                                       << "127.0.0.3"
                                                       << "{GetSceneNames;600001;}";
    QTest::newRow("names, spliced without decoders") << 2 << "224.168.1.1" << QStringList() << "names"
                                                     << ""
                                                     << "";
    // An empty first entry is not skipped in favour of the second; the command is dropped.
    QTest::newRow("names, spliced, empty first") << 2 << "224.168.1.1" << QStringList{"", "127.0.0.4"} << "names"
                                                 << ""
                                                 << "";
    // A single screen wall does not fall back on the decoder list when its own address is empty.
    QTest::newRow("names, unbound") << 0 << "" << two << "names"
                                    << ""
                                    << "";
    // Unlike the request for names, a call on a spliced wall goes to the bound address, here a
    // multicast one, and not to the first decoder in the list.
    QTest::newRow("call") << 2 << "224.168.1.1" << two << "call"
                          << "224.168.1.1"
                          << "{CallScene;600001;4}";
    QTest::newRow("call, unbound") << 0 << "" << two << "call"
                                   << ""
                                   << "";
    QTest::newRow("delete") << 0 << "127.0.0.2" << two << "delete"
                            << "127.0.0.2"
                            << "{DeleteScene;600001;4}";
    QTest::newRow("delete, unbound") << 0 << "" << two << "delete"
                                     << ""
                                     << "";
    QTest::newRow("clear") << 0 << "127.0.0.2" << two << "clear"
                           << "127.0.0.2"
                           << "{ClearScenes;600001}";
    QTest::newRow("clear, unbound") << 0 << "" << two << "clear"
                                    << ""
                                    << "";
    // The test types this name with blanks around it; the inner blank stays and the outer ones are
    // gone from the command.
    QTest::newRow("rename") << 0 << "127.0.0.2" << two << "rename"
                            << "127.0.0.2"
                            << "{SaveScene;600001;4,\"前厅 2\"}";
    QTest::newRow("rename, unbound") << 0 << "" << two << "rename"
                                     << ""
                                     << "";
}

void TestSceneList::commandsByWallType()
{
    QFETCH(int, type);
    QFETCH(QString, bindIp);
    QFETCH(QStringList, bindIps);
    QFETCH(QString, action);
    QFETCH(QString, target);
    QFETCH(QString, text);
    MessageCatcher catcher;
    // The console's group has to be the group the wall and scene are set up for, because the
    // handlers take no group argument.
    f->console.group = 3;
    SceneFixture::setWall(3, type, 600001, bindIp, bindIps);
    MSenceManage::getInstance()->setScene(3, scene(3, 4, "前厅"));
    f->list->addSceneItem(4, "前厅");
    f->list->listWidget()->setCurrentRow(0);
    // Started after the setup, so it holds just what the action sends.
    SendRecorder sent;

    if (action == QLatin1String("names")) {
        f->list->requestSceneNames(3);
        // Asking for names empties the list at once, before any reply, and does so in the rows
        // without a decoder too.
        QCOMPARE(f->list->listWidget()->count(), 0);
    } else if (action == QLatin1String("call")) {
        f->list->onSenceCall();
    } else if (action == QLatin1String("delete")) {
        answerBox(true);
        f->list->onSenceDel();
        // Checked in the unbound row as well: the tile goes even though no command can be sent.
        QCOMPARE(f->list->listWidget()->count(), 0);
    } else if (action == QLatin1String("clear")) {
        answerBox(true);
        f->list->onSenceClear();
        QCOMPARE(f->list->listWidget()->count(), 0);
    } else if (action == QLatin1String("rename")) {
        answerRename(QStringLiteral("  前厅 2 "));
        f->list->onReName();
        QCOMPARE(tiles(f->list->listWidget()), QStringList{"4:前厅 2"});
        // The new name has to reach the stored scene as well as the tile, again with or without a
        // decoder.
        QCOMPARE(MSenceManage::getInstance()->getScene(4).strName, QStringLiteral("前厅 2"));
    }
    QStringList expected;
    if (!text.isEmpty())
        expected << text;
    // Compares the whole list, so a missing command and a repeated one both fail.
    QCOMPARE(sent.texts(), expected);
    if (!target.isEmpty()) {
        // first() needs a record to exist. Rows with a target also have a text, so the comparison
        // above has already proved there is exactly one.
        QCOMPARE(sent.records.first().address, target);
        QCOMPARE(sent.records.first().port, quint16(41234));
    }
}

// A call ignores the decoder's tour reports, empties the wall view, shows the group
// again and photographs the scene 3 s later.
void TestSceneList::callFollowsUp()
{
    f->console.group = 2;
    SceneFixture::setWall(2, 0, 7, "127.0.0.2");
    f->list->addSceneItem(3, "a");
    f->list->addSceneItem(6, "b");
    // Row 1 is scene 6, so a call that took the first tile or used the row as the number would
    // show up in the command.
    f->list->listWidget()->setCurrentRow(1);
    QSignalSpy reselect(f->list, &MSenceListWidget::sceneCalled);
    SendRecorder sent;

    // Emits the signal directly, which tests the connection without a visible window or mouse
    // events.
    emit f->list->listWidget()->itemDoubleClicked(f->list->listWidget()->item(1));
    QCOMPARE(sent.texts(), QStringList{"{CallScene;7;6}"});
    QVERIFY(UdpCommunication::getInstance()->bRoundBusy);
    QCOMPARE(reselect.count(), 1);
    // The signal carries the group, 2, not the scene number, 6.
    QCOMPARE(reselect.first().first().toInt(), 2);
    QVERIFY(f->list->snapshotTimer()->isActive());
    QCOMPARE(f->list->snapshotTimer()->interval(), 3000);

    // The snapshot goes to whatever tile is current when the timer fires.
    f->list->listWidget()->setCurrentRow(0);
    // Called by hand instead of waiting 3 s for the timer. Scene 6 was called but scene 3 is
    // current now, so the request is for scene 3; the 100 is a further delay in ms handed to the
    // snapshot taker.
    f->list->updateScenePreviewImage();
    QCOMPARE(m_snaps, (QList<QPair<int, int>>{{3, 100}}));
    QVERIFY(iconColour(f->list->listWidget()->item(0)).blue() > 200);

    // A dropped tile calls the scene too; a drag that ends without a drop does not.
    sent.clear();
    // Qt reports IgnoreAction when no target took the drop.
    f->list->sceneDragFinished(Qt::IgnoreAction);
    QVERIFY(sent.records.isEmpty());
    f->list->sceneDragFinished(Qt::CopyAction);
    QCOMPARE(sent.texts(), QStringList{"{CallScene;7;3}"});
    // The caller owns the returned object. Its payload is the scene number as decimal text.
    std::unique_ptr<QMimeData> mime(f->list->sceneMimeData());
    QCOMPARE(mime->data(QLatin1String(WallMime::SceneMime)), QByteArray("3"));
}

void TestSceneList::callAndDragNeedATile()
{
    MessageCatcher catcher;
    SceneFixture::setWall(1, 0, 7, "127.0.0.2");
    f->list->addSceneItem(3, "a");
    // Makes sure that no tile is current, whatever adding one did to the selection.
    f->list->listWidget()->setCurrentItem(nullptr);
    SendRecorder sent;
    f->list->onSenceCall();
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("请选中要调用的场景!"));
    QCOMPARE(catcher.lastNoticeKind(), 1);
    // Without a current tile there is nothing to drag, which is told by a null pointer and not by
    // empty data.
    QVERIFY(!f->list->sceneMimeData());
    f->list->updateScenePreviewImage();
    QVERIFY(m_snaps.isEmpty());
    QVERIFY(sent.records.isEmpty());
    // A refused call must leave this flag alone, or the decoder's tour reports would be ignored
    // although no scene was called.
    QVERIFY(!UdpCommunication::getInstance()->bRoundBusy);
}

void TestSceneList::deleteAskedFirst()
{
    MessageCatcher catcher;
    f->console.group = 1;
    SceneFixture::setWall(1, 0, 7, "127.0.0.2");
    MSenceManage *scenes = MSenceManage::getInstance();
    // The same scene goes into the normal, plan and preview lists, since a delete has to remove it
    // from all three. Scene 5 is there to show that its neighbour is left alone.
    scenes->setScene(1, scene(1, 4, "a"));
    scenes->setPlanScene(1, scene(1, 4, "a"));
    scenes->setPreviewScene(1, scene(1, 4, "a"));
    scenes->setScene(1, scene(1, 5, "b"));
    SceneFixture::writeSnapshot(4, Qt::red);
    f->list->addSceneItem(4, "a");
    f->list->addSceneItem(5, "b");
    f->list->listWidget()->setCurrentRow(0);
    SendRecorder sent;

    // Refusing has to leave tile, picture and decoder untouched, so nothing may be removed before
    // the question is answered.
    answerBox(false);
    f->list->onSenceDel();
    QCOMPARE(f->list->listWidget()->count(), 2);
    QVERIFY(sent.records.isEmpty());
    QVERIFY(QFile::exists("data/snaps/4.jpg"));

    answerBox(true);
    f->list->onSenceDel();
    QCOMPARE(tiles(f->list->listWidget()), QStringList{"5:b"});
    QVERIFY(!QFile::exists("data/snaps/4.jpg"));
    // Groups count from 1; 0 means that no group holds the scene. A missing preview scene is told
    // by the id -1 instead.
    QCOMPARE(scenes->getSceneGroup(4), 0);
    QVERIFY(scenes->getPlanScenes(1).isEmpty());
    QCOMPARE(scenes->getPreviewScene(4).id, -1);
    QCOMPARE(scenes->getSceneGroup(5), 1);
    QVERIFY(QFile::exists("config/PreviewSence_Config.dat"));
    QCOMPARE(sent.texts(), QStringList{"{DeleteScene;7;4}"});

    // Confirmed without a tile: told, nothing sent.
    sent.clear();
    // The question comes before the check for a tile, so an answer has to be armed here too;
    // otherwise the open box would block the test.
    f->list->listWidget()->setCurrentItem(nullptr);
    answerBox(true);
    f->list->onSenceDel();
    QCOMPARE(catcher.lastNoticeText(), QStringLiteral("请选中要删除的场景!"));
    QVERIFY(sent.records.isEmpty());
}

void TestSceneList::clearEmptiesGroup()
{
    f->console.group = 2;
    SceneFixture::setWall(2, 0, 7, "127.0.0.2");
    MSenceManage *scenes = MSenceManage::getInstance();
    scenes->setScene(2, scene(2, 4, "a"));
    scenes->setPlanScene(2, scene(2, 4, "a"));
    // Belongs to another group and must survive the clear of group 2.
    scenes->setScene(1, scene(1, 9, "other group"));
    SendRecorder sent;

    // The refusal is tried first, while scene 4 is still stored, to show that the question guards
    // the store as well as the sending.
    answerBox(false);
    f->list->onSenceClear();
    QCOMPARE(scenes->getSceneGroup(4), 2);
    QVERIFY(sent.records.isEmpty());

    // An empty list still clears the group and tells the decoder.
    answerBox(true);
    f->list->onSenceClear();
    QCOMPARE(scenes->getSceneGroup(4), 0);
    QVERIFY(scenes->getPlanScenes(2).isEmpty());
    QCOMPARE(scenes->getSceneGroup(9), 1);
    QVERIFY(QFile::exists("config/PreviewSence_Config.dat"));
    QCOMPARE(sent.texts(), QStringList{"{ClearScenes;7}"});

    // Written before the tile is added, so that clearing has both a tile and its picture file to
    // remove.
    SceneFixture::writeSnapshot(3, Qt::red);
    f->list->addSceneItem(3, "c");
    answerBox(true);
    f->list->onSenceClear();
    QVERIFY(!QFile::exists("data/snaps/3.jpg"));
    QCOMPARE(f->list->listWidget()->count(), 0);
}

void TestSceneList::renameTrimmedOrRefused_data()
{
    // The name finally shown also decides what is sent: a row that ends with the old "Lobby"
    // expects no command.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("box"); // modal error expected
    QTest::addColumn<bool>("notice"); // red notice expected
    QTest::addColumn<QString>("shown");
    QTest::newRow("trimmed") << " Hall " << true << "" << false << "Hall";
    QTest::newRow("blanks only") << "   " << true << "名称不能为空!" << false << "Lobby";
    QTest::newRow("cancelled") << "Hall" << false << "" << false << "Lobby";
    // One row per character. Apart from #, these are the characters that build the command text,
    // as in {SaveScene;7;2,"Hall"}, so a name holding one would break up the command.
    for (const char *bad : {"a\"b", "a;b", "a,b", "a{b", "a}b", "a#b"})
        QTest::newRow(qPrintable(QStringLiteral("refused %1").arg(bad))) << bad << true << "" << true << "Lobby";
}

void TestSceneList::renameTrimmedOrRefused()
{
    QFETCH(QString, typed);
    QFETCH(bool, confirm);
    QFETCH(QString, box);
    QFETCH(bool, notice);
    QFETCH(QString, shown);
    MessageCatcher catcher;
    SceneFixture::setWall(1, 0, 7, "127.0.0.2");
    f->list->addSceneItem(2, "Lobby");
    f->list->listWidget()->setCurrentRow(0);
    SendRecorder sent;
    // Armed first, because onReName blocks in its dialog. If the dialog turns the name down and
    // stays open, the helper cancels it, so onReName returns in every row.
    answerRename(typed, confirm);
    f->list->onReName();
    QCOMPARE(f->list->listWidget()->item(0)->text(), shown);
    QCOMPARE(catcher.lastBoxText(), box);
    // The kind is 1 for the red notice and -1 when there was no notice at all.
    QCOMPARE(catcher.lastNoticeKind(), notice ? 1 : -1);
    QCOMPARE(sent.texts(), shown == QLatin1String("Lobby") ? QStringList() : QStringList{"{SaveScene;7;2,\"Hall\"}"});
}

void TestSceneList::contextMenuOnTilesOnly()
{
    f->host.show();
    // The tile's rectangle is only dependable once the window is shown and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&f->host));
    f->list->addSceneItem(2, "Lobby");
    QListWidget *list = f->list->listWidget();
    const QRect tile = list->visualItemRect(list->item(0));
    // The position is in viewport coordinates, as visualItemRect gives them. The caller owns the
    // menu, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(f->list->buildContextMenu(tile.center()));
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("重命名"));
    // A point near the bottom left corner, below the single tile; there the result is null, not an
    // empty menu.
    std::unique_ptr<QMenu> none(f->list->buildContextMenu(QPoint(2, list->viewport()->height() - 2)));
    QVERIFY(!none);
}

void TestSceneList::handlersRefusedWhileOneWaits_data()
{
    QTest::addColumn<QString>("handler");
    // One row per handler; the test then tries all the handlers, including the same one, during
    // that handler's wait.
    for (const QString &h : kWaitingHandlers)
        QTest::newRow(qPrintable(h)) << h;
}

// While one handler waits, every other one (and the same one again) returns at once:
// no second dialog, nothing sent. Afterwards they run again.
void TestSceneList::handlersRefusedWhileOneWaits()
{
    QFETCH(QString, handler);
    // Gives the handlers a tile, a wall and a window, so that a handler which does nothing was
    // stopped by the waiting one and not by something it lacked.
    showOneScene();
    SendRecorder sent;
    QStringList opened;
    // Stays -1 if the action never runs, so the later comparison with 0 also proves that the wait
    // took place.
    int sentMeanwhile = -1;
    duringWait(f->list, handler, [&] {
        // The waiting handler may have sent something before its wait began, as the tour dialog
        // does when it asks for the names, so only the difference counts.
        const int before = sent.records.size();
        for (const QString &other : kWaitingHandlers) {
            if (secondClickOpensModal([&] { runHandler(f->list, other); }))
                opened << other;
        }
        sentMeanwhile = sent.records.size() - before;
    });
    // Returns after the action has run and the wait is over, so the locals captured by reference
    // are still alive when they are used.
    runHandler(f->list, handler);
    // Comparing lists instead of counts makes a failure name the handler that got through.
    QCOMPARE(opened, QStringList());
    QCOMPARE(sentMeanwhile, 0);

    // Nothing stays locked: the next call goes out (the tour dialog asked for the
    // scene names, which empties the list until they come).
    sent.clear();
    f->list->addSceneItem(2, "Lobby");
    f->list->listWidget()->setCurrentRow(0);
    f->list->onSenceCall();
    QCOMPARE(sent.texts(), QStringList{"{CallScene;7;2}"});
}

void TestSceneList::listGoesWhileAHandlerWaits_data()
{
    handlersRefusedWhileOneWaits_data();
}

// The list may be destroyed while a handler waits; the handler then touches nothing
// of it (the sanitizer build reports it if it does) and sends nothing more.
void TestSceneList::listGoesWhileAHandlerWaits()
{
    QFETCH(QString, handler);
    showOneScene();
    // The action sets f->list to null, so this is the pointer left to check; it turns null by
    // itself when the list is destroyed.
    QPointer<MSenceListWidget> list(f->list);
    SendRecorder sent;
    duringWait(f->list, handler, [this, &sent] {
        // What the handler sent before its wait is allowed; from here on nothing may be sent.
        sent.clear();
        // Both shared pointers have to be dropped along with the list: the console's before the
        // delete, so nothing that runs during destruction finds it there, and the fixture's after,
        // so that it does not use or delete the list again.
        f->console.list = nullptr;
        delete f->list;
        f->list = nullptr;
    });
    runHandler(list, handler);
    // Also proves that the action ran; without it the test could pass with the list still alive.
    QVERIFY(!list);
    QVERIFY(sent.records.isEmpty());
}

void TestSceneList::saveProposal()
{
    // With 1, 2 and 4 taken, the lowest free number is 3, not the one after the highest.
    MSenceManage *scenes = MSenceManage::getInstance();
    for (int id : {1, 2, 4})
        scenes->setScene(1, scene(1, id, "x"));
    {
        // The inner block ends this dialog before more scenes are stored; the proposal after that
        // comes from a newly made one.
        MSenceSaveDialog dialog;
        QCOMPARE(dialog.indexBox()->currentText(), QStringLiteral("3"));
        QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("场景3"));
        QCOMPARE(dialog.indexBox()->count(), 128);
        dialog.nameEdit()->setText("typed");
        // Index 6 is number 7, as the box starts at 1. Choosing a number replaces the name, even
        // one that was typed.
        dialog.indexBox()->setCurrentIndex(6);
        QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("场景7"));
        // A 21st character is cut off, so names are limited to 20.
        dialog.nameEdit()->setText(QString(21, 'n'));
        QCOMPARE(dialog.nameEdit()->text(), QString(20, 'n'));
    }
    // All numbers used (across groups 1..8): the proposal is 1.
    for (int id = 1; id <= 128; ++id)
        scenes->setScene(1 + id % 8, scene(1 + id % 8, id, "x"));
    // The loop spreads the numbers over the groups, 16 to each: 7 goes to group 8 and 8 to group
    // 1. No single group is full, so falling back to 1 shows that all groups are counted together.
    MSenceSaveDialog dialog;
    QCOMPARE(dialog.indexBox()->currentText(), QStringLiteral("1"));
    QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("场景1"));
}

// Each refusal keeps the dialog open and sends nothing.
void TestSceneList::saveChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("notice");
    QTest::newRow("empty name") << "" << 3 << true << "场景名称不能为空！" << false;
    // Two faults at once: the name is checked before the window, so the box speaks of the name.
    QTest::newRow("empty name before no window") << "" << 3 << false << "场景名称不能为空！" << false;
    QTest::newRow("separator") << "a;b" << 3 << true << "" << true;
    QTest::newRow("quote") << "a\"b" << 3 << true << "" << true;
    QTest::newRow("no window") << "a" << 3 << false << "本组无窗口,保存失败！" << false;
    // Name and window are both in order here, so only the number can cause the refusal.
    QTest::newRow("number of another group") << "a" << 5 << true << "该场景已在分组使用,请使用其他场景编号！" << false;
}

void TestSceneList::saveChecks()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(bool, window);
    QFETCH(QString, box);
    QFETCH(bool, notice);
    MessageCatcher catcher;
    f->console.group = 2;
    SceneFixture::setWall(2, 0, 7, "127.0.0.2");
    MSenceManage::getInstance()->setScene(1, scene(1, 5, "group one's"));
    f->setWindowShown(window);
    SendRecorder sent;
    MSenceSaveDialog dialog;
    dialog.setSceneList(f->list);
    // The number has to be set before the name, because changing it writes a new proposal into the
    // name field.
    dialog.indexBox()->setCurrentText(QString::number(number));
    dialog.nameEdit()->setText(name);
    dialog.okButton()->click();
    QCOMPARE(catcher.lastBoxText(), box);
    QCOMPARE(catcher.lastNoticeKind(), notice ? 1 : -1);
    QVERIFY(sent.records.isEmpty());
    QVERIFY(m_snaps.isEmpty());
    // OK stays usable, so the user can correct the entry and try again in the same dialog.
    QVERIFY(dialog.okButton()->isEnabled());
    // A refused save leaves the store as it was: 5 still belongs to group 1 and 3 to no group.
    QCOMPARE(MSenceManage::getInstance()->getSceneGroup(number), number == 5 ? 1 : 0);
}

// A save sends the name as typed (spaces only pass), records the scene in the three
// lists with the group's sizes, photographs it and shows its tile.
void TestSceneList::saveRecordsAndShows()
{
    f->console.group = 2;
    SceneFixture::setWall(2, 0, 7, "127.0.0.2");
    f->setWindowShown(true);
    MSenceManage *scenes = MSenceManage::getInstance();
    SENCE_CONF tour = scene(2, 3, "old");
    tour.CheckStatus = Qt::Checked;
    tour.pollInterval = 25;
    // Scene 3 is put in the plan list alone. The save then goes through without an overwrite
    // question, so no answer is armed, yet it still finds the tour settings.
    scenes->setPlanScene(2, tour);
    SendRecorder sent;
    {
        MSenceSaveDialog dialog;
        dialog.setSceneList(f->list);
        dialog.indexBox()->setCurrentText("3");
        dialog.nameEdit()->setText("   ");
        dialog.okButton()->click();
        QCOMPARE(sent.texts("127.0.0.2", 41234), QStringList{"{SaveScene;7;3,\"   \"}"});
        // Fading out: a second OK cannot save again.
        QVERIFY(!dialog.okButton()->isEnabled());
        // click() on a disabled button does nothing, so the count stays at 1.
        dialog.okButton()->click();
        QCOMPARE(sent.records.size(), 1);
    }
    // A save asks for its picture at once with a delay of 100 ms, without the 3 s timer that
    // follows a call.
    QCOMPARE(m_snaps, (QList<QPair<int, int>>{{3, 100}}));
    const SENCE_CONF saved = scenes->getScene(3);
    QCOMPARE(saved.nIndexScreenGroup, 2);
    // A save keeps the blanks, whereas a rename trims them and refuses a name of blanks only.
    QCOMPARE(saved.strName, QStringLiteral("   "));
    QCOMPARE(saved.nActiveWidth, 1920);
    QCOMPARE(saved.nActiveHeight, 1080);
    QCOMPARE(saved.nFormatValue1, 3);
    QCOMPARE(saved.nFormatValue2, 3);
    QCOMPARE(saved.nFormatValue5, 0);
    QCOMPARE(saved.nFormatValue6, 0);
    // Tour settings of the number are taken over.
    QCOMPARE(saved.CheckStatus, int(Qt::Checked));
    QCOMPARE(saved.pollInterval, 25);
    QCOMPARE(scenes->getPlanScene(3).strName, QStringLiteral("   "));
    QCOMPARE(scenes->getPreviewScene(3).id, 3);
    QVERIFY(QFile::exists("config/PreviewSence_Config.dat"));
    QCOMPARE(tiles(f->list->listWidget()), QStringList{"3:   "});
    QVERIFY(iconColour(f->list->listWidget()->item(0)).blue() > 200);

    // Without a bound decoder the scene is still recorded and shown.
    SceneFixture::setWall(2, 0, 7, QString());
    sent.clear();
    MSenceSaveDialog dialog;
    dialog.setSceneList(f->list);
    dialog.indexBox()->setCurrentText("4");
    // The name was not typed, so the one proposed when the number changed to 4 is saved.
    dialog.okButton()->click();
    QVERIFY(sent.records.isEmpty());
    QCOMPARE(tiles(f->list->listWidget()), (QStringList{"3:   ", "4:场景4"}));
}

void TestSceneList::saveOverwriteAsked()
{
    showSceneFive();
    SendRecorder sent;
    MSenceSaveDialog dialog;
    dialog.setSceneList(f->list);
    dialog.indexBox()->setCurrentText("5");
    dialog.nameEdit()->setText("second");

    // After a refusal the same dialog goes on: OK stays enabled, and the next press asks the
    // question again.
    answerBox(false);
    dialog.okButton()->click();
    QVERIFY(sent.records.isEmpty());
    QVERIFY(dialog.okButton()->isEnabled());
    QCOMPARE(tiles(f->list->listWidget()), QStringList{"5:first"});

    answerBox(true);
    dialog.okButton()->click();
    // One command in all, so the refused attempt sent nothing late. The tile is renamed where it
    // is and not added a second time.
    QCOMPARE(sent.texts(), QStringList{"{SaveScene;7;5,\"second\"}"});
    QCOMPARE(tiles(f->list->listWidget()), QStringList{"5:second"});
    QCOMPARE(MSenceManage::getInstance()->getScene(5).strName, QStringLiteral("second"));
}

void TestSceneList::saveWhileItsQuestionIsUp_data()
{
    QTest::addColumn<bool>("dialogGoes");
    QTest::newRow("OK pressed again") << false;
    QTest::newRow("dialog goes") << true;
}

// While the overwrite question is up, a second OK asks nothing and sends nothing;
// the dialog may go meanwhile and is not touched again (the sanitizer build reports
// it if it is), nor is the scene saved.
void TestSceneList::saveWhileItsQuestionIsUp()
{
    QFETCH(bool, dialogGoes);
    showSceneFive();
    SendRecorder sent;
    // Made on the heap, since one row deletes it while its own OK click is still running.
    auto *dialog = new MSenceSaveDialog;
    dialog->setSceneList(f->list);
    QPointer<MSenceSaveDialog> watch(dialog);
    dialog->indexBox()->setCurrentText("5");
    dialog->nameEdit()->setText("second");
    // Starts as true, so the test fails if the question never comes up and the second press is
    // never tried.
    bool secondAsked = true;
    answerNextModal([&](QWidget *modal) {
        if (dialogGoes)
            delete dialog;
        else
            secondAsked = secondClickOpensModal([dialog] { dialog->okButton()->click(); });
        // The question is answered with yes in both rows. When the dialog is gone, it is therefore
        // the missing dialog that stops the save and not a refusal.
        qobject_cast<BroadcastingWindow *>(modal)->okButton()->click();
    });
    dialog->okButton()->click();
    if (dialogGoes) {
        // Shows that the delete really happened during the question; the checks after it then
        // cover what the interrupted click did once it resumed.
        QVERIFY(!watch);
        QVERIFY(sent.records.isEmpty());
        QCOMPARE(tiles(f->list->listWidget()), QStringList{"5:first"});
        return;
    }
    QVERIFY(!secondAsked);
    QCOMPARE(sent.texts(), QStringList{"{SaveScene;7;5,\"second\"}"});
    // A finished save does not destroy the dialog, so the test has to.
    delete dialog;
}

// Provides a main() with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSceneList)
#include "tst_scenelist.moc"
