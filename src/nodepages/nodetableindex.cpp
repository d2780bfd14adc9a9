/*
 * Answers questions about the node table from hashes that are rebuilt only when needed. Each
 * lookup and take call starts with ensure(), which reads the whole table if m_valid is false.
 * Between questions the model's signals either patch single rows through readRow() or just clear
 * m_valid. m_rows remembers the keys last read from each row, so that an old key can be taken out
 * of the hashes before the new one goes in. Rows waiting to be painted collect in two sets, and a
 * flag beside each set stands for all rows after a rebuild.
 */
#include "nodetableindex.h"

#include <QTableWidget>

#include <algorithm>
#include <numeric>

namespace {
constexpr int kUuidRole = Qt::UserRole + 1;

bool rangeHas(const QModelIndex &topLeft, const QModelIndex &bottomRight, int column)
{
    return topLeft.column() <= column && column <= bottomRight.column();
}

// Empties the caller's set as it copies it, so each pending row is handed out once. Row numbers at
// or past rowCount are dropped.
QVector<int> sortedRows(QSet<int> &rows, int rowCount)
{
    QVector<int> list;
    list.reserve(rows.size());
    for (int r : qAsConst(rows)) {
        if (r < rowCount)
            list.append(r);
    }
    rows.clear();
    std::sort(list.begin(), list.end());
    return list;
}

QVector<int> allRows(int rowCount)
{
    QVector<int> list(rowCount);
    std::iota(list.begin(), list.end(), 0);
    return list;
}
} // namespace

NodeTableIndex::NodeTableIndex(QTableWidget *table)
    : QObject(table)
    , m_table(table)
{
    QAbstractItemModel *model = table->model();
    connect(model, &QAbstractItemModel::dataChanged, this, &NodeTableIndex::onDataChanged);
    // Insertion has its own handler because appended rows can be patched in; the signals below may
    // renumber rows or columns and drop the index as a whole.
    connect(model, &QAbstractItemModel::rowsInserted, this, &NodeTableIndex::onRowsInserted);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &NodeTableIndex::invalidate);
    connect(model, &QAbstractItemModel::rowsMoved, this, &NodeTableIndex::invalidate);
    connect(model, &QAbstractItemModel::columnsInserted, this, &NodeTableIndex::invalidate);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &NodeTableIndex::invalidate);
    connect(model, &QAbstractItemModel::columnsMoved, this, &NodeTableIndex::invalidate);
    connect(model, &QAbstractItemModel::layoutChanged, this, &NodeTableIndex::invalidate);
    connect(model, &QAbstractItemModel::modelReset, this, &NodeTableIndex::invalidate);
}

int NodeTableIndex::rowOfUuid(const QString &uuid)
{
    ensure();
    int row = m_firstRowOfUuid.value(uuid, -1);
    const QTableWidgetItem *first = row >= 0 ? m_table->item(row, 0) : nullptr;
    if (row >= 0 && (!first || first->data(kUuidRole).toString() != uuid)) {
        // Not expected: every change of the cells is signalled. Rebuilt rather than trusted.
        invalidate();
        ensure();
        row = m_firstRowOfUuid.value(uuid, -1);
    }
    return row;
}

QVector<int> NodeTableIndex::rowsOfAddress(const QString &address)
{
    ensure();
    QVector<int> rows;
    for (auto it = m_rowsOfAddress.constFind(address); it != m_rowsOfAddress.cend() && it.key() == address; ++it)
        rows.append(it.value());
    // QMultiHash returns the values of one key in no row order, so they are sorted here.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool NodeTableIndex::addressRepeated(int row)
{
    ensure();
    // A row without a column-2 item is never repeated. Items with empty text do count, so two such
    // rows repeat each other.
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row).hasAddress)
        return false;
    return m_rowsOfAddress.count(m_rows.at(row).address) > 1;
}

QVector<int> NodeTableIndex::takeStatusRows()
{
    ensure();
    // The flag already covers every row, so single rows collected meanwhile are discarded,
    // otherwise the next call would return them again.
    if (m_allStatus) {
        m_allStatus = false;
        m_statusRows.clear();
        return allRows(m_rows.size());
    }
    return sortedRows(m_statusRows, m_rows.size());
}

QVector<int> NodeTableIndex::takeAddressRows()
{
    ensure();
    if (m_allAddresses) {
        m_allAddresses = false;
        m_addressRows.clear();
        return allRows(m_rows.size());
    }
    return sortedRows(m_addressRows, m_rows.size());
}

void NodeTableIndex::invalidate()
{
    m_valid = false;
}

void NodeTableIndex::ensure()
{
    if (m_valid)
        return;
    m_rows.clear();
    m_firstRowOfUuid.clear();
    m_rowsOfAddress.clear();
    m_statusRows.clear();
    m_addressRows.clear();
    m_rows.resize(m_table->rowCount());
    m_valid = true;
    // Every entry of m_rows is fresh here, with a null uuid, so readRow() cannot reach its
    // invalidate() branch during the rebuild.
    for (int r = 0; r < m_rows.size(); ++r)
        readRow(r);
    m_allStatus = true;
    m_allAddresses = true;
}

