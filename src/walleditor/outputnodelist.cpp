/*
 * Fills a table with output nodes and marks which of them are bound to the wall. read loads the
 * stored rows; afterwards setNodeRow updates or adds the row of a node. m_uuidRows remembers the
 * row of each uuid, so whatever moves or removes rows has to call rebuildUuidRows. Marks come from
 * m_bound, a set made from the wall model's address list, which updateBoundSet has to renew before
 * markRow uses it. The address is also the key to the wall names.
 */
#include "outputnodelist.h"

#include "atablewidgetitem.h"
#include "ctablewidgetipitem.h"
#include "mscreengroupmanage.h"
#include "msubcardmanage.h"
#include "protocol/wallconfigcodec.h"
#include "walllayoutfile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHeaderView>
#include <QSet>
#include <QTableWidget>

namespace {
// The node uuid on column 0, the bound flag on column 2.
constexpr int kUuidRole = Qt::UserRole;
constexpr int kBoundRole = Qt::UserRole;

const QColor kBoundColour(46, 230, 185);
const QColor kUnboundColour(255, 255, 255, 255);

static_assert(WallLayoutFile::kMaxRows == MSubCardManage::kMaxOutputNodes, "the output list follows the registry");
} // namespace

OutputNodeList::OutputNodeList(QWidget *parent)
    : QObject(parent)
{
    for (int c = 1; c <= 4; ++c)
        m_sortOrderMap.insert(c, true);

    m_table = new QTableWidget(0, kColumns, parent);
    m_table->setObjectName("outputListTable");
    // The page's own texts: the catalogues know them under the page.
    m_table->setHorizontalHeaderLabels({QCoreApplication::translate("ScreenGroupManagementWidget", "序号"),
                                        QCoreApplication::translate("ScreenGroupManagementWidget", "名称"), "IP",
                                        QCoreApplication::translate("ScreenGroupManagementWidget", "视频墙名称")});
    m_table->verticalHeader()->hide();
    // Automatic sorting could move a row as soon as setItem fills its sort column, and the row
    // numbers used while filling and in m_uuidRows would then be wrong.
    m_table->setSortingEnabled(false);
    QHeaderView *header = m_table->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setHighlightSections(false);
    header->setStyleSheet("QHeaderView::section {background-color:#153A71;font-size:14px;color: white;}");
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    // The wall name's header is the longest (in English): it takes its room first.
    header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    m_table->setColumnWidth(0, 60);
    header->setDefaultAlignment(Qt::AlignCenter);
    m_table->verticalHeader()->setDefaultSectionSize(40);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(m_table, &QTableWidget::cellDoubleClicked, this, &OutputNodeList::onCellDoubleClicked);
    connect(header, &QHeaderView::sectionClicked, this, &OutputNodeList::sortByColumn);
}

void OutputNodeList::read()
{
    m_table->clearContents();
    m_table->setRowCount(0);
    m_uuidRows.clear();
    const QStringList rows = WallLayoutFile::readRows();
    for (const QString &text : rows) {
        const WallConfigCodec::RowData row = WallConfigCodec::parseRowData(text);
        const QString address = row.cells.value(2);
        // The name is kept by address even for a row that insertRowData then refuses. m_wallNames
        // is not emptied before reading, so an address missing from the file keeps its earlier
        // name.
        if (!address.isEmpty())
            m_wallNames.insert(address, row.cells.value(3));
        insertRowData(row.cells, row.uuid);
    }
}

// Gives the rows in their present table order, hidden ones included. A missing item becomes an
// empty cell, so each row has the kColumns cells that insertRowData demands when it is read back.
QStringList OutputNodeList::storedRows() const
{
    QStringList rows;
    for (int r = 0; r < m_table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < kColumns; ++c) {
            const QTableWidgetItem *item = m_table->item(r, c);
            cells.append(item ? item->text() : QString());
        }
        const QTableWidgetItem *first = m_table->item(r, 0);
        rows.append(WallConfigCodec::formatRowData(cells, first ? first->data(kUuidRole).toString() : QString()));
    }
    return rows;
}

