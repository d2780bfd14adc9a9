// What the operator sees of the node pages on a real display, against fake nodes: a
// node that answers a scan after a row click is listed; values typed on a parameter
// page not shown survive a click on another node, and the font-colour swatch shows the
// colour that would be sent; a change of an encoder whose bit rate the page has no
// text for goes out. With VELKORA_SCREENSHOT=<path prefix> each state is also saved as
// a picture (VELKORA_SCREENSHOT_LANG=en for the English catalogue).
#include "fhelper.h"
#include "inputconfigurationwidget.h"
#include "inputoutputsettingswidget.h"
#include "messagecatcher.h"
#include "nodepagesfixture.h"
#include "nodepagecommands.h"
#include "outputconfigurationwidget.h"
#include "parametereditors.h"
#include "parameterrows.h"
#include "udpcommunication.h"
#include "xvfbrerun.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTranslator>
#include <QtTest>

namespace {
bool g_noDisplay = false;

// The colour in the middle of a widget as the screen shows it.
QColor shownColour(QWidget *w)
{
    const QImage image = w->grab().toImage();
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}
// The button's frame shades its fill a little.
bool isRed(const QColor &c)
{
    return c.red() > 200 && c.green() < 150 && c.blue() < 150;
}

bool isBlack(const QColor &c)
{
    return c.red() < 70 && c.green() < 70 && c.blue() < 70;
}
} // namespace

class TestNodePagesXvfb : public NodePagesFixture
{
    Q_OBJECT
    QTranslator m_english;
    QString m_shot;

    QWidget *window(bool input) const
    {
        return input ? static_cast<QWidget *>(InputConfigurationWidget::getInstance())
                     : static_cast<QWidget *>(OutputConfigurationWidget::getInstance());
    }
    void show(bool input)
    {
        QWidget *w = window(input);
        w->setObjectName(QStringLiteral("shotPage"));
        w->setStyleSheet(QStringLiteral("QWidget#shotPage{background-color: #0B2247;}"));
        w->setGeometry(60, 60, 1800, 900);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
    }
    void shoot(bool input, const char *name)
    {
        if (m_shot.isEmpty())
            return;
        QTest::qWait(300);
        QVERIFY(window(input)->grab().save(m_shot + QLatin1Char('-') + QLatin1String(name) + QStringLiteral(".png")));
    }

private slots:
    void initTestCase() override;
    void lateScanAnswerIsListed();
    void typedValuesAndSwatch();
    void unlistedBitRateChange();
};

void TestNodePagesXvfb::initTestCase()
{
    if (g_noDisplay)
        QSKIP("xvfb-run is not installed");
    NodePagesFixture::initTestCase();
    if (QTest::currentTestFailed())
        return;
    m_shot = qEnvironmentVariable("VELKORA_SCREENSHOT");
    if (!m_shot.isEmpty()) {
        QVERIFY(QFile::link(QStringLiteral(VELKORA_SOURCE_DIR "/style"), "style"));
        FHelper::SetSkin(QStringLiteral("style/qss/Velkora.qss"), nullptr);
        if (qEnvironmentVariable("VELKORA_SCREENSHOT_LANG") == QLatin1String("en")) {
            QVERIFY(m_english.load(QStringLiteral(":/Language/en_CN.qm")));
            QCoreApplication::installTranslator(&m_english);
            FHelper::nLanguage = 1;
        }
    }
}

// The operator scans, clicks a node and sends a change before every node answered:
// the node answering last shows up in the table all the same.
void TestNodePagesXvfb::lateScanAnswerIsListed()
{
    show(false);
    InputOutputSettingsWidget *p = page(false);
    link->bScan = true;
    click(false, 1);
    QTRY_VERIFY(!p->currentValue(NodePage::Video, OutputVideoRow::DecodeChannels).isEmpty());
    p->videoTable()->setRowChecked(OutputVideoRow::OutputResolution, true);
    p->commandHandler()->getRightTableWidgetModifyValue(p);
    p->videoTable()->setRowChecked(OutputVideoRow::OutputResolution, false);
    hearDiscovery(QStringLiteral("output"), QStringLiteral("late-out"), QStringLiteral("127.0.0.9"),
                  QStringLiteral("Late decoder"));
    const int row = p->rowOfUuid(QStringLiteral("late-out"));
    QVERIFY(row >= 0);
    QVERIFY(!p->nodeTable()->isRowHidden(row));
    QCOMPARE(p->nodeTable()->item(row, 0)->text().trimmed(), QStringLiteral("Late decoder"));
    shoot(false, "late-answer");
    p->stackedWidget()->setCurrentIndex(NodePage::Advanced);
    shoot(false, "output-advanced");
    link->bScan = false;
    window(false)->hide();
}

