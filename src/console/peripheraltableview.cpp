/*
 * Shows the peripheral command tables and sends a row's command to the node named in that row. The
 * base class builds the model, header and rows, and each subclass adds its own cell widgets
 * through addRowWidgets. A click is traced from the sending widget to the row it sits in now, the
 * text is taken from that row or from the button, and sendToRow checks it and passes it to
 * UdpCommunication. Subclass constructors must set m_nWidgetColumn, then call initTableData, then
 * initHeaderView, which turns sorting on.
 */
#include "peripheraltableview.h"

#include "fhelper.h"
#include "peripheralformat.h"
#include "peripheralitems.h"
#include "peripheraltableviewdelegate.h"
#include "protocol/peripheralcommands.h"
#include "udpcommunication.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace {

// title holds the untranslated source text; the view's constructor passes it through tr(), whose
// context must match the one named in QT_TRANSLATE_NOOP.
struct Column
{
    const char *title;
    int width; // 0: stretched
};

// A column's place in the list is its model column, so a change of order here must be matched in
// constants such as kFormatColumn and kSendColumn. The default branch serves IR and also any
// unknown kind. In the RS232 table the fixed widths add up to 580 pixels, and the command column
// takes what is left.
QList<Column> columnsOf(int kind)
{
    switch (kind) {
    case PeripheralCommands::Rs232:
        return {{QT_TRANSLATE_NOOP("PeripheralTableView", "序号"), 70},
                {QT_TRANSLATE_NOOP("PeripheralTableView", "节点IP地址"), 130},
                {QT_TRANSLATE_NOOP("PeripheralTableView", "数据格式"), 120},
                {QT_TRANSLATE_NOOP("PeripheralTableView", "指令"), 0},
                {QT_TRANSLATE_NOOP("PeripheralTableView", "备注"), 160},
                {QT_TRANSLATE_NOOP("PeripheralTableView", "发送指令"), 100}};
    case PeripheralCommands::Io:
        return {{QT_TRANSLATE_NOOP("PeripheralTableView", "序号"), 70},
                {QT_TRANSLATE_NOOP("PeripheralTableView", "节点IP地址"), 130},
                {QT_TRANSLATE_NOOP("PeripheralTableView", "备注"), 0},
                {QT_TRANSLATE_NOOP("PeripheralTableView", "开关控制"), 200}};
    default:
        return {{QT_TRANSLATE_NOOP("PeripheralTableView", "序号"), 70},
                {QT_TRANSLATE_NOOP("PeripheralTableView", "节点IP地址"), 130},
                {QT_TRANSLATE_NOOP("PeripheralTableView", "红外指令"), 0},
                {QT_TRANSLATE_NOOP("PeripheralTableView", "备注"), 160},
                {QT_TRANSLATE_NOOP("PeripheralTableView", "发送指令"), 120}};
    }
}

QPushButton *sendButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFixedSize(50, 32);
    button->setProperty("Type", QStringLiteral("PeripheralControSendBut"));
    return button;
}

} // namespace

// ---- PeripheralTableView ---------------------------------------------------------------

PeripheralTableView::PeripheralTableView(int kind, QWidget *parent)
    : QTableView(parent)
    , m_nKind(kind)
{
    m_pModel = new QStandardItemModel(this);
    const QList<Column> columns = columnsOf(kind);
    QStringList titles;
    for (const Column &column : columns)
        titles << tr(column.title);
    // initTableData reads the column count back from the model, so it must be set before any row
    // is built.
    m_pModel->setColumnCount(columns.size());
    m_pModel->setHorizontalHeaderLabels(titles);
    setModel(m_pModel);
    m_pDelegate = new PeripheralTableviewDelegate(kind, this);
    setItemDelegate(m_pDelegate);
}

