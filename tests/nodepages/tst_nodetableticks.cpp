// The tick boxes of the node tables the way the operator uses them: a mouse click on a
// row's box ticks or unticks that row alone, a click elsewhere in a row leaves that
// row as the only ticked one, and no cell widget is ever drawn over a tick box.
// With VELKORA_SCREENSHOT=<path prefix> the pages run under the client's skin and the
// rows ticked by mouse are also saved as pictures (VELKORA_SCREENSHOT_LANG=en for the
// English catalogue).
#include "fhelper.h"
#include "inputconfigurationwidget.h"
#include "inputoutputsettingstablewidget.h"
#include "inputoutputsettingswidget.h"
#include "nodepagesreset.h"
#include "outputconfigurationwidget.h"
#include "resources.h"
#include "savednodetables.h"
#include "testfixture.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTranslator>
#include <QtTest>

namespace {

enum Setup { Plain, UsbColumnShown, UsbColumnHiddenAgain, Scrolled, Sorted, DiscoveryBurst, SavedAtStart };

QStringList discoveryLine(const QString &name, const QString &ip, const QString &uuid)
{
    return {name, ip, QStringLiteral("true"), QStringLiteral("master"), uuid, QStringLiteral("v1")};
}

QList<int> tickedRows(const InputOutputSettingsTableWidget *table)
{
    QList<int> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->isRowChecked(r))
            rows.append(r);
    }
    return rows;
}

// A click at a point of the viewport delivered as the window system would: to
// whatever widget lies on top there.
void clickViewport(InputOutputSettingsTableWidget *table, const QPoint &pos)
{
    QWidget *top = table->window();
    const QPoint inWindow = table->viewport()->mapTo(top, pos);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
}

// Where the operator sees the row's tick box: the middle of its indicator, on the
// viewport. An invalid point when the row shows no box.
QPoint tickBoxPoint(InputOutputSettingsTableWidget *table, int row)
{
    QWidget *cell = table->cellWidget(row, 0);
    QCheckBox *box = cell ? cell->findChild<QCheckBox *>() : nullptr;
    if (!box || !box->isVisibleTo(table->viewport()))
        return QPoint(-1, -1);
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    return box->mapTo(table->viewport(), indicator.center());
}

// The middle of a cell as the view lays it out.
QPoint cellPoint(InputOutputSettingsTableWidget *table, int row, int column)
{
    return table->visualRect(table->model()->index(row, column)).center();
}

} // namespace

class TestNodeTableTicks : public TestFixture
{
    Q_OBJECT
public:
    TestNodeTableTicks()
        : TestFixture({resetNodePagesSingletons}, NoLink)
    {
    }

private slots:
    void initTestCase() override;
    void init() override;
    void cleanup() override;
    void mouseTicks_data();
    void mouseTicks();
    void rowClickTicksOnlyThatRow_data();
    void rowClickTicksOnlyThatRow();
    void tickBoxesAreNotCovered_data();
    void tickBoxesAreNotCovered();

private:
    QTranslator m_english;
    QString m_shot;
    QWidget *pageOf(bool input) const;
    InputOutputSettingsTableWidget *tableOf(bool input) const;
    void addNodes(bool input, int count);
    // The page shown with count nodes, brought into the state setup names.
    void prepare(bool input, Setup setup, int count);
};

QWidget *TestNodeTableTicks::pageOf(bool input) const
{
    return input ? static_cast<QWidget *>(InputConfigurationWidget::getInstance())
                 : static_cast<QWidget *>(OutputConfigurationWidget::getInstance());
}

InputOutputSettingsTableWidget *TestNodeTableTicks::tableOf(bool input) const
{
    return input ? InputConfigurationWidget::getInstance()->nodeTable()
                 : OutputConfigurationWidget::getInstance()->nodeTable();
}

