#ifndef NODELISTFILE_H
#define NODELISTFILE_H

#include <QString>
#include <QStringList>

// "config/inputOutput_Config.dat", the one place that knows the file: three arrays
// of "RowData" texts, the input and output node tables of the node pages
// ("InputTable", "OutputTable") and the wall editor's output list
// ("OutputGroupList"). Two pages write it, so every read and write opens its own
// short-lived QSettings and rewrites only its own array; every write reports its
// outcome through SettingsSave. What a row holds is the business of its page.
namespace NodeListFile {

constexpr char kInputTable[] = "InputTable";
constexpr char kOutputTable[] = "OutputTable";
constexpr char kOutputGroupList[] = "OutputGroupList";

QString path();
// The RowData texts of array's stored entries, in order, at most limit of them
// (no limit when negative); *more (when given) counts the entries left out.
QStringList readRows(const QString &array, int limit = -1, int *more = nullptr);
// Replaces array with rows (the array is removed first, so no entry of a longer
// earlier table stays); the other arrays stay. False when the file was not written
// (logged with who).
bool writeRows(const QString &array, const QStringList &rows, const char *who);

} // namespace NodeListFile

#endif // NODELISTFILE_H
