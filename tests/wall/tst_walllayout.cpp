/*
 * Checks the geometry and text helpers of WallLayout with tables of inputs and expected results;
 * no window or wall object is created. Each _data() function fills the rows for the test of the
 * same name, which fetches one row, calls the helper and compares. The expected rectangles are in
 * wall pixels, where a second screen starts at x = 1920.
 */
#include "walllayout.h"

#include <QtTest>

// The pure pieces of window editing: drop cells, the zoom to grid lines with its font
// rule, and the layout entry of one window.
class TestWallLayout : public QObject
{
    Q_OBJECT
private slots:
    void splitMode_data();
    void splitMode();
    void dropCell_data();
    void dropCell();
    void zoomToGrid_data();
    void zoomToGrid();
    void windowEntry_data();
    void windowEntry();
};

void TestWallLayout::splitMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::newRow("2x2") << "2x2" << 2 << 2;
    QTest::newRow("3x12") << "3x12" << 3 << 12;
    // Only three digits are read on each side, so 1234 becomes 123 and the rest is ignored.
    QTest::newRow("four digits: three read") << "1x1234" << 1 << 123;
    QTest::newRow("no x") << "garbage" << 1 << 1;
    // A zero count is raised to 1 without touching the other number.
    QTest::newRow("zero rows") << "0x4" << 1 << 4;
    QTest::newRow("empty") << "" << 1 << 1;
    // At most the 300 windows a wall holds; rows first.
    QTest::newRow("2000000000 rows") << "2000000000x2" << 300 << 1;
    // Rows are limited first and columns get what is left: 300 / 7 = 42, so 7 x 42 = 294 windows.
    // In the row above, 300 rows leave 300 / 300 = 1 column.
    QTest::newRow("columns cut to fit") << "7x999" << 7 << 42;
}

void TestWallLayout::splitMode()
{
    QFETCH(QString, mode);
    QFETCH(int, rows);
    QFETCH(int, cols);
    int r = 0, c = 0;
    WallLayout::splitMode(mode, &r, &c);
    QCOMPARE(r, rows);
    QCOMPARE(c, cols);
}

void TestWallLayout::dropCell_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QRect>("cell");

    // Split 2x2, this screen has cells of 960 x 540, with inner grid lines at x = 2880 and y =
    // 540.
    const QRect second(1920, 0, 1920, 1080);
    QTest::newRow("lower right cell") << second << 2 << 2 << QPointF(2000, 600) << true << QRect(1920, 540, 960, 540);
    // A point exactly on an inner line belongs to the cell above or to the left of it; only past
    // the line does the next cell begin.
    QTest::newRow("on y=540: upper cell") << second << 2 << 2 << QPointF(2000, 540) << true << QRect(1920, 0, 960, 540);
    QTest::newRow("on x=2880: left cell") << second << 2 << 2 << QPointF(2880, 100) << true << QRect(1920, 0, 960, 540);
    // The outer top and left edges have no cell before them, so they count as part of the first
    // one.
    QTest::newRow("top-left corner") << second << 2 << 2 << QPointF(1920, 0) << true << QRect(1920, 0, 960, 540);
    QTest::newRow("bottom-right corner") << second << 2 << 2 << QPointF(3840, 1080) << true
                                         << QRect(2880, 540, 960, 540);
    QTest::newRow("1x1 whole screen") << QRect(0, 0, 1920, 1080) << 1 << 1 << QPointF(5, 5) << true
                                      << QRect(0, 0, 1920, 1080);
    // 1080 / 7 = 154 rows of cells, 1078 px: the 2 px strip takes the last row.
    QTest::newRow("leftover strip: nearest cell")
        << QRect(0, 0, 1920, 1080) << 7 << 1 << QPointF(10, 1079) << true << QRect(0, 924, 1920, 154);
    // A screen without area has no cells to divide into, so the search reports failure.
    QTest::newRow("screen without area") << QRect(0, 0, 0, 0) << 2 << 2 << QPointF(0, 0) << false << QRect();
}

void TestWallLayout::dropCell()
{
    QFETCH(QRect, screen);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QPointF, point);
    QFETCH(bool, found);
    QFETCH(QRect, cell);
    QRect got;
    QCOMPARE(WallLayout::dropCell(screen, rows, cols, point, &got), found);
    // Without a hit the rectangle has no agreed value and is not compared.
    if (found)
        QCOMPARE(got, cell);
}

