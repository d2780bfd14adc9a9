// A termination signal (log-out, shutdown, kill) that arrives in a pause of a paced
// series of commands ends the series at that pause: the wall editor's "确定", the
// live wall view's layout on every screen, the scan's push to the inputs and the
// node reboot. The signal goes the program's own way: the handler, the pipe and the
// close request, handled in the pause's event processing.
#include "closerequest.h"
#include "cusermanage.h"
#include "fakenode.h"
#include "fakewallhost.h"
#include "inputoutputsettingstablewidget.h"
#include "inputoutputsettingswidget.h"
#include "linkreset.h"
#include "mainwindow.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "protocol/protocolconstants.h"
#include "msubcardmanage.h"
#include "scansetup.h"
#include "screengroupmanagementwidget.h"
#include "sendrecorder.h"
#include "splicingscreentreewidget.h"
#include "terminationsignals.h"
#include "testfixture.h"
#include "timesource.h"
#include "udpcommunication.h"
#include "wallviewfixture.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSettings>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>

namespace {

constexpr int kCount = 12;

QString nodeAddress(int i)
{
    return QStringLiteral("127.0.%1.%2").arg(1 + i / 200).arg(10 + i % 200);
}

// Group 1 of the wall editor's file holds one wall of rows x columns screens, a
// window with its own output on each.
void writeWall(int rows = 1, int columns = kCount)
{
    QStringList windows;
    for (int i = 0; i < rows * columns; ++i)
        windows
            << QStringLiteral("%1#%2#%3#1920#1080").arg(nodeAddress(i)).arg(i % columns * 1920).arg(i / columns * 1080);
    QSettings s(QStringLiteral("config/ScreenGroupManagement_Config.dat"), QSettings::IniFormat);
    s.clear();
    s.beginWriteArray("Order");
    s.setArrayIndex(0);
    s.setValue("groupIndex", 1);
    s.endArray();
    s.setValue("OutputGroup1/Name", QStringLiteral("输出分组1"));
    s.setValue("OutputGroup1/Index", 1);
    s.beginWriteArray("OutputGroup1", 1);
    s.setArrayIndex(0);
    s.setValue("NodeConfig", QStringLiteral("1;1;Hall;%1;%2;1920;1080;600001;").arg(rows).arg(columns)
                                 + windows.join(QLatin1Char(',')));
    s.endArray();
}

// The stored wall in the editor's form, its outputs on the output list; its "确定".
QPushButton *loadWall(int outputs)
{
    ScreenGroupManagementWidget *page = ScreenGroupManagementWidget::getInstance();
    page->refreshTreeListRight(false);
    for (int i = 0; i < outputs; ++i)
        page->setOutputNodeRow({QStringLiteral("dec-%1").arg(i), nodeAddress(i), QStringLiteral("u-%1").arg(i)});
    QTreeWidgetItem *group = page->treeWidget()->topLevelItem(0);
    if (!group || !group->child(0))
        return nullptr;
    page->onTreeItemClicked(group->child(0), 0);
    return page->findChild<QPushButton *>("okBut");
}

void resetPages()
{
    ScreenGroupManagementWidget::resetInstance();
    MScreenGroupManage::resetInstance();
    MSubCardManage::resetInstance();
    WallViewFixture::resetModel();
}

} // namespace

class TestCloseSeries : public TestFixture
{
    Q_OBJECT
public:
    TestCloseSeries()
        : TestFixture({resetPages})
    {
    }

private slots:
    void init() override;
    void cleanup() override;
    void signalEndsTheSeriesAtItsPause_data();
    void signalEndsTheSeriesAtItsPause();
    void signalDuringALargeApplyEndsTheProgram();
};

void TestCloseSeries::init()
{
    TestFixture::init();
    CloseRequest::clear();
}

void TestCloseSeries::cleanup()
{
    TimeSource::setPauseWatch(nullptr);
    TestFixture::cleanup();
    CloseRequest::clear();
}

void TestCloseSeries::signalEndsTheSeriesAtItsPause_data()
{
    QTest::addColumn<QString>("series");
    // What goes out before the first pause, and in all without a signal.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("whole");
    QTest::newRow("确定") << "apply" << 1 << 2 * kCount + 1;
    QTest::newRow("layout on every screen") << "layout" << 1 << 2 * kCount;
    QTest::newRow("scan push") << "push" << 1 << 3 * kCount;
    QTest::newRow("reboot") << "reboot" << 1 << kCount;
}

