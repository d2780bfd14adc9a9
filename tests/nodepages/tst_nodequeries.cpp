// A click on a node row of the input and output pages queries the fake node of that
// row, whose replies fill the parameter page shown; a "设置" then changes the node,
// and the follow-up queries show the new value. All through the real link, the real
// pages and fake nodes on 127.0.0.x.
#include "customizevolumeslider.h"
#include "fhelper.h"
#include "messagecatcher.h"
#include "nodepagesfixture.h"
#include "inputconfigurationwidget.h"
#include "inputoutputsettingswidget.h"
#include "nodepagecommands.h"
#include "outputconfigurationwidget.h"
#include "parametereditors.h"
#include "parameterrows.h"
#include "udpcommunication.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSlider>
#include <QStackedWidget>
#include <QtTest>

namespace {
using Expected = QList<QPair<int, QString>>; // row, current value
} // namespace

Q_DECLARE_METATYPE(Expected)

class TestNodeQueries : public NodePagesFixture
{
    Q_OBJECT
private slots:
    void queryFillsThePage_data();
    void queryFillsThePage();
    void setThenTheNodeReportsIt();
    void lateDiscoveryAnswersAreListed();
    void unlistedCodesGoBackAsReported();
    void clickKeepsWhatWasTyped();
    void nodeWithoutUuidIsConfigured();
};

void TestNodeQueries::queryFillsThePage_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<Expected>("expected");

    QTest::newRow("input network") << true << 0
                                   << Expected{{NetworkRow::Name, "IN-127-0-0-2"},
                                               {NetworkRow::Ip, "127.0.0.2"},
                                               {NetworkRow::SubnetMask, "255.255.255.0"},
                                               {NetworkRow::Gateway, "127.0.0.1"}};
    QTest::newRow("input video") << true << 1
                                 << Expected{{InputVideoRow::MainResolution, "1920x1080"},
                                             {InputVideoRow::MainCodec, "H.264"},
                                             {InputVideoRow::MainQuality, "中"},
                                             {InputVideoRow::Sub1Resolution, "960x540"},
                                             {InputVideoRow::Sub1Quality, "低"}};
    QTest::newRow("input audio") << true << 2 << Expected{{AudioRow::InputMode, "HDMI"}};
    QTest::newRow("input advanced") << true << 3 << Expected{{InputAdvancedRow::OsdContent, "CAM"},
                                                             {InputAdvancedRow::CropWidth, "1920"},
                                                             {InputAdvancedRow::KvmSingleControl, "CH9329"},
                                                             {InputAdvancedRow::LcdKind, "小液晶"},
                                                             {InputAdvancedRow::Rs232Baud, "115200"},
                                                             {InputAdvancedRow::ProductName, "VK-E100"}};
    QTest::newRow("output network") << false << 0
                                    << Expected{{NetworkRow::Name, "OUT-127-0-0-3"}, {NetworkRow::Ip, "127.0.0.3"}};
    QTest::newRow("output video") << false << 1
                                  << Expected{{OutputVideoRow::MaxDecodeResolution, "1920x1080"},
                                              {OutputVideoRow::OutputResolution, "1920x1080_60"},
                                              {OutputVideoRow::DecodeChannels, "16"}};
    QTest::newRow("output audio") << false << 2 << Expected{{AudioRow::OutputMode, "HDMI"}, {AudioRow::Volume, "70"}};
    QTest::newRow("output advanced") << false << 3
                                     << Expected{{OutputAdvancedRow::BaseMapMode, "纯色"},
                                                 {OutputAdvancedRow::Luma, "50"},
                                                 {OutputAdvancedRow::Rs232Baud, "115200"}};
}

void TestNodeQueries::queryFillsThePage()
{
    QFETCH(bool, input);
    QFETCH(int, pageIndex);
    QFETCH(Expected, expected);
    click(input, pageIndex);
    for (const auto &e : expected)
        QTRY_COMPARE_WITH_TIMEOUT(page(input)->currentValue(pageIndex, e.first).trimmed(), e.second, 30000);
}

void TestNodeQueries::setThenTheNodeReportsIt()
{
    InputOutputSettingsWidget *p = page(true);
    click(true, 1);
    QTRY_COMPARE_WITH_TIMEOUT(p->currentValue(NodePage::Video, InputVideoRow::MainQuality), QStringLiteral("中"),
                              30000);
    QComboBox *codec = ParameterEditors::comboBox(p->videoTable(), InputVideoRow::MainCodec);
    codec->setCurrentIndex(codec->findText(QStringLiteral("H.265")));
    p->videoTable()->setRowChecked(InputVideoRow::MainCodec, true);
    p->commandHandler()->getRightTableWidgetModifyValue(p);
    QTRY_COMPARE_WITH_TIMEOUT(p->currentValue(NodePage::Video, InputVideoRow::MainCodec), QStringLiteral("H.265"),
                              30000);
    QCOMPARE(m_configs.at(0)->values.value(QStringLiteral("kChn0_M_BitRate")), QStringLiteral("10000"));

    // The output node's volume from the slider, shown again as the slider's level.
    InputOutputSettingsWidget *o = page(false);
    click(false, 2);
    QTRY_COMPARE_WITH_TIMEOUT(o->currentValue(NodePage::Audio, AudioRow::Volume).trimmed(), QStringLiteral("70"),
                              30000);
    o->audioTable()->setRowChecked(AudioRow::Volume, true);
    auto *slider = ParameterEditors::slider(o->audioTable(), AudioRow::Volume);
    QVERIFY(slider);
    slider->findChild<QSlider *>()->setValue(40);
    o->commandHandler()->getRightTableWidgetModifyValue(o);
    QTRY_COMPARE_WITH_TIMEOUT(o->currentValue(NodePage::Audio, AudioRow::Volume).trimmed(), QStringLiteral("40"),
                              30000);
    QCOMPARE(m_configs.at(1)->values.value(QStringLiteral("kAoVolume")), QStringLiteral("-60"));
}

