/*
 * Tests one screen item of the wall, first alone and then inside a live view. The item tests hand
 * it a record through setScreenConf and read back what it derived: number, address text, label,
 * menu or painted pixels. The drop and mouse tests go through an MScreenViewWidget instead, so
 * that events reach the item by way of the view, at positions in wall coordinates. The screen
 * model is a singleton, so it is reset and the fake host rebuilt around every function and every
 * data row.
 */
#include "cscreenwidget.h"
#include "fakewallhost.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "pagescreenmodeconfig.h"
#include "wallviewfixture.h"

#include <QAction>
#include <QGraphicsView>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace WallViewFixture;

class TestCScreenWidget : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void itemBasics();
    void screenNumberText_data();
    void screenNumberText();
    void splitModeRowsColumns_data();
    void splitModeRowsColumns();
    void gridLines_data();
    void gridLines();
    void derivedTextsWhenRecordIsSet_data();
    void derivedTextsWhenRecordIsSet();
    void bindLabel_data();
    void bindLabel();
    void contextMenu();
    void drops_data();
    void drops();
    void pressAndDoubleClick();
    void paintsWithZeroRowsAndColumns();
    void hugeLayoutFromFileIsCapped();

private:
    FakeWallHost *m_host = nullptr;
};

// Runs before each function and again before each row of a data-driven one, so every case starts
// from a reset model and a new host.
void TestCScreenWidget::init()
{
    resetModel();
    m_host = new FakeWallHost();
}

void TestCScreenWidget::cleanup()
{
    delete m_host;
    m_host = nullptr;
    resetModel();
}

// Fixes the item's defaults and its ordering. sortByIndex compares the screen index as a number,
// so 3 comes before 11, whereas the texts "3" and "11" would sort the other way round.
void TestCScreenWidget::itemBasics()
{
    CScreenWidget item;
    QCOMPARE(item.type(), int(QGraphicsItem::UserType + 1));
    QVERIFY(item.acceptDrops());
    QVERIFY(item.acceptHoverEvents());
    QCOMPARE(item.fScaleValueMin, 0.2);
    item.resize(640, 360);
    QCOMPARE(item.boundingRect(), QRectF(0, 0, 640, 360));

    CScreenWidget other;
    item.setScreenConf(screen(3, 0, 0, 10, 10));
    other.setScreenConf(screen(11, 0, 0, 10, 10));
    QVERIFY(CScreenWidget::sortByIndex(&item, &other));
    QVERIFY(!CScreenWidget::sortByIndex(&other, &item));

    item.setfScaleValueMin(0.5);
    QCOMPARE(item.fScaleValueMin, 0.5);
    item.setfScaleValueMin(0);
    item.setfScaleValueMin(qInf());
    QCOMPARE(item.fScaleValueMin, 0.5);
}

// The index counts from 0 and the shown number from 1, padded with zeros to four digits: index 11
// becomes 12 and then "0012".
void TestCScreenWidget::screenNumberText_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0001";
    QTest::newRow("11") << 11 << "0012";
    QTest::newRow("998") << 998 << "0999";
    QTest::newRow("5183") << 5183 << "5184";
}

void TestCScreenWidget::screenNumberText()
{
    QFETCH(int, index);
    QFETCH(QString, text);
    QCOMPARE(CScreenWidget::screenNumberText(index), text);
}

// The text is read as rows, "x", columns. A part that is missing, not a number or below 1 counts
// as 1; columns stop at 100, and rows times columns stop at 300.
void TestCScreenWidget::splitModeRowsColumns_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");

    QTest::newRow("1x1") << "1x1" << 1 << 1;
    QTest::newRow("3x4") << "3x4" << 3 << 4;
    QTest::newRow("12x16") << "12x16" << 12 << 16;
    QTest::newRow("three column digits") << "2x100" << 2 << 100;
    // The column limit of 100 decides here, as 300 cells over 2 rows would still allow 150.
    QTest::newRow("beyond three column digits") << "2x1000" << 2 << 100;
    QTest::newRow("0 rows") << "0x2" << 1 << 2;
    QTest::newRow("0 columns") << "2x0" << 2 << 1;
    QTest::newRow("0x0") << "0x0" << 1 << 1;
    QTest::newRow("negative") << "-2x3" << 1 << 3;
    QTest::newRow("no x") << "4" << 4 << 1;
    QTest::newRow("empty") << "" << 1 << 1;
    QTest::newRow("garbage") << "axb" << 1 << 1;
    // More cells than a wall has windows: read as the most it can hold.
    QTest::newRow("2000000000 rows") << "2000000000x2" << 300 << 1;
    // Rows keep their value and columns take what is left: 300 / 7 is 42 in whole numbers, giving
    // 294 cells.
    QTest::newRow("rows first, then columns") << "7x999" << 7 << 42;
    QTest::newRow("300 cells exactly") << "3x100" << 3 << 100;
}

