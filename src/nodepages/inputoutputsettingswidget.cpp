/*
 * Runs one node page, for the input or the output side as the mode string decides: a table of
 * nodes on the left, a sliding stack of parameter tables on the right. The saved nodes are read in
 * while the page is built. Bar clicks meet in one slot, which slides pages, scans through
 * UdpCommunication, reboots through a PlanRunner, or hands defaults and parameters to the command
 * handler. A click on a node is remembered by uuid or address instead of row number, and the
 * handler is then asked to query it. Handlers that open a dialog run nested event loops, so they
 * check that the page still exists before going on.
 */
#include "inputoutputsettingswidget.h"
#include "nodepagebase.h"

#include "closerequest.h"
#include "planrunner.h"
#include "protocol/nodeplans.h"
#include "fhelper.h"
#include "inputoutputsetrighttablewidget.h"
#include "inputoutputsettingstablewidget.h"
#include "msubcardmanage.h"
#include "nodecommandhandler.h"
#include "nodepagecommands.h"
#include "pagepeers.h"
#include "parametereditors.h"
#include "savednodetables.h"
#include "scansetup.h"
#include "udpcommunication.h"
#include "nodetexts.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The last column holds the USB icons and no text, so the text list of a row has kNodeColumns - 1
// = 7 entries, for columns 0 to 6.
constexpr int kNodeColumns = 8;
constexpr int kSlideMs = 400;
constexpr int kScanButtonPauseMs = 2000;

// A missing cell counts as not online, so callers may pass the result of item() unchecked.
bool isOnline(const QTableWidgetItem *status)
{
    return status && NodeTexts::isOnline(status->text());
}

} // namespace

// Only the mode "outSetting" makes an output page; any other string, an empty one too, makes an
// input page.
InputOutputSettingsWidget::InputOutputSettingsWidget(QWidget *parent, const QString &mode)
    : QWidget(parent)
    , m_mode(mode)
    , m_bInput(mode != QLatin1String("outSetting"))
{
    // The order matters: the layout places the widgets and button lists made here, the connections
    // walk those same lists, and the saved rows read afterwards need the node table with its eight
    // columns.
    createWidgets();
    initLayout();
    initConnections();
    // The page comes up with the nodes of the last run.
    if (m_bInput)
        readInputConfig();
    else
        readOutputConfig();
    // Runs last, so it finds the page connected and its saved rows loaded. The read above has
    // already emitted nodeTableReloaded, so a slot connected from here on does not get that first
    // signal.
    NodePageCommands::attach(this);
}

InputOutputSettingsWidget::InputOutputSettingsWidget(const QString &mode, QWidget *parent)
    : InputOutputSettingsWidget(parent, mode)
{
}

InputOutputSettingsWidget::~InputOutputSettingsWidget() = default;

Protocol::NodeSide InputOutputSettingsWidget::side() const
{
    return m_bInput ? Protocol::NodeSide::Input : Protocol::NodeSide::Output;
}

// Read from FHelper at each call and not kept in the page, so a mode changed while a dialog is
// open is seen by the next call.
int InputOutputSettingsWidget::scanMode() const
{
    return m_bInput ? FHelper::inputScanMode : FHelper::outputScanMode;
}

quint16 InputOutputSettingsWidget::configPort() const
{
    return Protocol::configPort(side());
}

// ---------------------------------------------------------------- building

QPushButton *InputOutputSettingsWidget::makeBarButton(const QString &text, int width)
{
    auto *b = new QPushButton(text, this);
    b->setProperty("Type", QStringLiteral("InputConfigurationBut"));
    b->setFixedSize(width, 30);
    return b;
}

