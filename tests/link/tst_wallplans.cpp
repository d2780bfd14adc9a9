#include <QtTest>

#include "describedsteps.h"
#include "protocol/liveviewplans.h"
#include "protocol/wallplans.h"

// The wall editor's and the live wall view's series as data: every datagram with its
// destination, every pause and every point where the page updates its models, in order.
namespace {

WallPlans::MapWindow window(const QString &ip, int x, int y, int w, int h, int shown = -1)
{
    return {{ip, x, y, w, h}, shown};
}

const QString kGroup = QStringLiteral("224.168.1.1");

} // namespace

Q_DECLARE_METATYPE(WallPlans::MapWindow)

class TestWallPlans : public QObject
{
    Q_OBJECT
private slots:
    void apply_data();
    void apply();
    void deleteWall();
    void reprogram();
    void liveLayout_data();
    void liveLayout();
    void liveCloseAndMatrixAudio();
};

void TestWallPlans::apply_data()
{
    QTest::addColumn<QList<WallPlans::MapWindow>>("windows");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("unbound");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("allBound");

    // Each output is cleared of the wall it showed, given its pause, bound, then
    // given its part; the window without an output only counts in allBound.
    QTest::newRow("two outputs and a free window")
        << QList<WallPlans::MapWindow>{window("10.0.0.3", 0, 0, 1920, 1080, 7), window(QString(), 1920, 0, 1920, 1080),
                                       window("10.0.0.4", 1920, 0, 1920, 1080)}
        << QStringList() << QStringList()
        << QStringList{"10.0.0.3:41234 {SetWindows;7;}",
                       "pause 100",
                       "update bind 10.0.0.3",
                       "10.0.0.3:41234 {SetVideoWall;600001;5760,1080;0,0,1920,1080}",
                       "10.0.0.4:41234 {SetWindows;-1;}",
                       "pause 100",
                       "update bind 10.0.0.4",
                       "10.0.0.4:41234 {SetVideoWall;600001;5760,1080;1920,0,1920,1080}",
                       "update marks",
                       "update marks",
                       "update record",
                       "224.168.1.1:41234 {SetWindows;600001;}",
                       "pause 200"}
        << QStringList{"10.0.0.3", "-1", "10.0.0.4"};

    // Released once each: what the operator unbound and what the stored wall used;
    // an output the wall keeps or just got is never released.
    QTest::newRow("rebind releases only what left")
        << QList<WallPlans::MapWindow>{window("10.0.0.3", 0, 0, 1920, 1080, 600001),
                                       window("10.0.0.5", 1920, 0, 1920, 1080)}
        << QStringList{"10.0.0.3", "10.0.0.4"} << QStringList{"10.0.0.4", "10.0.0.5", "10.0.0.6"}
        << QStringList{"10.0.0.3:41234 {SetWindows;600001;}",
                       "pause 100",
                       "update bind 10.0.0.3",
                       "10.0.0.3:41234 {SetVideoWall;600001;3840,1080;0,0,1920,1080}",
                       "10.0.0.5:41234 {SetWindows;-1;}",
                       "pause 100",
                       "update bind 10.0.0.5",
                       "10.0.0.5:41234 {SetVideoWall;600001;3840,1080;1920,0,1920,1080}",
                       "update marks",
                       "update release 10.0.0.4",
                       "10.0.0.4:41234 {SetWindows;600001;}",
                       "update release 10.0.0.6",
                       "10.0.0.6:41234 {SetWindows;600001;}",
                       "update marks",
                       "update record",
                       "224.168.1.1:41234 {SetWindows;600001;}",
                       "pause 200"}
        << QStringList{"10.0.0.3", "10.0.0.5"};

    // Nothing bound: the released outputs go, the group is not cleared, the pause
    // stays; an empty address is released in the models but gets no datagram.
    QTest::newRow("nothing bound") << QList<WallPlans::MapWindow>{window(QString(), 0, 0, 1920, 1080)}
                                   << QStringList{"10.0.0.3"} << QStringList{QString(), "10.0.0.3"}
                                   << QStringList{"update marks",
                                                  "update release",
                                                  "update release 10.0.0.3",
                                                  "10.0.0.3:41234 {SetWindows;600001;}",
                                                  "update marks",
                                                  "update record",
                                                  "pause 200"}
                                   << QStringList();
}

void TestWallPlans::apply()
{
    QFETCH(QList<WallPlans::MapWindow>, windows);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, unbound);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, allBound);

    qint64 width = 0;
    for (const WallPlans::MapWindow &w : windows)
        width += w.window.width;
    const WallPlans::Apply plan = WallPlans::apply(600001, width, 1080, windows, stored, unbound, kGroup);
    QCOMPARE(described(plan.steps), steps);
    QCOMPARE(plan.allBound, allBound);
    QStringList bound;
    for (const QString &ip : allBound) {
        if (ip != QLatin1String("-1"))
            bound << ip;
    }
    QCOMPARE(plan.bound, bound);
    QCOMPARE(plan.anyBound(), !bound.isEmpty());
}

