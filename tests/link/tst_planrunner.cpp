#include <QtTest>
#include <QCoreApplication>

#include "closerequest.h"
#include "linkreset.h"
#include "planrunner.h"
#include "sendrecorder.h"
#include "timesource.h"

// The runner of command plans: steps in order with the page's updates between them,
// and a run that ends without touching its owner once the owner went in a pause or
// the page wants no more.
class TestPlanRunner : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void stepsInOrder();
    void ownerGoneInAPause();
    void stopsWhenNoLongerWanted();
    void closeRequestEndsEveryRun();
    void asksWaitForTheirNode();
};

void TestPlanRunner::cleanup()
{
    TimeSource::setPauseWatch(nullptr);
    CloseRequest::clear();
    resetLinkSingletons();
}

// Sends, pauses and updates as one log: each kind of target, updates where they stand.
void TestPlanRunner::stepsInOrder()
{
    QStringList log;
    UdpCommunication::getInstance()->setSendTrace([&](const UdpCommunication::SendRecord &r) {
        log << r.address + QLatin1Char(':') + QString::number(r.port) + QLatin1Char(' ') + r.text;
    });
    TimeSource::setPauseWatch([&](int ms) { log << QStringLiteral("pause ") + QString::number(ms); });

    QObject owner;
    PlanRunner runner;
    runner.destinations = QStringList{"127.0.0.2", "127.0.0.3"};
    runner.current = QStringLiteral("127.0.0.4");
    runner.onUpdate = [&](const CommandStep &s) { log << QStringLiteral("update ") + s.name + ' ' + s.address; };
    const CommandPlan plan = {CommandStep::toDestinations(1001, "a"), CommandStep::pause(5),
                              CommandStep::update("bind", "127.0.0.9"), CommandStep::toCurrent(1002, "b"),
                              CommandStep::toAddress("127.0.0.5", 1003, "c")};
    QVERIFY(runner.run(plan, &owner));
    QCOMPARE(runner.stepsDone(), plan.size());
    QCOMPARE(log, QStringList({"127.0.0.2:1001 a", "127.0.0.3:1001 a", "pause 5", "update bind 127.0.0.9",
                               "127.0.0.4:1002 b", "127.0.0.5:1003 c"}));

    // No current node, no destinations: those steps send nothing, a name change
    // waits for nobody.
    log.clear();
    PlanRunner quiet;
    bool named = false;
    quiet.onNameConfirmed = [&](const CommandStep &) { named = true; };
    QVERIFY(quiet.run({CommandStep::toCurrent(1002, "b"), CommandStep::toDestinations(1001, "a"),
                       CommandStep::nameChange(1001, "n", "Hall")},
                      &owner));
    QVERIFY(log.isEmpty());
    QVERIFY(!named);
    UdpCommunication::getInstance()->setSendTrace(nullptr);
}

// The owner is deleted by a handler running in the pause: nothing after the pause is
// sent or updated, and the run says so.
void TestPlanRunner::ownerGoneInAPause()
{
    SendRecorder sent;
    auto *owner = new QObject;
    TimeSource::setPauseWatch([&](int) {
        QTimer::singleShot(0, [&owner] {
            delete owner;
            owner = nullptr;
        });
    });
    PlanRunner runner;
    int updates = 0;
    runner.onUpdate = [&](const CommandStep &) { ++updates; };
    const CommandPlan plan = {CommandStep::toAddress("127.0.0.5", 1003, "c"), CommandStep::pause(50),
                              CommandStep::update("bind", "127.0.0.5"), CommandStep::toAddress("127.0.0.5", 1003, "d")};
    QVERIFY(!runner.run(plan, owner));
    QVERIFY(!owner);
    QCOMPARE(sent.texts(), QStringList{"c"});
    QCOMPARE(updates, 0);
    QCOMPARE(runner.stepsDone(), 2);

    // Gone in the last pause: the run still reports it.
    auto *last = new QObject;
    owner = last;
    PlanRunner again;
    QVERIFY(!again.run({CommandStep::pause(50)}, owner));
    QCOMPARE(again.stepsDone(), 1);
}