void TestCScreenWidget::splitModeRowsColumns()
{
    QFETCH(QString, mode);
    QFETCH(int, rows);
    QFETCH(int, cols);
    // A value that no row expects, so an output left unwritten fails the comparison instead of
    // passing by chance.
    int r = -7;
    int c = -7;
    CScreenWidget::splitModeRowsColumns(mode, &r, &c);
    QCOMPARE(r, rows);
    QCOMPARE(c, cols);
}

void TestCScreenWidget::gridLines_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");

    QTest::newRow("1x1") << 1 << 1 << 0 << 0;
    QTest::newRow("3x4") << 3 << 4 << 2 << 3;
    QTest::newRow("2x2") << 2 << 2 << 1 << 1;
    QTest::newRow("0 treated as 1") << 0 << 0 << 0 << 0;
}

// gridLines returns only the inner dividing lines, horizontal ones first and vertical ones after
// them, so n rows give n - 1 lines. For 3 x 4 on 1920 x 1080 they lie at y 360 and 720, then at x
// 480, 960 and 1440.
void TestCScreenWidget::gridLines()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);

    const QSizeF size(1920, 1080);
    const QVector<QLineF> lines = CScreenWidget::gridLines(size, 4, rows, cols);
    QCOMPARE(lines.size(), horizontal + vertical);
    for (int i = 0; i < horizontal; ++i) {
        const QLineF &l = lines.at(i);
        QCOMPARE(l.y1(), l.y2());
        QCOMPARE(l.y1(), (i + 1) * 1080.0 / rows);
        QCOMPARE(l.x1(), 6.0);
        QCOMPARE(l.x2(), 1912.0);
    }
    for (int j = 0; j < vertical; ++j) {
        const QLineF &l = lines.at(horizontal + j);
        QCOMPARE(l.x1(), l.x2());
        QCOMPARE(l.x1(), (j + 1) * 1920.0 / cols);
    }
}

// The item's index picks its address from a list of three. Index 5 lies past the end and yields an
// empty address, while "-1" is kept as it is in strBindIp; both read as unbound in the text.
void TestCScreenWidget::derivedTextsWhenRecordIsSet_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("bindIp");
    QTest::addColumn<QString>("ipText");

    QTest::newRow("bound") << 0 << "192.168.1.21"
                           << "屏幕IP: 192.168.1.21";
    QTest::newRow("-1 means unbound") << 1 << "-1"
                                      << "屏幕IP: 未绑定";
    QTest::newRow("missing entry") << 5 << ""
                                   << "屏幕IP: 未绑定";
    QTest::newRow("address with a marker stays as it is") << 2 << "%1%2"
                                                          << "屏幕IP: %1%2";
}

void TestCScreenWidget::derivedTextsWhenRecordIsSet()
{
    QFETCH(int, index);
    QFETCH(QString, bindIp);
    QFETCH(QString, ipText);

    CScreenWidget item;
    QCOMPARE(item.strIpText, QStringLiteral("屏幕IP: 未绑定"));
    SCREEN_CONF s = screen(index, 0, 0, 1920, 1080);
    s.nScreenConf.allBindIpList = QStringList{"192.168.1.21", "-1", "%1%2"};
    // Never painted: the texts are there as soon as the record is.
    item.setScreenConf(s);
    QCOMPARE(item.strBindIp, bindIp);
    QCOMPARE(item.strIpText, ipText);
}

