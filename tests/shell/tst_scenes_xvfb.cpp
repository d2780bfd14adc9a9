// Scene snapshots on a real display: the save dialog and a scene call photograph the
// wall view into "data/snaps/<n>.jpg" and the tile shows it; nothing is written while
// the window is minimised. With VELKORA_SCREENSHOT=<prefix> (and
// VELKORA_SCREENSHOT_LANG=en_US for English) it also saves pictures of the scene list
// and its dialogs. The program re-runs itself under xvfb-run; without it the tests
// are skipped.
#include "broadcastingwindow.h"
#include "cusermanage.h"
#include "faketime.h"
#include "fhelper.h"
#include "homepagewidget.h"
#include "mainwindow.h"
#include "mcentermainwindow.h"
#include "messagecatcher.h"
#include "mscreenviewwidget.h"
#include "msencelistwidget.h"
#include "msencemanage.h"
#include "msencesavedialog.h"
#include "msubcardmanage.h"
#include "resources.h"
#include "startup.h"
#include "waiting_interface.h"
#include "xvfbrerun.h"

#include <QApplication>
#include <QComboBox>
#include <QGraphicsView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {
bool g_noDisplay = false;

QColor tileColour(const QListWidgetItem *item)
{
    const QImage image = item->icon().pixmap(QSize(125, 70)).toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}
} // namespace

class TestScenesXvfb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void saveAndCallPhotograph();
    void screenshots();

private:
    QTemporaryDir m_dir;
    QString m_shot;
};

void TestScenesXvfb::initTestCase()
{
    if (g_noDisplay)
        QSKIP("xvfb-run is not installed");
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
    User_Info admin;
    admin.nUserId = 1;
    CUserManage::getInstance()->setLoggedInUser(admin);
    m_shot = qEnvironmentVariable("VELKORA_SCREENSHOT");
    if (!m_shot.isEmpty()) {
        // The program's look: style sheet, fonts, icons and the chosen language.
        QVERIFY(QFile::link(QStringLiteral(VELKORA_SOURCE_DIR "/style"), "style"));
        FHelper::writeLanguageSetting(qEnvironmentVariable("VELKORA_SCREENSHOT_LANG", "zh_CN"));
        initKitResources();
        initApplication();
    }
}