// Asked before every step: a stop between two steps leaves the rest unsent.
void TestPlanRunner::stopsWhenNoLongerWanted()
{
    SendRecorder sent;
    QObject owner;
    bool wanted = true;
    TimeSource::setPauseWatch([&](int) { wanted = false; });
    PlanRunner runner;
    runner.keepGoing = [&] { return wanted; };
    const CommandPlan plan = {CommandStep::toAddress("127.0.0.5", 1003, "c"), CommandStep::pause(5),
                              CommandStep::toAddress("127.0.0.5", 1003, "d")};
    QVERIFY(!runner.run(plan, &owner));
    QCOMPARE(sent.texts(), QStringList{"c"});
    QCOMPARE(runner.stepsDone(), 2);

    wanted = false;
    QVERIFY(!runner.run(plan, &owner));
    QCOMPARE(runner.stepsDone(), 0);
}

// A close asked for in a pause ends any run there, also one whose page did not ask
// for it (a "确定" of 300 windows once ran on for half a minute after a SIGTERM); a
// run started while the program is closing sends nothing.
void TestPlanRunner::closeRequestEndsEveryRun()
{
    SendRecorder sent;
    QObject owner;
    TimeSource::setPauseWatch([](int) { CloseRequest::set(CloseRequest::Origin::Signal); });
    PlanRunner runner;
    int updates = 0;
    runner.destinations = QStringList{"127.0.0.2"};
    runner.onUpdate = [&](const CommandStep &) { ++updates; };
    const CommandPlan plan = {CommandStep::toAddress("127.0.0.5", 1003, "c"), CommandStep::pause(100),
                              CommandStep::update("bind", "127.0.0.5"), CommandStep::toAddress("127.0.0.5", 1003, "d"),
                              CommandStep::toDestinations(1001, "e")};
    QVERIFY(!runner.run(plan, &owner));
    QCOMPARE(sent.texts(), QStringList{"c"});
    QCOMPARE(updates, 0);
    QCOMPARE(runner.stepsDone(), 2);

    PlanRunner later;
    QVERIFY(!later.run(plan, &owner));
    QCOMPARE(later.stepsDone(), 0);
    QCOMPARE(sent.texts(), QStringList{"c"});
}

// Each Ask sends, then waits for its own node before the next step; a node that does
// not answer is not reported. Events steps send nothing and do not pause.
void TestPlanRunner::asksWaitForTheirNode()
{
    QStringList log;
    UdpCommunication *link = UdpCommunication::getInstance();
    link->replyWaitPauses = 2;
    link->setSendTrace([&](const UdpCommunication::SendRecord &r) {
        log << r.address + QLatin1Char(':') + QString::number(r.port) + QLatin1Char(' ') + r.text;
    });
    TimeSource::setPauseWatch([&](int ms) { log << QStringLiteral("pause ") + QString::number(ms); });
    QObject owner;
    PlanRunner runner;
    int answered = 0;
    runner.onAnswered = [&](const CommandStep &) { ++answered; };
    QVERIFY(runner.run({CommandStep::ask("127.0.0.5", 12345, "[RESET]"), CommandStep::events(),
                        CommandStep::ask("127.0.0.6", 41234, "[RESET]")},
                       &owner));
    QCOMPARE(log, QStringList({"127.0.0.5:12345 [RESET]", "pause 50", "pause 50", "127.0.0.6:41234 [RESET]", "pause 50",
                               "pause 50"}));
    QCOMPARE(answered, 0);
    QCOMPARE(runner.stepsDone(), 3);
    link->setSendTrace(nullptr);
}

QTEST_GUILESS_MAIN(TestPlanRunner)
#include "tst_planrunner.moc"
