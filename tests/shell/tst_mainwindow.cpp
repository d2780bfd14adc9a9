// Main window: its frame, the title text from "System.ini", the busy overlay of the
// first show, the close sequence on every close path (files written once), sleep
// and resume, and the resize bands of the frameless window.
#include "closerequest.h"
#include "cusermanage.h"
#include "faketime.h"
#include "fmessagedialog.h"
#include "inputconfigurationwidget.h"
#include "inputoutputsettingswidget.h"
#include "mainwindow.h"
#include "mcentermainwindow.h"
#include "messagecatcher.h"
#include "outputconfigurationwidget.h"
#include "terminationsignals.h"
#include "titlebar.h"
#include "topsetwidget.h"
#include "variablesizemainwindow.h"
#include "waiting_interface.h"

#include <QLabel>
#include <QRandomGenerator>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {
User_Info administrator()
{
    User_Info user;
    user.nUserId = 1;
    user.nGroup = 0;
    return user;
}

const QStringList kSavedFiles = {"config/inputOutput_Config.dat", "config/ScreenGroupManagement_Config.dat",
                                 "config/PageScreenModeConfig.dat"};

void removeSavedFiles()
{
    for (const QString &f : kSavedFiles)
        QFile::remove(f);
}

// Records and closes every message box that comes up while it lives.
struct MessageBoxWatch
{
    QStringList texts;
    QTimer timer;
    MessageBoxWatch()
    {
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<FMessageDialog *>(QApplication::activeModalWidget());
            if (box && !box->property("seen").toBool()) {
                box->setProperty("seen", true);
                texts << box->messageLabel()->text();
                box->okButton()->click();
            }
        });
        timer.start();
    }
};

// An earlier close sequence ended with QCoreApplication::exit(), which makes every
// later nested event loop (a message box's) return at once until the application's
// own loop has run; in the program nothing runs after it. Run that loop once.
void allowNestedLoops()
{
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

QList<Waiting_Interface *> overlays(QWidget *w)
{
    QList<Waiting_Interface *> shown;
    for (Waiting_Interface *o : w->findChildren<Waiting_Interface *>())
        if (o->isVisible())
            shown.append(o);
    return shown;
}
} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void frame();
    void titleText_data();
    void titleText();
    void busyOverlayOnFirstShow();
    void closeSequence_data();
    void closeSequence();
    void damagedFileIsKeptAtClose();
    void unsavedFilesAreNamedOnce();
    void terminationSignalClosesOnce_data();
    void terminationSignalClosesOnce();
    void failedSavesAtASignalAreOnlyLogged();
    void windowGoesWhileTheBoxIsOpen();
    void sleepAndResume();
    void edgeResize_data();
    void edgeResize();

private:
    QTemporaryDir m_dir;
};

void TestMainWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QDir().mkpath("config");
    CUserManage::getInstance()->setLoggedInUser(administrator());
}

void TestMainWindow::frame()
{
    MainWindow w;
    QCOMPARE(w.objectName(), QStringLiteral("MainWindow"));
    QCOMPARE(w.windowTitle(), QStringLiteral("视频处理管理软件"));
    QCOMPARE(w.minimumSize(), QSize(1400, 800));
    QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(w.titleBar()->height(), 45);
    QCOMPARE(w.titleBar()->objectName(), QStringLiteral("FBaseDialogTitle"));
    QCOMPARE(w.titleBar()->property("Type").toString(), QStringLiteral("FBaseDialogTitle"));
    // Title bar, top bar and page host, top to bottom.
    QLayout *layout = w.centralWidget()->layout();
    QCOMPARE(layout->count(), 3);
    QCOMPARE(layout->itemAt(0)->widget(), static_cast<QWidget *>(w.titleBar()));
    QCOMPARE(layout->itemAt(1)->widget(), static_cast<QWidget *>(w.topSetWidget()));
    QCOMPARE(layout->itemAt(2)->widget(), static_cast<QWidget *>(MCenterMainWindow::getInstance()));
    QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 6));
    QCOMPARE(MCenterMainWindow::getInstance()->window(), static_cast<QWidget *>(&w));
}

