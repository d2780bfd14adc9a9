/*
 * Drives a wall view over loopback UDP and compares the datagrams it sends with exact expected
 * texts. For each test, init fills the shared model, builds a host and a view and empties the
 * decoders' logs; cleanup takes them down again. A test opens windows through open(), calls an
 * action of the view and lets the traffic settle before it compares. SendRecorder adds what the
 * decoders cannot tell: the order of sends across addresses and the pauses between them. The model
 * and the link are singletons that outlive a test, so resetting the model is what keeps the tests
 * apart.
 */
#include "cscreenwidget.h"
#include "cwindowwidget.h"
#include "fakenode.h"
#include "fakewallhost.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "sendrecorder.h"
#include "msubcardmanage.h"
#include "udpcommunication.h"
#include "wallhost.h"
#include "wallviewfixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

using namespace WallViewFixture;

namespace {
const char kGroup[] = "224.168.1.1";
// Group layouts and requests to a single decoder share this port, so the tests tell them apart by
// destination address.
const quint16 kPort = 41234;

// A Qt message handler is a plain function without an object, so the count has to be global. init
// sets it back to 0 for each test.
int g_notices = 0;
QtMessageHandler g_previousHandler = nullptr;
void countNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QStringLiteral("请重新选择输入源!")))
        ++g_notices;
    // Passing the message on keeps it in the log that was active before; this handler itself
    // prints nothing.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}
} // namespace

// The layouts, audio and window requests the live wall view sends, as the decoders
// hear them: a fake decoder on 127.0.0.4 (also the recorder of the wall group) and
// one on 127.0.0.5, the link bound to 127.0.0.1.
class TestLayoutSend : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void closingTheOnlyWindow();
    void twoWindowsMainBelowSub();
    void raiseSendsPreClearOnce();
    void unknownSourceSendsNothing();
    void nestedLayoutKeepsNewestAudio();
    void matrixModeAudioPerScreen();
    void getWindowsSpliced();
    void getWindowsSingleScreens();
    void redrawFromReport();
    void closeAllWindows();
    void oneInputOnEveryScreen();
    void viewGoesDuringAPause_data();
    void viewGoesDuringAPause();

private:
    CWindowWidget *open(int card, const QRect &r, bool mainStream = true);
    QList<QByteArray> groupTexts() const { return decoderA->texts(kPort, QLatin1String(kGroup)); }
    // Waits for at least n group datagrams, then a little longer for strays.
    bool waitGroup(int n);
    // Replaces the complete wall record of group 1, so leaving out bindIp also drops a bound
    // decoder set by an earlier call.
    void setWallId(int id, const QString &bindIp = QString());

    // The link is the process-wide instance and is not deleted here. The decoders are children of
    // this object and last for the whole run, while host and view belong to a single test.
    UdpCommunication *link = nullptr;
    FakeNode *decoderA = nullptr;
    FakeNode *decoderB = nullptr;
    FakeWallHost *host = nullptr;
    MScreenViewWidget *view = nullptr;
};

void TestLayoutSend::initTestCase()
{
    // A skip in initTestCase skips the test functions too, so nothing is sent on a network shared
    // with real devices.
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    link = UdpCommunication::getInstance();
    link->udpBind(QStringLiteral("127.0.0.1"));
    QVERIFY(link->isBound());
    decoderA = new FakeNode(FakeNode::Output, QStringLiteral("127.0.0.4"), QStringLiteral("127.0.0.1"), this);
    QVERIFY2(decoderA->start(), qPrintable(decoderA->errorString()));
    decoderB = new FakeNode(FakeNode::Output, QStringLiteral("127.0.0.5"), QStringLiteral("127.0.0.1"), this);
    QVERIFY2(decoderB->start(), qPrintable(decoderB->errorString()));
    g_previousHandler = qInstallMessageHandler(countNotices);
}

void TestLayoutSend::init()
{
    // The model is filled before the view is built, so the view starts with both inputs, two
    // screens side by side and wall id 7. Tests that change the screens afterwards and depend on
    // the view's own layout call screenLayout() again.
    resetModel();
    host = new FakeWallHost();
    addInput(1, QStringLiteral("A"), QStringLiteral("192.168.1.10"), true);
    addInput(2, QStringLiteral("B"), QStringLiteral("192.168.1.11"), true);
    setGrid(1, 1, 2);
    setWallId(7);
    view = new MScreenViewWidget();
    // Lets anything set off by building the view arrive first, so that clearing the logs leaves an
    // empty start for the exact comparisons.
    QTest::qWait(20);
    decoderA->clearReceived();
    decoderB->clearReceived();
    g_notices = 0;
}

