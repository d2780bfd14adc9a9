/*
 * Runs the page that lists input nodes, filters them by the group chosen in the header, and writes
 * replies from the link into the parameter tables. Column 0's item carries the row's state: the
 * group index under Qt::UserRole and the uuid under Qt::UserRole + 1. The chooser keeps group
 * indexes as item data; a change of group or row order ends in onComboBoxActivated(), which hides
 * rows by rowInGroup(). Parameter replies pass replyForCurrentNode() before they touch an editor.
 * The single instance registers itself as a peer once it is built and leaves in its destructor.
 */
#include "inputconfigurationwidget.h"

#include "protocol/advancedrows.h"
#include "fcomboboxheaderview.h"
#include "inputgroupfile.h"
#include "inputoutputsetrighttablewidget.h"
#include "inputoutputsettingstablewidget.h"
#include "inputoutputsettingswidget.h"
#include "msubcardmanage.h"
#include "parametereditors.h"
#include "parameterrows.h"
#include "subcardconf.h"
#include "nodetexts.h"

#include <QVariant>
#include <QColor>
#include <QComboBox>
#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QPalette>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

// Whether the row is listed while group is shown.
bool rowInGroup(const QTableWidget *table, int row, int group)
{
    // A row whose first item has no group data reads as 0 and so counts as part of the default
    // group; a row without a first item is listed nowhere.
    const QTableWidgetItem *first = table->item(row, 0);
    bool shown = first && first->data(Qt::UserRole).toInt() == group;
    // Offline nodes are listed in their own groups only.
    if (shown && group == 0) {
        const QTableWidgetItem *status = table->item(row, 3);
        shown = status && NodeTexts::isOnline(status->text());
    }
    return shown;
}

} // namespace

InputConfigurationWidget *InputConfigurationWidget::s_instance = nullptr;

void InputConfigurationWidget::resetInstance()
{
    delete s_instance; // the destructor clears the pointer
}

InputConfigurationWidget *InputConfigurationWidget::getInstance()
{
    if (!s_instance) {
        static QMutex mutex;
        QMutexLocker locker(&mutex);
        if (!s_instance)
            s_instance = new InputConfigurationWidget();
    }
    return s_instance;
}

InputConfigurationWidget::InputConfigurationWidget(QWidget *parent)
    : NodePageBase(QStringLiteral("inSetting"), parent)
{
    setObjectName("InputConfigurationWidget");
    InputOutputSettingsTableWidget *table = nodeTable();

    // The header goes in before the table is set up: installing a header later
    // would drop the section modes the set-up gives.
    m_pHeaderView = new FComboBoxHeaderView(Qt::Horizontal, table);
    m_pGroupComboBox = new QComboBox;
    m_pGroupComboBox->setObjectName("inputHeaderViewComboBox");
    m_pGroupComboBox->setItemDelegate(new QStyledItemDelegate(m_pGroupComboBox));
    // Added without item data on purpose of lookup: an invalid QVariant converts to 0, which is
    // the default group's index in shownGroup().
    m_pGroupComboBox->addItem(tr("默认分组"));
    m_pHeaderView->setComboBox(m_pGroupComboBox);
    table->setHorizontalHeader(m_pHeaderView);

    // The settings page has read the saved table already: only the header's set-up is
    // given again (reading it twice made the start cost two reads).
    table->initHeader(
        {tr("输出名称"), tr("ID"), tr("IP"), tr("状态"), tr("输入状态"), tr("版本号"), tr("主从"), tr("USB接口")}, 1);
    table->setColumnWidth(0, 130);
    table->hideColumn(6);
    m_pHeaderView->setSortIndicatorShown(true);

    sortUpDownMap.insert(1, true);
    sortUpDownMap.insert(2, true);
    sortUpDownMap.insert(3, true);

    connect(m_pHeaderView, &FComboBoxHeaderView::currentSelectedColumnChange, this,
            &InputConfigurationWidget::sortTableByCol);
    // activated fires for a choice made by the user, not for setCurrentIndex(). Code that switches
    // the group itself therefore has to call onComboBoxActivated() afterwards, or the old rows
    // stay listed.
    connect(m_pGroupComboBox, QOverload<int>::of(&QComboBox::activated), this,
            QOverload<int>::of(&InputConfigurationWidget::onComboBoxActivated));
    for (auto which : {InputOutputSettingsWidget::SelectAllButton, InputOutputSettingsWidget::InvertSelectButton}) {
        if (QPushButton *button = settingsWidget()->barButton(which))
            connect(button, &QPushButton::clicked, this, &InputConfigurationWidget::onBarBtnClick);
    }
    // A scan marks every row offline: the default group then lists none of them.
    connect(settingsWidget(), &InputOutputSettingsWidget::nodeRowsMarkedOffline, this,
            QOverload<>::of(&InputConfigurationWidget::onComboBoxActivated));

    // Needs the chooser and the table's columns in place, because it ends by filtering the rows.
    loadGroups();

    // Registration comes last, so a call that arrives through a peer finds the header, the chooser
    // and the groups ready.
    Peers<LinkInputPagePeer>::set(this);
    Peers<InputNodePagePeer>::set(this);
}