void TestMainWindow::titleText_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QString>("title");
    QTest::newRow("no file") << QByteArray() << QString();
    QTest::newRow("empty file") << QByteArray("") << QString();
    QTest::newRow("empty value") << QByteArray("[SystemConfig]\nmainWindowTitleText=\n") << QString();
    QTest::newRow("other group") << QByteArray("[Other]\nmainWindowTitleText=x\n") << QString();
    QTest::newRow("utf-8 text") << QByteArray("[SystemConfig]\nmainWindowTitleText=城市指挥中心\n")
                                << QStringLiteral("城市指挥中心");
}

void TestMainWindow::titleText()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    QFile::remove("System.ini");
    if (!content.isNull()) {
        QFile f("System.ini");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    MainWindow w;
    QLabel *label = w.titleBar()->titleLabel();
    QCOMPARE(label->isHidden(), title.isEmpty());
    QCOMPARE(label->text(), title);
    if (!title.isEmpty()) {
        QCOMPARE(label->font().pixelSize(), 16);
        QVERIFY(label->font().bold());
    }
    QFile::remove("System.ini");
}

void TestMainWindow::busyOverlayOnFirstShow()
{
    FakeTime time;
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The overlay comes one second after the first show and stays three and a half.
    time.advance(999);
    QVERIFY(overlays(&w).isEmpty());
    time.advance(1);
    QCOMPARE(overlays(&w).size(), 1);
    QCOMPARE(overlays(&w).first()->geometry(), w.geometry());
    time.advance(3499);
    QCOMPARE(overlays(&w).size(), 1);
    time.advance(1);
    QTRY_VERIFY_WITH_TIMEOUT(w.findChildren<Waiting_Interface *>().isEmpty(), 30000);

    // Only the first show brings it.
    w.hide();
    w.show();
    time.advance(10000);
    QVERIFY(overlays(&w).isEmpty());
}

void TestMainWindow::closeSequence_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("title bar close button") << "button";
    QTest::newRow("title bar shortcut") << "shortcut";
    QTest::newRow("window manager close") << "wm";
}

void TestMainWindow::closeSequence()
{
    QFETCH(QString, path);
    removeSavedFiles();
    // The first-show overlay would take the active window from the shortcut on a slow
    // machine; it has its own test, so its timers never run out here.
    FakeTime time;
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy finished(&w, &MainWindow::closeFinished);

    QTableWidget *inputs = InputConfigurationWidget::getInstance()->settingsWidget()->nodeTable();
    InputConfigurationWidget::getInstance()->refreshInputNodeInfo(
        {"   enc-1", "10.0.0.5", "true", "master", "uuid-1", "v1.2"});
    QCOMPARE(inputs->rowCount(), 1);

    auto trigger = [&] {
        if (path == "button") {
            QTest::mouseClick(w.titleBar()->closeButton(), Qt::LeftButton);
        } else if (path == "shortcut") {
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTest::keyClick(w.windowHandle(), Qt::Key_W, Qt::ControlModifier);
        } else {
            w.close();
        }
    };
    trigger();
    // A shortcut clicks its button after the button's press animation.
    QTRY_VERIFY_WITH_TIMEOUT(w.isClosing(), 30000);
    // The window stays until the fade-out ends.
    QVERIFY(w.isVisible());
    for (const QString &f : kSavedFiles)
        QVERIFY2(QFileInfo::exists(f), qPrintable(f));
    QSettings tables("config/inputOutput_Config.dat", QSettings::IniFormat);
    QCOMPARE(tables.value("InputTable/size").toInt(), 1);
    QCOMPARE(tables.value("InputTable/1/RowData").toString(),
             QStringLiteral("   enc-1;;10.0.0.5;在线;;v1.2;master\n(已同步);uuid-1;0"));
    QCOMPARE(tables.value("OutputTable/size").toInt(), 0);
    QCOMPARE(tables.value("OutputGroupList/size").toInt(), 0);
    QSettings groups("config/ScreenGroupManagement_Config.dat", QSettings::IniFormat);
    QCOMPARE(groups.value("Order/size").toInt(), 8);

    // Whatever comes next, during the fade or after, saves nothing again.
    removeSavedFiles();
    QTest::mouseClick(w.titleBar()->closeButton(), Qt::LeftButton);
    w.close();
    w.closeSoftware();
    for (const QString &f : kSavedFiles)
        QVERIFY2(!QFileInfo::exists(f), qPrintable(f));

    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QVERIFY(qFuzzyIsNull(w.windowOpacity()) || w.windowOpacity() < 0.05);
    w.close();
    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);
    for (const QString &f : kSavedFiles)
        QVERIFY2(!QFileInfo::exists(f), qPrintable(f));
}

