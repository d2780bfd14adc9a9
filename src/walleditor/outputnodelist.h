#ifndef OUTPUTNODELIST_H
#define OUTPUTNODELIST_H

#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>

class QTableWidget;

// The wall editor's output list: a row per output node found on the LAN (number,
// name, address, the name of the wall it shows), kept in the node list file
// (NodeListFile, "OutputGroupList"). Rows are found by node uuid, so a discovery answer updates its
// node's row at once, also after the table was sorted; bound outputs are marked.
class OutputNodeList : public QObject
{
    Q_OBJECT
public:
    static constexpr int kColumns = 4;

    // Builds the table as a child of parent.
    explicit OutputNodeList(QWidget *parent);

    QTableWidget *table() const { return m_table; }

    // Replaces the rows by those of the list file; their wall names are kept.
    void read();
    // The rows as the list file stores them.
    QStringList storedRows() const;

    void insertRowData(const QStringList &cells, const QString &data);
    void insertTabelData(int row, int column, const QString &text, const QString &data);
    // fields: node name, node address, uuid. Updates the node's row or appends one;
    // a full list (kMaxRows) first drops a row of a node the registry no longer holds.
    void setNodeRow(const QStringList &fields);
    // Hides every row until its node answers again.
    void hideAll();
    // Bound marks and wall names from the wall model's addresses.
    void refreshBindMarks();
    void sortByColumn(int column);

    // The wall each bound output shows, by address (column 3).
    QMap<QString, QString> wallNames() const { return m_wallNames; }
    void setWallName(const QString &address, const QString &wall) { m_wallNames.insert(address, wall); }
    void removeWallName(const QString &address) { m_wallNames.remove(address); }

    // The address of the selected row; bound tells whether that output is bound.
    QString selectedAddress(bool *bound) const;
    // The address of the current row; false when there is none.
    bool currentAddress(QString *address) const;

private:
    void onCellDoubleClicked(int row, int column);
    int rowOfUuid(const QString &uuid) const;
    void rebuildUuidRows();
    // Removes one row of a node the registry does not hold (preferring hidden, unbound
    // rows); false when every row is a registered node's.
    bool dropUnregisteredRow();
    // Takes the wall model's bound addresses; true when they changed since the last call.
    bool updateBoundSet();
    void markRow(int row);
    void markAllRows();

    QTableWidget *m_table = nullptr;
    // Node uuid to row.
    QHash<QString, int> m_uuidRows;
    QMap<int, bool> m_sortOrderMap;
    QMap<QString, QString> m_wallNames;
    // The bound addresses the rows were last marked from, kept between answers.
    QStringList m_boundIps;
    QSet<QString> m_bound;
    bool m_boundValid = false;
};

#endif // OUTPUTNODELIST_H