InputConfigurationWidget::~InputConfigurationWidget()
{
    Peers<LinkInputPagePeer>::remove(this);
    Peers<InputNodePagePeer>::remove(this);
    if (s_instance == this)
        s_instance = nullptr;
}

bool InputConfigurationWidget::writeNodeTable()
{
    return settingsWidget()->writeTableConfig(QStringLiteral("InputTable"));
}

// Groups in the order of the "Order" slots; a group without a name is not offered.
void InputConfigurationWidget::loadGroups()
{
    for (const InputGroupFile::Group &group : InputGroupFile::readGroups()) {
        if (group.name.isEmpty())
            continue;
        m_pGroupComboBox->addItem(group.name);
        // The group's own index is stored, since the position in the chooser can differ from it.
        // With groups 1, 2 and 3 of which 2 has no name, positions 1 and 2 carry the indexes 1 and
        // 3.
        m_pGroupComboBox->setItemData(m_pGroupComboBox->count() - 1, group.index);
    }
    if (m_pGroupComboBox->count() > 0)
        m_pGroupComboBox->setCurrentIndex(0);
    onComboBoxActivated();
}

int InputConfigurationWidget::shownGroup() const
{
    return m_pGroupComboBox->currentData(Qt::UserRole).toInt();
}

void InputConfigurationWidget::onComboBoxActivated(int)
{
    // The position is ignored: the filter reads the group index from the chooser's current item.
    onComboBoxActivated();
}

void InputConfigurationWidget::onComboBoxActivated()
{
    InputOutputSettingsTableWidget *table = nodeTable();
    const int group = shownGroup();
    // Each row is set to shown or hidden, so rows hidden under the previous group come back
    // without a separate reset.
    for (int row = 0; row < table->rowCount(); ++row)
        table->setRowHidden(row, !rowInGroup(table, row, group));
    checkShownNode();
}

void InputConfigurationWidget::afterSort()
{
    // The hidden flag belongs to the row position and does not travel with the items, so after the
    // rows have moved it must be worked out again.
    onComboBoxActivated();
}

void InputConfigurationWidget::onBarBtnClick()
{
    InputOutputSettingsTableWidget *table = nodeTable();
    // sender() is null when the slot is called directly. The null test below also keeps a missing
    // bar button, which is null too, from matching it.
    const QObject *button = sender();
    const bool selectAll = button && button == settingsWidget()->barButton(InputOutputSettingsWidget::SelectAllButton);
    const bool invert = button && button == settingsWidget()->barButton(InputOutputSettingsWidget::InvertSelectButton);
    if (!selectAll && !invert)
        return;
    qDebug() << (selectAll ? "全选" : "反选");
    const int group = shownGroup();
    // Hidden rows of the shown group (its offline nodes) count too.
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *first = table->item(row, 0);
        if (!first || first->data(Qt::UserRole).toInt() != group)
            continue;
        // Select all only sets ticks, while invert flips each row by its own state: ticks on, off,
        // on become off, on, off. Rows of other groups keep theirs.
        table->setRowChecked(row, selectAll ? true : !table->isRowChecked(row));
    }
}