// A settings file that could not be read is kept as "<name>.damaged" before the
// close rewrites it; the rewrite itself succeeds, so nothing is reported.
void TestMainWindow::damagedFileIsKeptAtClose()
{
    removeSavedFiles();
    const QString file = QStringLiteral("config/PreviewSence_Config.dat");
    QRandomGenerator gen(28);
    QByteArray bytes(2048, '\0');
    for (char &c : bytes)
        c = char(gen.bounded(256));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QFile::remove(file + QStringLiteral(".damaged"));

    allowNestedLoops();
    MessageBoxWatch boxes;
    MainWindow w;
    w.show();
    QSignalSpy finished(&w, &MainWindow::closeFinished);
    w.closeSoftware();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('|')));
    QFile copy(file + QStringLiteral(".damaged"));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), bytes);
    QSettings rewritten(file, QSettings::IniFormat);
    QCOMPARE(rewritten.status(), QSettings::NoError);
    QFile::remove(file);
    QFile::remove(file + QStringLiteral(".damaged"));
}

// Saves that fail at close are named in one error box, each file once, before
// the program ends.
void TestMainWindow::unsavedFilesAreNamedOnce()
{
    removeSavedFiles();
    // Folders where the files should be: no save can write them, not even as root.
    QVERIFY(QDir().mkpath(QStringLiteral("config/inputOutput_Config.dat")));
    QVERIFY(QDir().mkpath(QStringLiteral("config/PageScreenModeConfig.dat")));

    allowNestedLoops();
    MessageBoxWatch boxes;
    MainWindow w;
    w.show();
    QSignalSpy finished(&w, &MainWindow::closeFinished);
    w.closeSoftware();
    // The box came up and was answered before the fade-out began.
    QCOMPARE(boxes.texts.size(), 1);
    QCOMPARE(finished.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QCOMPARE(boxes.texts.size(), 1);
    const QString text = boxes.texts.first();
    QCOMPARE(text.count(QStringLiteral("config/inputOutput_Config.dat")), 1);
    QCOMPARE(text.count(QStringLiteral("config/PageScreenModeConfig.dat")), 1);
    QVERIFY(!text.contains(QStringLiteral("ScreenGroupManagement_Config.dat")));
    QVERIFY(QFileInfo::exists(QStringLiteral("config/ScreenGroupManagement_Config.dat")));

    QVERIFY(QDir(QStringLiteral("config/inputOutput_Config.dat")).removeRecursively());
    QVERIFY(QDir(QStringLiteral("config/PageScreenModeConfig.dat")).removeRecursively());
    removeSavedFiles();
}

// Log-out, shutdown and Ctrl+C run the close sequence once: a newly found
// output's row is saved.
void TestMainWindow::terminationSignalClosesOnce_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestMainWindow::terminationSignalClosesOnce()
{
    QFETCH(int, signalNumber);
    removeSavedFiles();
    {
        // Rows of an earlier run: the rewrite leaves none of them behind.
        QSettings old("config/inputOutput_Config.dat", QSettings::IniFormat);
        old.beginWriteArray("OutputTable", 3);
        for (int i = 0; i < 3; ++i) {
            old.setArrayIndex(i);
            old.setValue("RowData", QStringLiteral("old;;10.0.0.%1;;;;;uuid-old-%1;0").arg(i));
        }
        old.endArray();
    }
    MainWindow w;
    w.show();
    QSignalSpy finished(&w, &MainWindow::closeFinished);
    TerminationSignals termination;
    QVERIFY(termination.isInstalled());
    QSignalSpy requested(&termination, &TerminationSignals::terminationRequested);
    connect(&termination, &TerminationSignals::terminationRequested, &w, &MainWindow::closeSoftware);

    QTableWidget *outputs = OutputConfigurationWidget::getInstance()->settingsWidget()->nodeTable();
    outputs->setRowCount(0);
    OutputConfigurationWidget::getInstance()->refreshOutputNodeInfo(
        {"dec-9", "10.0.0.9", "true", "slave", "uuid-9", "v2.0"});
    QCOMPARE(outputs->rowCount(), 1);

    QCOMPARE(::raise(signalNumber), 0);
    QCOMPARE(::raise(signalNumber), 0); // a second one while closing changes nothing
    QTRY_COMPARE_WITH_TIMEOUT(requested.count(), 2, 30000);
    QCOMPARE(requested.at(0).at(0).toInt(), signalNumber);
    QVERIFY(w.isClosing());
    QSettings tables("config/inputOutput_Config.dat", QSettings::IniFormat);
    QCOMPARE(tables.value("OutputTable/size").toInt(), 1);
    QVERIFY(tables.value("OutputTable/1/RowData").toString().contains(QStringLiteral("uuid-9")));
    QVERIFY(!tables.contains("OutputTable/2/RowData"));
    QVERIFY(!tables.contains("OutputTable/3/RowData"));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);
    outputs->setRowCount(0);
    removeSavedFiles();
}