void InputOutputSettingsWidget::createWidgets()
{
    m_pStackedWidget = new QStackedWidget(this);
    m_pStackedWidget->setObjectName(QStringLiteral("inputOutputSettingStackedWidget"));
    // Pages enter the stack in array order, so a stack index is also the index into m_pPages and
    // m_pTables. currentPage() relies on it.
    for (QWidget *&page : m_pPages) {
        page = new QWidget;
        m_pStackedWidget->addWidget(page);
    }
    m_pStackedWidget->setCurrentIndex(0);

    _tableWidget = new InputOutputSettingsTableWidget(this);
    // Starts without rows. The label count must equal kNodeColumns: on a mismatch
    // initTableWidget() returns before it creates a column, and appendNodeRow() would then refuse
    // each row.
    _tableWidget->initTableWidget(0, kNodeColumns,
                                  {tr("输出名称"), tr("ID"), tr("IP"), tr("状态"),
                                   m_bInput ? tr("输入状态") : tr("输出状态"), tr("版本号"), tr("主从"), tr("USB接口")},
                                  1);

    for (int p = 0; p < NodePage::Count; ++p)
        m_pTables[p] = new InputOutputSetRightTableWidget(m_pPages[p]);
    // Needs m_pTables filled, since it builds the editors inside those tables and, on the output
    // page, hides rows of the advanced one.
    buildParameterTables();

    m_pColorBlock = new QWidget(this);
    m_pColorBlock->setFixedHeight(10);
    m_pColorBlock->setProperty("Type", QStringLiteral("colorBlock"));
    m_pColorBlock->hide();
    m_pBody = new QWidget(this);
    m_pSearchEdit = new QLineEdit(this);
    m_pSearchEdit->setProperty("Type", QStringLiteral("InputFindEdit"));
    m_pSearchEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_pSearchBut = new QPushButton(this);
    m_pSearchBut->setProperty("Type", QStringLiteral("InputFindBtn"));
    m_pSearchBut->setIcon(QIcon(QStringLiteral("style/image/findInput.png")));
    m_pSearchBut->setIconSize(QSize(28, 23));

    const bool english = FHelper::nLanguage == 1;
    const int wide = english ? 115 : 80;
    // barButton() finds these by position: 0 scan settings, 1 scan, 2 restore defaults, 3 reboot.
    // Reordering them here without changing barButton() ties a button to another action.
    m_barRow1 = {makeBarButton(tr("扫描设置"), english ? 115 : 80), makeBarButton(tr("扫描"), 80),
                 makeBarButton(tr("恢复默认"), english ? 140 : 80), makeBarButton(tr("重启"), 80)};
    // This extra button moves select all and invert from positions 0 and 1 to 1 and 2 on the input
    // page; barButton() makes up for it with its offset.
    if (m_bInput)
        m_barRow2.append(makeBarButton(tr("输入分组"), wide));
    m_barRow2.append(makeBarButton(tr("全选"), wide));
    m_barRow2.append(makeBarButton(tr("反选"), wide));
    // A button's position in m_pageButtons is the index of the page it opens, so this order has to
    // follow that of the pages.
    for (const QString &text : {tr("网络设置"), tr("视频设置"), tr("音频设置"), tr("高级功能")}) {
        QPushButton *b = makeBarButton(text, wide);
        b->setCheckable(true);
        m_pageButtons.append(b);
    }
    // Ticked by hand to match stack index 0, because switchPage() runs only on a click.
    m_pageButtons.first()->setChecked(true);
    m_sendRow = {makeBarButton(tr("设置"), 80)};

    bSliding = false;
    nTargetPage = 0;
    strBaseMapPath.clear();
    bUploadFinished = false;
}

void InputOutputSettingsWidget::buildParameterTables()
{
    // The slot is passed as a SLOT() string, which the compiler does not check: after renaming
    // onAdvancedSetupButClick() this line still builds and the connection fails only at run time.
    for (int p = 0; p < NodePage::Count; ++p)
        ParameterEditors::build(m_pTables[p], ParameterRows::rows(p, m_bInput), this, SLOT(onAdvancedSetupButClick()));
    if (!m_bInput) {
        if (QComboBox *mode = ParameterEditors::comboBox(advancedTable(), OutputAdvancedRow::BaseMapMode)) {
            connect(mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    &InputOutputSettingsWidget::onCurrentIndexChanged);
            // The signal reports later changes only, so the rows for the starting choice are set
            // here by a direct call: colour row shown, picture rows hidden.
            onCurrentIndexChanged(0);
        }
    }
}

void InputOutputSettingsWidget::initLayout()
{
    auto buttonRow = [](const QList<QPushButton *> &buttons) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        row->setContentsMargins(0, 0, 0, 0);
        for (QPushButton *b : buttons)
            row->addWidget(b);
        return row;
    };

    QHBoxLayout *row1 = buttonRow(m_barRow1);
    row1->addStretch();
    auto *search = new QHBoxLayout;
    search->setSpacing(0);
    search->setContentsMargins(0, 0, 0, 0);
    search->addWidget(m_pSearchEdit);
    search->addWidget(m_pSearchBut);
    row1->addLayout(search);

    QHBoxLayout *row2 = buttonRow(m_barRow2);
    row2->addStretch();

    auto *left = new QVBoxLayout;
    left->setSpacing(10);
    left->setContentsMargins(0, 0, 0, 0);
    left->addLayout(row1);
    left->addWidget(_tableWidget);
    left->addLayout(row2);

    QHBoxLayout *pageRow = buttonRow(m_pageButtons);
    pageRow->addStretch();
    auto *sendRow = new QHBoxLayout;
    sendRow->setSpacing(10);
    sendRow->setContentsMargins(0, 0, 0, 0);
    sendRow->addStretch();
    sendRow->addWidget(m_sendRow.first());
    sendRow->addStretch();

    auto *right = new QVBoxLayout;
    right->setSpacing(10);
    right->setContentsMargins(0, 5, 0, 0);
    right->addLayout(pageRow);
    right->addWidget(m_pStackedWidget);
    right->addLayout(sendRow);

    for (int p = 0; p < NodePage::Count; ++p) {
        auto *l = new QVBoxLayout(m_pPages[p]);
        l->setSpacing(0);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(m_pTables[p]);
    }

    auto *body = new QHBoxLayout(m_pBody);
    body->setSpacing(10);
    body->setContentsMargins(20, 10, 20, 10);
    // Width is shared 22 to 20, so the node table side gets 22/42, about 52 %, as far as the
    // minimum sizes allow.
    body->addLayout(left, 22);
    body->addLayout(right, 20);

    auto *page = new QVBoxLayout(this);
    page->setSpacing(0);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_pColorBlock);
    page->addWidget(m_pBody);
}

