// Pure geometry of the wall editor's map, as tables: fitting and centring, the
// swipe rectangle, snapping, enlarging and the window label.
#include "mapgeometry.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Each check reads its columns by name and makes one call into MapGeometry, so a new case usually
// needs just a new row.
class TestMapGeometry : public QObject
{
    Q_OBJECT
private slots:
    void fitScale_data();
    void fitScale();
    void centring_data();
    void centring();
    void swipeRect_data();
    void swipeRect();
    void snap_data();
    void snap();
    void enlarge_data();
    void enlarge();
    void labelSize_data();
    void labelSize();
    void label_data();
    void label();
    void leavesWall_data();
    void leavesWall();
};

void TestMapGeometry::fitScale_data()
{
    QTest::addColumn<double>("wallW");
    QTest::addColumn<double>("wallH");
    QTest::addColumn<double>("viewW");
    QTest::addColumn<double>("viewH");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("scale");

    // A wall without size gives no ratio, so the scale falls back to 1. A view without size is
    // refused even for such a wall.
    QTest::newRow("empty page") << 0.0 << 0.0 << 960.0 << 600.0 << true << 1.0;
    QTest::newRow("3840x2160 in 960x600") << 3840.0 << 2160.0 << 960.0 << 600.0 << true << 0.25;
    QTest::newRow("height decides") << 1920.0 << 2160.0 << 960.0 << 600.0 << true << 600.0 / 2160.0;
    QTest::newRow("small wall is not enlarged") << 400.0 << 300.0 << 960.0 << 600.0 << true << 1.0;
    QTest::newRow("64 screens") << 8 * 1920.0 << 8 * 1080.0 << 1280.0 << 720.0 << true << 1280.0 / 15360.0;
    QTest::newRow("view without width") << 1920.0 << 1080.0 << 0.0 << 600.0 << false << 0.0;
    QTest::newRow("view without height") << 1920.0 << 1080.0 << 960.0 << 0.0 << false << 0.0;
    QTest::newRow("empty view, empty wall") << 0.0 << 0.0 << 0.0 << 0.0 << false << 0.0;
    QTest::newRow("infinite wall") << std::numeric_limits<double>::infinity() << 1080.0 << 960.0 << 600.0 << false
                                   << 0.0;
    // Comparisons with NaN are false, so a plain "width <= 0" test would let this row through.
    QTest::newRow("NaN view") << 1920.0 << 1080.0 << std::nan("") << 600.0 << false << 0.0;
    QTest::newRow("huge stored wall") << 2147483647.0 << 2147483647.0 << 960.0 << 600.0 << true << 600.0 / 2147483647.0;
}

void TestMapGeometry::fitScale()
{
    QFETCH(double, wallW);
    QFETCH(double, wallH);
    QFETCH(double, viewW);
    QFETCH(double, viewH);
    QFETCH(bool, ok);
    QFETCH(double, scale);
    // No valid scale is negative, so -7 reveals a write to the output. A refused call must leave
    // the caller's value as it was.
    double s = -7;
    QCOMPARE(MapGeometry::fitScale(wallW, wallH, viewW, viewH, &s), ok);
    if (ok)
        QCOMPARE(s, scale);
    else
        QCOMPARE(s, -7.0);
}

// The visible rectangle keeps its size and is moved until its centre is the wall's: (2160 - 2400)
// / 2 = -120. Its old position has no effect, so -50,10 in the second row still leads to (400 -
// 960) / 2 = -280 and (300 - 600) / 2 = -150.
void TestMapGeometry::centring_data()
{
    QTest::addColumn<QRectF>("visible");
    QTest::addColumn<QSizeF>("wall");
    QTest::addColumn<QRectF>("scene");

    QTest::newRow("wall fills the width")
        << QRectF(0, 0, 3840, 2400) << QSizeF(3840, 2160) << QRectF(0, -120, 3840, 2400);
    QTest::newRow("small wall in the middle")
        << QRectF(-50, 10, 960, 600) << QSizeF(400, 300) << QRectF(-280, -150, 960, 600);
    QTest::newRow("empty wall") << QRectF(0, 0, 960, 600) << QSizeF(0, 0) << QRectF(-480, -300, 960, 600);
}

void TestMapGeometry::centring()
{
    QFETCH(QRectF, visible);
    QFETCH(QSizeF, wall);
    QFETCH(QRectF, scene);
    QCOMPARE(MapGeometry::centredSceneRect(visible, wall.width(), wall.height()), scene);
}