void TestLayoutSend::cleanup()
{
    // The view goes before the host that existed when it was built. A test may have deleted the
    // view already and set the pointer to null, which delete accepts.
    delete view;
    view = nullptr;
    delete host;
    host = nullptr;
    resetModel();
}

void TestLayoutSend::setWallId(int id, const QString &bindIp)
{
    SCREEN_MAP_CONF wall;
    wall.nSpliceUuid = id;
    wall.nBindIp = bindIp;
    MScreenGroupManage::getInstance()->setSpliceWallConf(1, wall);
}

// Returns null when the view has no free window. Opening this way must not send a layout by
// itself: closingTheOnlyWindow compares the complete group traffic since init, and an extra
// datagram would fail it.
CWindowWidget *TestLayoutSend::open(int card, const QRect &r, bool mainStream)
{
    CWindowWidget *w = view->getFreeWindow();
    if (!w)
        return nullptr;
    WINDOW_CONF rec = w->getWindowConf();
    rec.nIndexCard = card;
    rec.nX = r.x();
    rec.nY = r.y();
    rec.nWidth = r.width();
    rec.nHeight = r.height();
    w->setWindowConf(rec, true);
    view->showWindow(w, false);
    // The record is read again after showWindow, so that writing the stream choice back does not
    // undo what showing the window changed in it.
    rec = w->getWindowConf();
    rec.bMainStream = mainStream;
    w->setWindowConf(rec, false);
    return w;
}

bool TestLayoutSend::waitGroup(int n)
{
    QElapsedTimer t;
    t.start();
    // The loop ends as soon as n datagrams are there and gives up after 30 seconds, so a slow
    // machine delays a test instead of failing it.
    while (groupTexts().size() < n && t.elapsed() < 30000)
        QTest::qWait(5);
    // The extra 60 ms give an unwanted datagram time to arrive. The result is still true with more
    // than n, so callers compare the complete list or its size afterwards.
    QTest::qWait(60);
    return groupTexts().size() >= n;
}

void TestLayoutSend::closingTheOnlyWindow()
{
    CWindowWidget *w = open(1, QRect(0, 0, 960, 540));
    QVERIFY(w);
    SendRecorder sent;
    view->getcloseCWindowWidget(w);
    QVERIFY(waitGroup(2));
    QCOMPARE(groupTexts(), (QList<QByteArray>{"{SetWindows;7;}", "{SetAudios;7}"}));
    // The audio follows after a pause of 10 ms.
    QCOMPARE(sent.texts(QLatin1String(kGroup), kPort), (QStringList{"{SetWindows;7;}", "{SetAudios;7}"}));
    // The unfiltered list has the same indexes as pausesBefore, which the list filtered by group
    // address would not guarantee.
    const QStringList all = sent.texts();
    const int windows = all.indexOf(QStringLiteral("{SetWindows;7;}"));
    const int audio = all.indexOf(QStringLiteral("{SetAudios;7}"));
    QVERIFY(windows >= 0 && audio > windows);
    int paused = 0;
    // Adds up the pauses after the layout up to and including the one before the audio. With the
    // layout at 0 and the audio at 1, just pausesBefore[1] counts; sends to other addresses in
    // between would add theirs.
    for (int i = windows + 1; i <= audio; ++i)
        paused += sent.pausesBefore.at(i);
    QVERIFY2(paused >= 10, qPrintable(QString::number(paused)));
    QVERIFY(!w->isVisible());
    QVERIFY(view->listOpenWindowWidget.isEmpty());
    QVERIFY(MScreenGroupManage::getInstance()->getWindowList(1).isEmpty());
}