void TestWallPlans::deleteWall()
{
    QCOMPARE(described(WallPlans::deleteWall(600002, {"10.0.0.3", "10.0.0.4"})),
             QStringList({"update release 10.0.0.3", "10.0.0.3:41234 {SetWindows;600002;}", "update release 10.0.0.4",
                          "10.0.0.4:41234 {SetWindows;600002;}"}));
    QVERIFY(WallPlans::deleteWall(600002, {}).isEmpty());
}

// Part of the wall, a short pause, no windows; per output, in order. Only whole
// outputs count as programmed when a run stops early.
void TestWallPlans::reprogram()
{
    const QList<WallConfigCodec::Programming> programs = {
        {"10.0.0.3", "{SetVideoWall;600001;3840,1080;0,0,1920,1080}", "{SetWindows;600001;}"},
        {"10.0.0.4", "{SetVideoWall;600001;3840,1080;1920,0,1920,1080}", "{SetWindows;600001;}"}};
    const CommandPlan plan = WallPlans::reprogram(programs);
    QCOMPARE(described(plan), QStringList({"10.0.0.3:41234 {SetVideoWall;600001;3840,1080;0,0,1920,1080}", "pause 5",
                                           "10.0.0.3:41234 {SetWindows;600001;}",
                                           "10.0.0.4:41234 {SetVideoWall;600001;3840,1080;1920,0,1920,1080}", "pause 5",
                                           "10.0.0.4:41234 {SetWindows;600001;}"}));
    const QList<QPair<int, int>> counts = {{0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}};
    for (const auto &c : counts)
        QCOMPARE(WallPlans::reprogrammed(c.first), c.second);
}

void TestWallPlans::liveLayout_data()
{
    QTest::addColumn<bool>("clearFirst");
    QTest::addColumn<bool>("audioFollows");
    QTest::addColumn<QStringList>("steps");
    const QString windows = QStringLiteral(
        "224.168.1.1:41234 {SetWindows;7;192.168.1.10-0,udp://224.168.1.10:31064,0,0,"
        "960,540;192.168.1.11-0,udp://224.168.1.11:31068,480,270,960,540}");
    const QString audio = QStringLiteral("224.168.1.1:41234 {SetAudios;7;0|udp://224.168.1.11:31068}");
    // The top window's sound after the decoders had a moment to open the windows.
    QTest::newRow("layout") << false << true << QStringList{windows, "pause 10", audio};
    // The stacking changed: the wall is emptied first, in the same breath.
    QTest::newRow("restacked") << true << true
                               << QStringList{"224.168.1.1:41234 {SetWindows;7;}", windows, "pause 10", audio};
    // Matrix mode: the sound goes per screen, not to the group.
    QTest::newRow("matrix mode") << false << false << QStringList{windows};
}

void TestWallPlans::liveLayout()
{
    QFETCH(bool, clearFirst);
    QFETCH(bool, audioFollows);
    QFETCH(QStringList, steps);
    // Each entry brings its own separator, as the wall view builds them.
    const QStringList entries = {";192.168.1.10-0,udp://224.168.1.10:31064,0,0,960,540",
                                 ";192.168.1.11-0,udp://224.168.1.11:31068,480,270,960,540"};
    QCOMPARE(described(LiveViewPlans::layout(kGroup, 7, entries, clearFirst, "224.168.1.11", 31068, audioFollows)),
             steps);
}

// No windows left and every window closed: no windows, a pause, no sound; closing
// all empties the wall on its bound address. Matrix sound: one command per window
// over each screen, to that screen's decoder.
void TestWallPlans::liveCloseAndMatrixAudio()
{
    QCOMPARE(described(LiveViewPlans::emptyLayout(kGroup, 7)),
             QStringList({"224.168.1.1:41234 {SetWindows;7;}", "pause 10", "224.168.1.1:41234 {SetAudios;7}"}));
    QCOMPARE(described(LiveViewPlans::closeAll("127.0.0.5", kGroup, 9)),
             QStringList({"127.0.0.5:41234 {SetWindows;9;}", "pause 10", "224.168.1.1:41234 {SetAudios;9}"}));
    QCOMPARE(described(LiveViewPlans::matrixAudio({{"10.0.0.4", 7, "224.168.1.10", 31064},
                                                   {"10.0.0.4", 7, "224.168.1.11", 31068},
                                                   {"10.0.0.5", 8, "224.168.1.10", 31064}})),
             QStringList({"10.0.0.4:41234 {SetAudios;7;0|udp://224.168.1.10:31064}",
                          "10.0.0.4:41234 {SetAudios;7;0|udp://224.168.1.11:31068}",
                          "10.0.0.5:41234 {SetAudios;8;0|udp://224.168.1.10:31064}"}));
    QVERIFY(LiveViewPlans::matrixAudio({}).isEmpty());
}

QTEST_APPLESS_MAIN(TestWallPlans)
#include "tst_wallplans.moc"
