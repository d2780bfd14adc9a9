// Main window on a real 1920x1080 display (its 1400x800 minimum does not fit the
// offscreen platform's screen): placement in the available area, and the title
// bar's maximise and restore by button and double click. The program re-runs
// itself under xvfb-run; without it the tests are skipped.
#include "cusermanage.h"
#include "homepagewidget.h"
#include "mainwindow.h"
#include "mcentermainwindow.h"
#include "mscreenviewwidget.h"
#include "resources.h"
#include "startup.h"
#include "xvfbrerun.h"
#include "titlebar.h"

#include <QApplication>
#include <QGraphicsView>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {
bool g_noDisplay = false;

bool enterTemporaryDir()
{
    static QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path()))
        return false;
    User_Info admin;
    admin.nUserId = 1;
    CUserManage::getInstance()->setLoggedInUser(admin);
    return true;
}
} // namespace

class TestMainWindowXvfb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void placement();
    void maximiseAndRestore();
    void doubleClickMaximises();
    void snapshotOfTheRealViewport();

private:
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

void TestMainWindowXvfb::initTestCase()
{
    if (g_noDisplay)
        QSKIP("xvfb-run is not installed");
    QVERIFY(enterTemporaryDir());
    // A look at the program: its style sheet, fonts and icons as at a real start.
    if (!qEnvironmentVariableIsEmpty("VELKORA_SCREENSHOT")) {
        QVERIFY(QFile::link(QStringLiteral(VELKORA_SOURCE_DIR "/style"), "style"));
        initKitResources();
        initApplication();
    }
}

void TestMainWindowXvfb::placement()
{
    QVERIFY(available().width() >= 1400 && available().height() >= 800);
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), QSize(1400, 800));
    QTRY_COMPARE_WITH_TIMEOUT(w.geometry().center(), available().center(), 30000);

    const QString shot = qEnvironmentVariable("VELKORA_SCREENSHOT");
    if (!shot.isEmpty()) {
        // After the busy overlay of the first show.
        QTest::qWait(5000);
        QVERIFY(w.screen()->grabWindow(0).save(shot));
        for (int page = 1; page < 4; ++page) {
            MCenterMainWindow::getInstance()->getChangeIndex(page);
            QTest::qWait(300);
            QVERIFY(w.screen()->grabWindow(0).save(QString(shot).replace(".png", QString("-%1.png").arg(page))));
        }
    }
}

void TestMainWindowXvfb::maximiseAndRestore()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect normal(100, 80, 1500, 850);
    w.setGeometry(normal);
    QTRY_COMPARE_WITH_TIMEOUT(w.geometry(), normal, 30000);

    QTest::mouseClick(w.titleBar()->maximizeButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(w.geometry(), available(), 30000);
    // The page host follows the window.
    QTRY_COMPARE_WITH_TIMEOUT(w.titleBar()->width(), available().width(), 30000);

    // While maximised the bar does not drag the window.
    TitleBar *bar = w.titleBar();
    const QPoint inside(600, 20);
    QMouseEvent press(QEvent::MouseButtonPress, inside, bar->mapToGlobal(inside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    const QPoint to = bar->mapToGlobal(inside) + QPoint(200, 150);
    QMouseEvent move(QEvent::MouseMove, bar->mapFromGlobal(to), to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, bar->mapFromGlobal(to), to, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
    QTRY_COMPARE_WITH_TIMEOUT(w.geometry(), available(), 30000);

    QTest::mouseClick(w.titleBar()->maximizeButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(w.geometry(), normal, 30000);
}

void TestMainWindowXvfb::doubleClickMaximises()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect normal(200, 120, 1400, 800);
    w.setGeometry(normal);
    QTRY_COMPARE_WITH_TIMEOUT(w.geometry(), normal, 30000);
    QTest::mouseDClick(w.titleBar(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 20));
    QTRY_COMPARE_WITH_TIMEOUT(w.geometry(), available(), 30000);
    QTest::mouseDClick(w.titleBar(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 20));
    QTRY_COMPARE_WITH_TIMEOUT(w.geometry(), normal, 30000);
}

void TestMainWindowXvfb::snapshotOfTheRealViewport()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    MScreenViewWidget *wall = HomePageWidget::getInstance()->screenViewWidget();
    // On a real display the canvas may draw through OpenGL; the snapshot reads either.
    qInfo() << "wall view through OpenGL:" << wall->usesOpenGLViewport();
    QGraphicsView *view = wall->graphicsView();
    QRect expected = view->mapFromScene(wall->backgroundItem()->geometry()).boundingRect();
    expected.adjust(0, 0, -1, -1);
    QFile::remove("data/snaps/21.jpg");
    MCenterMainWindow::getInstance()->snap(21, 100);
    const QImage image("data/snaps/21.jpg");
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), expected.size());
    // The wall background is drawn, not left black.
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    QVERIFY2(centre.lightness() > 40, qPrintable(centre.name()));

    w.showMinimized();
    QTRY_VERIFY_WITH_TIMEOUT(w.isMinimized(), 30000);
    QFile::remove("data/snaps/22.jpg");
    MCenterMainWindow::getInstance()->snap(22, 0);
    QVERIFY(!QFileInfo::exists("data/snaps/22.jpg"));
}

int main(int argc, char *argv[])
{
    g_noDisplay = !rerunUnderXvfb(argc, argv);
    QApplication app(argc, argv);
    TestMainWindowXvfb test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow_xvfb.moc"