void TestNodeTableTicks::addNodes(bool input, int count)
{
    const int first = tableOf(input)->rowCount();
    for (int i = first; i < first + count; ++i) {
        // Names out of the order of arrival, the first neither the least nor the greatest.
        const QString name = QStringLiteral("node-%1").arg((i * 389 + 500) % 1000, 3, 10, QLatin1Char('0'));
        const int v = (i * 389 + 500) % 1000;
        const QString ip = QStringLiteral("10.0.%1.%2").arg(v / 200).arg(v % 200 + 1);
        const QString uuid = QStringLiteral("uuid-%1").arg(i);
        if (input)
            InputConfigurationWidget::getInstance()->refreshInputNodeInfo(discoveryLine(name, ip, uuid));
        else
            OutputConfigurationWidget::getInstance()->refreshOutputNodeInfo(discoveryLine(name, ip, uuid));
    }
}

void TestNodeTableTicks::initTestCase()
{
    TestFixture::initTestCase();
    m_shot = qEnvironmentVariable("VELKORA_SCREENSHOT");
    if (m_shot.isEmpty())
        return;
    QVERIFY(QFile::link(QStringLiteral(VELKORA_SOURCE_DIR "/style"), "style"));
    FHelper::SetSkin(QStringLiteral("style/qss/Velkora.qss"), nullptr);
    if (qEnvironmentVariable("VELKORA_SCREENSHOT_LANG") == QLatin1String("en")) {
        initKitResources();
        QVERIFY(m_english.load(QStringLiteral(":/Language/en_CN.qm")));
        QCoreApplication::installTranslator(&m_english);
        FHelper::nLanguage = 1;
    }
}

void TestNodeTableTicks::init()
{
    TestFixture::init();
}

void TestNodeTableTicks::cleanup()
{
    for (bool input : {true, false})
        pageOf(input)->hide();
    TestFixture::cleanup();
}

void TestNodeTableTicks::prepare(bool input, Setup setup, int count)
{
    if (setup == SavedAtStart) {
        // The table the last session saved, read back when the page is built.
        QSettings settings(QStringLiteral("config/inputOutput_Config.dat"), QSettings::IniFormat);
        const QString array = input ? QStringLiteral("InputTable") : QStringLiteral("OutputTable");
        settings.beginWriteArray(array);
        for (int i = 0; i < count; ++i) {
            settings.setArrayIndex(i);
            settings.setValue(QStringLiteral("RowData"), QStringLiteral("saved-%1;%2;10.0.9.%3;在线;;v1;master;su-%1;0")
                                                             .arg(i)
                                                             .arg(input ? QString() : QStringLiteral("-1"))
                                                             .arg(i + 1));
        }
        settings.endArray();
    }
    QWidget *page = pageOf(input);
    InputOutputSettingsTableWidget *table = tableOf(input);
    page->setGeometry(20, 20, 1500, 700);
    if (setup != DiscoveryBurst && setup != SavedAtStart)
        addNodes(input, count);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    if (setup == SavedAtStart)
        QCOMPARE(table->rowCount(), count);
    if (setup == DiscoveryBurst) {
        // Rows arrive while the table is on screen, all in one turn of the event loop.
        addNodes(input, 3);
        QTest::qWait(50);
        addNodes(input, count - 3);
    }
    if (setup == UsbColumnShown || setup == UsbColumnHiddenAgain)
        table->showColumn(7);
    if (setup == UsbColumnHiddenAgain) {
        // Its icons were placed and shown; they must not stay where the column was.
        QTRY_VERIFY(table->cellWidget(0, 7) && table->cellWidget(0, 7)->isVisible());
        table->hideColumn(7);
        QTRY_VERIFY(!table->cellWidget(0, 7)->isVisible());
    }
    if (setup == Sorted) {
        // The operator sorts by the address column's header.
        QHeaderView *header = table->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
        QTest::mouseClick(page->windowHandle(), Qt::LeftButton, Qt::NoModifier, header->viewport()->mapTo(page, at));
        QTRY_VERIFY(table->item(0, 0)->text() != QStringLiteral("node-500"));
    }
    if (setup == Scrolled)
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum() / 2);
    // The rows in view have their boxes once the view is laid out.
    QTRY_VERIFY_WITH_TIMEOUT(tickBoxPoint(table, table->rowAt(1)).x() >= 0, 10000);
}