// Typed on the advanced page, then a click on the node while the network page is
// shown: the advanced page keeps the text and the swatch; a click while the advanced
// page is shown empties them, and the swatch shows black, the colour then sent.
void TestNodePagesXvfb::typedValuesAndSwatch()
{
    show(true);
    InputOutputSettingsWidget *p = page(true);
    auto *commands = dynamic_cast<NodePageCommands *>(p->commandHandler());
    QVERIFY(commands);
    commands->executor()->setColourChooser([] { return QColor(Qt::red); });
    click(true, 3);
    QTRY_COMPARE(p->currentValue(NodePage::Advanced, InputAdvancedRow::OsdContent).trimmed(), QStringLiteral("CAM"));
    waitForDiscoveryAnswer();
    QLineEdit *osd = ParameterEditors::lineEdit(p->advancedTable(), InputAdvancedRow::OsdContent);
    osd->setText(QStringLiteral("Lobby"));
    QPushButton *swatch = ParameterEditors::button(p->advancedTable(), InputAdvancedRow::OsdFontColour);
    swatch->click();
    QCOMPARE(p->inOuttputColorTemp, QColor(Qt::red));

    click(true, 0);
    p->stackedWidget()->setCurrentIndex(3);
    QCOMPARE(p->currentValue(NodePage::Advanced, InputAdvancedRow::OsdContent), QString());
    QCOMPARE(osd->text(), QStringLiteral("Lobby"));
    QTRY_VERIFY(isRed(shownColour(swatch)));
    QCOMPARE(p->inOuttputColorTemp, QColor(Qt::red));
    shoot(true, "typed-kept");

    m_configs.at(0)->values[QStringLiteral("kChn0_Osd_Color")] = QString(); // the node reports no colour
    click(true, 3);
    QTRY_COMPARE(p->currentValue(NodePage::Advanced, InputAdvancedRow::OsdContent).trimmed(), QStringLiteral("CAM"));
    waitForDiscoveryAnswer();
    QCOMPARE(osd->text(), QString());
    QTRY_VERIFY(isBlack(shownColour(swatch)));
    QCOMPARE(p->inOuttputColorTemp, QColor(Qt::black));
    shoot(true, "swatch-black");
    m_configs.at(0)->values[QStringLiteral("kChn0_Osd_Color")] = QStringLiteral("#ffffff");
    window(true)->hide();
}

// The encoder runs at 8000 kbit/s, which no quality level names: the operator's new
// resolution goes out (with 8000) and the page shows what the node now reports.
void TestNodePagesXvfb::unlistedBitRateChange()
{
    show(true);
    FakeNodeConfig &node = *m_configs.at(0);
    node.values[QStringLiteral("kChn0_M_BitRate")] = QStringLiteral("8000");
    InputOutputSettingsWidget *p = page(true);
    click(true, 1);
    QTRY_COMPARE(p->currentValue(NodePage::Video, InputVideoRow::MainResolution), QStringLiteral("1920x1080"));
    QComboBox *resolution = ParameterEditors::comboBox(p->videoTable(), InputVideoRow::MainResolution);
    resolution->setCurrentIndex(resolution->findText(QStringLiteral("1280x720")));
    p->videoTable()->setRowChecked(InputVideoRow::MainResolution, true);
    MessageCatcher catcher;
    p->commandHandler()->getRightTableWidgetModifyValue(p);
    QTRY_COMPARE(p->currentValue(NodePage::Video, InputVideoRow::MainResolution), QStringLiteral("1280x720"));
    QVERIFY2(catcher.notices.isEmpty(), qPrintable(catcher.lastNoticeText()));
    QCOMPARE(node.values.value(QStringLiteral("kChn0_M_BitRate")), QStringLiteral("8000"));
    shoot(true, "bitrate-8000");
    window(true)->hide();
}

int main(int argc, char *argv[])
{
    g_noDisplay = !rerunUnderXvfb(argc, argv);
    FakeNetwork::isolate();
    QApplication app(argc, argv);
    TestNodePagesXvfb test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nodepages_xvfb.moc"
