#include "outputconfigurationwidget.h"

#include "protocol/advancedrows.h"
#include "inputoutputsetrighttablewidget.h"
#include "inputoutputsettingstablewidget.h"
#include "inputoutputsettingswidget.h"
#include "parametereditors.h"
#include "parameterrows.h"

#include <QVariant>
#include <QComboBox>
#include <QHeaderView>
#include <QMutex>
#include <QMutexLocker>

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
    // The settings page has set up the table and read the saved rows already.
    table->horizontalHeader()->setSortIndicatorShown(true);
    settingsWidget()->clearCurrentPageValues();

    sortUpDownMap.insert(1, true);
    sortUpDownMap.insert(2, true);
    sortUpDownMap.insert(3, true);
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this, &OutputConfigurationWidget::sortTableByCol);

    Peers<LinkOutputPagePeer>::set(this);
    Peers<OutputNodePagePeer>::set(this);
}

OutputConfigurationWidget::~OutputConfigurationWidget()
{
    Peers<LinkOutputPagePeer>::remove(this);
    Peers<OutputNodePagePeer>::remove(this);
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
    const int row = table->rowOfUuid(uuid);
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
    writeAddressInfo(net);
}

void OutputConfigurationWidget::setOutputDeviceMsg(const QString &text)
{
    if (!replyForCurrentNode())
        return;
    setCurrentValue(ParameterRows::NetworkPage, NetworkRow::Location, text);
}

void OutputConfigurationWidget::setOutputDecodeInfo(NODE_MEDIA_CONF media)
{
    if (!replyForCurrentNode())
        return;
    setCurrentValue(ParameterRows::VideoPage, OutputVideoRow::MaxDecodeResolution, media.maxDecodeResolution);
    setCurrentValue(ParameterRows::VideoPage, OutputVideoRow::DecodeChannels, media.decodeChannels);
    setCurrentValue(ParameterRows::VideoPage, OutputVideoRow::OutputResolution, media.outputResolution);
    setCurrentValue(ParameterRows::VideoPage, OutputVideoRow::OutputFormat, media.outputInterface);
    setCurrentValue(ParameterRows::VideoPage, OutputVideoRow::ForceOutput, media.forceOutput);
    setCurrentValue(ParameterRows::VideoPage, OutputVideoRow::ColorSpace, media.colourSpace);
    setCurrentValue(ParameterRows::VideoPage, OutputVideoRow::KvmEnable, media.kvmOsd);
    setCurrentValue(ParameterRows::VideoPage, OutputVideoRow::MasterSlave, media.tickModule);
    setCurrentValue(ParameterRows::VideoPage, OutputVideoRow::AutoElection, media.tickAuto);
}

void OutputConfigurationWidget::setOutputScodeInfo(const QString &text)
{
    if (!replyForCurrentNode())
        return;
    setCurrentValue(ParameterRows::VideoPage, OutputVideoRow::WallUuid, text);
}

void OutputConfigurationWidget::setOutputAudioInfo(NODE_MEDIA_CONF media)
{
    if (!replyForCurrentNode())
        return;
    // The volume slider stays where the operator left it.
    setCurrentValue(ParameterRows::AudioPage, AudioRow::InputMode, media.decoderAudioInput);
    setCurrentValue(ParameterRows::AudioPage, AudioRow::OutputMode, media.decoderAudioOutput);
    setCurrentValue(ParameterRows::AudioPage, AudioRow::Volume, media.decoderVolume);
}

void OutputConfigurationWidget::setOutputAdvancedInfo(NODE_PARAM_CONF param, int kind)
{
    const QList<AdvancedRow> rows = AdvancedRows::outputRows(kind);
    if (rows.isEmpty() || !replyForCurrentNode())
        return;
    for (const AdvancedRow &row : rows)
        setCurrentValue(ParameterRows::AdvancedPage, row.row, AdvancedRows::cellText(param, row));
    if (kind == int(OutputAdvancedKind::BaseMap)) {
        // Its index change shows the rows of the chosen mode.
        if (QComboBox *mode = ParameterEditors::comboBox(parameterTable(ParameterRows::AdvancedPage),
                                                         OutputAdvancedRow::BaseMapMode))
            mode->setCurrentText(param.baseMapMode);
    } else if (kind == int(OutputAdvancedKind::Colour)) {
        setSliderEditor(ParameterRows::AdvancedPage, OutputAdvancedRow::Luma, param.luma);
        setSliderEditor(ParameterRows::AdvancedPage, OutputAdvancedRow::Contrast, param.contrast);
        setSliderEditor(ParameterRows::AdvancedPage, OutputAdvancedRow::Hue, param.hue);
        setSliderEditor(ParameterRows::AdvancedPage, OutputAdvancedRow::Saturation, param.saturation);
    }
}