void TestNodeTableTicks::mouseTicks_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("setup");
    QTest::addColumn<int>("count");
    const QList<QPair<const char *, Setup>> setups = {
        {"plain", Plain},
        {"usb column shown", UsbColumnShown},
        {"usb column shown and hidden again", UsbColumnHiddenAgain},
        {"scrolled", Scrolled},
        {"sorted", Sorted},
        {"discovery burst", DiscoveryBurst},
        {"saved table read at start", SavedAtStart},
    };
    for (bool input : {true, false}) {
        for (const auto &s : setups) {
            const int count = s.second == Scrolled || s.second == DiscoveryBurst ? 60 : 6;
            QTest::addRow("%s, %s", input ? "input" : "output", s.first) << input << int(s.second) << count;
        }
    }
}

// Two boxes ticked by mouse stay ticked together; a second click unticks one; the first
// row's box takes clicks like any other.
void TestNodeTableTicks::mouseTicks()
{
    QFETCH(bool, input);
    QFETCH(int, setup);
    QFETCH(int, count);
    if (setup == SavedAtStart) {
        resetNodePagesSingletons();
        prepare(input, Setup(setup), count);
    } else {
        prepare(input, Setup(setup), count);
    }
    if (QTest::currentTestFailed())
        return;
    InputOutputSettingsTableWidget *table = tableOf(input);
    // The first and the third row in view, and the first row of the table when shown.
    const int top = table->rowAt(1);
    QVERIFY(top >= 0);
    const int third = table->rowAt(table->rowViewportPosition(top) + 2 * table->rowHeight(top) + 1);
    QVERIFY(third >= 0);

    QVERIFY(tickedRows(table).isEmpty());
    clickViewport(table, tickBoxPoint(table, top));
    QCOMPARE(tickedRows(table), QList<int>{top});
    clickViewport(table, tickBoxPoint(table, third));
    QList<int> both{top, third};
    std::sort(both.begin(), both.end());
    QCOMPARE(tickedRows(table), both);
    // A box clicked only ticks: it does not select or query the row.
    QVERIFY(table->selectionModel()->selectedRows().isEmpty());
    if (!m_shot.isEmpty()) {
        QTest::qWait(300);
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^a-z]+"), "-");
        QVERIFY(table->window()->grab().save(m_shot + QLatin1Char('-') + name + QStringLiteral(".png")));
    }

    clickViewport(table, tickBoxPoint(table, top));
    QCOMPARE(tickedRows(table), QList<int>{third});
    clickViewport(table, tickBoxPoint(table, third));
    QCOMPARE(tickedRows(table), QList<int>{});
}

void TestNodeTableTicks::rowClickTicksOnlyThatRow_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("setup");
    QTest::addColumn<int>("column");
    for (bool input : {true, false}) {
        const char *side = input ? "input" : "output";
        QTest::addRow("%s, name cell", side) << input << int(Plain) << 0;
        QTest::addRow("%s, IP cell", side) << input << int(Plain) << 2;
        QTest::addRow("%s, status cell, usb column shown", side) << input << int(UsbColumnShown) << 3;
        QTest::addRow("%s, usb cell, usb column shown", side) << input << int(UsbColumnShown) << 7;
        QTest::addRow("%s, IP cell, sorted", side) << input << int(Sorted) << 2;
    }
}

// A click on a row outside its tick box selects that node and leaves its row the only
// ticked one, whatever was ticked before.
void TestNodeTableTicks::rowClickTicksOnlyThatRow()
{
    QFETCH(bool, input);
    QFETCH(int, setup);
    QFETCH(int, column);
    prepare(input, Setup(setup), 5);
    if (QTest::currentTestFailed())
        return;
    InputOutputSettingsTableWidget *table = tableOf(input);
    clickViewport(table, tickBoxPoint(table, 0));
    clickViewport(table, tickBoxPoint(table, 1));
    QCOMPARE(tickedRows(table), (QList<int>{0, 1}));

    QPoint at = cellPoint(table, 3, column);
    if (column == 0) // right of the box, on the name
        at.setX(table->visualRect(table->model()->index(3, 0)).right() - 4);
    clickViewport(table, at);
    QCOMPARE(tickedRows(table), QList<int>{3});
    QCOMPARE(table->currentRow(), 3);
    QCOMPARE(input ? InputConfigurationWidget::getInstance()->settingsWidget()->clickedRow()
                   : OutputConfigurationWidget::getInstance()->settingsWidget()->clickedRow(),
             3);
}