void InputOutputSettingsWidget::initConnections()
{
    // All buttons share one slot, which tells them apart by sender(). A button added to one of
    // these lists is connected here without further work, but onBarBtnClick() needs a branch for
    // it.
    for (const QList<QPushButton *> *list : {&m_barRow1, &m_pageButtons, &m_barRow2, &m_sendRow}) {
        for (QPushButton *b : *list)
            connect(b, &QPushButton::clicked, this, &InputOutputSettingsWidget::onBarBtnClick);
    }
    connect(m_pSearchBut, &QPushButton::clicked, this, &InputOutputSettingsWidget::onSearch);
    // The table connected its own cellClicked slot in its constructor, and Qt calls slots in the
    // order they were connected. The clicked row is therefore already the only ticked one when the
    // page's slot runs.
    connect(_tableWidget, &QTableWidget::cellClicked, this,
            &InputOutputSettingsWidget::setRightTableWidgetCellClickedData);
}

// ---------------------------------------------------------------- accessors

InputOutputSetRightTableWidget *InputOutputSettingsWidget::parameterTable(int page) const
{
    // Null for a page outside 0 to NodePage::Count - 1; callers that use the table directly have
    // to check for it.
    return page >= 0 && page < NodePage::Count ? m_pTables[page] : nullptr;
}

int InputOutputSettingsWidget::currentPage() const
{
    return m_pStackedWidget->currentIndex();
}

QPushButton *InputOutputSettingsWidget::barButton(BarButton which) const
{
    // The input page has the group button at the front of m_barRow2, so there select all is at 1
    // and invert at 2, against 0 and 1 on the output page. value() gives null, not a failure, for
    // a position that does not exist.
    const int offset = m_bInput ? 1 : 0;
    switch (which) {
    case ScanSettingsButton:
        return m_barRow1.value(0);
    case ScanButton:
        return m_barRow1.value(1);
    case RestoreDefaultsButton:
        return m_barRow1.value(2);
    case RebootButton:
        return m_barRow1.value(3);
    case InputGroupButton:
        return m_bInput ? m_barRow2.value(0) : nullptr;
    case SelectAllButton:
        return m_barRow2.value(offset);
    case InvertSelectButton:
        return m_barRow2.value(offset + 1);
    case SendButton:
        return m_sendRow.value(0);
    }
    return nullptr;
}

QString InputOutputSettingsWidget::currentValue(int page, int row) const
{
    return ParameterEditors::currentValue(parameterTable(page), row);
}

void InputOutputSettingsWidget::setCurrentValue(int page, int row, const QString &text)
{
    ParameterEditors::setCurrentValue(parameterTable(page), row, text);
}

QWidget *InputOutputSettingsWidget::editorCell(int page, int row) const
{
    return ParameterEditors::editorCell(parameterTable(page), row);
}

QString InputOutputSettingsWidget::modifiedValue(int page, int row) const
{
    return ParameterEditors::editorText(parameterTable(page), row);
}

bool InputOutputSettingsWidget::isParameterRowChecked(int page, int row) const
{
    const InputOutputSetRightTableWidget *table = parameterTable(page);
    return table && table->isRowChecked(row);
}

// ---------------------------------------------------------------- node table

QStringList InputOutputSettingsWidget::getCheckedNodeIpList() const
{
    // Ticked rows count only while online; the current row is asked only when they give no
    // address. With rows 2 and 5 ticked and 5 offline the result is the address of row 2 alone;
    // with both offline it is that of the current row, if that one is online. The list can be
    // empty.
    QStringList ips;
    for (int r = 0; r < _tableWidget->rowCount(); ++r) {
        if (!_tableWidget->isRowChecked(r) || !isOnline(_tableWidget->item(r, 3)))
            continue;
        if (const QTableWidgetItem *ip = _tableWidget->item(r, 2))
            ips.append(ip->text());
    }
    if (ips.isEmpty()) {
        const int current = _tableWidget->currentRow();
        if (current >= 0 && isOnline(_tableWidget->item(current, 3))) {
            const QTableWidgetItem *ip = _tableWidget->item(current, 2);
            const QString text = ip ? ip->text().trimmed() : QString();
            if (!text.isEmpty())
                ips.append(text);
        }
    }
    return ips;
}