void TestScenesXvfb::saveAndCallPhotograph()
{
    ShotWatch shots;
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The first show selects group 1 (and empties the scene list) 3 s later: a search
    // after 1 s, the choice 2 s after that.
    QTRY_VERIFY_WITH_TIMEOUT(shots.firedInOrder({1000, 2000}), 30000);
    HomePageWidget *home = HomePageWidget::getInstance();
    MScreenViewWidget *wall = home->screenViewWidget();
    MSenceListWidget *list = home->senceListWidget();
    // One window on the wall, so that the group may be saved.
    wall->listOpenWindowWidget << wall->getFreeWindow();
    // The home page hands its list the wall view beside it.
    QCOMPARE(list->wallView(), wall);
    MessageCatcher catcher;

    QFile::remove("data/snaps/6.jpg");
    {
        MSenceSaveDialog dialog;
        dialog.setSceneList(list);
        dialog.indexBox()->setCurrentText("6");
        dialog.okButton()->click();
    }
    const QImage picture("data/snaps/6.jpg");
    QVERIFY(!picture.isNull());
    QRect expected = wall->graphicsView()->mapFromScene(wall->backgroundItem()->geometry()).boundingRect();
    expected.adjust(0, 0, -1, -1);
    QCOMPARE(picture.size(), expected.size());
    QCOMPARE(list->listWidget()->count(), 1);
    QListWidgetItem *tile = list->listWidget()->item(0);
    QCOMPARE(tile->data(Qt::UserRole).toInt(), 6);
    // The tile shows the snapshot (the middle of the wall background).
    const QColor shown = tileColour(tile);
    const QColor taken = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    QVERIFY2(shown.isValid() && qAbs(shown.lightness() - taken.lightness()) < 30,
             qPrintable(shown.name() + " " + taken.name()));

    // A call photographs the scene again once its timer ran.
    QFile::remove("data/snaps/6.jpg");
    tile->setIcon(QIcon());
    list->listWidget()->setCurrentRow(0);
    list->onSenceCall();
    QVERIFY(list->snapshotTimer()->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists("data/snaps/6.jpg"), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(tileColour(list->listWidget()->item(0)).isValid(), 30000);

    // Minimised: the scene is saved and shown, but not photographed.
    w.showMinimized();
    QTRY_VERIFY_WITH_TIMEOUT(w.isMinimized(), 30000);
    // The call emptied the wall view.
    QVERIFY(wall->listOpenWindowWidget.isEmpty());
    wall->listOpenWindowWidget << wall->getFreeWindow();
    {
        MSenceSaveDialog dialog;
        dialog.setSceneList(list);
        dialog.indexBox()->setCurrentText("8");
        dialog.okButton()->click();
    }
    QVERIFY(!QFileInfo::exists("data/snaps/8.jpg"));
    QCOMPARE(list->listWidget()->count(), 2);
    QCOMPARE(MSenceManage::getInstance()->getScene(8).id, 8);
    wall->listOpenWindowWidget.clear();
}

// Pictures of the scene list and its three dialogs for a look by eye.
void TestScenesXvfb::screenshots()
{
    if (m_shot.isEmpty())
        QSKIP("VELKORA_SCREENSHOT not set");
    ShotWatch shots;
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The first show's group choice (it empties the scene list) and its busy overlay,
    // which comes after 1 s and goes 3.5 s later, are over.
    QTRY_VERIFY_WITH_TIMEOUT(shots.firedInOrder({1000, 2000}), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(shots.firedInOrder({1000, 3500}) && w.findChildren<Waiting_Interface *>().isEmpty(),
                             30000);
    MSenceListWidget *list = HomePageWidget::getInstance()->senceListWidget();
    for (int n : {1, 2, 3, 5})
        list->addSceneItem(n, FHelper::nLanguage ? QStringLiteral("Scene %1").arg(n) : QStringLiteral("场景%1").arg(n));
    list->listWidget()->setCurrentRow(1);
    QVERIFY(list->grab().save(m_shot + "-list.png"));

    auto grabNext = [](const QString &path, std::function<void(QWidget *)> close) {
        answerNextModal([path, close](QWidget *modal) {
            QTest::qWait(600);
            modal->grab().save(path);
            close(modal);
        });
    };
    grabNext(m_shot + "-save.png", [](QWidget *m) { qobject_cast<MSenceSaveDialog *>(m)->closeAnimation(); });
    list->onSenceSave();
    grabNext(m_shot + "-confirm.png", [](QWidget *m) { qobject_cast<BroadcastingWindow *>(m)->cancelButClicked(); });
    list->onSenceDel();

    MSubCardManage::getInstance()->inputCardNumbers = {1};
    for (int n : {1, 2, 3}) {
        SENCE_CONF s;
        s.nIndexScreenGroup = 1;
        s.id = n;
        s.strName = list->listWidget()->item(n - 1)->text();
        s.CheckStatus = n == 2 ? Qt::Unchecked : Qt::Checked;
        s.pollInterval = n == 2 ? 0 : 30;
        MSenceManage::getInstance()->setPlanScene(1, s);
    }
    grabNext(m_shot + "-polling.png", [](QWidget *m) { qobject_cast<BroadcastingWindow *>(m)->cancelButClicked(); });
    list->onSenceRound();
    for (const char *name : {"-list.png", "-save.png", "-confirm.png", "-polling.png"})
        QVERIFY(QFileInfo::exists(m_shot + name));
}

int main(int argc, char *argv[])
{
    g_noDisplay = !rerunUnderXvfb(argc, argv);
    // The language choice stays inside the test's own folder.
    static QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    TestScenesXvfb test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scenes_xvfb.moc"
