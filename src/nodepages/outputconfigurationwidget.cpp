#include "outputconfigurationwidget.h"

#include "protocol/advancedrows.h"
#include "inputoutputsetrighttablewidget.h"
#include "inputoutputsettingstablewidget.h"
#include "inputoutputsettingswidget.h"

#include <QVariant>
#include <QComboBox>
#include <QHeaderView>
#include <QMutex>
#include <QMutexLocker>

namespace {
enum NetworkRow { NetName = 1, NetIp = 2, NetMask = 3, NetGateway = 4, NetMac = 5, NetLocation = 6 };
enum VideoRow {
    MaxDecodeResolution = 1,
    DecodeChannels = 2,
    OutputResolution = 3,
    OutputInterface = 4,
    ForceOutput = 5,
    ColourSpace = 6,
    KvmOsd = 7,
    TickModule = 8,
    TickAuto = 9,
    WallId = 10,
};
enum AudioRow { AudioInput = 1, AudioOutput = 2, AudioVolume = 3 };
constexpr int kBaseMapModeRow = 18;
constexpr int kColourRows[] = {26, 27, 28, 29};   // brightness, contrast, hue, saturation
} // namespace

OutputConfigurationWidget *OutputConfigurationWidget::s_instance = nullptr;

void OutputConfigurationWidget::resetInstance()
{
    delete s_instance;     // the destructor clears the pointer
}

OutputConfigurationWidget *OutputConfigurationWidget::getInstance()
{
    if (!s_instance) {
        static QMutex mutex;
        QMutexLocker locker(&mutex);
        if (!s_instance)
            s_instance = new OutputConfigurationWidget();
    }
    return s_instance;
}

OutputConfigurationWidget::OutputConfigurationWidget(QWidget *parent)
    : NodePageBase(QStringLiteral("outSetting"), parent)
{
    setObjectName("OutputConfigurationWidget");
    InputOutputSettingsTableWidget *table = nodeTable();
    table->horizontalHeader()->setSortIndicatorShown(true);
    table->initTableWidget(0, 8,
                           {tr("输出名称"), tr("ID"), tr("IP"), tr("状态"), tr("输出状态"), tr("版本号"),
                            tr("主从"), tr("USB接口")},
                           1);
    settingsWidget()->readOutputConfig();
    settingsWidget()->clearCurrentPageValues();

    sortUpDownMap.insert(1, true);
    sortUpDownMap.insert(2, true);
    sortUpDownMap.insert(3, true);
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this, &OutputConfigurationWidget::sortTableByCol);

    LinkPeers::setOutputPage(this);
    PagePeers::setOutputNodePage(this);
}

OutputConfigurationWidget::~OutputConfigurationWidget()
{
    LinkPeers::remove(static_cast<LinkOutputPagePeer *>(this));
    PagePeers::remove(static_cast<NodePagePeer *>(this));
    if (s_instance == this)
        s_instance = nullptr;
}

void OutputConfigurationWidget::writeNodeTable()
{
    settingsWidget()->writeTableConfig(QStringLiteral("OutputTable"));
}

void OutputConfigurationWidget::refreshOutputNodeInfo(const QStringList &line)
{
    InputOutputSettingsTableWidget *table = nodeTable();
    const QStringList texts = NodePageTable::discoveryRowTexts(line, QStringLiteral("-1"), tr("在线"),
                                                               QStringLiteral("%1(%2)"), tr("已同步"), tr("未同步"));
    const QString uuid = line.value(4);
    const int row = NodePageTable::rowOfUuid(table, uuid);
    if (row >= 0) {
        for (int c : {0, 2, 3, 5, 6}) {
            if (QTableWidgetItem *item = table->item(row, c))
                item->setText(texts.at(c));
        }
    } else {
        table->appendNodeRow(texts, 2, 0, uuid);
    }
    table->refreshOutputNodeStatus();
}

void OutputConfigurationWidget::checkRepeatIp()
{
    NodePageTable::scheduleRepeatIpCheck(nodeTable());
}

void OutputConfigurationWidget::setOutputNodeState(const QString &ip, const QString &state)
{
    NodePageTable::setNodeState(nodeTable(), ip, state, true);
}

void OutputConfigurationWidget::setOutputAddressInfo(const QStringList &net)
{
    if (!replyForCurrentNode())
        return;
    const int rows[] = {NetName, NetIp, NetMask, NetGateway, NetMac};
    for (int i = 0; i < 5; ++i)
        setCurrentValue(NetworkPage, rows[i], net.value(i));
    for (int i = 1; i <= 3; ++i)
        setAddressEditor(NetworkPage, rows[i], net.value(i));
    setLineEditor(NetworkPage, NetMac, net.value(4));
}

void OutputConfigurationWidget::setOutputDeviceMsg(const QString &text)
{
    if (!replyForCurrentNode())
        return;
    setCurrentValue(NetworkPage, NetLocation, text);
}

void OutputConfigurationWidget::setOutputDecodeInfo(NODE_MEDIA_CONF media)
{
    if (!replyForCurrentNode())
        return;
    setCurrentValue(VideoPage, MaxDecodeResolution, media.maxDecodeResolution);
    setCurrentValue(VideoPage, DecodeChannels, media.decodeChannels);
    setCurrentValue(VideoPage, OutputResolution, media.outputResolution);
    setCurrentValue(VideoPage, OutputInterface, media.outputInterface);
    setCurrentValue(VideoPage, ForceOutput, media.forceOutput);
    setCurrentValue(VideoPage, ColourSpace, media.colourSpace);
    setCurrentValue(VideoPage, KvmOsd, media.kvmOsd);
    setCurrentValue(VideoPage, TickModule, media.tickModule);
    setCurrentValue(VideoPage, TickAuto, media.tickAuto);
}

void OutputConfigurationWidget::setOutputScodeInfo(const QString &text)
{
    if (!replyForCurrentNode())
        return;
    setCurrentValue(VideoPage, WallId, text);
}

void OutputConfigurationWidget::setOutputAudioInfo(NODE_MEDIA_CONF media)
{
    if (!replyForCurrentNode())
        return;
    // The volume slider stays where the operator left it.
    setCurrentValue(AudioPage, AudioInput, media.decoderAudioInput);
    setCurrentValue(AudioPage, AudioOutput, media.decoderAudioOutput);
    setCurrentValue(AudioPage, AudioVolume, media.decoderVolume);
}

void OutputConfigurationWidget::setOutputAdvancedInfo(NODE_PARAM_CONF param, int kind)
{
    const QList<AdvancedRow> rows = AdvancedRows::outputRows(kind);
    if (rows.isEmpty() || !replyForCurrentNode())
        return;
    for (const AdvancedRow &row : rows)
        setCurrentValue(AdvancedPage, row.row, AdvancedRows::cellText(param, row));
    if (kind == int(OutputAdvancedKind::BaseMap)) {
        // Its index change shows the rows of the chosen mode.
        QTableWidget *table = parameterTable(AdvancedPage);
        QWidget *cell = table ? table->cellWidget(kBaseMapModeRow, 2) : nullptr;
        QComboBox *mode = cell ? qobject_cast<QComboBox *>(cell) : nullptr;
        if (cell && !mode)
            mode = cell->findChild<QComboBox *>();
        if (mode)
            mode->setCurrentText(param.baseMapMode);
    } else if (kind == int(OutputAdvancedKind::Colour)) {
        const QString values[] = {param.luma, param.contrast, param.hue, param.saturation};
        for (int i = 0; i < 4; ++i)
            setSliderEditor(AdvancedPage, kColourRows[i], values[i]);
    }
}