void InputConfigurationWidget::refreshInputNodeInfo(const QStringList &line)
{
    // The uuid is read from field 4 below, so a line of another length is dropped before the table
    // is touched.
    if (line.size() != 6)
        return;
    InputOutputSettingsTableWidget *table = nodeTable();
    const QStringList texts = NodePageTable::discoveryRowTexts(line, QString(), tr("在线"), QStringLiteral("%1\n(%2)"),
                                                               tr("已同步"), tr("未同步"));
    // These are the columns a discovery line may rewrite in an existing row; 1, 4 and 7 keep their
    // text. The same numbers index texts, so its order has to follow the table's columns.
    const int columns[] = {0, 2, 3, 5, 6};
    auto complete = [&](int row) {
        for (int c : columns) {
            if (!table->item(row, c))
                return false;
        }
        return true;
    };
    // The table's index finds the row; a first row of that uuid missing cells (never
    // made by the pages themselves) sends the search on to the rows after it.
    int found = table->rowOfUuid(line.at(4));
    // Writing the texts dereferences the item of each listed column, so a row lacking one cannot
    // be used. If no later row with this uuid is complete either, found stays -1 and a new row is
    // appended.
    if (found >= 0 && !complete(found)) {
        const int first = found;
        found = -1;
        for (int row = first + 1; row < table->rowCount() && found < 0; ++row) {
            const QTableWidgetItem *item = table->item(row, 0);
            if (item && item->data(Qt::UserRole + 1).toString() == line.at(4) && complete(row))
                found = row;
        }
    }
    if (found >= 0) {
        for (int c : columns)
            table->item(found, c)->setText(texts.at(c));
    } else {
        const int rows = table->rowCount();
        table->appendNodeRow(texts, 1, 0, line.at(4));
        // The append counts only if the table grew. With 5 rows before and 6 after, the new row is
        // number 5; otherwise found is -1 and the filter step is skipped.
        found = table->rowCount() > rows ? rows : -1;
    }
    table->refreshInputNodeStatus();
    // Only this row's status or presence changed: the other rows keep their filter.
    if (found >= 0)
        table->setRowHidden(found, !rowInGroup(table, found, shownGroup()));
    checkShownNode();
}

void InputConfigurationWidget::checkRepeatIp()
{
    NodePageTable::scheduleRepeatIpCheck(nodeTable());
}

void InputConfigurationWidget::setInputNodeListOrder()
{
    MSubCardManage *registry = MSubCardManage::getInstance();
    // A copy of the registry's order, used to check membership and size before anything is
    // replaced.
    const QList<int> before = registry->inputCardNumbers;
    QList<int> ordered;
    const InputOutputSettingsTableWidget *table = nodeTable();
    for (int r = 0; r < table->rowCount(); ++r) {
        const QTableWidgetItem *first = table->item(r, 0);
        // Only rows of the default group take part, in their order from top to bottom, whether
        // they are hidden or not.
        if (!first || first->data(Qt::UserRole).toInt() != 0)
            continue;
        const int n = registry->getInputSourceIndex(first->data(Qt::UserRole + 1).toString());
        // A number twice (two rows of one uuid) would put one input in two places.
        if (n != -1 && before.contains(n) && !ordered.contains(n))
            ordered.append(n);
    }
    qDebug() << "排序前inCardList: " << before;
    qDebug() << "排序后inCardListA: " << ordered;
    // The numbers collected are distinct members of the old list, so an equal count means the same
    // inputs in a new order. With 4, 7, 9 registered and rows giving 9, 4, 7 the list is replaced;
    // if the row of 7 sits in another group, only two are found and the old order stays. This way
    // no input is lost from the registry.
    if (!ordered.isEmpty() && ordered.size() == before.size())
        registry->inputCardNumbers = ordered;
}

void InputConfigurationWidget::setInputAdvancedInfo(NODE_PARAM_CONF param, int kind)
{
    // The kind selects which rows this reply fills. A kind without rows ends here, before the
    // check of the current node.
    const QList<AdvancedRow> rows = AdvancedRows::inputRows(kind);
    if (rows.isEmpty() || !replyForCurrentNode())
        return;
    for (const AdvancedRow &row : rows)
        setCurrentValue(NodePage::Advanced, row.row, AdvancedRows::cellText(param, row));
    // Only the OSD reply carries on to the colour button; the other kinds are complete once their
    // cells are written.
    if (kind != int(InputAdvancedKind::Osd))
        return;
    QPushButton *button = ParameterEditors::button(parameterTable(NodePage::Advanced), InputAdvancedRow::OsdFontColour);
    const QColor colour(param.osdColor);
    // A colour text that QColor cannot parse leaves the button and the stored colour as they were.
    if (!button || !colour.isValid())
        return;
    // Text and background get the same colour, so the button's caption disappears and it looks
    // like a plain swatch.
    button->setStyleSheet(QStringLiteral("background-color: %1;color: %2;").arg(colour.name(), colour.name()));
    QPalette palette = button->palette();
    palette.setBrush(button->backgroundRole(), colour);
    button->setPalette(palette);
    // The swatch and what "字体颜色:" sends stay the same colour.
    settingsWidget()->inOuttputColorTemp = colour;
}

