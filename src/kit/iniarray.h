#ifndef INIARRAY_H
#define INIARRAY_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSettings;

// Numbered arrays of the INI settings files ("<array>/<n>/<key>" plus "size").
namespace IniArray {

// Positions (for QSettings::setArrayIndex, so entry n gives n - 1) of the entries
// the array really holds: entries numbered 1..size that carry at least one key,
// in ascending order. Only stored entries are visited, so a damaged or hostile
// "size" (or one entry with a huge number) costs nothing.
// With maxEntries >= 0 only the first maxEntries of them; *more tells whether the
// array holds further entries.
QList<int> entryIndexes(QSettings &settings, const QString &array, int maxEntries = -1, bool *more = nullptr);

// A stored value as one text: a hand-edited value with an unquoted "," reads back
// from QSettings as a list, joined here again.
QString text(const QVariant &value);

// The values of key in every stored entry, in order; an entry lacking only this
// key gives "". A hand-edited value with an unquoted "," comes back as one text.
// With maxEntries >= 0 the first maxEntries entries only, as above.
QStringList read(QSettings &settings, const QString &array, const QString &key, int maxEntries = -1,
                 bool *more = nullptr);

// Removes the whole array and writes values as entries 1..n with size n.
// Other arrays and keys of the file stay as they are.
void rewrite(QSettings &settings, const QString &array, const QString &key, const QStringList &values);

// Operator text goes into entries whose fields are split at ",", "#", "$" and ";".
// Those characters become their full-width forms so an entry always splits back
// into the fields it was built from.
QString protectSeparators(const QString &text);

} // namespace IniArray

#endif // INIARRAY_H
