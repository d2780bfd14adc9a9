// The README's recipe started twice: the operator programs a wall in the wall editor,
// opens windows on it and saves scenes; then the client and the fake nodes stop and
// start again on the nodes' state folder. The second start finds the wall as it was
// left: "刷新" shows its windows, a scene recall, a base-map upload to the nodes and the
// scene tour work, all without programming the wall again. The program re-runs itself under xvfb-run (the main
// window does not fit the offscreen screen); without it the test is skipped.
#include "broadcastingwindow.h"
#include "cusermanage.h"
#include "cwindowmapwidget.h"
#include "fakenode.h"
#include "fakenodeconfig.h"
#include "fakenodetftp.h"
#include "faketime.h"
#include "basemapsetup.h"
#include "cscreenwidget.h"
#include "fakewall.h"
#include "fhelper.h"
#include "homepagewidget.h"
#include "mainwindow.h"
#include "mcentermainwindow.h"
#include "mscreenmapviewwidget.h"
#include "mscreenviewwidget.h"
#include "msencelistwidget.h"
#include "msencemanage.h"
#include "msencesavedialog.h"
#include "msubcardmanage.h"
#include "screengroupmanagementwidget.h"
#include "shellreset.h"
#include "splicingscreentreewidget.h"
#include "testfixture.h"
#include "toptoolbarwidget.h"
#include "udpcommunication.h"
#include "mscreengroupmanage.h"
#include "wallviewfixture.h"
#include "xvfbrerun.h"
#include "accessrights.h"
#include "cwindowwidget.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QGraphicsView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {
bool g_noDisplay = false;

// The README's nodes in small: one input and two outputs, each keeping what was set
// on it in its own folder under the state folder, as tools/fakenodes does.
struct Site
{
    std::vector<std::unique_ptr<FakeNode>> nodes;
    QList<std::shared_ptr<FakeNodeConfig>> configs;
    QList<std::shared_ptr<FakeWall>> walls; // outputs .3 and .4
    std::vector<std::unique_ptr<FakeNodeTftp>> tftp;

    bool start(const QString &stateDir)
    {
        const QList<QPair<FakeNode::Kind, QString>> plan = {{FakeNode::Input, QStringLiteral("127.0.0.2")},
                                                            {FakeNode::Output, QStringLiteral("127.0.0.3")},
                                                            {FakeNode::Output, QStringLiteral("127.0.0.4")}};
        for (const auto &p : plan) {
            auto node = std::make_unique<FakeNode>(p.first, p.second);
            const QString folder = QDir(stateDir).absoluteFilePath(
                (p.first == FakeNode::Input ? QStringLiteral("input-") : QStringLiteral("output-")) + p.second);
            configs << serveNodeConfiguration(*node, folder);
            if (p.first == FakeNode::Output) {
                walls << serveWall(*node, configs.last(), folder);
                // A tour step every 50 ms instead of every second.
                walls.last()->msecPerTourSecond = 50;
            }
            if (!node->start())
                return false;
            if (p.first == FakeNode::Output) {
                tftp.push_back(std::make_unique<FakeNodeTftp>(p.second, QDir(folder).filePath("tftp")));
                if (!tftp.back()->start())
                    return false;
            }
            nodes.push_back(std::move(node));
        }
        return true;
    }
    FakeNode *output(int i) const { return nodes.at(size_t(1 + i)).get(); }
};

// Runs action on the next modal dialog of type T (one already open does not count),
// or on the next popup menu when T is QMenu.
template <typename T> void onNext(std::function<void(T *)> action)
{
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, action] {
        QWidget *top = std::is_same<T, QMenu>::value ? QApplication::activePopupWidget()
                                                     : QApplication::activeModalWidget();
        T *found = qobject_cast<T *>(top);
        if (!found && clock->elapsed() < 30000)
            return;
        timer->stop();
        timer->deleteLater();
        delete clock;
        if (found)
            action(found);
    });
    timer->start();
}