void PeripheralTableView::initHeaderView()
{
    // The section settings need existing columns, which the constructor has already put into the
    // model.
    const QList<Column> columns = columnsOf(m_nKind);
    QHeaderView *header = horizontalHeader();
    for (int c = 0; c < columns.size(); ++c) {
        if (columns.at(c).width == 0) {
            header->setSectionResizeMode(c, QHeaderView::Stretch);
        } else {
            header->setSectionResizeMode(c, QHeaderView::Fixed);
            setColumnWidth(c, columns.at(c).width);
        }
    }
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setHighlightSections(false);
    header->setStyleSheet(
        QStringLiteral("QHeaderView::section {background-color:#385B77;color: white;border:1px solid #114647;}"));
    // Without an indicator set first, enabling the sort would turn the rows upside down.
    header->setSortIndicator(kNumberColumn, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    // Besides reacting to header clicks, this sorts at once by the indicator set above, so the
    // rows start in the order 1 to 120.
    setSortingEnabled(true);

    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked);
    verticalHeader()->setVisible(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height must leave room for the cell widgets: a 32 pixel button with margins of 3
    // above and below needs 38 of these 45.
    verticalHeader()->setDefaultSectionSize(45);
    setFont(QFont(QStringLiteral("Microsoft YaHei"), 18));
}

// Calls the virtual addRowWidgets, which is pure in the base class, so it belongs in a subclass
// constructor and not in the base one.
void PeripheralTableView::initTableData()
{
    const int columns = m_pModel->columnCount();
    // Going through zero rows drops the old items, so a repeated call starts again from empty
    // cells.
    m_pModel->setRowCount(0);
    m_pModel->setRowCount(kRowCount);
    for (int r = 0; r < kRowCount; ++r) {
        // The item classes carry the sort rules: with this one 2 comes before 10, where plain text
        // would put 10 first.
        m_pModel->setItem(r, kNumberColumn, new CustomNumberStandardItem(QString::number(r + 1)));
        m_pModel->setItem(r, kIpColumn, new CustomNodeIpStandardItem(QString()));
        for (int c = 2; c < columns; ++c)
            m_pModel->setItem(r, c, new QStandardItem(QString()));
        addRowWidgets(r);
    }
}

// Rows are filled in the order they have now, so after a sort the first file row lands in the top
// row, and changing the text does not sort again. Cells beyond the given rows or fields keep their
// contents: three rows of four fields change columns 0 to 3 of the first three rows and nothing
// else.
void PeripheralTableView::importTableData(const QList<QStringList> &rows)
{
    const int rowCount = qMin(rows.size(), m_pModel->rowCount());
    const int columns = m_pModel->columnCount();
    for (int r = 0; r < rowCount; ++r) {
        const QStringList &fields = rows.at(r);
        const int n = qMin(fields.size(), columns);
        for (int c = 0; c < n; ++c) {
            QStandardItem *item = m_pModel->item(r, c);
            if (item)
                item->setText(fields.at(c));
            else
                m_pModel->setItem(r, c, new QStandardItem(fields.at(c)));
        }
    }
}

QWidget *PeripheralTableView::makeHolder(int row, int column, const QMargins &margins, QWidget *content,
                                         QWidget *content2, int spacing)
{
    auto *holder = new QWidget(this);
    // Counts from 1 and records the row at creation; it is not updated when rows move.
    holder->setProperty("row", row + 1);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    content->setParent(holder);
    content->setProperty("row", row + 1);
    layout->addWidget(content);
    if (content2) {
        content2->setParent(holder);
        content2->setProperty("row", row + 1);
        layout->addWidget(content2);
    }
    // The view takes ownership and makes the holder a child of its viewport, which is how
    // rowOfWidget recognises it. The index must exist already, so the rows have to be in the model
    // first.
    setIndexWidget(m_pModel->index(row, column), holder);
    return holder;
}

QWidget *PeripheralTableView::rowWidget(int row, int column) const
{
    return indexWidget(m_pModel->index(row, column));
}

int PeripheralTableView::rowOfWidget(const QWidget *widget) const
{
    // Index widgets follow their rows through a sort; the creation-time "row"
    // property does not, so ask the view where the widget's holder sits now.
    for (; widget && widget != this; widget = widget->parentWidget()) {
        // From a clicked button the first step fails here, as its parent is the holder; the next
        // step reaches the holder, a direct child of the viewport.
        if (widget->parentWidget() != viewport())
            continue;
        for (int r = 0; r < m_pModel->rowCount(); ++r) {
            // Looks in the one column of m_nWidgetColumn, so a widget from another column, such as
            // a format combo, gives -1.
            if (indexWidget(m_pModel->index(r, m_nWidgetColumn)) == widget)
                return r;
        }
        return -1;
    }
    return -1;
}

QString PeripheralTableView::cellText(int row, int column) const
{
    // A row or column outside the model gives an invalid index, whose data is empty, so the result
    // is an empty string and not an error.
    return m_pModel->index(row, column).data(Qt::DisplayRole).toString();
}

// A negative row is ignored silently. The address is checked before the command, so a row that
// lacks both shows a single notice. A failed send is logged but not shown to the operator.
void PeripheralTableView::sendToRow(int row, const QString &text, bool checkCommand)
{
    if (row < 0)
        return;
    const QString ip = cellText(row, kIpColumn);
    if (!FHelper::IsIpAddress(ip)) {
        FHelper::HintMessage(this, tr("节点IP地址错误!"), FHelper::ErrorNotice);
        return;
    }
    if (checkCommand && text.isEmpty()) {
        FHelper::HintMessage(this, tr("指令不能为空!"), FHelper::ErrorNotice);
        return;
    }
    const quint16 port = PeripheralCommands::port(m_nKind);
    if (!UdpCommunication::getInstance()->send(ip, port, text))
        qWarning() << "PeripheralTableView---not sent to" << ip << port << text;
}

// ---- RS232 -------------------------------------------------------------------------------

PeripheralContro232TableView::PeripheralContro232TableView(QWidget *parent)
    : PeripheralTableView(PeripheralCommands::Rs232, parent)
{
    // The setup runs here and not in the base constructor, because addRowWidgets resolves to this
    // class's version from this point on.
    m_nWidgetColumn = kSendColumn;
    initTableData();
    initHeaderView();
}

void PeripheralContro232TableView::addRowWidgets(int row)
{
    auto *combo = new QComboBox;
    combo->setEditable(false);
    combo->setFixedHeight(25);
    combo->setItemDelegate(new QStyledItemDelegate(combo));
    combo->addItems({QStringLiteral("Ascii"), QStringLiteral("HEX")});
    makeHolder(row, kFormatColumn, QMargins(3, 0, 3, 0), combo);
    // Connected after the entries are added: the first entry becomes current on insertion, and
    // that change must not reach the slot.
    connect(combo, &QComboBox::currentTextChanged, this, &PeripheralContro232TableView::onComboBoxCurrentTextChanged);

    QPushButton *send = sendButton(nullptr);
    makeHolder(row, kSendColumn, QMargins(3, 3, 3, 3), send);
    connect(send, &QPushButton::clicked, this, &PeripheralContro232TableView::onPushButtonclicked);
}

QComboBox *PeripheralContro232TableView::formatCombo(int row) const
{
    // The combo is a child of the cell's holder; the holder follows its row through a sort, so the
    // lookup stays right afterwards.
    QWidget *holder = rowWidget(row, kFormatColumn);
    return holder ? holder->findChild<QComboBox *>() : nullptr;
}

void PeripheralContro232TableView::importTableData(const QList<QStringList> &rows)
{
    PeripheralTableView::importTableData(rows);
    // Must follow the base import, since the combos are set from the command texts now in the
    // cells.
    setInstructFormat();
}

void PeripheralContro232TableView::setInstructFormat()
{
    // setCurrentText emits its signal before it returns, so the flag keeps the slot from touching
    // the imported commands while the combos are set.
    m_bConvert = false;
    for (int r = 0; r < m_pModel->rowCount(); ++r) {
        const QString command = cellText(r, kCommandColumn);
        QComboBox *combo = formatCombo(r);
        if (command.isEmpty() || !combo)
            continue;
        combo->setCurrentText(FHelper::isHexStr(command) ? QStringLiteral("HEX") : QStringLiteral("Ascii"));
    }
    m_bConvert = true;
}

void PeripheralContro232TableView::onPushButtonclicked()
{
    const int row = rowOfWidget(qobject_cast<QWidget *>(sender()));
    if (row >= 0)
        sendToRow(row, cellText(row, kCommandColumn), true);
}

void PeripheralContro232TableView::onComboBoxCurrentTextChanged(const QString &changedText)
{
    if (!m_bConvert)
        return;
    auto *combo = qobject_cast<QComboBox *>(sender());
    if (!combo)
        return;
    // The combo's holder sits in the format column, not the send column.
    int row = -1;
    // Compares the combo of every row in its present position, so the search also works after a
    // sort.
    for (int r = 0; r < m_pModel->rowCount(); ++r) {
        if (formatCombo(r) == combo) {
            row = r;
            break;
        }
    }
    if (row < 0)
        return;
    QStandardItem *item = m_pModel->item(row, kCommandColumn);
    if (!item)
        return;
    const QString command = item->text();
    // With the command "48 69", choosing Ascii puts "Hi" into the cell, and choosing HEX again
    // brings back "48 69".
    const QString converted = changedText == QLatin1String("HEX") ? PeripheralFormat::toHexText(command)
                                                                  : PeripheralFormat::toAsciiText(command);
    if (converted != command)
        item->setText(converted);
}

// ---- IO ----------------------------------------------------------------------------------

PeripheralControIOTableView::PeripheralControIOTableView(QWidget *parent)
    : PeripheralTableView(PeripheralCommands::Io, parent)
{
    m_nWidgetColumn = kSwitchColumn;
    initTableData();
    initHeaderView();
}

void PeripheralControIOTableView::addRowWidgets(int row)
{
    auto *open = new QPushButton(tr("开"));
    auto *close = new QPushButton(tr("关"));
    open->setObjectName(QStringLiteral("IoOpen"));
    close->setObjectName(QStringLiteral("IoClose"));
    open->setFixedSize(75, 32);
    close->setFixedSize(75, 32);
    // Two buttons of 75, the gap of 10 and the side margins of 3 take 166 of the column's 200
    // pixels.
    makeHolder(row, kSwitchColumn, QMargins(3, 3, 3, 3), open, close, 10);
    connect(open, &QPushButton::clicked, this, &PeripheralControIOTableView::onPushButtonclicked);
    connect(close, &QPushButton::clicked, this, &PeripheralControIOTableView::onPushButtonclicked);
}

void PeripheralControIOTableView::onPushButtonclicked()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    const int row = rowOfWidget(button);
    if (!button || row < 0)
        return;
    // The caption decides between on and off, so a new caption must also be added to the tests
    // below; with any other text the click sends nothing.
    const QString text = button->text();
    bool on;
    if (text == QStringLiteral("开") || text == QLatin1String("Open") || text == tr("开"))
        on = true;
    else if (text == QStringLiteral("关") || text == QLatin1String("Close") || text == tr("关"))
        on = false;
    else
        return;
    // The text comes from ioSwitch and not from a cell the operator fills, so the empty-command
    // check is left out.
    sendToRow(row, PeripheralCommands::ioSwitch(on), false);
}

// ---- IR ----------------------------------------------------------------------------------

PeripheralControIRTableView::PeripheralControIRTableView(QWidget *parent)
    : PeripheralTableView(PeripheralCommands::Ir, parent)
{
    // Must name the column addRowWidgets fills with the send button, or rowOfWidget finds no row
    // for a click.
    m_nWidgetColumn = kSendColumn;
    initTableData();
    initHeaderView();
}

void PeripheralControIRTableView::addRowWidgets(int row)
{
    QPushButton *send = sendButton(nullptr);
    send->setIcon(QIcon(QStringLiteral("style/image/send.png")));
    send->setIconSize(QSize(50, 32));
    makeHolder(row, kSendColumn, QMargins(3, 3, 3, 3), send);
    connect(send, &QPushButton::clicked, this, &PeripheralControIRTableView::onPushButtonclicked);
}

void PeripheralControIRTableView::onPushButtonclicked()
{
    // The row is looked up at the click, so the code and address come from where the button is
    // shown now.
    const int row = rowOfWidget(qobject_cast<QWidget *>(sender()));
    if (row >= 0)
        sendToRow(row, cellText(row, kCodeColumn), true);
}