int InputOutputSettingsWidget::rowOfUuid(const QString &uuid) const
{
    // Rows of nodes that answered without a uuid carry an empty one, so an empty uuid names no
    // particular node and is turned away before the lookup.
    return uuid.isEmpty() ? -1 : NodePageTable::rowOfUuid(_tableWidget, uuid);
}

QString InputOutputSettingsWidget::uuidOfRow(int row) const
{
    const QTableWidgetItem *first = _tableWidget->item(row, 0);
    return first ? first->data(Qt::UserRole + 1).toString() : QString();
}

QString InputOutputSettingsWidget::currentRowUuid() const
{
    const int row = _tableWidget->currentRow();
    return row >= 0 ? uuidOfRow(row) : QString();
}

// A uuid decides alone: when no row carries it the answer is -1, without a try by address, because
// another node may have that address by now. For the same reason an address matches only rows that
// have no uuid themselves.
int InputOutputSettingsWidget::rowOfNode(const QString &uuid, const QString &address) const
{
    if (!uuid.isEmpty())
        return rowOfUuid(uuid);
    const QString ip = address.trimmed();
    if (ip.isEmpty())
        return -1;
    for (int r = 0; r < _tableWidget->rowCount(); ++r) {
        const QTableWidgetItem *cell = _tableWidget->item(r, 2);
        if (cell && cell->text().trimmed() == ip && uuidOfRow(r).isEmpty())
            return r;
    }
    return -1;
}

// Looked up afresh each time, since a sort or a refill may have moved the node. The result is -1
// once its row is gone or before a click was recorded.
int InputOutputSettingsWidget::clickedRow() const
{
    return rowOfNode(m_clickedUuid, m_clickedAddress);
}

void InputOutputSettingsWidget::setClickedRow(int row)
{
    // Both fields are written at each click and at most one ends up non-empty, so nothing of the
    // node clicked before is left to mislead rowOfNode().
    m_clickedUuid = uuidOfRow(row);
    const QTableWidgetItem *ip = _tableWidget->item(row, 2);
    // Kept for a node that answered without a uuid: its address names its row.
    m_clickedAddress = m_clickedUuid.isEmpty() && ip ? ip->text().trimmed() : QString();
}

bool InputOutputSettingsWidget::appendNodeRow(const QStringList &texts, int group, const QString &uuid)
{
    // The table's own appendNodeRow() drops an unfit row without a word; the same test here lets
    // the caller learn of it. The icon kind below is 1 (USB) for an input node and 2 (USB and
    // mouse) for an output node.
    if (_tableWidget->columnCount() != kNodeColumns || texts.size() != kNodeColumns - 1)
        return false;
    _tableWidget->appendNodeRow(texts, m_bInput ? 1 : 2, group, uuid);
    return true;
}

bool InputOutputSettingsWidget::writeTableConfig(const QString &arrayName)
{
    QList<SavedNodeTables::Row> rows;
    // Leaves out the icon column, which has no text: 8 columns give 7 saved cells. Rows are saved
    // in their present order, so a sorted table is read back sorted.
    const int cells = _tableWidget->columnCount() - 1;
    rows.reserve(_tableWidget->rowCount());
    for (int r = 0; r < _tableWidget->rowCount(); ++r) {
        SavedNodeTables::Row row;
        for (int c = 0; c < cells; ++c) {
            const QTableWidgetItem *item = _tableWidget->item(r, c);
            // A missing cell is saved as an empty text instead of being skipped: the later cells
            // keep their columns, and the row keeps the 7 cells readTableConfig() insists on.
            row.cells.append(item ? item->text() : QString());
        }
        if (const QTableWidgetItem *first = _tableWidget->item(r, 0)) {
            row.uuid = first->data(Qt::UserRole + 1).toString();
            row.group = first->data(Qt::UserRole).toInt();
        }
        rows.append(row);
    }
    return SavedNodeTables::write(arrayName, rows);
}

void InputOutputSettingsWidget::readInputConfig()
{
    readTableConfig(QString::fromLatin1(SavedNodeTables::kInputArray), 1);
}

void InputOutputSettingsWidget::readOutputConfig()
{
    readTableConfig(QString::fromLatin1(SavedNodeTables::kOutputArray), 2);
}