// A click at the middle of a graphics item, on its view's viewport.
void clickItem(QGraphicsView *view, const QGraphicsItem *item)
{
    const QPoint at = view->mapFromScene(item->sceneBoundingRect().center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void clickRow(QTableWidget *table, int row, int column = 0)
{
    table->scrollToItem(table->item(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualItemRect(table->item(row, column)).center());
}

int rowOf(QTableWidget *table, int column, const QString &text)
{
    for (int r = 0; r < table->rowCount(); ++r) {
        if (!table->isRowHidden(r) && table->item(r, column) && table->item(r, column)->text() == text)
            return r;
    }
    return -1;
}

void resetClient()
{
    resetShellSingletons();
    ScreenGroupManagementWidget::resetInstance();
    HomePageWidget::resetInstance();
    MSenceManage::resetInstance();
    MScreenGroupManage::resetInstance();
}

// Windows the home page's wall view shows, as input number per window.
QList<int> shownWindows(MScreenViewWidget *wall)
{
    QList<int> out;
    for (CWindowWidget *w : qAsConst(wall->listOpenWindowWidget))
        out << w->getWindowConf().nIndexCard;
    return out;
}
} // namespace

class TestRestartXvfb : public TestFixture
{
    Q_OBJECT
public:
    TestRestartXvfb()
        : TestFixture({resetClient})
    {
    }

private slots:
    void initTestCase() override;
    void secondStartFindsTheWallAsLeft();

private:
    void programWall();
    void openWindowAndSaveScene(int scene, int windows);
};

void TestRestartXvfb::initTestCase()
{
    TestFixture::initTestCase();
    if (g_noDisplay)
        QSKIP("xvfb-run is not installed");
    if (!FakeNetwork::isIsolated())
        QSKIP("needs the private test network");
    User_Info admin;
    admin.nUserId = 1;
    CUserManage::getInstance()->setLoggedInUser(admin);
}

// Wall editor: search, a 1x2 wall, the outputs bound by clicks, a name, "确定".
void TestRestartXvfb::programWall()
{
    MCenterMainWindow::getInstance()->getChangeIndex(AccessRights::ScreenGroupManagement);
    ScreenGroupManagementWidget *page = ScreenGroupManagementWidget::getInstance();
    QTRY_VERIFY_WITH_TIMEOUT(page->isVisible(), 30000);
    QTreeWidget *tree = page->treeWidget();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                      tree->visualItemRect(tree->topLevelItem(0)).center());
    // The click searches: both outputs answer.
    QTableWidget *outputs = page->outputListTable();
    QTRY_VERIFY_WITH_TIMEOUT(rowOf(outputs, 2, "127.0.0.3") >= 0 && rowOf(outputs, 2, "127.0.0.4") >= 0, 30000);

    page->findChild<QSpinBox *>("rowSpinBox")->setValue(1);
    page->findChild<QSpinBox *>("columnSpinBox")->setValue(2);
    QTest::mouseClick(page->findChild<QPushButton *>("newBuiltBut"), Qt::LeftButton);
    MScreenMapViewWidget *map = page->mapView();
    QCOMPARE(map->getOpenWindowList().size(), 2);
    for (int i = 0; i < 2; ++i) {
        clickRow(outputs, rowOf(outputs, 2, QStringLiteral("127.0.0.%1").arg(3 + i)), 2);
        clickItem(map->graphicsView(), map->getOpenWindowList().at(i));
        QCOMPARE(map->getOpenWindowList().at(i)->getWindowConf().nBindIp, QStringLiteral("127.0.0.%1").arg(3 + i));
    }
    QLineEdit *name = page->findChild<QLineEdit *>("wallNameEdit");
    name->clear();
    QTest::keyClicks(name, "Hall");
    QTest::mouseClick(page->findChild<QPushButton *>("okBut"), Qt::LeftButton);
    QVERIFY(takeNoticeTexts(FHelper::ErrorNotice).isEmpty());
}

// Home page: windows of the input dropped on the wall, then "保存" as scene number.
void TestRestartXvfb::openWindowAndSaveScene(int scene, int windows)
{
    HomePageWidget *home = HomePageWidget::getInstance();
    MScreenViewWidget *wall = home->screenViewWidget();
    const SUB_CARD_CONF input = MSubCardManage::getInstance()->getInputCardConfByIp("127.0.0.2");
    QVERIFY(input.nIndexCard > 0);
    const QRectF area = wall->backgroundItem()->sceneBoundingRect();
    for (int i = 0; i < windows; ++i) {
        const QPointF at(area.left() + area.width() * (i + 0.5) / windows, area.center().y());
        QVERIFY(
            WallViewFixture::dropAt(wall, at, WallViewFixture::inputMime(QByteArray::number(input.nIndexCard), true)));
    }
    QTRY_COMPARE_WITH_TIMEOUT(wall->listOpenWindowWidget.size(), windows, 30000);

    MSenceListWidget *list = home->senceListWidget();
    answerNextModal([scene](QWidget *modal) {
        auto *dialog = qobject_cast<MSenceSaveDialog *>(modal);
        QVERIFY(dialog);
        dialog->indexBox()->setCurrentText(QString::number(scene));
        dialog->nameEdit()->setText(QStringLiteral("Scene%1").arg(scene));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(list->saveButton(), Qt::LeftButton);
}

void TestRestartXvfb::secondStartFindsTheWallAsLeft()
{
    const QString state = workPath("run/fakenodes");
    {
        Site site;
        QVERIFY(site.start(state));
        ShotWatch shots;
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The first show's search (after 1 s) and group choice (2 s after that).
        QTRY_VERIFY_WITH_TIMEOUT(shots.firedInOrder({1000, 2000}), 30000);
        programWall();
        for (int i = 0; i < 2; ++i) {
            QTRY_COMPARE_WITH_TIMEOUT(site.walls.at(i)->wallId, 600001, 30000);
            QCOMPARE(site.walls.at(i)->part, QRect(1920 * i, 0, 1920, 1080));
        }
        MCenterMainWindow::getInstance()->getChangeIndex(AccessRights::HomePage);
        openWindowAndSaveScene(1, 1);
        openWindowAndSaveScene(2, 2);
        for (const auto &fake : qAsConst(site.walls))
            QTRY_COMPARE_WITH_TIMEOUT(fake->scenes.value(600001).keys(), (QList<int>{1, 2}), 30000);
        QCOMPARE(site.walls.at(0)->windows.value(600001).size(), 2);
        takeNotices();
    }
    // Everything stopped: the client's pages and models, and the nodes.
    resetClient();
    MSubCardManage::resetInstance();

    Site site;
    QVERIFY(site.start(state));
    for (const auto &fake : qAsConst(site.walls)) {
        QCOMPARE(fake->wallId, 600001);
        QCOMPARE(fake->scenes.value(600001).keys(), (QList<int>{1, 2}));
    }
    for (const auto &fake : qAsConst(site.walls))
        fake->commands.clear();
    ShotWatch shots;
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The first show's search and group choice, as before the restart.
    QTRY_VERIFY_WITH_TIMEOUT(shots.firedInOrder({1000, 2000}), 30000);
    HomePageWidget *home = HomePageWidget::getInstance();
    MScreenViewWidget *wall = home->screenViewWidget();
    MSenceListWidget *list = home->senceListWidget();
    // The scene names come from the nodes.
    QTRY_COMPARE_WITH_TIMEOUT(list->listWidget()->count(), 2, 30000);

    // "刷新": the windows the nodes keep.
    QTest::mouseClick(home->topToolbarWidget()->butList.at(TopToolbarWidget::Refresh), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(wall->listOpenWindowWidget.size(), 2, 30000);

    // A recall of scene 1 (one window), by double click on its tile.
    QListWidget *tiles = list->listWidget();
    QListWidgetItem *first = nullptr;
    for (int i = 0; i < tiles->count(); ++i) {
        if (tiles->item(i)->data(Qt::UserRole).toInt() == 1)
            first = tiles->item(i);
    }
    QVERIFY(first);
    QTest::mouseClick(tiles->viewport(), Qt::LeftButton, Qt::NoModifier, tiles->visualItemRect(first).center());
    QTest::mouseDClick(tiles->viewport(), Qt::LeftButton, Qt::NoModifier, tiles->visualItemRect(first).center());
    for (const auto &fake : qAsConst(site.walls))
        QTRY_VERIFY_WITH_TIMEOUT(fake->commands.contains("{CallScene;600001;1}"), 30000);
    QCOMPARE(site.walls.at(0)->windows.value(600001).size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(wall->listOpenWindowWidget.size(), 1, 30000);

    // A base map for the wall: a right click on a screen, "上传底图", a picture, "上传".
    const QString picture = workPath("map.jpg");
    QImage image(3840, 1080, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(picture));
    bool uploaded = false;
    onNext<QMenu>([&](QMenu *menu) {
        QAction *entry = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->text() == QStringLiteral("上传底图"))
                entry = a;
        }
        QVERIFY(entry);
        onNext<BaseMapSetUp>([&](BaseMapSetUp *dialog) {
            onNext<QFileDialog>([&](QFileDialog *files) {
                files->selectFile(picture);
                static_cast<QDialog *>(files)->accept();
            });
            QTest::mouseClick(dialog->browseBtn, Qt::LeftButton);
            QCOMPARE(dialog->strFilePath, picture);
            QTest::mouseClick(dialog->uploadBtn, Qt::LeftButton);
            for (const auto &server : site.tftp)
                QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(server->folder() + "/bk.jpg").size() > 0, 30000);
            // The overlay's time is over and nothing failed.
            QTest::qWait(BaseMapSetUp::OverlayMs + 500);
            uploaded = true;
            dialog->reject();
        });
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
    });
    QGraphicsView *view = wall->graphicsView();
    const QPoint on = view->mapFromScene(wall->getScreenList().at(0)->sceneBoundingRect().center());
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, on, view->viewport()->mapToGlobal(on));
    QApplication::sendEvent(view->viewport(), &rightClick);
    QTRY_VERIFY_WITH_TIMEOUT(uploaded, 60000);
    QVERIFY(takeNoticeTexts(FHelper::ErrorNotice).isEmpty());
    for (const auto &server : site.tftp)
        QCOMPARE(QImage(server->folder() + "/bk.jpg").size(), QSize(1920, 1080));

    // The tour of both scenes: the dialog ticks, "设置" and "启动轮巡" by mouse.
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<BroadcastingWindow *>(modal);
        QVERIFY(dialog);
        QTableWidget *table = dialog->tableWidget();
        QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 2, 30000);
        for (int r = 0; r < 2; ++r) {
            if (table->item(r, 0)->checkState() != Qt::Checked) {
                QRect box = table->visualItemRect(table->item(r, 0));
                QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  QPoint(box.left() + 12, box.center().y()));
            }
            QCOMPARE(table->item(r, 0)->checkState(), Qt::Checked);
        }
        dialog->intervalSpinBox()->setValue(1);
        QTest::mouseClick(dialog->planButton("setEditBut"), Qt::LeftButton);
        QTest::mouseClick(dialog->planButton("startPollBut"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(site.walls.at(0)->touring(600001), 30000);
        QTest::mouseClick(dialog->planButton("cancelEditBut"), Qt::LeftButton);
    });
    QTest::mouseClick(list->roundButton(), Qt::LeftButton);
    for (const auto &fake : qAsConst(site.walls)) {
        QVERIFY(fake->touring(600001));
        QCOMPARE(fake->tourScenes(600001), (QList<int>{1, 2}));
    }
    // The nodes call the scenes in turn, and report each call to the client, whose
    // scene list follows them.
    QTRY_VERIFY_WITH_TIMEOUT(site.walls.at(0)->windows.value(600001).size() == 2, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(tiles->currentItem() && tiles->currentItem()->data(Qt::UserRole).toInt() == 2, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(tiles->currentItem() && tiles->currentItem()->data(Qt::UserRole).toInt() == 1, 30000);
    // Nothing programmed the wall again.
    for (const auto &fake : qAsConst(site.walls)) {
        for (const QByteArray &c : qAsConst(fake->commands))
            QVERIFY2(!c.startsWith("{SetVideoWall"), c.constData());
    }
    takeNotices();
}

int main(int argc, char *argv[])
{
    g_noDisplay = !rerunUnderXvfb(argc, argv);
    FakeNetwork::isolate();
    // The language choice stays inside the test's own folder.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    TestRestartXvfb test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_restart_xvfb.moc"
