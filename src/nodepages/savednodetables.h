#ifndef SAVEDNODETABLES_H
#define SAVEDNODETABLES_H

#include <QList>
#include <QString>
#include <QStringList>

#include "nodelistfile.h"

// The node tables kept across restarts: arrays "InputTable" and "OutputTable" of
// the node list file (NodeListFile), one "RowData" per row: the cell texts, the uuid
// and the group, joined by ";".
namespace SavedNodeTables {

constexpr const char *kInputArray = NodeListFile::kInputTable;
constexpr const char *kOutputArray = NodeListFile::kOutputTable;

struct Row
{
    QStringList cells;
    QString uuid;
    int group = 0;
};

// Cells and uuid come from the network (node names, versions): a ";" in them would
// split the row into too many fields and lose it at the next start, so it is
// written as a blank.
QString encodeRow(const Row &row);
// Every field but the last two is a cell; the second-to-last is the uuid, the last
// the group (0 when it is not a number). False for a text of fewer than two fields.
bool decodeRow(const QString &text, Row *row);

// Rewrites the array from rows; the file's other arrays stay. True when written.
bool write(const QString &arrayName, const QList<Row> &rows);
// The stored entries of the array, in order; entries without keys are skipped and
// a missing or unreadable file reads as empty. unreadable (when given) counts the
// entries too short to hold a uuid and a group, which are left out.
QList<Row> read(const QString &arrayName, int *unreadable = nullptr);

// Rows of arrayName the reader refused: the next save would lose them, so the file
// as it stands is copied beside it ("<file>.rejected", or ".rejected.N" when an
// earlier, different copy is there) and the log says so. Returns the copy's path;
// empty when none was needed or it could not be written (logged). A copy identical
// to the file already there is not made twice.
QString keepRejected(const QString &arrayName, int refusedRows);

} // namespace SavedNodeTables

#endif // SAVEDNODETABLES_H