void InputConfigurationWidget::setInputAudioInfo(NODE_MEDIA_CONF media)
{
    if (!replyForCurrentNode())
        return;
    setCurrentValue(NodePage::Audio, AudioRow::InputMode, media.audioInputMode);
    setCurrentValue(NodePage::Audio, AudioRow::OutputMode, media.audioLoopOutMode);
}

void InputConfigurationWidget::setInputAddressInfo(const QStringList &net)
{
    writeAddressInfo(net);
}

void InputConfigurationWidget::setInputEncodeInfo(NODE_MEDIA_CONF media)
{
    if (!replyForCurrentNode())
        return;
    setCurrentValue(NodePage::Video, InputVideoRow::VideoInfo, media.inputFormat);
    // Passes the text and the device's code together, as is done for codec and quality below.
    setCurrentCode(NodePage::Video, InputVideoRow::Edid, media.edid, media.edidCode);
    setCurrentValue(NodePage::Video, InputVideoRow::InputMode, media.scanType);
    setCurrentValue(NodePage::Video, InputVideoRow::InputFormat, media.inputModel);

    // Ties the table rows of one stream to the fields that fill them. The members are references
    // into media and none, so a Stream must not outlive this function.
    struct Stream
    {
        int resolutionRow, codecRow, frameRateRow, qualityRow;
        const QString &resolution, &sameAsInput, &codec, &frameRate, &quality, &codecCode, &bitRate;
    };
    const QString none; // the second sub-stream is never sent
    // The numbering is shifted by one: the Sub1 rows show the sub0 fields and the Sub2 rows the
    // sub1 fields.
    const Stream streams[] = {
        {InputVideoRow::MainResolution, InputVideoRow::MainCodec, InputVideoRow::MainFrameRate,
         InputVideoRow::MainQuality, media.mainResolution, media.mainSameAsInput, media.mainCodec, media.mainFrameRate,
         media.mainQuality, media.mainCodecCode, media.mainBitRate},
        {InputVideoRow::Sub1Resolution, InputVideoRow::Sub1Codec, InputVideoRow::Sub1FrameRate,
         InputVideoRow::Sub1Quality, media.sub0Resolution, media.sub0SameAsInput, media.sub0Codec, media.sub0FrameRate,
         media.sub0Quality, media.sub0CodecCode, media.sub0BitRate},
        {InputVideoRow::Sub2Resolution, InputVideoRow::Sub2Codec, InputVideoRow::Sub2FrameRate,
         InputVideoRow::Sub2Quality, media.sub1Resolution, media.sub1SameAsInput, media.sub1Codec, media.sub1FrameRate,
         media.sub1Quality, none, none},
    };
    for (const Stream &s : streams) {
        // A stream at the input's own size takes its frame rate from the input too.
        if (s.sameAsInput == QLatin1String("0")) {
            setCurrentValue(NodePage::Video, s.resolutionRow, s.resolution);
            setEditorEnabled(NodePage::Video, s.frameRateRow, true);
        } else if (s.sameAsInput == QLatin1String("1")) {
            setCurrentValue(NodePage::Video, s.resolutionRow, tr("与输入分辨率一致"));
            setEditorEnabled(NodePage::Video, s.frameRateRow, false);
        }
        setCurrentCode(NodePage::Video, s.codecRow, s.codec, s.codecCode);
        // Written even when the editor has just been disabled, so the reported rate stays visible.
        setCurrentValue(NodePage::Video, s.frameRateRow, s.frameRate);
        setCurrentCode(NodePage::Video, s.qualityRow, s.quality, s.bitRate);
    }

    // The queried node's own streams: never another row's address.
    const QString ip = queriedAddress().trimmed();
    setCurrentValue(NodePage::Video, InputVideoRow::RtspMain, QStringLiteral("rtsp://") + ip + QStringLiteral("/0"));
    setCurrentValue(NodePage::Video, InputVideoRow::RtspSub, QStringLiteral("rtsp://") + ip + QStringLiteral("/1"));
}

void InputConfigurationWidget::setInputDeviceMsg(const QString &text)
{
    if (!replyForCurrentNode())
        return;
    setCurrentValue(NodePage::Network, NetworkRow::Location, text);
}

void InputConfigurationWidget::setInputNodeState(const QString &ip, const QString &state)
{
    NodePageTable::setNodeState(nodeTable(), ip, state, false);
}