// The label is address(name,layout) and drops the layout part when that is empty. Without a name
// or a usable address there is no label at all, whatever the layout says.
void TestCScreenWidget::bindLabel_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("label");

    QTest::newRow("name and layout") << "10.0.0.5"
                                     << "Wall"
                                     << "2x2"
                                     << "10.0.0.5(Wall,2x2)";
    QTest::newRow("no layout") << "10.0.0.5"
                               << "Wall"
                               << ""
                               << "10.0.0.5(Wall)";
    QTest::newRow("no name") << "10.0.0.5"
                             << ""
                             << "2x2"
                             << "";
    QTest::newRow("unbound") << "-1"
                             << "Wall"
                             << "2x2"
                             << "";
    QTest::newRow("no address") << ""
                                << "Wall"
                                << "2x2"
                                << "";
    // Placeholders inside the inserted values must survive: filling in one value at a time would
    // replace the "%1" brought in by the name.
    QTest::newRow("markers in the name") << "10.0.0.5"
                                         << "%2%1"
                                         << "%1"
                                         << "10.0.0.5(%2%1,%1)";
}

void TestCScreenWidget::bindLabel()
{
    QFETCH(QString, ip);
    QFETCH(QString, name);
    QFETCH(QString, layout);
    QFETCH(QString, label);

    CScreenWidget item;
    SCREEN_CONF s = screen(0, 0, 0, 1920, 1080);
    s.nScreenConf.allBindIpList = QStringList{ip};
    s.nScreenConf.strBindName = name;
    s.nScreenConf.layout = layout;
    item.setScreenConf(s);
    QCOMPARE(item.bindLabel(), label);
}

// A screen without an address has no menu. With one, buildContextMenu returns a menu without a
// parent, so the caller owns it and must delete it, here through the scoped pointer.
void TestCScreenWidget::contextMenu()
{
    CScreenWidget item;
    item.setScreenConf(screen(0, 0, 0, 1920, 1080));
    QVERIFY(item.buildContextMenu() == nullptr);

    item.setScreenConf(screen(0, 0, 0, 1920, 1080, "192.168.1.21"));
    QScopedPointer<QMenu> menu(item.buildContextMenu());
    QVERIFY(menu);
    QCOMPARE(menu->parent(), static_cast<QObject *>(nullptr));
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << a->text();
    QCOMPARE(texts, QStringList({"上传底图", "上传字幕"}));
    QVERIFY(menu->styleSheet().startsWith("QMenu {background-color:rgb(89,87,87);"));
    // Each entry runs its dialog modally for this screen.
    const QStringList dialogs{"BaseMapSetUp", "MSubTitleDialog"};
    for (int i = 0; i < 2; ++i) {
        QString opened;
        // Armed before trigger(), which does not return while the dialog is open. The timer fires
        // in the dialog's own event loop, notes the class name and closes the dialog, and only
        // then does trigger() return to the comparison.
        QTimer::singleShot(300, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = modal->metaObject()->className();
                modal->close();
            }
        });
        menu->actions().at(i)->trigger();
        QCOMPARE(opened, dialogs.at(i));
    }
}

// In the last column -2 stands for no signal at all. A drop counts only with the item-model list
// format and a payload that reads completely as a number: "4a" is refused rather than taken as 4,
// and so is the group row's -1.
void TestCScreenWidget::drops_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("emitted");

    QTest::newRow("input") << "application/x-qabstractitemmodeldatalist" << QByteArray("4") << true << 4;
    QTest::newRow("group row") << "application/x-qabstractitemmodeldatalist" << QByteArray("-1") << false << -2;
    QTest::newRow("no number") << "application/x-qabstractitemmodeldatalist" << QByteArray("4a") << false << -2;
    QTest::newRow("empty") << "application/x-qabstractitemmodeldatalist" << QByteArray() << false << -2;
    QTest::newRow("scene from outside") << "application/x-qabstractitemmodelscenedata" << QByteArray("1") << false
                                        << -2;
    QTest::newRow("plain text") << "text/plain" << QByteArray("4") << false << -2;
}

void TestCScreenWidget::drops()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, data);
    QFETCH(bool, accepted);
    QFETCH(int, emitted);

    // Two screens, so the drop has to find the right one: wall x 2500 lies on the second.
    setGrid(1, 1, 2);
    MScreenViewWidget view;
    showView(&view, QSize(960, 270));
    CScreenWidget *second = view.getScreenList().at(1);
    QSignalSpy dropped(second, &CScreenWidget::dropped);

    QMimeData mime;
    mime.setData(format, data);
    QCOMPARE(dropAt(&view, QPointF(2500, 300), &mime), accepted);
    if (emitted == -2) {
        QCOMPARE(dropped.size(), 0);
    } else {
        QCOMPARE(dropped.size(), 1);
        QCOMPARE(dropped.first().at(0).toInt(), emitted);
        // The position arrives in wall coordinates, not relative to the screen that took the drop.
        QCOMPARE(dropped.first().at(1).toPointF(), QPointF(2500, 300));
    }
}

