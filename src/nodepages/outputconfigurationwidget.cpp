/*
 * Runs the output node page as a single shared widget and writes what the nodes report into its
 * tables. The constructor registers the page as a peer for two interfaces, and the destructor
 * withdraws both, so calls reach it only while it exists. Discovery lines update or append rows in
 * the node table. Replies about device text, decoding, wall, audio and advanced settings go to the
 * parameter pages, and only if replyForCurrentNode() accepts them. Advanced replies can also move
 * the editors, not just the current values.
 */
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
    // Deleting a null pointer does nothing, so a reset before the first getInstance() has no
    // effect.
    delete s_instance; // the destructor clears the pointer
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
    // The master/slave column holds one line such as "slave(unsynchronized)": it fits the
    // longest of them. Rows read back from the saved table keep the language they were
    // shown in, so the texts of both languages count.
    QStringList roleTexts;
    for (const QString &role : {QStringLiteral("master"), QStringLiteral("slave")}) {
        // Two roles and six words give twelve texts. Some are equal when tr() returns one of the
        // fixed words, which does not change the longest one.
        for (const QString &word : {tr("已同步"), tr("未同步"), QStringLiteral("已同步"), QStringLiteral("未同步"),
                                    QStringLiteral("synchronized"), QStringLiteral("unsynchronized")})
            roleTexts << role + QLatin1Char('(') + word + QLatin1Char(')');
    }
    table->fitColumnToTexts(6, roleTexts);

    sortUpDownMap.insert(1, true);
    sortUpDownMap.insert(2, true);
    sortUpDownMap.insert(3, true);
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this, &OutputConfigurationWidget::sortTableByCol);

    // Registration comes last, when the table, its column width and the sorting are set up, so
    // that a peer call finds a finished page.
    Peers<LinkOutputPagePeer>::set(this);
    Peers<OutputNodePagePeer>::set(this);
}

OutputConfigurationWidget::~OutputConfigurationWidget()
{
    // Both registrations have to go, or a later peer call would reach a deleted page.
    Peers<LinkOutputPagePeer>::remove(this);
    Peers<OutputNodePagePeer>::remove(this);
    // This also covers deletion by a parent widget: the next getInstance() then builds a new page
    // instead of returning a dangling pointer.
    if (s_instance == this)
        s_instance = nullptr;
}

bool OutputConfigurationWidget::writeNodeTable()
{
    return settingsWidget()->writeTableConfig(QStringLiteral("OutputTable"));
}

void OutputConfigurationWidget::refreshOutputNodeInfo(const QStringList &line)
{
    InputOutputSettingsTableWidget *table = nodeTable();
    // The list is indexed by table column, and the update below reads up to index 6, so it must
    // hold at least seven texts.
    const QStringList texts = NodePageTable::discoveryRowTexts(line, QStringLiteral("-1"), tr("在线"),
                                                               QStringLiteral("%1(%2)"), tr("已同步"), tr("未同步"));
    // value() gives an empty uuid when the line has fewer than five fields, where at() would fail.
    const QString uuid = line.value(4);
    const int row = table->rowOfUuid(uuid);
    if (row >= 0) {
        // Columns 1 and 4 of a known row are left as they are; only a newly appended row gets its
        // texts as a whole. A missing cell is skipped, not created.
        for (int c : {0, 2, 3, 5, 6}) {
            if (QTableWidgetItem *item = table->item(row, c))
                item->setText(texts.at(c));
        }
    } else {
        table->appendNodeRow(texts, 2, 0, uuid);
    }
    // Runs after either branch, so that it sees the new texts of updated and appended rows alike.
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
    setCurrentValue(NodePage::Network, NetworkRow::Location, text);
}

void OutputConfigurationWidget::setOutputDecodeInfo(NODE_MEDIA_CONF media)
{
    if (!replyForCurrentNode())
        return;
    // One reply fills nine rows, and some fields are named differently from their rows: KvmEnable
    // shows kvmOsd, MasterSlave shows tickModule and AutoElection shows tickAuto.
    setCurrentValue(NodePage::Video, OutputVideoRow::MaxDecodeResolution, media.maxDecodeResolution);
    setCurrentValue(NodePage::Video, OutputVideoRow::DecodeChannels, media.decodeChannels);
    setCurrentValue(NodePage::Video, OutputVideoRow::OutputResolution, media.outputResolution);
    setCurrentValue(NodePage::Video, OutputVideoRow::OutputFormat, media.outputInterface);
    setCurrentValue(NodePage::Video, OutputVideoRow::ForceOutput, media.forceOutput);
    setCurrentValue(NodePage::Video, OutputVideoRow::ColorSpace, media.colourSpace);
    setCurrentValue(NodePage::Video, OutputVideoRow::KvmEnable, media.kvmOsd);
    setCurrentValue(NodePage::Video, OutputVideoRow::MasterSlave, media.tickModule);
    setCurrentValue(NodePage::Video, OutputVideoRow::AutoElection, media.tickAuto);
}

void OutputConfigurationWidget::setOutputScodeInfo(const QString &text)
{
    if (!replyForCurrentNode())
        return;
    setCurrentValue(NodePage::Video, OutputVideoRow::WallUuid, text);
}

void OutputConfigurationWidget::setOutputAudioInfo(NODE_MEDIA_CONF media)
{
    if (!replyForCurrentNode())
        return;
    // The volume slider stays where the operator left it.
    setCurrentValue(NodePage::Audio, AudioRow::InputMode, media.decoderAudioInput);
    setCurrentValue(NodePage::Audio, AudioRow::OutputMode, media.decoderAudioOutput);
    setCurrentValue(NodePage::Audio, AudioRow::Volume, media.decoderVolume);
}

void OutputConfigurationWidget::setOutputAdvancedInfo(NODE_PARAM_CONF param, int kind)
{
    // kind picks the group of rows this reply covers. A kind without rows gives an empty list and
    // ends the call before the node check; other groups keep their values.
    const QList<AdvancedRow> rows = AdvancedRows::outputRows(kind);
    if (rows.isEmpty() || !replyForCurrentNode())
        return;
    for (const AdvancedRow &row : rows)
        setCurrentValue(NodePage::Advanced, row.row, AdvancedRows::cellText(param, row));
    // A combo box that is not editable ignores a mode text it has no item for, so the previous
    // choice and its visible rows then stay.
    if (kind == int(OutputAdvancedKind::BaseMap)) {
        // Its index change shows the rows of the chosen mode.
        if (QComboBox *mode = ParameterEditors::comboBox(parameterTable(NodePage::Advanced),
                                                         OutputAdvancedRow::BaseMapMode))
            mode->setCurrentText(param.baseMapMode);
    } else if (kind == int(OutputAdvancedKind::Colour)) {
        // Unlike the audio volume, these sliders follow the node, so the operator adjusts from the
        // values it reported.
        setSliderEditor(NodePage::Advanced, OutputAdvancedRow::Luma, param.luma);
        setSliderEditor(NodePage::Advanced, OutputAdvancedRow::Contrast, param.contrast);
        setSliderEditor(NodePage::Advanced, OutputAdvancedRow::Hue, param.hue);
        setSliderEditor(NodePage::Advanced, OutputAdvancedRow::Saturation, param.saturation);
    }
}