// Replaces the whole table by the saved rows. The row kind is the icon kind and has to suit the
// side: refreshInputNodeStatus() updates the icon of a cell with exactly one button,
// refreshOutputNodeStatus() those of a cell with exactly two.
void InputOutputSettingsWidget::readTableConfig(const QString &arrayName, int rowKind)
{
    _tableWidget->clearContents();
    _tableWidget->setRowCount(0);
    // Counts the rows refused by read() together with those turned away below for a wrong number
    // of cells. If read() reports 1 and one of its rows has 6 cells, keepRejected() is told 2.
    int refused = 0;
    const QList<SavedNodeTables::Row> rows = SavedNodeTables::read(arrayName, &refused);
    // One repaint for the whole table instead of one per row.
    _tableWidget->setUpdatesEnabled(false);
    for (const SavedNodeTables::Row &row : rows) {
        if (rowKind == 1)
            qDebug() << "InputOutputSettingsWidget::readInputConfig()---uuid = " << row.uuid
                     << "tableGroup = " << row.group;
        if (_tableWidget->columnCount() == kNodeColumns && row.cells.size() == kNodeColumns - 1)
            _tableWidget->appendNodeRow(row.cells, rowKind, row.group, row.uuid);
        else
            ++refused;
    }
    _tableWidget->setUpdatesEnabled(true);
    // The next save rewrites the array without the refused rows.
    SavedNodeTables::keepRejected(arrayName, refused);
    // Sent once the table is complete and painting again. Row numbers taken before the refill no
    // longer name the same nodes.
    emit nodeTableReloaded();
}

// ---------------------------------------------------------------- parameter pages

void InputOutputSettingsWidget::clearCurrentPageValues()
{
    clearPageValues(currentPage());
}

void InputOutputSettingsWidget::clearPageCurrentValues(int page)
{
    InputOutputSetRightTableWidget *table = parameterTable(page);
    if (!table)
        return;
    // A row with an initial value (the interface) keeps it: no node reports one.
    const QVector<ParameterRows::Row> rows = ParameterRows::rows(page, m_bInput);
    // Table row r was built from entry r of this same list, which is how the two are matched. A
    // row beyond the end of the list has no initial value to keep and is emptied.
    for (int r = 0; r < table->rowCount(); ++r) {
        if (r >= rows.size() || !rows.at(r).initialValue)
            ParameterEditors::setCurrentValue(table, r, QString());
    }
}

// How much is emptied depends on page and side. The reported values are cleared on any page, and
// the network page resets its editors on both sides. On the remaining pages the output side stops
// there, the input side goes on to its combos, and its advanced page also to the line edits and
// the font colour.
void InputOutputSettingsWidget::clearPageValues(int page)
{
    InputOutputSetRightTableWidget *table = parameterTable(page);
    if (!table)
        return;
    clearPageCurrentValues(page);
    if (page == NodePage::Network) {
        if (QSpinBox *id = ParameterEditors::spinBox(table, NetworkRow::KeyboardId))
            id->setValue(1);
        for (int r : {NetworkRow::Name, NetworkRow::Mac}) {
            if (QLineEdit *e = ParameterEditors::lineEdit(table, r))
                e->clear();
        }
        for (int r : {NetworkRow::Ip, NetworkRow::SubnetMask, NetworkRow::Gateway}) {
            for (QSpinBox *s : ParameterEditors::spinBoxes(table, r))
                s->setValue(0);
        }
        return;
    }
    if (!m_bInput)
        return;
    // Only the input side empties its editors: a combo that can be edited loses its
    // text, a fixed one keeps its choice (no choice has the empty text). The history
    // combos would put "1" in place of an empty text, which a send would then take
    // for a frame rate the operator chose.
    for (QComboBox *c : table->findChildren<QComboBox *>()) {
        if (c->isEditable()) {
            const QSignalBlocker quiet(c);
            c->setEditText(QString());
        } else {
            c->setCurrentText(QString());
        }
    }
    if (page != NodePage::Advanced)
        return;
    for (int r = 0; r < table->rowCount(); ++r) {
        if (QLineEdit *e = ParameterEditors::lineEdit(table, r))
            e->clear();
    }
    if (QPushButton *colour = ParameterEditors::button(table, InputAdvancedRow::OsdFontColour)) {
        // Text and background get the same colour, so the button looks like a plain swatch
        // whatever its caption.
        colour->setStyleSheet(QStringLiteral("background-color: %1;color: %2;")
                                  .arg(QStringLiteral("#000000"), QStringLiteral("#000000")));
        QPalette palette = colour->palette();
        palette.setBrush(QPalette::Button, QBrush(Qt::black));
        colour->setPalette(palette);
        // "字体颜色:" sends what the swatch shows, never a colour chosen before.
        inOuttputColorTemp = QColor(Qt::black);
    }
}

