/*
 * Checks three window-edge helpers with tables of inputs and expected results: which edge or
 * corner a point falls on, which cursor that region shows, and what rectangle a drag produces. The
 * region is what links them, since the value the first helper returns is the kind the other two
 * take. Each test body runs once per row of its data function and shares no state with other rows.
 */
#include "edgehittest.h"

#include <QtTest>

using namespace EdgeHitTest;

// Qt Test runs the private slots as tests and pairs each with its data function by the _data
// suffix, so the two must be renamed together.
class TestEdgeHitTest : public QObject
{
    Q_OBJECT
private slots:
    void regionAt_data();
    void regionAt();
    void cursorFor_data();
    void cursorFor();
    void dragRect_data();
    void dragRect();
};

void TestEdgeHitTest::regionAt_data()
{
    // QFETCH looks columns up by name and type, so both must match here and in the test body.
    // Regions travel as int.
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<double>("band");
    QTest::addColumn<int>("region");

    // A 400 x 300 window; band 10 is 10 screen pixels at scale 1, 40 is the band
    // at scale 0.25.
    QTest::newRow("body") << QPointF(200, 150) << 10.0 << int(RegionNone);
    QTest::newRow("left") << QPointF(5, 150) << 10.0 << int(RegionLeft);
    QTest::newRow("top") << QPointF(200, 5) << 10.0 << int(RegionTop);
    QTest::newRow("right") << QPointF(395, 150) << 10.0 << int(RegionRight);
    QTest::newRow("bottom") << QPointF(200, 295) << 10.0 << int(RegionBottom);
    QTest::newRow("top-left") << QPointF(5, 5) << 10.0 << int(RegionTopLeft);
    QTest::newRow("bottom-left") << QPointF(5, 295) << 10.0 << int(RegionBottomLeft);
    QTest::newRow("top-right") << QPointF(395, 5) << 10.0 << int(RegionTopRight);
    QTest::newRow("bottom-right 5px in") << QPointF(395, 295) << 10.0 << int(RegionBottomRight);
    // The band includes its limit: x = 10 is still the left edge, while 10.5 is body.
    QTest::newRow("band edge inclusive") << QPointF(10, 150) << 10.0 << int(RegionLeft);
    QTest::newRow("just past band") << QPointF(10.5, 150) << 10.0 << int(RegionNone);
    // With the band at 40, x = 39 is an edge; a band of 10 would make it body.
    QTest::newRow("scale 0.25 band 40") << QPointF(39, 150) << 40.0 << int(RegionLeft);
    QTest::newRow("scale 0.25 body") << QPointF(41, 150) << 40.0 << int(RegionNone);
    // This point is within 10 of both the left and top edges, yet must give no region because it
    // lies outside the window.
    QTest::newRow("outside") << QPointF(-1, -1) << 10.0 << int(RegionNone);
}

void TestEdgeHitTest::regionAt()
{
    QFETCH(QPointF, pos);
    QFETCH(double, band);
    QFETCH(int, region);
    QCOMPARE(EdgeHitTest::regionAt(pos, QSizeF(400, 300), band), region);
}

void TestEdgeHitTest::cursorFor_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<int>("cursor");

    // Pressing changes the cursor over the body. The edge rows mix pressed and idle and still
    // expect plain resize shapes.
    QTest::newRow("body idle") << int(RegionNone) << false << int(Qt::ArrowCursor);
    QTest::newRow("body pressed") << int(RegionNone) << true << int(Qt::ClosedHandCursor);
    QTest::newRow("left") << int(RegionLeft) << true << int(Qt::SizeHorCursor);
    QTest::newRow("right") << int(RegionRight) << false << int(Qt::SizeHorCursor);
    QTest::newRow("top") << int(RegionTop) << false << int(Qt::SizeVerCursor);
    QTest::newRow("bottom") << int(RegionBottom) << false << int(Qt::SizeVerCursor);
    QTest::newRow("top-left") << int(RegionTopLeft) << false << int(Qt::SizeFDiagCursor);
    QTest::newRow("bottom-right") << int(RegionBottomRight) << true << int(Qt::SizeFDiagCursor);
    QTest::newRow("top-right") << int(RegionTopRight) << false << int(Qt::SizeBDiagCursor);
    QTest::newRow("bottom-left") << int(RegionBottomLeft) << false << int(Qt::SizeBDiagCursor);
}

void TestEdgeHitTest::cursorFor()
{
    QFETCH(int, region);
    QFETCH(bool, pressed);
    QFETCH(int, cursor);
    QCOMPARE(int(EdgeHitTest::cursorFor(region, pressed)), cursor);
}

void TestEdgeHitTest::dragRect_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<QRectF>("expected");

    // The window at the press: 100, 100, 300 x 200.
    QTest::newRow("move") << int(RegionNone) << QPointF(50, -20) << QRectF(150, 80, 300, 200);
    QTest::newRow("left grows") << int(RegionLeft) << QPointF(-50, 0) << QRectF(50, 100, 350, 200);
    // Moving the left edge by 250 would leave a width of 50. The width stops at 100 and the right
    // edge stays at 400, so x becomes 400 - 100 = 300.
    QTest::newRow("left past minimum keeps right edge")
        << int(RegionLeft) << QPointF(250, 0) << QRectF(300, 100, 100, 200);
    QTest::newRow("top past minimum keeps bottom edge")
        << int(RegionTop) << QPointF(0, 180) << QRectF(100, 200, 300, 100);
    QTest::newRow("right") << int(RegionRight) << QPointF(40, 0) << QRectF(100, 100, 340, 200);
    QTest::newRow("right below minimum") << int(RegionRight) << QPointF(-290, 0) << QRectF(100, 100, 100, 200);
    QTest::newRow("bottom") << int(RegionBottom) << QPointF(0, 30) << QRectF(100, 100, 300, 230);
    // The raw size would be -200 x -300; both sides stop at 100 and the top-left corner does not
    // move.
    QTest::newRow("bottom-right inwards past size")
        << int(RegionBottomRight) << QPointF(-500, -500) << QRectF(100, 100, 100, 100);
    QTest::newRow("top-left") << int(RegionTopLeft) << QPointF(10, 20) << QRectF(110, 120, 290, 180);
    QTest::newRow("bottom-left") << int(RegionBottomLeft) << QPointF(-10, 20) << QRectF(90, 100, 310, 220);
    QTest::newRow("top-right") << int(RegionTopRight) << QPointF(10, -20) << QRectF(100, 80, 310, 220);
}

void TestEdgeHitTest::dragRect()
{
    QFETCH(int, region);
    QFETCH(QPointF, delta);
    QFETCH(QRectF, expected);
    // The expected rectangles are worked out from this one, so changing it means recalculating
    // every row.
    const QRectF press(100, 100, 300, 200);
    QCOMPARE(EdgeHitTest::dragRect(region, press, press, delta), expected);
}

// No application object is created, so these tests cannot rely on one.
QTEST_APPLESS_MAIN(TestEdgeHitTest)
#include "tst_edgehittest.moc"