void TestNodeTableTicks::tickBoxesAreNotCovered_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("setup");
    for (bool input : {true, false}) {
        const char *side = input ? "input" : "output";
        QTest::addRow("%s, plain", side) << input << int(Plain);
        QTest::addRow("%s, after clicks", side) << input << -1;
        QTest::addRow("%s, usb column shown", side) << input << int(UsbColumnShown);
        QTest::addRow("%s, usb column shown and hidden again", side) << input << int(UsbColumnHiddenAgain);
        QTest::addRow("%s, saved table read at start", side) << input << int(SavedAtStart);
    }
}

// The first rows as the screen shows them: every pixel the tick box paints is on screen,
// nothing drawn over it.
void TestNodeTableTicks::tickBoxesAreNotCovered()
{
    QFETCH(bool, input);
    QFETCH(int, setup);
    if (setup == SavedAtStart)
        resetNodePagesSingletons();
    prepare(input, setup < 0 ? Plain : Setup(setup), 6);
    if (QTest::currentTestFailed())
        return;
    InputOutputSettingsTableWidget *table = tableOf(input);
    if (setup < 0) {
        clickViewport(table, cellPoint(table, 2, 2));
        clickViewport(table, tickBoxPoint(table, 0));
        clickViewport(table, cellPoint(table, 1, 3));
        clickViewport(table, tickBoxPoint(table, 0));
        // The page hidden and shown again, as a switch to another page and back does.
        pageOf(input)->hide();
        pageOf(input)->show();
        QVERIFY(QTest::qWaitForWindowExposed(pageOf(input)));
    }
    // A ticked box too: its tick mark must show.
    table->setRowChecked(0, true);
    QTest::qWait(50);

    // What the window shows, not a fresh rendering of the viewport's widgets.
    QWidget *top = table->window();
    const QPoint viewportAt = table->viewport()->mapTo(top, QPoint(0, 0));
    const QImage screen = top->screen()
                              ->grabWindow(top->winId(), viewportAt.x(), viewportAt.y(), table->viewport()->width(),
                                           table->viewport()->height())
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(screen.size(), table->viewport()->size());
    for (int row = 0; row < 3; ++row) {
        QCheckBox *box = table->cellWidget(row, 0)->findChild<QCheckBox *>();
        QVERIFY(box->isVisibleTo(table->viewport()));
        // The box's own pixels, on nothing.
        QImage alone(box->size(), QImage::Format_ARGB32);
        alone.fill(Qt::transparent);
        box->render(&alone, QPoint(), QRegion(), QWidget::DrawChildren);
        const QPoint origin = box->mapTo(table->viewport(), QPoint(0, 0));
        QVERIFY(table->viewport()->rect().contains(QRect(origin, box->size())));
        int painted = 0;
        for (int y = 0; y < alone.height(); ++y) {
            for (int x = 0; x < alone.width(); ++x) {
                const QRgb own = alone.pixel(x, y);
                if (qAlpha(own) != 255)
                    continue;
                ++painted;
                const QPoint at(origin.x() + x, origin.y() + y);
                // A widget above the box takes the pixel from the mouse even where a
                // fresh rendering happens not to paint it.
                QWidget *onTop = top->childAt(table->viewport()->mapTo(top, at));
                if (onTop != box)
                    QFAIL(qPrintable(QStringLiteral("row %1: the tick box pixel at %2,%3 lies under %4 %5")
                                         .arg(row)
                                         .arg(x)
                                         .arg(y)
                                         .arg(QString::fromLatin1(onTop ? onTop->metaObject()->className() : "nothing"))
                                         .arg(onTop ? onTop->objectName() : QString())));
                const QRgb shown = screen.pixel(at);
                if (shown != own)
                    QFAIL(qPrintable(
                        QStringLiteral("row %1: the tick box pixel at %2,%3 is covered (%4 shown, %5 painted)")
                            .arg(row)
                            .arg(x)
                            .arg(y)
                            .arg(shown, 8, 16)
                            .arg(own, 8, 16)));
            }
        }
        QVERIFY2(painted > 20, "the tick box paints next to nothing");
    }
}

QTEST_MAIN(TestNodeTableTicks)
#include "tst_nodetableticks.moc"