// A row click and a "设置" during a scan leave its window open: nodes that answer
// afterwards are listed (on the input page, its advanced page's click ends it).
void TestNodeQueries::lateDiscoveryAnswersAreListed()
{
    struct Case
    {
        bool input;
        int pageIndex;
        int answeredRow; // filled once the node answered the click's queries
        int tickedRow;   // a row "设置" sends
        QString uuid;
    };
    const Case cases[] = {{false, NodePage::Video, OutputVideoRow::DecodeChannels, OutputVideoRow::MaxDecodeResolution,
                           QStringLiteral("late-out")},
                          {true, NodePage::Network, NetworkRow::Name, NetworkRow::Name, QStringLiteral("late-in")}};
    for (const Case &c : cases) {
        InputOutputSettingsWidget *p = page(c.input);
        link->bScan = true;
        click(c.input, c.pageIndex);
        QVERIFY(link->bScan);
        QTRY_VERIFY(!p->currentValue(c.pageIndex, c.answeredRow).isEmpty());
        p->parameterTable(c.pageIndex)->setRowChecked(c.tickedRow, true);
        p->commandHandler()->getRightTableWidgetModifyValue(p);
        p->parameterTable(c.pageIndex)->setRowChecked(c.tickedRow, false);
        QVERIFY(link->bScan);
        hearDiscovery(c.input ? QStringLiteral("input") : QStringLiteral("output"), c.uuid, QStringLiteral("127.0.0.9"),
                      QStringLiteral("late"));
        QVERIFY2(p->rowOfUuid(c.uuid) >= 0, qPrintable(c.uuid));
    }
    // The input advanced click ends the window: a later answer is not listed.
    link->bScan = true;
    click(true, 3);
    QVERIFY(!link->bScan);
    waitForDiscoveryAnswer();
    hearDiscovery(QStringLiteral("input"), QStringLiteral("later-in"), QStringLiteral("127.0.0.8"),
                  QStringLiteral("late"));
    QCOMPARE(page(true)->rowOfUuid(QStringLiteral("later-in")), -1);
    link->bScan = false;
}

// An encoder at a bit rate between the quality levels and an EDID code the page has
// no text for: the hidden rows stay empty, and a change of the stream's resolution or
// the input mode goes out with the node's own codes.
void TestNodeQueries::unlistedCodesGoBackAsReported()
{
    FakeNodeConfig &node = *m_configs.at(0);
    node.values[QStringLiteral("kChn0_M_BitRate")] = QStringLiteral("8000");
    node.values[QStringLiteral("kEdid")] = QStringLiteral("5");
    InputOutputSettingsWidget *p = page(true);
    click(true, 1);
    QTRY_COMPARE(p->currentValue(NodePage::Video, InputVideoRow::MainResolution), QStringLiteral("1920x1080"));
    QCOMPARE(p->currentValue(NodePage::Video, InputVideoRow::MainQuality), QString());
    QCOMPARE(p->currentValue(NodePage::Video, InputVideoRow::Edid), QString());

    QComboBox *resolution = ParameterEditors::comboBox(p->videoTable(), InputVideoRow::MainResolution);
    resolution->setCurrentIndex(resolution->findText(QStringLiteral("1280x720")));
    p->videoTable()->setRowChecked(InputVideoRow::MainResolution, true);
    QComboBox *scan = ParameterEditors::comboBox(p->videoTable(), InputVideoRow::InputMode);
    scan->setCurrentIndex(1);
    p->videoTable()->setRowChecked(InputVideoRow::InputMode, true);
    MessageCatcher catcher;
    node.commands.clear();
    p->commandHandler()->getRightTableWidgetModifyValue(p);
    QVERIFY2(catcher.notices.isEmpty(), qPrintable(catcher.lastNoticeText()));
    QTRY_COMPARE(p->currentValue(NodePage::Video, InputVideoRow::MainResolution), QStringLiteral("1280x720"));
    QCOMPARE(node.values.value(QStringLiteral("kChn0_M_BitRate")), QStringLiteral("8000"));
    QCOMPARE(node.values.value(QStringLiteral("kEdid")), QStringLiteral("5"));
    QCOMPARE(node.values.value(QStringLiteral("kChn0_VI_Module")), QStringLiteral("1"));
    bool venc = false;
    for (const FakeNodeConfig::Command &c : node.commands)
        venc = venc || c.text.contains("\"bit_rate\":8000,");
    QVERIFY(venc);
    p->videoTable()->setRowChecked(InputVideoRow::MainResolution, false);
    p->videoTable()->setRowChecked(InputVideoRow::InputMode, false);
}