// clicked ignores the right button. The left double-click as a whole yields one clicked and one
// doubleClicked.
void TestCScreenWidget::pressAndDoubleClick()
{
    setGrid(1, 1, 1);
    MScreenViewWidget view;
    showView(&view, QSize(960, 540));
    CScreenWidget *item = view.getScreenList().first();
    QSignalSpy clicked(item, &CScreenWidget::clicked);
    QSignalSpy doubled(item, &CScreenWidget::doubleClicked);
    press(&view, QPointF(500, 500), Qt::RightButton);
    release(&view, QPointF(500, 500), Qt::RightButton);
    QCOMPARE(clicked.size(), 0);
    doubleClick(&view, QPointF(500, 500));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(doubled.size(), 1);
}

void TestCScreenWidget::paintsWithZeroRowsAndColumns()
{
    // A split mode typed as "0x0" is drawn as one cell instead of dividing by zero.
    MScreenGroupManage::getInstance()->setSplitWindowMode(1, 1, QStringLiteral("0x0"));
    CScreenWidget item;
    item.resize(200, 100);
    item.setScreenConf(screen(0, 0, 0, 200, 100));
    QCOMPARE(item.currentSplitMode(), QStringLiteral("0x0"));
    QImage img(200, 100, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    item.setfScaleValueMin(1.0);
    item.paint(&p, nullptr, nullptr);
    p.end();
    // With 0x0 read as 1x1 no dividing line is drawn, so the centre shows the plain fill. A 2x2
    // layout would put both its lines through this point.
    QCOMPARE(img.pixelColor(100, 50), QColor(216, 216, 216));
    QCOMPARE(img.pixelColor(0, 0).alpha(), 0);
}

// A split-window text from "config/PageScreenModeConfig.dat" (an import can bring
// any) asking for two thousand million rows once pinned the GUI thread in
// gridLines on every start: it is drawn with at most a wall's 300 cells.
void TestCScreenWidget::hugeLayoutFromFileIsCapped()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("PageScreenModeConfig.dat"));
    {
        // The writer lives in its own block because its destructor puts the settings into the file
        // before the second QSettings reads it.
        QSettings s(file, QSettings::IniFormat);
        s.beginWriteArray(QStringLiteral("SplitWindowMode"), 1);
        s.setArrayIndex(0);
        s.setValue(QStringLiteral("splitWindowModeData"), QStringLiteral("1,1,2000000000x2;"));
        s.endArray();
    }
    QSettings s(file, QSettings::IniFormat);
    PageScreenModeConfig::apply(s, *MScreenGroupManage::getInstance());
    CScreenWidget item;
    item.resize(200, 100);
    item.setScreenConf(screen(0, 0, 0, 200, 100));
    // Loading does not alter the stored text; the limit is applied later, when the text is read
    // into rows and columns.
    QCOMPARE(item.currentSplitMode(), QStringLiteral("2000000000x2"));
    int rows = 0;
    int cols = 0;
    CScreenWidget::splitModeRowsColumns(item.currentSplitMode(), &rows, &cols);
    QCOMPARE(rows * cols, 300);
    // gridLines limits its own arguments too. Rows are capped first, at 300, which leaves 1
    // column: 299 horizontal lines and no vertical one.
    QCOMPARE(CScreenWidget::gridLines(QSizeF(200, 100), 2, 2000000000, 2).size(), 299);
    // Two rows leave 150 columns, since the 100-column limit of the text does not apply here.
    QCOMPARE(CScreenWidget::gridLines(QSizeF(200, 100), 2, 2, 2000000000).size(), 1 + 149);
    QImage img(200, 100, QImage::Format_ARGB32);
    QPainter p(&img);
    item.setfScaleValueMin(1.0);
    item.paint(&p, nullptr, nullptr);
}

QTEST_MAIN(TestCScreenWidget)
#include "tst_cscreenwidget.moc"