void OutputNodeList::insertRowData(const QStringList &cells, const QString &data)
{
    qDebug() << "1918---columnDataList = " << cells;
    if (cells.size() != kColumns)
        return;
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    for (int c = 0; c < m_table->columnCount(); ++c)
        insertTabelData(row, c, cells.at(c), data);
    m_uuidRows.insert(data, row);
    m_table->scrollToTop();
}

void OutputNodeList::insertTabelData(int row, int column, const QString &text, const QString &data)
{
    if (column < 0 || column >= kColumns)
        return;
    QTableWidgetItem *item = nullptr;
    // sortItems compares through the item's operator<, so the class chosen here decides how a
    // column sorts. Only column 0 carries the uuid. setItem takes ownership and deletes an item
    // already in the cell.
    if (column == 0) {
        item = new ATableWidgetItem(text);
        item->setData(kUuidRole, data);
    } else if (column == 2) {
        item = new CTableWidgetIPItem(text);
    } else {
        item = new QTableWidgetItem(text);
    }
    item->setTextAlignment(Qt::AlignCenter);
    item->setFont(QFont("Microsoft YaHei"));
    m_table->setItem(row, column, item);
}

// The map is only a hint: the uuid stored on the row is compared too, so an outdated entry gives
// -1 instead of another node's row.
int OutputNodeList::rowOfUuid(const QString &uuid) const
{
    const int row = m_uuidRows.value(uuid, -1);
    if (row < 0 || row >= m_table->rowCount())
        return -1;
    const QTableWidgetItem *first = m_table->item(row, 0);
    return first && first->data(kUuidRole).toString() == uuid ? row : -1;
}

void OutputNodeList::rebuildUuidRows()
{
    m_uuidRows.clear();
    for (int r = 0; r < m_table->rowCount(); ++r) {
        if (const QTableWidgetItem *first = m_table->item(r, 0)) {
            const QString uuid = first->data(kUuidRole).toString();
            if (!m_uuidRows.contains(uuid))
                m_uuidRows.insert(uuid, r);
        }
    }
}

void OutputNodeList::hideAll()
{
    for (int r = 0; r < m_table->rowCount(); ++r)
        m_table->setRowHidden(r, true);
}

// Ranks each row whose node the registry lacks: 0 for hidden and unbound, 1 when just one of the
// two holds, 2 for shown and bound. Starting at 3 lets any such row win, the strict comparison
// keeps the topmost of equals, and rank 0 ends the search since nothing can beat it. Without such
// a row the table is left unchanged.
bool OutputNodeList::dropUnregisteredRow()
{
    const MSubCardManage *registry = MSubCardManage::getInstance();
    const QStringList ips = MScreenGroupManage::getInstance()->getIpList();
    const QSet<QString> bound(ips.cbegin(), ips.cend());
    // Rows of nodes the registry no longer holds, those not shown and not bound first.
    int best = -1;
    int bestRank = 3;
    for (int r = 0; r < m_table->rowCount() && bestRank > 0; ++r) {
        const QTableWidgetItem *first = m_table->item(r, 0);
        if (first && registry->outputCardMap.contains(first->data(kUuidRole).toString()))
            continue;
        const QTableWidgetItem *ipItem = m_table->item(r, 2);
        const bool isBound = ipItem && bound.contains(ipItem->text());
        const int rank = (m_table->isRowHidden(r) ? 0 : 1) + (isBound ? 1 : 0);
        if (rank < bestRank) {
            best = r;
            bestRank = rank;
        }
    }
    if (best < 0)
        return false;
    m_table->removeRow(best);
    rebuildUuidRows();
    return true;
}

void OutputNodeList::setNodeRow(const QStringList &fields)
{
    if (fields.size() < 3)
        return;
    const QString name = fields.at(0);
    const QString ip = fields.at(1);
    const QString uuid = fields.at(2);
    const int row = rowOfUuid(uuid);
    bool complete = row >= 0;
    for (int c = 0; complete && c < kColumns; ++c)
        complete = m_table->item(row, c) != nullptr;
    if (complete) {
        m_table->item(row, 1)->setText(name);
        m_table->item(row, 2)->setText(ip);
        // This name lasts only if the address is bound: the marking at the end blanks it for an
        // unbound one.
        m_table->item(row, 3)->setText(m_wallNames.value(ip));
        m_table->setRowHidden(row, false);
    } else {
        // A row per registered node, never more rows than the registry holds nodes.
        if (m_table->rowCount() >= WallLayoutFile::kMaxRows && !dropUnregisteredRow()) {
            qWarning() << "ScreenGroupManagementWidget::setOutputNodeRow---the output list is full, row refused:"
                       << uuid << ip;
            return;
        }
        insertRowData({QString::number(m_table->rowCount() + 1), name, ip, m_wallNames.value(ip)}, uuid);
    }
    // An answer changes one row: mark that one, unless the bound outputs changed
    // since the last marking (then every row may have to change).
    if (updateBoundSet()) {
        markAllRows();
    } else {
        // Looked up again, because for a row just added the variable row still holds the failed
        // search.
        markRow(rowOfUuid(uuid));
        m_table->clearSelection();
    }
}

