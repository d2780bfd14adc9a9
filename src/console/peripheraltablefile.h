#ifndef PERIPHERALTABLEFILE_H
#define PERIPHERALTABLEFILE_H

#include "protocol/peripheralcommands.h"

#include <QList>
#include <QString>
#include <QStringList>

class QTableView;

// The three peripheral command tables kept under "config/", the one place that
// knows their files: "RS232表格.csv", "IO表格.csv" and "IR表格.csv", GB2312 CSV as
// the operator's own exports (FHelper's CSV rules).
namespace PeripheralTableFile {

// Rows a table has; the files hold no more.
constexpr int kRowCount = 120;
// Longest row a table file may hold: a command longer than a datagram could not be
// sent anyway.
constexpr qint64 kMaxRowBytes = 64 * 1024;

// The file of a table kind; empty for a kind that has none.
QString path(PeripheralCommands::Kind kind);
// The three files, RS232, IO, IR.
QStringList paths();
// The rows of a table file, the stored one or one the operator imports: the first
// kRowCount rows, each read no further than kMaxRowBytes. A missing or unreadable
// file reads as empty.
QList<QStringList> read(const QString &file);
// The table view's rows into the file of kind, its folder made first. False (and
// logged) when it cannot be written.
bool write(PeripheralCommands::Kind kind, QTableView *view);

} // namespace PeripheralTableFile

#endif // PERIPHERALTABLEFILE_H