// The wall is 1000x800. A position left of or above the start gives an empty rectangle at the
// start, even if the other axis has grown.
void TestMapGeometry::swipeRect_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<QRectF>("rect");

    QTest::newRow("grows right and down") << QPointF(100, 100) << QPointF(250, 190) << QRectF(100, 100, 150, 90);
    QTest::newRow("left of the start collapses") << QPointF(300, 300) << QPointF(200, 500) << QRectF(300, 300, 0, 0);
    QTest::newRow("above the start collapses") << QPointF(300, 300) << QPointF(500, 299) << QRectF(300, 300, 0, 0);
    QTest::newRow("past the wall is clamped") << QPointF(900, 700) << QPointF(1500, 1200) << QRectF(900, 700, 100, 100);
    // Each axis is cut on its own: 1001 becomes 1000, for a width of 900, and the height of 300 is
    // kept.
    QTest::newRow("past the wall on one axis") << QPointF(100, 100) << QPointF(1001, 400) << QRectF(100, 100, 900, 300);
}

void TestMapGeometry::swipeRect()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, pos);
    QFETCH(QRectF, rect);
    QCOMPARE(MapGeometry::swipeRect(start, pos, QRectF(0, 0, 1000, 800)), rect);
}

// Edges move one by one while the opposite edge stays, so snapping changes the size. In the first
// row 3 goes to 0 and 3 + 1918 = 1921 goes to 1920.
void TestMapGeometry::snap_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("result");
    const QRect s0(0, 0, 1920, 1080);
    const QRect s1(1920, 0, 1920, 1080);

    // Left 3 right of the screen's left, right 1 right of its right: both land on it.
    QTest::newRow("both edges onto one screen")
        << QRect(3, 100, 1918, 500) << QList<QRect>{s0} << QRect(0, 100, 1920, 500);
    // The left edge is 4 from 1920 and moves; the top is 5 from 0 and does not. The right edge
    // stays at 2424, so the width becomes 504.
    QTest::newRow("4 px snaps, 5 px does not")
        << QRect(1924, 5, 500, 500) << QList<QRect>{s1} << QRect(1920, 5, 504, 500);
    // The bottom is at -2 + 1079 = 1077, 3 short of 1080, so both edges move.
    QTest::newRow("top and bottom") << QRect(100, -2, 300, 1079) << QList<QRect>{s0} << QRect(100, 0, 300, 1080);
    // The right edge stays at 2318, so moving the left edge from 1918 to 1920 takes 2 off the
    // width.
    QTest::newRow("left onto the right edge of a screen")
        << QRect(1918, 200, 400, 300) << QList<QRect>{s0, s1} << QRect(1920, 200, 398, 300);
    QTest::newRow("right onto the left edge of the next screen")
        << QRect(1000, 200, 918, 300) << QList<QRect>{s1} << QRect(1000, 200, 920, 300);
    QTest::newRow("no screen, no change") << QRect(3, 3, 500, 500) << QList<QRect>{} << QRect(3, 3, 500, 500);
    QTest::newRow("far from every edge") << QRect(300, 300, 500, 500) << QList<QRect>{s0} << QRect(300, 300, 500, 500);
}

void TestMapGeometry::snap()
{
    QFETCH(QRect, window);
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, result);
    QCOMPARE(MapGeometry::snapToScreens(window, screens), result);
}

// The result runs to the outer edges of the listed screens, so two of them side by side give
// 3840x1080 even if the window covers only part of each.
void TestMapGeometry::enlarge_data()
{
    QTest::addColumn<QRectF>("window");
    QTest::addColumn<QList<QRectF>>("screens");
    QTest::addColumn<QRectF>("result");
    const QRectF s0(0, 0, 1920, 1080);
    const QRectF s1(1920, 0, 1920, 1080);
    const QRectF s2(0, 1080, 1920, 1080);

    QTest::newRow("over two side-by-side screens")
        << QRectF(1500, 200, 800, 300) << QList<QRectF>{s0, s1} << QRectF(0, 0, 3840, 1080);
    QTest::newRow("inside one screen") << QRectF(100, 100, 300, 300) << QList<QRectF>{s0} << QRectF(0, 0, 1920, 1080);
    QTest::newRow("exact fit stays") << s0 << QList<QRectF>{s0} << s0;
    QTest::newRow("over two stacked screens")
        << QRectF(100, 900, 300, 300) << QList<QRectF>{s0, s2} << QRectF(0, 0, 1920, 2160);
    // The window ends at 4100,2400, past the 3840x2160 wall, but the result stops at the wall's
    // corner.
    QTest::newRow("beyond the wall is clamped")
        << QRectF(3700, 2000, 400, 400) << QList<QRectF>{QRectF(1920, 1080, 1920, 1080)}
        << QRectF(1920, 1080, 1920, 1080);
    // An empty list gives the whole wall, whereas snapToScreens() returns the window unchanged in
    // that case.
    QTest::newRow("no screen: the wall") << QRectF(100, 100, 300, 300) << QList<QRectF>{} << QRectF(0, 0, 3840, 2160);
}