bool OutputNodeList::updateBoundSet()
{
    // The model hands out its list shared: an unchanged list compares in one step.
    const QStringList ips = MScreenGroupManage::getInstance()->getIpList();
    // m_boundValid makes the first call count as a change even if the model's list is empty and so
    // equals the fresh m_boundIps. Order counts in the comparison, so a reordered list is also
    // reported as changed.
    if (m_boundValid && ips == m_boundIps)
        return false;
    m_boundIps = ips;
    m_bound = QSet<QString>(ips.cbegin(), ips.cend());
    m_boundValid = true;
    return true;
}

void OutputNodeList::markRow(int row)
{
    if (row < 0 || m_table->columnCount() != kColumns)
        return;
    QTableWidgetItem *ipItem = m_table->item(row, 2);
    if (!ipItem)
        return;
    QTableWidgetItem *wallItem = m_table->item(row, 3);
    if (!wallItem) {
        insertTabelData(row, 3, QString(), QString());
        wallItem = m_table->item(row, 3);
    }
    const bool isBound = m_bound.contains(ipItem->text());
    ipItem->setData(kBoundRole, isBound ? 1 : 0);
    ipItem->setForeground(isBound ? kBoundColour : kUnboundColour);
    wallItem->setText(isBound ? m_wallNames.value(ipItem->text()) : QString());
}

void OutputNodeList::markAllRows()
{
    for (int r = 0; r < m_table->rowCount(); ++r)
        markRow(r);
    m_table->clearSelection();
}

// Marks all rows even if updateBoundSet finds no change, which also brings in wall names read
// since the last marking.
void OutputNodeList::refreshBindMarks()
{
    if (m_table->columnCount() != kColumns)
        return;
    updateBoundSet();
    markAllRows();
}

void OutputNodeList::sortByColumn(int column)
{
    // The flag holds the direction for the next click: column 1 starts true, sorts ascending,
    // stores false and sorts descending the next time. Column 0 has no entry at first, so its
    // first click sorts descending.
    const bool ascending = m_sortOrderMap.value(column, false);
    m_table->sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_sortOrderMap.insert(column, !ascending);
    rebuildUuidRows();
}

void OutputNodeList::onCellDoubleClicked(int row, int column)
{
    QTableWidgetItem *item = m_table->item(row, column);
    if (item && item->isSelected())
        m_table->clearSelection();
}

// bound is set first so that each early return leaves it defined. The flag is the one markRow
// stored, so it tells the state at the last marking, not the model's present one. At most one row
// is selected, hence the first item is enough.
QString OutputNodeList::selectedAddress(bool *bound) const
{
    *bound = false;
    const QList<QTableWidgetItem *> selected = m_table->selectedItems();
    if (selected.isEmpty())
        return QString();
    const QTableWidgetItem *ipItem = m_table->item(selected.first()->row(), 2);
    if (!ipItem)
        return QString();
    *bound = ipItem->data(kBoundRole).toBool();
    return ipItem->text().trimmed();
}

// Goes by the current row, which clearSelection leaves in place, so it still answers after a
// marking has emptied the selection. On false address is left untouched; unlike in
// selectedAddress, the text is not trimmed.
bool OutputNodeList::currentAddress(QString *address) const
{
    const int row = m_table->currentRow();
    const QTableWidgetItem *ipItem = row >= 0 ? m_table->item(row, 2) : nullptr;
    if (!ipItem || m_table->columnCount() != kColumns)
        return false;
    *address = ipItem->text();
    return true;
}