void TestLayoutSend::twoWindowsMainBelowSub()
{
    CWindowWidget *lower = open(1, QRect(0, 0, 960, 540), true);
    CWindowWidget *upper = open(1, QRect(480, 270, 960, 540), false);
    QVERIFY(lower && upper);
    QVERIFY(upper->zValue() > lower->zValue());
    view->standardOpenWindow(upper, false);
    QVERIFY(waitGroup(2));
    // Entries run from the bottom window to the top one, so their order carries the stacking. The
    // audio names the main stream port although the sub stream window lies on top.
    QCOMPARE(groupTexts(), (QList<QByteArray>{"{SetWindows;7;192.168.1.10-0,udp://224.168.1.10:31064,0,0,960,540"
                                              ";192.168.1.10-0,udp://224.168.1.10:31065,480,270,960,540}",
                                              "{SetAudios;7;0|udp://224.168.1.10:31064}"}));
    // The records now carry the wall id.
    QCOMPARE(upper->getWindowConf().nScreenConf.nSpliceUuid, 7);
}

void TestLayoutSend::raiseSendsPreClearOnce()
{
    CWindowWidget *a = open(1, QRect(0, 0, 960, 540));
    CWindowWidget *b = open(2, QRect(480, 270, 960, 540));
    const int indexA = a->getWindowConf().nIndexWindow;
    view->windowWidgetTopWindow(a);
    QVERIFY(waitGroup(3));
    // A change of stacking order is sent as an empty layout followed by the full one. Window a now
    // comes last in the list and its input supplies the audio.
    QCOMPARE(groupTexts(), (QList<QByteArray>{"{SetWindows;7;}",
                                              "{SetWindows;7;192.168.1.11-0,udp://224.168.1.11:31068,480,270,960,540"
                                              ";192.168.1.10-0,udp://224.168.1.10:31064,0,0,960,540}",
                                              "{SetAudios;7;0|udp://224.168.1.10:31064}"}));
    QCOMPARE(view->listWindowWidget.last(), a);
    // The z value follows the position in the pool list, so the last window has the pool size
    // minus one. The window number is independent of that position and must survive the raise.
    QCOMPARE(int(a->zValue()), MScreenViewWidget::WindowPoolSize - 1);
    QCOMPARE(a->getWindowConf().nIndexWindow, indexA);
    QVERIFY(!a->getWindowConf().bLayerChanged);

    decoderA->clearReceived();
    // The raise has used up the layer flag, so this layout goes out without an empty one before
    // it: two datagrams instead of three.
    view->windowWidgetGeometryChange(a, true);
    QVERIFY(waitGroup(2));
    QCOMPARE(groupTexts().size(), 2);
    QVERIFY(groupTexts().first().startsWith("{SetWindows;7;192.168.1.11"));

    // Raising the top window or lowering the bottom one sends nothing.
    decoderA->clearReceived();
    view->windowWidgetTopWindow(a);
    view->windowWidgetBottomWindow(view->listWindowWidget.first());
    // Silence cannot be waited for by count, so a fixed time has to pass before the log is
    // checked.
    QTest::qWait(100);
    QVERIFY(groupTexts().isEmpty());
    Q_UNUSED(b)
}

void TestLayoutSend::unknownSourceSendsNothing()
{
    CWindowWidget *good = open(1, QRect(0, 0, 960, 540));
    // Input 99 is not in the model, which holds inputs 1 and 2. One such window holds back the
    // complete layout, including the entry of the good window.
    CWindowWidget *bad = open(99, QRect(960, 0, 960, 540));
    QVERIFY(good && bad);
    // A raise marks the layer change; the pre-clear must not go out either.
    view->windowWidgetTopWindow(good);
    QTest::qWait(150);
    // Looks at everything the decoder received, not just the group traffic, so a request sent to
    // it directly would fail the test as well.
    QVERIFY(decoderA->received().isEmpty());
    QCOMPARE(g_notices, 1);
    QVERIFY(!bad->isVisible());
    QVERIFY(!view->listOpenWindowWidget.contains(bad));
    QVERIFY(good->isVisible());
    // The slot is free again: the next window is the refused one's item.
    QCOMPARE(view->getFreeWindow(), bad);

    // With the bad window gone the next layout goes out, pre-clear first.
    view->windowWidgetGeometryChange(good);
    // Three datagrams are due because the layer mark of the refused raise is still set. It is
    // spent by a layout that really goes out, not by the attempt.
    QVERIFY(waitGroup(3));
    QCOMPARE(groupTexts().first(), QByteArray("{SetWindows;7;}"));
}

