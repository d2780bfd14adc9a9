// A click on a node row of the input and output pages queries the fake node of that
// row, whose replies fill the parameter page shown; a "设置" then changes the node,
// and the follow-up queries show the new value. All through the real link, the real
// pages and fake nodes on 127.0.0.x.
#include "customizevolumeslider.h"
#include "fakenode.h"
#include "fakenodeconfig.h"
#include "fhelper.h"
#include "inputconfigurationwidget.h"
#include "inputoutputsettingswidget.h"
#include "nodepagecommands.h"
#include "nodepagesreset.h"
#include "outputconfigurationwidget.h"
#include "parametereditors.h"
#include "parameterrows.h"
#include "resources.h"
#include "udpcommunication.h"

#include <QComboBox>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QStringList line(const QString &ip, const QString &uuid)
{
    return {"   " + uuid, ip, "false", "slave", uuid, "v1"};
}
using Expected = QList<QPair<int, QString>>;    // row, current value
} // namespace

Q_DECLARE_METATYPE(Expected)

class TestNodeQueries : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    FakeNodeSet m_nodes;        // input 127.0.0.2, output 127.0.0.3
    QList<std::shared_ptr<FakeNodeConfig>> m_configs;
    UdpCommunication *link = nullptr;

    InputOutputSettingsWidget *page(bool input) const
    {
        return input ? InputConfigurationWidget::getInstance()->settingsWidget()
                     : OutputConfigurationWidget::getInstance()->settingsWidget();
    }

    // Shows pageIndex and clicks the row of the side's fake node.
    void click(bool input, int pageIndex)
    {
        InputOutputSettingsWidget *p = page(input);
        const int row = p->rowOfUuid(input ? QStringLiteral("in-node") : QStringLiteral("out-node"));
        QVERIFY(row >= 0);
        p->stackedWidget()->setCurrentIndex(pageIndex);
        p->nodeTable()->setCurrentCell(row, 2);
        emit p->nodeTable()->cellClicked(row, 2);
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void queryFillsThePage_data();
    void queryFillsThePage();
    void setThenTheNodeReportsIt();
};

void TestNodeQueries::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QDir().mkpath("config");
    if (!FakeNetwork::isIsolated())
        QSKIP("needs a private network namespace");
    initKitResources();
    link = UdpCommunication::getInstance();
    link->udpBind(QStringLiteral("127.0.0.1"));
    QVERIFY(link->isBound());
    QVERIFY2(m_nodes.start(1, 1), qPrintable(m_nodes.errorString()));
    for (FakeNode *n : m_nodes.nodes())
        m_configs << serveNodeConfiguration(*n);
    FHelper::inputScanMode = FHelper::outputScanMode = Protocol::kScanNormal;
    resetNodePagesSingletons();
    InputConfigurationWidget::getInstance()->refreshInputNodeInfo(line("127.0.0.2", "in-node"));
    OutputConfigurationWidget::getInstance()->refreshOutputNodeInfo(line("127.0.0.3", "out-node"));
}

void TestNodeQueries::cleanupTestCase()
{
    if (link)
        link->endQuery();
    resetNodePagesSingletons();
}

void TestNodeQueries::queryFillsThePage_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<int>("pageIndex");
    QTest::addColumn<Expected>("expected");

    QTest::newRow("input network") << true << 0
                                   << Expected{{NetworkRow::Name, "IN-127-0-0-2"}, {NetworkRow::Ip, "127.0.0.2"},
                                               {NetworkRow::SubnetMask, "255.255.255.0"},
                                               {NetworkRow::Gateway, "127.0.0.1"}};
    QTest::newRow("input video") << true << 1
                                 << Expected{{InputVideoRow::MainResolution, "1920x1080"},
                                             {InputVideoRow::MainCodec, "H.264"}, {InputVideoRow::MainQuality, "中"},
                                             {InputVideoRow::Sub1Resolution, "960x540"},
                                             {InputVideoRow::Sub1Quality, "低"}};
    QTest::newRow("input audio") << true << 2 << Expected{{AudioRow::InputMode, "HDMI"}};
    QTest::newRow("input advanced")
        << true << 3
        << Expected{{InputAdvancedRow::OsdContent, "CAM"}, {InputAdvancedRow::CropWidth, "1920"},
                    {InputAdvancedRow::KvmSingleControl, "CH9329"}, {InputAdvancedRow::LcdKind, "小液晶"},
                    {InputAdvancedRow::Rs232Baud, "115200"}, {InputAdvancedRow::ProductName, "VK-E100"}};
    QTest::newRow("output network") << false << 0
                                    << Expected{{NetworkRow::Name, "OUT-127-0-0-3"}, {NetworkRow::Ip, "127.0.0.3"}};
    QTest::newRow("output video") << false << 1
                                  << Expected{{OutputVideoRow::MaxDecodeResolution, "1920x1080"},
                                              {OutputVideoRow::OutputResolution, "1920x1080_60"},
                                              {OutputVideoRow::DecodeChannels, "16"}};
    QTest::newRow("output audio") << false << 2 << Expected{{AudioRow::OutputMode, "HDMI"}, {AudioRow::Volume, "70"}};
    QTest::newRow("output advanced")
        << false << 3
        << Expected{{OutputAdvancedRow::BaseMapMode, "纯色"}, {OutputAdvancedRow::Luma, "50"},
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
    QTRY_COMPARE_WITH_TIMEOUT(p->currentValue(1, InputVideoRow::MainQuality), QStringLiteral("中"), 30000);
    QComboBox *codec = ParameterEditors::comboBox(p->videoTable(), InputVideoRow::MainCodec);
    codec->setCurrentIndex(codec->findText(QStringLiteral("H.265")));
    p->videoTable()->setRowChecked(InputVideoRow::MainCodec, true);
    p->commandHandler()->getRightTableWidgetModifyValue(p);
    QTRY_COMPARE_WITH_TIMEOUT(p->currentValue(1, InputVideoRow::MainCodec), QStringLiteral("H.265"), 30000);
    QCOMPARE(m_configs.at(0)->values.value(QStringLiteral("kChn0_M_BitRate")), QStringLiteral("10000"));

    // The output node's volume from the slider, shown again as the slider's level.
    InputOutputSettingsWidget *o = page(false);
    click(false, 2);
    QTRY_COMPARE_WITH_TIMEOUT(o->currentValue(2, AudioRow::Volume).trimmed(), QStringLiteral("70"), 30000);
    o->audioTable()->setRowChecked(AudioRow::Volume, true);
    auto *slider = ParameterEditors::slider(o->audioTable(), AudioRow::Volume);
    QVERIFY(slider);
    slider->findChild<QSlider *>()->setValue(40);
    o->commandHandler()->getRightTableWidgetModifyValue(o);
    QTRY_COMPARE_WITH_TIMEOUT(o->currentValue(2, AudioRow::Volume).trimmed(), QStringLiteral("40"), 30000);
    QCOMPARE(m_configs.at(1)->values.value(QStringLiteral("kAoVolume")), QStringLiteral("-60"));
}

VELKORA_ISOLATED_TEST_MAIN(TestNodeQueries)
#include "tst_nodequeries.moc"