void NodeTableIndex::readRow(int row)
{
    Keys &keys = m_rows[row];
    const QTableWidgetItem *first = m_table->item(row, 0);
    const bool hasUuid = first;
    const QString uuid = first ? first->data(kUuidRole).toString() : QString();
    const bool hadUuid = !keys.uuid.isNull();
    if (hadUuid != hasUuid || keys.uuid != uuid) {
        // Only the first row of a uuid is stored. If rows 3 and 7 share one, a change in row 7 is
        // patched in place, but a change in row 3 drops the index, since 7 cannot be found from
        // the hash.
        if (hadUuid && m_firstRowOfUuid.value(keys.uuid, -1) == row) {
            // Which later row holds that uuid is not known here.
            invalidate();
            return;
        }
        // A null uuid marks a row without a column-0 item.
        keys.uuid = hasUuid ? (uuid.isNull() ? QLatin1String("") : uuid) : QString();
        if (hasUuid) {
            // Keeps the lowest row whatever the reading order: with 7 stored, reading row 3
            // replaces it by 3, and reading row 9 afterwards changes nothing.
            auto it = m_firstRowOfUuid.find(keys.uuid);
            if (it == m_firstRowOfUuid.end())
                m_firstRowOfUuid.insert(keys.uuid, row);
            else if (it.value() > row)
                it.value() = row;
        }
    }

    const QTableWidgetItem *address = m_table->item(row, 2);
    const QString text = address ? address->text() : QString();
    // A missing item and an item with empty text are different states, so both the flag and the
    // text are compared. An unchanged address ends here and causes no repaint.
    if (keys.hasAddress == bool(address) && keys.address == text)
        return;
    // The order matters: dropAddress() finds the old entry through the stored keys, so it must run
    // before they are overwritten, and addAddress() after.
    dropAddress(row);
    keys.hasAddress = address;
    keys.address = text;
    addAddress(row);
    m_addressRows.insert(row);
}

void NodeTableIndex::dropAddress(int row)
{
    const Keys &keys = m_rows.at(row);
    if (!keys.hasAddress)
        return;
    m_rowsOfAddress.remove(keys.address, row);
    auto it = m_rowsOfAddress.constFind(keys.address);
    // The one row left with that address is no longer repeated.
    if (it != m_rowsOfAddress.cend() && m_rowsOfAddress.count(keys.address) == 1)
        m_addressRows.insert(it.value());
}

void NodeTableIndex::addAddress(int row)
{
    const Keys &keys = m_rows.at(row);
    if (!keys.hasAddress)
        return;
    m_rowsOfAddress.insert(keys.address, row);
    // Both rows are marked when the count reaches two. From three on, the earlier rows are already
    // shown as repeated, and readRow() marks the changed one itself.
    const QList<int> rows = m_rowsOfAddress.values(keys.address);
    // The row that had the address alone is repeated now.
    if (rows.size() == 2) {
        for (int r : rows)
            m_addressRows.insert(r);
    }
}

void NodeTableIndex::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                   const QVector<int> &roles)
{
    // An invalid index has nothing to patch, because the next question reads every row anyway.
    if (!m_valid || !topLeft.isValid() || !bottomRight.isValid())
        return;
    if (bottomRight.row() >= m_rows.size()) {
        invalidate();
        return;
    }
    // In Qt an empty role list means that anything in the cells may have changed.
    const bool all = roles.isEmpty();
    const bool text = all || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole);
    const bool keys = (text || roles.contains(kUuidRole))
                      && (rangeHas(topLeft, bottomRight, 0) || rangeHas(topLeft, bottomRight, 2));
    const bool status = text && (rangeHas(topLeft, bottomRight, 3) || rangeHas(topLeft, bottomRight, 6));
    // Without the m_marking test, colouring an address cell would put its row straight back into
    // the pending set, and every paint would ask for another.
    const bool colour = !m_marking && (all || roles.contains(Qt::ForegroundRole)) && rangeHas(topLeft, bottomRight, 2);
    // readRow() may drop the index in the middle of the range; the remaining rows are then left to
    // the rebuild.
    for (int r = topLeft.row(); r <= bottomRight.row() && m_valid; ++r) {
        if (keys)
            readRow(r);
        if (status && !m_allStatus)
            m_statusRows.insert(r);
        if (colour && !m_allAddresses)
            m_addressRows.insert(r);
    }
}

void NodeTableIndex::onRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (!m_valid || parent.isValid())
        return;
    // Rows added at the end move no other row; their cells follow as changes.
    if (first != m_rows.size()) {
        invalidate();
        return;
    }
    // The new entries hold null keys until their cells are set. With 5 rows known, an insertion of
    // rows 5 to 6 grows the list to 7.
    m_rows.resize(last + 1);
}