void TestLayoutSend::nestedLayoutKeepsNewestAudio()
{
    CWindowWidget *a = open(1, QRect(0, 0, 960, 540));
    // The pause inside standardOpenWindow runs an event loop, so this zero timer fires in the
    // middle of the call and the close nests inside the layout.
    CWindowWidget *b = open(2, QRect(960, 0, 960, 540));
    // b closes while the first layout pauses before its audio.
    QTimer::singleShot(0, view, [this, b] { view->getcloseCWindowWidget(b); });
    view->standardOpenWindow(a, false);
    QVERIFY(waitGroup(3));
    QTest::qWait(50);
    const QList<QByteArray> texts = groupTexts();
    // Two complete runs would give four datagrams. There are three because a single audio message
    // goes out, and it matches the state after b has closed.
    QCOMPARE(texts.size(), 3);
    QVERIFY(texts.at(0).contains("192.168.1.11"));
    QVERIFY(!texts.at(1).contains("192.168.1.11"));
    QCOMPARE(texts.last(), QByteArray("{SetAudios;7;0|udp://224.168.1.10:31064}"));
}

void TestLayoutSend::matrixModeAudioPerScreen()
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    model->clearGroupScreens(1);
    const QStringList bound{QStringLiteral("127.0.0.4"), QStringLiteral("127.0.0.5")};
    for (int i = 0; i < 2; ++i) {
        SCREEN_CONF s = screen(i, i * 1920, 0, 1920, 1080);
        s.nScreenConf.allBindIpList = bound;
        model->setScreenConf(1, i, s);
    }
    view->screenLayout();
    CWindowWidget *a = open(1, QRect(0, 0, 960, 540));
    // Window b spans x from 1800 to 2200 and so crosses the screen border at 1920. It counts for
    // both screens, while a lies on screen 0 alone.
    CWindowWidget *b = open(2, QRect(1800, 0, 400, 540));
    QVERIFY(a && b);
    bMatrixMode = true;
    view->standardOpenWindow(b, false);
    QVERIFY(waitGroup(1));
    QTest::qWait(50);
    // In matrix mode the group gets the layout but no audio. The audio goes to the decoder of each
    // screen instead: inputs 1 and 2 to the first, input 2 to the second.
    QCOMPARE(groupTexts().size(), 1);
    QVERIFY(groupTexts().first().startsWith("{SetWindows;7;"));
    QTRY_COMPARE_WITH_TIMEOUT(
        decoderA->texts(kPort, QStringLiteral("127.0.0.4")),
        (QList<QByteArray>{"{SetAudios;7;0|udp://224.168.1.10:31064}", "{SetAudios;7;0|udp://224.168.1.11:31068}"}),
        30000);
    QTRY_COMPARE_WITH_TIMEOUT(decoderB->texts(kPort, QStringLiteral("127.0.0.5")),
                              (QList<QByteArray>{"{SetAudios;7;0|udp://224.168.1.11:31068}"}), 30000);
}

void TestLayoutSend::getWindowsSpliced()
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    model->clearGroupScreens(1);
    for (int i = 0; i < 3; ++i) {
        SCREEN_CONF s = screen(i, i * 1920, 0, 1920, 1080, QStringLiteral("127.0.0.4"));
        s.nScreenConf.screenGroupType = VWP::SPLICESCREEN;
        // The three screens share one wall id, so a single request must go out for them, and it
        // carries this id rather than the 7 set in init.
        s.nScreenConf.nSpliceUuid = 600001;
        // The first screen lists no decoder: the next one is asked.
        if (i > 0)
            s.nScreenConf.bindIpList = QStringList{QStringLiteral("127.0.0.5"), QStringLiteral("127.0.0.4")};
        model->setScreenConf(1, i, s);
    }
    view->getWindows();
    QTRY_COMPARE_WITH_TIMEOUT(decoderB->texts(kPort, QStringLiteral("127.0.0.5")),
                              (QList<QByteArray>{"{GetWindows;600001;}"}), 30000);
    // The comparison above succeeds at the first request, so time has to pass and the list be
    // compared again to rule out a second one.
    QTest::qWait(150);
    QCOMPARE(decoderB->texts(kPort, QStringLiteral("127.0.0.5")), (QList<QByteArray>{"{GetWindows;600001;}"}));
    QVERIFY(decoderA->received().isEmpty());
}

