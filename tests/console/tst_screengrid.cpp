// Default screens of an output group: the layout text and the grid built from it.
#include "mscreengroupmanage.h"
#include "screengrid.h"

#include <QtTest>

// Checks two steps: a text such as 2x3 is parsed into rows and columns, and a list of screens is
// built from such counts, a first number and a wall record. Parsing sets no limit that would stop
// 999x999; it is the building that bounds the count. The steps are tested apart, each fed from
// literals or data rows and not from the other's result.
class TestScreenGrid : public QObject
{
    Q_OBJECT
private slots:
    void parseLayout_data();
    void parseLayout();
    void gridPositionsAndNumbers();
    void gridBounds_data();
    void gridBounds();
};

void TestScreenGrid::parseLayout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::newRow("2x3") << "2x3" << 2 << 3;
    QTest::newRow("10x12") << "10x12" << 10 << 12;
    // With no x the columns are read from the start of the text, so the same 3 serves for both.
    QTest::newRow("no x: rows and the first three characters") << "3" << 3 << 3;
    // Three characters after the x are taken, so 1000 is cut to 100.
    QTest::newRow("columns read from three characters") << "1x1000" << 1 << 100;
    QTest::newRow("not a number") << "abc" << 0 << 0;
    QTest::newRow("corrupted") << "999x999" << 999 << 999;
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("no rows") << "x4" << 0 << 4;
    // The three characters after the first x are 3x4, which is no number, hence 0 columns.
    QTest::newRow("second x") << "2x3x4" << 2 << 0;
    QTest::newRow("negative") << "-2x3" << -2 << 3;
}

void TestScreenGrid::parseLayout()
{
    QFETCH(QString, text);
    // No data row expects -7, so an output that parseLayout leaves unwritten fails the check.
    int rows = -7;
    int cols = -7;
    ScreenGrid::parseLayout(text, &rows, &cols);
    QTEST(rows, "rows");
    QTEST(cols, "cols");
}

// 2x3 of 1920x1080 screens from the first index 7: row by row, each screen a copy
// of the wall record and driven through its bound address.
void TestScreenGrid::gridPositionsAndNumbers()
{
    // Width and height keep the record's defaults, which the checks below expect to be 1920 by
    // 1080.
    SCREEN_MAP_CONF wall;
    wall.nBindIp = QStringLiteral("224.168.1.1");
    wall.nSpliceUuid = 600123;
    const QList<SCREEN_CONF> screens = ScreenGrid::build(4, 7, 2, 3, wall);
    QCOMPARE(screens.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const SCREEN_CONF &s = screens.at(i);
        // For i = 4 this means number 11, row 1, column 1 and position (1920, 1080).
        QCOMPARE(s.nIndexScreen, 7 + i);
        QCOMPARE(s.nIndexScreenGroup, 4);
        QCOMPARE(s.nRow, i / 3);
        QCOMPARE(s.nColumn, i % 3);
        QCOMPARE(QPoint(s.nX, s.nY), QPoint((i % 3) * 1920, (i / 3) * 1080));
        QCOMPARE(QSize(s.nWidth, s.nHeight), QSize(1920, 1080));
        QCOMPARE(s.nIndexPage, -1);
        QCOMPARE(s.nOutPutIp, QStringLiteral("224.168.1.1"));
        QCOMPARE(s.nScreenConf.nSpliceUuid, 600123);
    }

    // The screen size comes from the wall record.
    wall.nWidth = 1280;
    wall.nHeight = 720;
    const QList<SCREEN_CONF> small = ScreenGrid::build(4, 0, 2, 2, wall);
    QCOMPARE(QPoint(small.last().nX, small.last().nY), QPoint(1280, 720));
    QCOMPARE(small.last().nWidth, 1280);
}

void TestScreenGrid::gridBounds_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("count");
    QTest::newRow("no rows") << 0 << 0 << 3 << 0;
    QTest::newRow("no columns") << 0 << 3 << 0 << 0;
    QTest::newRow("negative") << 0 << -2 << 3 << 0;
    QTest::newRow("1x100") << 0 << 1 << 100 << 100;
    QTest::newRow("10x12") << 0 << 10 << 12 << 120;
    // A damaged layout stops at the last screen number the model keeps.
    QTest::newRow("999x999") << 0 << 999 << 999 << 4995;
    // Numbers 5000 to 5183 are built, so here even the first row is cut short.
    QTest::newRow("999x999 from a late start") << 5000 << 999 << 999 << 184;
    QTest::newRow("huge rows") << 0 << 2000000000 << 1 << 5184;
    QTest::newRow("start past the last number") << 5184 << 1 << 1 << 0;
    QTest::newRow("negative start") << -1 << 1 << 1 << 0;
}

void TestScreenGrid::gridBounds()
{
    QFETCH(int, first);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, count);
    const QList<SCREEN_CONF> screens = ScreenGrid::build(1, first, rows, cols, SCREEN_MAP_CONF());
    QCOMPARE(screens.size(), count);
    // An empty list has no first or last element to look at.
    if (!screens.isEmpty()) {
        QCOMPARE(screens.first().nIndexScreen, first);
        QVERIFY(screens.last().nIndexScreen <= MScreenGroupManage::MaxScreen);
        // Holds when the numbers run without a gap, for example 5000 + 184 - 1 = 5183.
        QCOMPARE(screens.last().nIndexScreen, first + count - 1);
    }
}

QTEST_APPLESS_MAIN(TestScreenGrid)
#include "tst_screengrid.moc"