void InputOutputSettingsWidget::onCurrentIndexChanged(int index)
{
    // The row numbers below belong to the output table; on the input page they would hide
    // unrelated rows.
    if (m_bInput)
        return;
    InputOutputSetRightTableWidget *table = advancedTable();
    // Index 0 shows the colour row and hides the four picture rows. Any other index does the
    // reverse, including the -1 a combo reports when it has no choice.
    const bool picture = index != 0;
    table->setRowHidden(OutputAdvancedRow::BackgroundColour, picture);
    for (int r : {OutputAdvancedRow::BaseMapName, OutputAdvancedRow::BaseMapSize, OutputAdvancedRow::SelectFile,
                  OutputAdvancedRow::UploadFile})
        table->setRowHidden(r, !picture);
    // The crop row is never offered.
    table->setRowHidden(OutputAdvancedRow::BaseMapCrop, true);
}

void InputOutputSettingsWidget::onAdvancedSetupButClick()
{
    // Works only when called through a signal: on a direct call sender() is null and nothing
    // happens. Without a command handler the click is just logged.
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    qInfo() << "butObjectName = " << button->objectName();
    if (m_pCommandHandler)
        m_pCommandHandler->advancedButtonClicked(this, button);
}

// ---------------------------------------------------------------- bar

void InputOutputSettingsWidget::onBarBtnClick()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    qInfo() << "InputOutputSettingsWidget::onBarBtnClick---" << button->text();

    // Page buttons are tried first, by their place in the list; the rest are compared with
    // barButton(). No test looks at the button's text, so translating the captions cannot break
    // it.
    const int page = m_pageButtons.indexOf(button);
    if (page >= 0) {
        switchPage(page);
        return;
    }
    if (button == barButton(ScanSettingsButton)) {
        scanSettings();
    } else if (button == barButton(ScanButton)) {
        // Disabled before the scan begins, and the pause of 2000 ms runs from the click, not from
        // the end of the scan. The timer has the button as its context, so it is dropped if the
        // button is deleted first.
        button->setEnabled(false);
        QPointer<QPushButton> guard(button);
        QTimer::singleShot(kScanButtonPauseMs, button, [guard] {
            if (guard)
                guard->setEnabled(true);
        });
        scanNodeInformation();
    } else if (button == barButton(RestoreDefaultsButton)) {
        if (m_pCommandHandler)
            m_pCommandHandler->restoreDefaults(this);
    } else if (button == barButton(RebootButton)) {
        rebootNodes();
    } else if (m_bInput && button == barButton(InputGroupButton)) {
        if (InputGroupDialogPeer *dialog = Peers<InputGroupDialogPeer>::get())
            dialog->openInputGroupDialog();
    } else if (button == barButton(SelectAllButton)) {
        // The input page ticks only the rows of its shown group itself.
        if (!m_bInput) {
            // Goes over the whole table, so rows hidden by a search are ticked too. Rows that have
            // not been in view only store the tick, which keeps this cheap for a long table.
            for (int r = 0; r < _tableWidget->rowCount(); ++r)
                _tableWidget->setRowChecked(r, true);
        }
    } else if (button == barButton(InvertSelectButton)) {
        if (!m_bInput) {
            for (int r = 0; r < _tableWidget->rowCount(); ++r)
                _tableWidget->setRowChecked(r, !_tableWidget->isRowChecked(r));
        }
    } else if (button == barButton(SendButton)) {
        sendParameters();
    }
}

void InputOutputSettingsWidget::scanSettings()
{
    scanSetup dialog;
    dialog.setType(scanSetup::ScanSettings, tr("扫描设置"));
    dialog.m_strSettingMode = m_mode;
    const QString bound = m_bInput ? FHelper::inputIpComboBoxCurText : FHelper::outputIpComboBoxCurText;
    if (QComboBox *ips = dialog.ipComboBox()) {
        // The address in use is preselected only if the list still has it; otherwise the dialog
        // keeps its own choice.
        const int index = ips->findText(bound);
        if (index >= 0)
            ips->setCurrentIndex(index);
    }
    dialog.setScanMode(scanMode());
    // The dialog runs other handlers; the page may go while it is open.
    const QPointer<InputOutputSettingsWidget> self(this);
    dialog.exec();
    // The dialog has no parent, so it outlives a page deleted during exec(). The test of self
    // comes first because the lines after it use members. The outcome is read back from FHelper,
    // and only for the log.
    if (!self || !dialog.bAccepted)
        return;
    qInfo() << "InputOutputSettingsWidget::scanSettings---"
            << (m_bInput ? FHelper::inputIpComboBoxCurText : FHelper::outputIpComboBoxCurText)
            << (scanMode() == Protocol::kScanCrossNetwork ? "跨网络扫描" : "正常扫描");
}

