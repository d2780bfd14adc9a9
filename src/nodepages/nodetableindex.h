#ifndef NODETABLEINDEX_H
#define NODETABLEINDEX_H

#include <QHash>
#include <QModelIndex>
#include <QObject>
#include <QSet>
#include <QVector>

class QTableWidget;

// What the node table is asked at every discovery answer, kept up to date from the
// model's change signals so that no answer walks all rows: the row of a uuid (column
// 0, Qt::UserRole + 1), the rows of an address (column 2 text) with how many rows
// share it, and which rows changed their status texts (columns 3 and 6) or the
// colour of their address since they were last painted. Appending rows and changing
// cells cost O(1) each; a change that moves rows (sort, removal, insertion above,
// reset) drops the index, and the next question rebuilds it in one pass.
class NodeTableIndex : public QObject
{
    Q_OBJECT
public:
    explicit NodeTableIndex(QTableWidget *table);

    // The first row whose column-0 item carries uuid; -1 when none does.
    int rowOfUuid(const QString &uuid);
    // The rows whose column-2 item reads address, in row order.
    QVector<int> rowsOfAddress(const QString &address);
    // Whether another row's column 2 reads the same as this row's.
    bool addressRepeated(int row);

    // Rows to paint since the last call (status or master/slave text changed, or
    // every row after the index was rebuilt), in row order.
    QVector<int> takeStatusRows();
    // Rows whose address colour may be wrong since the last call: address changed,
    // its count went over or back to one, or its colour was set elsewhere.
    QVector<int> takeAddressRows();

    // Colours set by the table itself are no outside change.
    void setMarking(bool on) { m_marking = on; }

private:
    struct Keys
    {
        QString uuid;
        QString address;
        bool hasAddress = false;
    };

    void invalidate();
    void ensure();
    void readRow(int row);
    void dropAddress(int row);
    void addAddress(int row);
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles);
    void onRowsInserted(const QModelIndex &parent, int first, int last);

    QTableWidget *m_table;
    bool m_valid = false;
    bool m_marking = false;
    QVector<Keys> m_rows;
    QHash<QString, int> m_firstRowOfUuid;
    QMultiHash<QString, int> m_rowsOfAddress;
    bool m_allStatus = true;
    bool m_allAddresses = true;
    QSet<int> m_statusRows;
    QSet<int> m_addressRows;
};

#endif // NODETABLEINDEX_H