// At a close a signal asked for, nobody may be there to answer a box: the saves that
// failed are logged and the program ends (a box once kept it alive until someone came).
// A signal while the box of an operator's close is open closes the box.
void TestMainWindow::failedSavesAtASignalAreOnlyLogged()
{
    removeSavedFiles();
    // A folder where the file should be: no save can write it, not even as root.
    QVERIFY(QDir().mkpath(QStringLiteral("config/PageScreenModeConfig.dat")));
    for (bool operatorFirst : {false, true}) {
        CloseRequest::clear();
        allowNestedLoops();
        LogCatcher log;
        MainWindow w;
        w.show();
        QSignalSpy finished(&w, &MainWindow::closeFinished);
        TerminationSignals termination;
        connect(&termination, &TerminationSignals::terminationRequested, &w, &MainWindow::closeSoftware);
        bool boxSeen = false;
        // A box still up after that would wait for nobody: closed, so the test ends.
        bool boxLeftOpen = false;
        QTimer::singleShot(10000, &w, [&] {
            if (auto *box = qobject_cast<FMessageDialog *>(QApplication::activeModalWidget())) {
                boxLeftOpen = true;
                box->okButton()->click();
            }
        });
        if (operatorFirst) {
            QTimer::singleShot(0, [&] {
                boxSeen = qobject_cast<FMessageDialog *>(QApplication::activeModalWidget()) != nullptr;
                ::raise(SIGTERM);
            });
            w.closeSoftware();
        } else {
            QCOMPARE(::raise(SIGTERM), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
        QVERIFY(!boxLeftOpen);
        QCOMPARE(boxSeen, operatorFirst);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(log.warnings.filter(QStringLiteral("closeSoftware"))
                     .filter(QStringLiteral("PageScreenModeConfig.dat"))
                     .size(),
                 1);
    }
    CloseRequest::clear();
    QVERIFY(QDir(QStringLiteral("config/PageScreenModeConfig.dat")).removeRecursively());
    removeSavedFiles();
}

// The window deleted while the box of failed saves is open: the close goes on
// without touching it (the sanitizer build reports it if it does) and the program
// is asked to end.
void TestMainWindow::windowGoesWhileTheBoxIsOpen()
{
    removeSavedFiles();
    CloseRequest::clear();
    QVERIFY(QDir().mkpath(QStringLiteral("config/PageScreenModeConfig.dat")));
    allowNestedLoops();
    QPointer<MainWindow> w = new MainWindow;
    w->show();
    int finished = 0;
    connect(w, &MainWindow::closeFinished, this, [&] { ++finished; });
    bool deleted = false;
    QTimer::singleShot(0, [&] {
        if (qobject_cast<FMessageDialog *>(QApplication::activeModalWidget())) {
            // The page host stays for the tests after this one.
            MCenterMainWindow::getInstance()->setParent(nullptr);
            delete w.data();
            deleted = true;
        }
    });
    w->closeSoftware();
    QVERIFY(deleted);
    QVERIFY(!w);
    QTest::qWait(700);
    QCOMPARE(finished, 0);
    CloseRequest::clear();
    QVERIFY(QDir(QStringLiteral("config/PageScreenModeConfig.dat")).removeRecursively());
    removeSavedFiles();
}

void TestMainWindow::sleepAndResume()
{
    VariableSizeMainWindow w;
    w.resize(400, 300);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.onPrepareForSleep(true);
    QTRY_VERIFY_WITH_TIMEOUT(w.isMinimized(), 30000);
    w.onPrepareForSleep(false);
    QTRY_VERIFY_WITH_TIMEOUT(!w.isMinimized(), 30000);
    QVERIFY(w.isVisible());
}

void TestMainWindow::edgeResize_data()
{
    // Window at (100, 100), 400 x 300, minimum width 200; the screen's available
    // area is 800 x 600.
    QTest::addColumn<QPoint>("press");  // window coordinates
    QTest::addColumn<QPoint>("moveTo"); // global
    QTest::addColumn<int>("region");
    QTest::addColumn<QRect>("expected");
    const QRect start(100, 100, 400, 300);
    QTest::newRow("left band at 2 px") << QPoint(2, 150) << QPoint(150, 250) << 1 << QRect(150, 100, 350, 300);
    QTest::newRow("left band edge 3 px") << QPoint(3, 150) << QPoint(60, 250) << 1 << QRect(60, 100, 440, 300);
    QTest::newRow("5 px from the left: no band") << QPoint(5, 150) << QPoint(150, 250) << 5 << start;
    QTest::newRow("left to the minimum width") << QPoint(1, 150) << QPoint(299, 250) << 1 << start;
    QTest::newRow("left just above the minimum")
        << QPoint(1, 150) << QPoint(298, 250) << 1 << QRect(298, 100, 202, 300);
    QTest::newRow("right band") << QPoint(395, 150) << QPoint(600, 250) << 2 << QRect(100, 100, 500, 300);
    QTest::newRow("right band inner edge") << QPoint(390, 150) << QPoint(450, 250) << 2 << QRect(100, 100, 350, 300);
    QTest::newRow("11 px from the right: no band") << QPoint(389, 150) << QPoint(600, 250) << 5 << start;
    QTest::newRow("bottom band") << QPoint(200, 295) << QPoint(300, 500) << 0 << QRect(100, 100, 400, 400);
    QTest::newRow("bottom to the area's end") << QPoint(200, 295) << QPoint(300, 600) << 0 << QRect(100, 100, 400, 500);
    QTest::newRow("bottom past the area") << QPoint(200, 295) << QPoint(300, 601) << 0 << start;
    QTest::newRow("bottom-right corner") << QPoint(395, 295) << QPoint(600, 450) << 4 << QRect(100, 100, 500, 350);
    QTest::newRow("bottom-left corner") << QPoint(1, 295) << QPoint(150, 450) << 3 << QRect(150, 100, 350, 350);
    QTest::newRow("middle") << QPoint(200, 150) << QPoint(600, 500) << 5 << start;
}

void TestMainWindow::edgeResize()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, moveTo);
    QFETCH(int, region);
    QFETCH(QRect, expected);
    VariableSizeMainWindow w;
    w.setMinimumWidth(200);
    w.setGeometry(100, 100, 400, 300);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.geometry(), QRect(100, 100, 400, 300));
    QCOMPARE(w.regionAt(press), region);

    QMouseEvent down(QEvent::MouseButtonPress, press, w.mapToGlobal(press), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&w, &down);
    QCOMPARE(w.region(), region);
    QMouseEvent move(QEvent::MouseMove, w.mapFromGlobal(moveTo), moveTo, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    QCOMPARE(w.geometry(), expected);
    QMouseEvent up(QEvent::MouseButtonRelease, w.mapFromGlobal(moveTo), moveTo, Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(&w, &up);
    QCOMPARE(w.region(), 5);

    // Moves after the release resize nothing.
    const QRect after = w.geometry();
    QMouseEvent idle(QEvent::MouseMove, QPoint(10, 10), w.mapToGlobal(QPoint(10, 10)) + QPoint(50, 50), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &idle);
    QCOMPARE(w.geometry(), after);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