void TestLayoutSend::getWindowsSingleScreens()
{
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    model->clearGroupScreens(1);
    // Single screens are asked one by one, each at its own output with its own id. Screen 1 has no
    // output and is passed over, so ids 40 and 42 are requested and 41 is not.
    const QStringList outputs{QStringLiteral("127.0.0.4"), QString(), QStringLiteral("127.0.0.5")};
    for (int i = 0; i < outputs.size(); ++i) {
        SCREEN_CONF s = screen(i, i * 1920, 0, 1920, 1080, outputs.at(i));
        s.nScreenConf.nSpliceUuid = 40 + i;
        model->setScreenConf(1, i, s);
    }
    view->getWindows();
    QTRY_COMPARE_WITH_TIMEOUT(decoderA->texts(kPort, QStringLiteral("127.0.0.4")),
                              (QList<QByteArray>{"{GetWindows;40;}"}), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(decoderB->texts(kPort, QStringLiteral("127.0.0.5")),
                              (QList<QByteArray>{"{GetWindows;42;}"}), 30000);
    QTest::qWait(150);
    QCOMPARE(decoderA->texts(kPort, QStringLiteral("127.0.0.4")), (QList<QByteArray>{"{GetWindows;40;}"}));
    QCOMPARE(decoderB->texts(kPort, QStringLiteral("127.0.0.5")), (QList<QByteArray>{"{GetWindows;42;}"}));
}

void TestLayoutSend::redrawFromReport()
{
    // Screen 0 a single screen, screen 1 the spliced wall 600001 at (1920, 0).
    MScreenGroupManage *model = MScreenGroupManage::getInstance();
    model->clearGroupScreens(1);
    for (int i = 0; i < 2; ++i) {
        SCREEN_CONF s = screen(i, i * 1920, 0, 1920, 1080);
        s.nScreenConf.screenGroupType = i == 0 ? VWP::SINGLESCREEN : VWP::SPLICESCREEN;
        model->setScreenConf(1, i, s);
    }
    setWallId(600001);
    view->screenLayout();

    // The decoder's report reaches the link like any datagram and redraws the view.
    QVERIFY(decoderB->sendFrom(kPort, QHostAddress(QStringLiteral("127.0.0.1")), kPort,
                               "{GetWindows;600001;192.168.1.10-0,udp://224.168.1.10:31064,100,0,960,540"
                               ";10.0.0.99-0,udp://224.168.0.99:30396,0,0,960,540}"));
    QTRY_COMPARE_WITH_TIMEOUT(view->listOpenWindowWidget.size(), 1, 30000);
    CWindowWidget *w = view->listOpenWindowWidget.first();
    const WINDOW_CONF rec = w->getWindowConf();
    QCOMPARE(QRect(rec.nX, rec.nY, rec.nWidth, rec.nHeight), QRect(2020, 0, 960, 540));
    QCOMPARE(rec.nIndexCard, 1);
    QVERIFY(w->isVisible());
    QCOMPARE(w->pScreenWidget, view->listScreenWidget.at(1));
    QCOMPARE(host->plays.size(), 1);
    QCOMPARE(host->plays.first().second, 1);
    // The numbered record joined the group's list; the redraw sent nothing.
    bool numbered = false;
    for (const WINDOW_CONF &stored : model->getWindowList(1))
        numbered |= stored.nIndexWindow == rec.nIndexWindow;
    QVERIFY(numbered);
    QVERIFY(groupTexts().isEmpty());
}

void TestLayoutSend::closeAllWindows()
{
    CWindowWidget *w = open(1, QRect(0, 0, 960, 540));
    setWallId(9, QStringLiteral("127.0.0.5"));
    view->closeAllWindows(1);
    QVERIFY(waitGroup(1));
    // The clearing layout goes straight to the bound decoder and the audio to the group. Hence
    // each of the two logs holds exactly one of the messages.
    QCOMPARE(groupTexts(), (QList<QByteArray>{"{SetAudios;9}"}));
    QCOMPARE(decoderB->texts(kPort, QStringLiteral("127.0.0.5")), (QList<QByteArray>{"{SetWindows;9;}"}));
    QVERIFY(!w->isVisible());
    QVERIFY(view->listOpenWindowWidget.isEmpty());

    // A wall without a bound decoder is not cleared on the devices.
    decoderA->clearReceived();
    decoderB->clearReceived();
    open(1, QRect(0, 0, 960, 540));
    // Writing the wall without an address removes the decoder bound above. The windows still close
    // in the view.
    setWallId(9);
    view->closeAllWindows(1);
    QTest::qWait(100);
    QVERIFY(decoderA->received().isEmpty());
    QVERIFY(decoderB->received().isEmpty());
    QVERIFY(view->listOpenWindowWidget.isEmpty());
}

void TestLayoutSend::oneInputOnEveryScreen()
{
    view->oneInputSwitchAllOutput(2);
    QVERIFY(waitGroup(4));
    // The view sends a layout and its audio after each screen it fills. The first layout holds one
    // window, the second repeats it and adds the one at x = 1920, which makes four datagrams for
    // two screens.
    QCOMPARE(groupTexts(), (QList<QByteArray>{"{SetWindows;7;192.168.1.11-0,udp://224.168.1.11:31068,0,0,1920,1080}",
                                              "{SetAudios;7;0|udp://224.168.1.11:31068}",
                                              "{SetWindows;7;192.168.1.11-0,udp://224.168.1.11:31068,0,0,1920,1080"
                                              ";192.168.1.11-0,udp://224.168.1.11:31068,1920,0,1920,1080}",
                                              "{SetAudios;7;0|udp://224.168.1.11:31068}"}));
    QCOMPARE(view->listOpenWindowWidget.size(), 2);
}

void TestLayoutSend::viewGoesDuringAPause_data()
{
    // The column "sent" holds what goes out before the view is deleted. In the rows with a layout
    // the audio is missing, because it would follow after the pause; a redraw sends nothing in the
    // first place.
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("last window closed") << "closeLast" << QStringList{"{SetWindows;7;}"};
    QTest::newRow("layout") << "layout"
                            << QStringList{"{SetWindows;7;192.168.1.10-0,udp://224.168.1.10:31064,0,0,960,540}"};
    QTest::newRow("close all") << "closeAll" << QStringList{"{SetWindows;7;}"};
    QTest::newRow("one input on every screen")
        << "oneInput" << QStringList{"{SetWindows;7;192.168.1.11-0,udp://224.168.1.11:31068,0,0,1920,1080}"};
    QTest::newRow("redraw from a report") << "redraw" << QStringList();
}

// The home page, and this view with it, may go during a pause of a layout: the view is
// not touched afterwards (the sanitizer build reports it if it is) and nothing more
// goes out for it.
void TestLayoutSend::viewGoesDuringAPause()
{
    QFETCH(QString, call);
    QFETCH(QStringList, sent);
    // The layout on every screen starts from an empty view.
    CWindowWidget *w = call == QLatin1String("oneInput") ? nullptr : open(1, QRect(0, 0, 960, 540));
    QVERIFY(w || call == QLatin1String("oneInput"));
    if (call == QLatin1String("closeAll"))
        setWallId(7, QStringLiteral("127.0.0.5"));
    // Two records leave one still to be drawn if the pause falls after the first.
    if (call == QLatin1String("redraw"))
        MScreenGroupManage::getInstance()->setWindowList(1, {w->getWindowConf(), w->getWindowConf()});
    // The timer sets the member to null while the call below is still running, so the call goes
    // through a copy. After it returns, v points to a deleted object and must not be used.
    MScreenViewWidget *v = view;
    SendRecorder recorder;
    // The timer has no context object and fires once the call below runs an event loop. It is
    // started last so that nothing before the call can set it off.
    QTimer::singleShot(0, [this] {
        delete view;
        view = nullptr;
    });
    if (call == QLatin1String("closeLast"))
        v->standardOpenWindow(w, true);
    else if (call == QLatin1String("layout"))
        v->standardOpenWindow(w, false);
    else if (call == QLatin1String("closeAll"))
        v->closeAllWindows(1);
    else if (call == QLatin1String("oneInput"))
        v->oneInputSwitchAllOutput(2);
    else
        v->openWindows2();
    // Also proves that the call really paused: without a pause the timer could not have fired and
    // the view would still be there.
    QVERIFY(!view);
    QCOMPARE(recorder.texts(), sent);
}

VELKORA_ISOLATED_TEST_MAIN(TestLayoutSend)
#include "tst_layoutsend.moc"