void InputConfigurationWidget::addInputGroup(const QString &name, int groupIndex)
{
    if (name.isEmpty())
        return;
    m_pGroupComboBox->addItem(name);
    // With -1 the new item gets no data, and shownGroup() then reads it as 0.
    if (groupIndex != -1)
        m_pGroupComboBox->setItemData(m_pGroupComboBox->count() - 1, groupIndex);
    // The new group becomes the shown one, and the filter is run by hand since this call does not
    // emit activated.
    m_pGroupComboBox->setCurrentIndex(m_pGroupComboBox->count() - 1);
    onComboBoxActivated();
}

// Removes the group from the chooser only. Rows tagged with its index keep the tag;
// delInputTableWidgetGroup() is what returns a row to group 0.
void InputConfigurationWidget::delInputGroup(int groupIndex)
{
    if (groupIndex != -1) {
        // The default group carries no data and is never removed.
        for (int i = m_pGroupComboBox->count() - 1; i >= 0; --i) {
            const QVariant data = m_pGroupComboBox->itemData(i);
            // The validity test matters for index 0, which the default item's missing data would
            // otherwise equal after conversion.
            if (data.isValid() && data.toInt() == groupIndex)
                m_pGroupComboBox->removeItem(i);
        }
    }
    // Selects the last item that remains, also when the index was -1 and nothing was removed.
    m_pGroupComboBox->setCurrentIndex(m_pGroupComboBox->count() - 1);
    onComboBoxActivated();
}

void InputConfigurationWidget::setInputHeaderViewGroupName(const QString &name, int groupIndex)
{
    if (name.isEmpty())
        return;
    for (int i = 0; i < m_pGroupComboBox->count(); ++i) {
        // The first match wins. Index 0 finds the default item, whose missing data reads as 0, and
        // so renames that one.
        if (m_pGroupComboBox->itemData(i).toInt() == groupIndex) {
            m_pGroupComboBox->setItemText(i, name);
            return;
        }
    }
}

void InputConfigurationWidget::setInputHeaderViewComboBoxCurruntGroupIndex(const QString &groupName)
{
    if (!groupName.isEmpty()) {
        // A name the chooser does not list leaves the shown group as it is.
        const int index = m_pGroupComboBox->findText(groupName, Qt::MatchExactly);
        if (index >= 0)
            m_pGroupComboBox->setCurrentIndex(index);
    }
    qDebug()
        << "InputConfigurationWidget::setInputHeaderViewComboBoxCurruntGroupIndex---inputHeaderViewComboBox->currentIndex() = "
        << m_pGroupComboBox->currentIndex();
    // Runs for an empty or unlisted name too, so the rows are filtered again in each case.
    onComboBoxActivated();
}

void InputConfigurationWidget::setRowGroup(const QString &uuid, int group)
{
    InputOutputSettingsTableWidget *table = nodeTable();
    // A card the registry does not know has no uuid: it names no row.
    const int row = uuid.isEmpty() ? -1 : NodePageTable::rowOfUuid(table, uuid);
    if (row >= 0)
        table->item(row, 0)->setData(Qt::UserRole, group);
    // The tooltips of all rows are rebuilt, not just the changed one, so rows added since the last
    // call get theirs as well.
    for (int r = 0; r < table->rowCount(); ++r) {
        if (QTableWidgetItem *first = table->item(r, 0)) {
            first->setToolTip(
                QStringLiteral("uuid: %1 group: %2")
                    .arg(first->data(Qt::UserRole + 1).toString(), QString::number(first->data(Qt::UserRole).toInt())));
        }
    }
    // The row may now belong elsewhere: while group 2 is shown, a row moved from 2 to 0 disappears
    // at once.
    onComboBoxActivated();
}

void InputConfigurationWidget::setInputTableWidgetGroup(const SUB_CARD_CONF &card, int group)
{
    qDebug() << "InputConfigurationWidget::setInputTableWidgetGroup---" << card.uuid << group;
    setRowGroup(card.uuid, group);
}

void InputConfigurationWidget::delInputTableWidgetGroup(const SUB_CARD_CONF &card)
{
    qDebug() << "InputConfigurationWidget::delInputTableWidgetGroup---" << card.uuid;
    // Leaving a group means going back to index 0, the default group; the row itself stays in the
    // table.
    setRowGroup(card.uuid, 0);
}

void InputConfigurationWidget::scanNodeInformation()
{
    // No filtering is done here: the nodeRowsMarkedOffline connection made in the constructor
    // takes care of it.
    settingsWidget()->scanNodeInformation();
}
