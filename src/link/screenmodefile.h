#ifndef SCREENMODEFILE_H
#define SCREENMODEFILE_H

#include <QString>
#include <QStringList>

// "config/PageScreenModeConfig.dat", the one place that knows where it is and how
// its arrays are stored: numbered INI arrays through short-lived QSettings, every
// write reported through SettingsSave. The registry keeps its node maps and hidden
// outputs here (MSubCardManage); the wall arrays and the layout buttons' arrays
// follow the grammar of PageScreenModeConfig, which opens the file through path().
namespace ScreenModeFile {

QString path();

// The values of key in array's stored entries, in order; entries without the key are
// skipped, and a hand-edited value with an unquoted "," reads as one text again.
QStringList readArray(const QString &array, const QString &key);
// Replaces array with values as entries 1..n of key; the rest of the file stays.
// False when the file was not written (logged with who).
bool writeArray(const QString &array, const QString &key, const QStringList &values, const char *who);

} // namespace ScreenModeFile

#endif // SCREENMODEFILE_H