// A click on another node empties the "当前值" cells of every page but keeps what the
// operator typed on the pages not shown; on the page shown the editors are emptied, and
// the font-colour swatch and the colour "字体颜色:" sends stay the same.
void TestNodeQueries::clickKeepsWhatWasTyped()
{
    InputOutputSettingsWidget *p = page(true);
    click(true, 3);
    QTRY_COMPARE(p->currentValue(NodePage::Advanced, InputAdvancedRow::OsdContent).trimmed(), QStringLiteral("CAM"));
    waitForDiscoveryAnswer();
    QLineEdit *osd = ParameterEditors::lineEdit(p->advancedTable(), InputAdvancedRow::OsdContent);
    osd->setText(QStringLiteral("Lobby"));
    QComboBox *rate = ParameterEditors::comboBox(p->videoTable(), InputVideoRow::MainFrameRate);
    rate->setEditText(QStringLiteral("25"));
    p->inOuttputColorTemp = QColor(Qt::red);

    // Network page shown: the video and advanced pages keep the typed values.
    click(true, 0);
    QCOMPARE(p->currentValue(NodePage::Advanced, InputAdvancedRow::OsdContent), QString());
    QCOMPARE(osd->text(), QStringLiteral("Lobby"));
    QCOMPARE(rate->currentText(), QStringLiteral("25"));
    QCOMPARE(p->inOuttputColorTemp, QColor(Qt::red));

    // Advanced page shown: its editors go, and the swatch turns black with the colour
    // sent (the node reports no colour this time).
    FakeNodeConfig &node = *m_configs.at(0);
    node.values[QStringLiteral("kChn0_Osd_Color")] = QString();
    click(true, 3);
    QTRY_COMPARE(p->currentValue(NodePage::Advanced, InputAdvancedRow::OsdContent).trimmed(), QStringLiteral("CAM"));
    waitForDiscoveryAnswer();
    QCOMPARE(osd->text(), QString());
    QCOMPARE(rate->currentText(), QStringLiteral("25"));
    QPushButton *swatch = ParameterEditors::button(p->advancedTable(), InputAdvancedRow::OsdFontColour);
    QVERIFY(swatch->styleSheet().contains(QStringLiteral("#000000")));
    QCOMPARE(p->inOuttputColorTemp, QColor(Qt::black));

    // The node's reported colour paints the swatch; that colour is the one sent.
    node.values[QStringLiteral("kChn0_Osd_Color")] = QStringLiteral("#00ff00");
    click(true, 3);
    QTRY_COMPARE(p->inOuttputColorTemp, QColor(Qt::green));
    QVERIFY(swatch->styleSheet().contains(QStringLiteral("#00ff00")));
    waitForDiscoveryAnswer();
    node.values[QStringLiteral("kChn0_Osd_Color")] = QStringLiteral("#ffffff");
    rate->setEditText(QString());
}

// A node that answered without a uuid is set and renamed by its address.
void TestNodeQueries::nodeWithoutUuidIsConfigured()
{
    OutputConfigurationWidget *out = OutputConfigurationWidget::getInstance();
    InputOutputSettingsWidget *p = out->settingsWidget();
    out->refreshOutputNodeInfo(line("127.0.0.3", QString()));
    int row = -1;
    for (int r = 0; r < p->nodeTable()->rowCount(); ++r) {
        if (p->uuidOfRow(r).isEmpty() && p->nodeTable()->item(r, 2)->text().trimmed() == QLatin1String("127.0.0.3"))
            row = r;
    }
    QVERIFY(row >= 0);
    p->stackedWidget()->setCurrentIndex(0);
    p->nodeTable()->setCurrentCell(row, 2);
    emit p->nodeTable()->cellClicked(row, 2);
    QCOMPARE(p->clickedRow(), row);

    ParameterEditors::lineEdit(p->networkTable(), NetworkRow::Name)->setText(QStringLiteral("Hall 7"));
    p->networkTable()->setRowChecked(NetworkRow::Name, true);
    MessageCatcher catcher;
    p->commandHandler()->getRightTableWidgetModifyValue(p);
    QVERIFY2(catcher.notices.isEmpty(), qPrintable(catcher.lastNoticeText()));
    QTRY_COMPARE(m_configs.at(1)->values.value(QStringLiteral("kNodeName")), QStringLiteral("Hall 7"));
    QCOMPARE(p->nodeTable()->item(row, 0)->text(), QStringLiteral("Hall 7"));
    // The row with the uuid kept its name.
    QVERIFY(p->nodeTable()->item(p->rowOfUuid(QStringLiteral("out-node")), 0)->text() != QStringLiteral("Hall 7"));
    p->networkTable()->setRowChecked(NetworkRow::Name, false);
}

VELKORA_ISOLATED_TEST_MAIN(TestNodeQueries)
#include "tst_nodequeries.moc"