void TestCloseSeries::signalEndsTheSeriesAtItsPause()
{
    QFETCH(QString, series);
    QFETCH(int, before);
    QFETCH(int, whole);

    // Each series set up as the operator leaves it, ready to start.
    std::function<void()> start;
    std::unique_ptr<MScreenViewWidget> view;
    std::unique_ptr<FakeWallHost> host;
    std::unique_ptr<InputOutputSettingsWidget> nodePage;
    if (series == QLatin1String("apply")) {
        writeWall();
        QPushButton *ok = loadWall(kCount);
        QVERIFY(ok);
        start = [ok] { ok->click(); };
    } else if (series == QLatin1String("layout")) {
        host.reset(new FakeWallHost());
        WallViewFixture::addInput(1, QStringLiteral("A"), QStringLiteral("192.168.1.10"), true);
        WallViewFixture::setGrid(1, 1, kCount);
        SCREEN_MAP_CONF wall;
        wall.nSpliceUuid = 7;
        MScreenGroupManage::getInstance()->setSpliceWallConf(1, wall);
        view.reset(new MScreenViewWidget());
        MScreenViewWidget *v = view.get();
        start = [v] { v->oneInputSwitchAllOutput(1); };
    } else if (series == QLatin1String("push")) {
        MSubCardManage *registry = MSubCardManage::getInstance();
        for (int i = 0; i < kCount; ++i) {
            SUB_CARD_CONF conf;
            conf.nIndexCard = i + 1;
            conf.node_model = QStringLiteral("input");
            conf.node_ip = nodeAddress(i);
            registry->setInputCardConf(conf);
        }
        UdpCommunication *link = UdpCommunication::getInstance();
        link->bInput = true;
        link->isInputConfigurationButClicked = true;
        start = [link] { link->refreshTimerTimeout(); };
    } else {
        nodePage.reset(new InputOutputSettingsWidget(nullptr, QStringLiteral("inSetting")));
        for (int i = 0; i < kCount; ++i) {
            nodePage->appendNodeRow({QStringLiteral("enc-%1").arg(i), QString(), nodeAddress(i), QStringLiteral("在线"),
                                     QString(), QStringLiteral("v1"), QStringLiteral("master")},
                                    0, QStringLiteral("u-%1").arg(i));
            nodePage->nodeTable()->setRowChecked(i, true);
        }
        QPushButton *reboot = nodePage->barButton(InputOutputSettingsWidget::RebootButton);
        start = [reboot] {
            answerNextModal([](QWidget *modal) { qobject_cast<scanSetup *>(modal)->okButton()->click(); });
            reboot->click();
        };
    }

    TerminationSignals termination;
    QVERIFY(termination.isInstalled());
    SendRecorder sent;
    int sentAtSignal = -1;
    connect(&termination, &TerminationSignals::terminationRequested, this, [&] { sentAtSignal = sent.records.size(); });
    // Sent in the series' first pause, as a kill from outside would come.
    bool raised = false;
    TimeSource::setPauseWatch([&](int) {
        if (!raised) {
            raised = true;
            ::raise(SIGTERM);
        }
    });
    start();
    TimeSource::setPauseWatch(nullptr);

    QVERIFY(raised);
    // Taken in the pause it came in, or in the next one at the latest.
    QTRY_VERIFY_WITH_TIMEOUT(sentAtSignal >= 0, 30000);
    QVERIFY(CloseRequest::isSet());
    QVERIFY2(sentAtSignal >= before && sentAtSignal < whole, qPrintable(QString::number(sentAtSignal)));
    QCOMPARE(sent.records.size(), sentAtSignal);
    expectMessages();
}

// The whole program's way: SIGTERM about a second into the "确定" of a wall of 300
// windows (a hundred pauses of 100 ms). The close saves, the series sends nothing
// more, no box waits, the window fades out and the program is asked to end; the
// files stay whole. The time from the signal to the end is printed, not checked.
void TestCloseSeries::signalDuringALargeApplyEndsTheProgram()
{
    constexpr int kRows = 15, kColumns = 20, kWindows = kRows * kColumns;
    writeWall(kRows, kColumns);
    User_Info administrator;
    administrator.nUserId = 1;
    administrator.nGroup = 0;
    CUserManage::getInstance()->setLoggedInUser(administrator);
    MainWindow w;
    w.show();
    QSignalSpy finished(&w, &MainWindow::closeFinished);
    QPushButton *ok = loadWall(kWindows);
    QVERIFY(ok);
    const QSettings stored(QStringLiteral("config/ScreenGroupManagement_Config.dat"), QSettings::IniFormat);
    const QString wall = stored.value(QStringLiteral("OutputGroup1/1/NodeConfig")).toString();
    QCOMPARE(wall.count(QLatin1Char('#')), 4 * kWindows);

    TerminationSignals termination;
    QVERIFY(termination.isInstalled());
    connect(&termination, &TerminationSignals::terminationRequested, &w, &MainWindow::closeSoftware);
    SendRecorder sent;
    // The series' commands only: the home page's first search after the show may go
    // out during the close, depending on how fast the build runs.
    auto commandsSent = [&sent] {
        int n = 0;
        for (const auto &r : qAsConst(sent.records))
            n += r.address != Protocol::discoveryGroup();
        return n;
    };
    int sentAtSignal = -1;
    connect(&termination, &TerminationSignals::terminationRequested, this, [&] { sentAtSignal = commandsSent(); });
    QElapsedTimer clock;
    qint64 signalAt = -1;
    int pauses = 0;
    TimeSource::setPauseWatch([&](int) {
        if (++pauses == 10) {
            signalAt = clock.elapsed();
            ::raise(SIGTERM);
        }
    });
    clock.start();
    ok->click();
    const qint64 returnedAt = clock.elapsed();
    TimeSource::setPauseWatch(nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30000);
    const qint64 endedAt = clock.elapsed();
    qInfo("SIGTERM %lld ms into the apply of %d windows: the apply returned %lld ms and the close ended %lld ms "
          "after it",
          static_cast<long long>(signalAt), kWindows, static_cast<long long>(returnedAt - signalAt),
          static_cast<long long>(endedAt - signalAt));

    QVERIFY(sentAtSignal > 0);
    QCOMPARE(commandsSent(), sentAtSignal);
    QVERIFY(sentAtSignal < 2 * kWindows);
    QVERIFY(!QApplication::activeModalWidget());
    const QSettings after(QStringLiteral("config/ScreenGroupManagement_Config.dat"), QSettings::IniFormat);
    QCOMPARE(after.status(), QSettings::NoError);
    QCOMPARE(after.value(QStringLiteral("OutputGroup1/1/NodeConfig")).toString(), wall);
    expectMessages();
}

VELKORA_ISOLATED_TEST_MAIN(TestCloseSeries)
#include "tst_closeseries.moc"