void InputOutputSettingsWidget::scanNodeInformation()
{
    UdpCommunication *link = UdpCommunication::getInstance();
    // Whatever query is running is ended first, then the rows are set offline and painted, and the
    // scan starts last. In this order the loop cannot overwrite a status brought by an answer, and
    // a node that does not answer is left shown as offline.
    link->endQuery();
    const QString offline = tr("离线");
    for (int r = 0; r < _tableWidget->rowCount(); ++r) {
        if (QTableWidgetItem *status = _tableWidget->item(r, 3))
            status->setText(offline);
    }
    const int mode = scanMode();
    if (m_bInput) {
        _tableWidget->refreshInputNodeStatus();
        emit nodeRowsMarkedOffline();
        link->startScan(Protocol::NodeSide::Input, mode, true);
        if (mode == Protocol::kScanCrossNetwork) {
            // Takes away the red that markRepeatedAddresses() gives to addresses found in more
            // than one row.
            const QColor white(255, 255, 255, 255);
            for (int r = 0; r < _tableWidget->rowCount(); ++r) {
                if (QTableWidgetItem *ip = _tableWidget->item(r, 2))
                    ip->setForeground(white);
            }
        }
    } else {
        _tableWidget->refreshOutputNodeStatus();
        emit nodeRowsMarkedOffline();
        // Cleared before the scan starts; done after it, this could also drop cards recorded from
        // the new answers.
        MSubCardManage::getInstance()->clearOutputCards();
        link->startScan(Protocol::NodeSide::Output, mode, true);
    }
}

void InputOutputSettingsWidget::rebootNodes()
{
    // The confirmation and the waits run nested event loops; a second press inside
    // them would start a second series over the first.
    if (m_rebooting.isLocked())
        return;
    GuardLocker rebooting(m_rebooting, this);
    const bool confirmed = scanSetup::confirm(scanSetup::ConfirmReboot, tr("重启"),
                                              tr("提示：对已选定的节点进行重启。"));
    // ownerAlive() has to be tested first: the confirmation may have outlived the page, and no
    // member may be touched then. A close asked for meanwhile also stops the reboot.
    if (!rebooting.ownerAlive() || !confirmed || CloseRequest::isSet())
        return;
    // Every address is read before the first send: the table may be refilled or
    // sorted during the waits.
    QStringList targets;
    // Unlike getCheckedNodeIpList() this takes ticked rows whatever their status, so a node shown
    // as offline is sent the command as well.
    for (int r = 0; r < _tableWidget->rowCount(); ++r) {
        if (_tableWidget->isRowChecked(r)) {
            const QTableWidgetItem *ip = _tableWidget->item(r, 2);
            targets.append(ip ? ip->text().trimmed() : QString());
        }
    }
    if (targets.isEmpty()) {
        // With nothing ticked the current row is the single target; currentRow() is -1 when there
        // is none, and then only the hint appears.
        const int current = _tableWidget->currentRow();
        if (current < 0) {
            FHelper::HintMessage(this, tr("请选中或者勾选节点!"), FHelper::ErrorNotice);
            return;
        }
        const QTableWidgetItem *ip = _tableWidget->item(current, 2);
        targets.append(ip ? ip->text().trimmed() : QString());
    }
    // Only an answer of the node rebooted tells that it got the command; the page
    // may go during the waits, and a close asked for in one ends the series there.
    PlanRunner runner;
    runner.onAnswered = [this](const CommandStep &) {
        FHelper::HintMessage(this, tr("节点开始重启!"), FHelper::InfoNotice);
    };
    runner.run(NodePlans::reboot(targets, configPort()), this);
}

void InputOutputSettingsWidget::sendParameters()
{
    // The confirmation runs a nested event loop in which the page may be deleted, so self is
    // tested before any member is used.
    QPointer<InputOutputSettingsWidget> self(this);
    const bool confirmed = scanSetup::confirm(scanSetup::ConfirmSettings, tr("设置"),
                                              tr("提示：确认后，参数将进行修改。"));
    if (!self || !confirmed)
        return;
    // Read after the confirmation closed, so the mode in force at that moment decides. In
    // cross-network mode nothing is sent.
    if (scanMode() == Protocol::kScanCrossNetwork) {
        FHelper::HintMessage(this, tr("当前节点不支持跨网段修改!"), FHelper::ErrorNotice);
        return;
    }
    if (m_pCommandHandler)
        m_pCommandHandler->getRightTableWidgetModifyValue(this);
}