void TestWallLayout::zoomToGrid_data()
{
    QTest::addColumn<QRectF>("window");
    QTest::addColumn<QList<QRectF>>("screens");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QRect>("result");
    QTest::addColumn<int>("fontSize");

    const QList<QRectF> one{QRectF(0, 0, 1920, 1080)};
    QTest::newRow("2x2: to the top-left cell")
        << QRectF(100, 100, 200, 200) << one << 2 << 2 << QRect(0, 0, 960, 540) << 10;
    // Each edge moves outwards to the nearest line of the 480 x 270 grid: 500..600 grows to
    // 480..960 and 300..400 to 270..540.
    QTest::newRow("4x4: one cell") << QRectF(500, 300, 100, 100) << one << 4 << 4 << QRect(480, 270, 480, 270) << 7;
    // The item is 0.1 short of its record: still on the grid.
    QTest::newRow("already on the grid") << QRectF(0, 0, 959.9, 540) << one << 2 << 2 << QRect(0, 0, 960, 540) << 10;
    // The left edge snaps on the first screen and the right edge on the second: 1800..2100 becomes
    // 960..2880, a width of 1920.
    QTest::newRow("across two screens") << QRectF(1800, 100, 300, 100)
                                        << QList<QRectF>{QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1920, 1080)} << 2
                                        << 2 << QRect(960, 0, 1920, 540) << 10;
    QTest::newRow("beyond the wall: clipped")
        << QRectF(-50, -50, 100, 100) << one << 1 << 1 << QRect(0, 0, 1920, 1080) << 10;
}

void TestWallLayout::zoomToGrid()
{
    QFETCH(QRectF, window);
    QFETCH(QList<QRectF>, screens);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QRect, result);
    QFETCH(int, fontSize);
    QRectF wall;
    // Uniting with the initial null rectangle yields the first screen itself, so the wall is
    // exactly the bounds of the screens.
    for (const QRectF &s : screens)
        wall |= s;
    const QRect got = WallLayout::truncated(WallLayout::zoomToGrid(window, wall, screens, rows, cols));
    QCOMPARE(got, result);
    // The font size is taken from the size after zooming: 480 x 270 gives 7, while the larger
    // results in the table give 10.
    QCOMPARE(WallLayout::zoomFontSize(got.width(), got.height()), fontSize);
}

void TestWallLayout::windowEntry_data()
{
    QTest::addColumn<SUB_CARD_CONF>("card");
    QTest::addColumn<SUB_CARD_CONF>("plan");
    QTest::addColumn<bool>("mainStream");
    QTest::addColumn<QString>("entry");

    SUB_CARD_CONF encoder;
    encoder.node_ip = QStringLiteral("192.168.1.10");
    SUB_CARD_CONF plan = encoder;
    plan.node_mMcastIp = QStringLiteral("224.168.1.10");
    // Main and sub stream share one multicast address here, so the port alone shows which was
    // chosen: 31064 for main, 31065 for sub.
    plan.node_mMcastPort = 31064;
    plan.node_s0McastIp = QStringLiteral("224.168.1.10");
    plan.node_s0McastPort = 31065;
    QTest::newRow("main stream") << encoder << plan << true << ";192.168.1.10-0,udp://224.168.1.10:31064,0,0,960,540";
    QTest::newRow("sub stream") << encoder << plan << false << ";192.168.1.10-0,udp://224.168.1.10:31065,0,0,960,540";

    // With no main URL of its own, the card's sub URL is used even when the main stream is asked
    // for, and it takes precedence over the plan's multicast address.
    SUB_CARD_CONF subOnly = encoder;
    subOnly.subStream = QStringLiteral("rtsp://192.168.1.10/sub");
    QTest::newRow("custom stream, only sub, main asked")
        << subOnly << plan << true << ";192.168.1.10-0,rtsp://192.168.1.10/sub,0,0,960,540";
    SUB_CARD_CONF both = encoder;
    both.mainStream = QStringLiteral("rtsp://192.168.1.10/a");
    both.subStream = QStringLiteral("rtsp://192.168.1.10/b");
    // The plan stands for the first record of the address; the window's own URL wins.
    SUB_CARD_CONF otherPlan = plan;
    otherPlan.mainStream = QStringLiteral("rtsp://192.168.1.10/other");
    QTest::newRow("custom stream, own URL")
        << both << otherPlan << false << ";192.168.1.10-0,rtsp://192.168.1.10/b,0,0,960,540";
    // An entry needs both the address of the card and a plan for its input; if either is missing,
    // no entry is built.
    QTest::newRow("no card address: refused") << SUB_CARD_CONF() << plan << true << QString();
    QTest::newRow("no known input: refused") << encoder << SUB_CARD_CONF() << true << QString();
}

void TestWallLayout::windowEntry()
{
    QFETCH(SUB_CARD_CONF, card);
    QFETCH(SUB_CARD_CONF, plan);
    QFETCH(bool, mainStream);
    QFETCH(QString, entry);
    QCOMPARE(WallLayout::windowEntry(card, plan, mainStream, QRect(0, 0, 960, 540)), entry);
}

QTEST_MAIN(TestWallLayout)
#include "tst_walllayout.moc"