void TestMapGeometry::enlarge()
{
    QFETCH(QRectF, window);
    QFETCH(QList<QRectF>, screens);
    QFETCH(QRectF, result);
    QCOMPARE(MapGeometry::enlargeToScreens(window, QRectF(0, 0, 3840, 2160), screens), result);
}

// The size rises with the area: 40000 gives 7, 400000 gives 8 and 2073600 gives 10.
void TestMapGeometry::labelSize_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("size");
    QTest::newRow("small window") << 200 << 200 << 7;
    QTest::newRow("400x1000") << 400 << 1000 << 8;
    QTest::newRow("one screen") << 1920 << 1080 << 10;
    // 100000 x 100000 overflows an int product.
    QTest::newRow("huge stored sizes") << 100000 << 100000 << 10;
    // The product is negative, and the result is still the smallest size listed here.
    QTest::newRow("negative stored size") << -100000 << 100000 << 7;
}

void TestMapGeometry::labelSize()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, size);
    QCOMPARE(MapGeometry::labelSizeForArea(w, h), size);
}

// A label that takes 75 % or more of the window's width is cut to at most five characters, and the
// full text moves to the tool tip. At 74 of 100 it stays whole and the tool tip is empty.
void TestMapGeometry::label_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("labelWidth");
    QTest::addColumn<double>("windowWidth");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");

    QTest::newRow("fits") << "192.168.100.200" << 74.0 << 100.0 << "192.168.100.200"
                          << "";
    // With dots in the label, the part after the last one is kept.
    QTest::newRow("75 % elides") << "192.168.100.200" << 75.0 << 100.0 << "200"
                                 << "192.168.100.200";
    QTest::newRow("no dot: first 5") << "abcdefgh" << 90.0 << 100.0 << "abcde"
                                     << "abcdefgh";
    // The part after the dot is itself cut to its first five characters, so 1234567 becomes 12345.
    QTest::newRow("long tail") << "a.1234567" << 90.0 << 100.0 << "12345"
                               << "a.1234567";
    QTest::newRow("empty label") << "" << 0.0 << 100.0 << ""
                                 << "";
}

void TestMapGeometry::label()
{
    QFETCH(QString, label);
    QFETCH(double, labelWidth);
    QFETCH(double, windowWidth);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    const MapGeometry::Label l = MapGeometry::windowLabel(label, labelWidth, windowWidth);
    QCOMPARE(l.text, text);
    QCOMPARE(l.toolTip, toolTip);
}

// Touching the edge is not leaving, so a rectangle equal to the wall is inside. One pixel beyond
// is enough: 901 + 100 = 1001 passes 1000, and 701 + 100 = 801 passes 800.
void TestMapGeometry::leavesWall_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("inside") << QRectF(0, 0, 1000, 800) << false;
    QTest::newRow("left") << QRectF(-1, 0, 100, 100) << true;
    QTest::newRow("top") << QRectF(0, -1, 100, 100) << true;
    QTest::newRow("right") << QRectF(901, 0, 100, 100) << true;
    QTest::newRow("bottom") << QRectF(0, 701, 100, 100) << true;
}

void TestMapGeometry::leavesWall()
{
    QFETCH(QRectF, rect);
    QFETCH(bool, leaves);
    QCOMPARE(MapGeometry::leavesWall(rect, QRectF(0, 0, 1000, 800)), leaves);
}

// The tests use only value types and calculations, so no application object is created.
QTEST_APPLESS_MAIN(TestMapGeometry)
#include "tst_mapgeometry.moc"