void InputOutputSettingsWidget::setRightTableWidgetCellClickedData(int curRow, int curColumn)
{
    qInfo() << "InputOutputSettingsWidget::setRightTableWidgetCellClickedData---row" << curRow << "column" << curColumn
            << "currentRow" << _tableWidget->currentRow();
    // Recorded before the query, so that clickedRow() already names this node when the handler
    // asks for it.
    setClickedRow(curRow);
    if (m_pCommandHandler)
        m_pCommandHandler->queryNode(this, curRow, curColumn);
}

// ---------------------------------------------------------------- search

void InputOutputSettingsWidget::onSearch()
{
    const QString text = m_pSearchEdit->text().trimmed();
    if (text.isEmpty()) {
        FHelper::HintMessage(this, tr("搜索文本不能为空!"), FHelper::ErrorNotice);
        return;
    }
    const int rows = _tableWidget->rowCount();
    // Matches are collected first and applied afterwards, for each row: one with several matching
    // cells is shown just once, and one hidden by an earlier search comes back if it matches now.
    QVector<bool> show(rows, false);
    // Looks for the text anywhere in a cell, ignoring case, and in all columns, the hidden ID
    // column included. A search for "10" can thus show a row whose visible cells do not contain
    // it.
    for (const QTableWidgetItem *item : _tableWidget->findItems(text, Qt::MatchContains)) {
        const int r = item->row();
        if (r >= 0 && r < rows)
            show[r] = true;
    }
    for (int r = 0; r < rows; ++r)
        _tableWidget->setRowHidden(r, !show.at(r));
}

// ---------------------------------------------------------------- page slide

void InputOutputSettingsWidget::switchPage(int index)
{
    // Set before the calls below, because slide() takes its target from this field and is told
    // only the direction.
    nTargetPage = index;
    // A click toggles a checkable button, so clicking the button of the page already shown would
    // leave it unticked. Clearing all and ticking this one keeps exactly one ticked; no slide
    // follows in that case.
    for (QPushButton *b : m_pageButtons)
        b->setChecked(false);
    m_pageButtons.at(index)->setChecked(true);
    const int current = currentPage();
    if (current < index)
        onslotBtnNext();
    else if (current > index)
        onslotBtnPre();
}

void InputOutputSettingsWidget::onslotBtnNext()
{
    slide(true);
}

void InputOutputSettingsWidget::onslotBtnPre()
{
    slide(false);
}

void InputOutputSettingsWidget::slide(bool forward)
{
    // One slide at a time: a second would animate the geometry of the same pages against the
    // first.
    if (bSliding)
        return;
    // The slide goes straight to the target: from page 0 to page 3 is one movement, with pages 1
    // and 2 not shown.
    const int target = nTargetPage;
    if (target < 0 || target >= NodePage::Count || target == currentPage())
        return;
    bSliding = true;
    QWidget *oldPage = m_pStackedWidget->currentWidget();
    const int w = oldPage->width();
    const int h = oldPage->height();
    m_pStackedWidget->setCurrentIndex(target);
    QWidget *newPage = m_pStackedWidget->currentWidget();
    // The stack hides the old page as soon as the index changes; it is shown again so that it can
    // be seen moving out, and onAnimationFinished() hides it at the end.
    oldPage->show();

    auto *group = new QParallelAnimationGroup(this);
    // The old page travels with the group, because by the time the slide ends the stack knows only
    // the new one.
    group->setProperty("widget", QVariant::fromValue<QWidget *>(oldPage));
    auto *out = new QPropertyAnimation(oldPage, "geometry");
    out->setDuration(kSlideMs);
    out->setEasingCurve(QEasingCurve::Linear);
    out->setStartValue(QRect(0, 0, w, h));
    // With w = 600, a forward slide moves the old page from 0 to -600 and the new one from 600 to
    // 0; a backward slide mirrors the signs. Equal duration and a linear curve keep the two edges
    // touching all the way.
    out->setEndValue(QRect(forward ? -w : w, 0, w, h));
    auto *in = new QPropertyAnimation(newPage, "geometry");
    in->setDuration(kSlideMs);
    in->setEasingCurve(QEasingCurve::Linear);
    in->setStartValue(QRect(forward ? w : -w, 0, w, h));
    in->setEndValue(QRect(0, 0, w, h));
    group->addAnimation(out);
    group->addAnimation(in);
    connect(group, &QParallelAnimationGroup::finished, this, &InputOutputSettingsWidget::onAnimationFinished);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void InputOutputSettingsWidget::onAnimationFinished()
{
    // The group is set to delete itself when it stops, but that deletion waits for the event loop,
    // so its property can still be read here.
    if (QObject *group = sender()) {
        if (auto *page = group->property("widget").value<QWidget *>())
            page->hide();
    }
    // Outside the test above, so the next slide is let through even if no page was found to hide.
    bSliding = false;
}
