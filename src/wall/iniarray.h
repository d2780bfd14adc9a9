#ifndef INIARRAY_H
#define INIARRAY_H

#include <QString>
#include <QStringList>

class QSettings;

// Numbered arrays of the INI settings files ("<array>/<n>/<key>" plus "size").
namespace IniArray {

// The values of key in every entry 1..size that holds at least one key, in order;
// an entry without keys is skipped, an entry lacking only this key gives "".
QStringList read(QSettings &settings, const QString &array, const QString &key);

// Removes the whole array and writes values as entries 1..n with size n.
// Other arrays and keys of the file stay as they are.
void rewrite(QSettings &settings, const QString &array, const QString &key, const QStringList &values);

// Operator text goes into entries whose fields are split at ",", "#", "$" and ";".
// Those characters become their full-width forms so an entry always splits back
// into the fields it was built from.
QString protectSeparators(const QString &text);

} // namespace IniArray

#endif // INIARRAY_H
