#ifndef SETTINGSSAVE_H
#define SETTINGSSAVE_H

#include <QString>
#include <QStringList>

class QSettings;

// The steps every writer of an INI settings file takes, so that a save reports
// its own outcome and a file that could not be read is not lost by the rewrite.
namespace SettingsSave {

// When path exists but cannot be parsed, moves it aside as "<path>.damaged"
// (one copy per file: an older copy is replaced) so the rewrite starts from an
// empty file and the read's failure is not taken for the write's. True when a
// copy was made. Call it before the QSettings that rewrites the file is created.
bool keepDamagedCopy(const QString &path);

// Writes settings out and returns the write's status (true: saved); a failure
// is logged with who.
bool finish(QSettings &settings, const char *who);

// The files finish() could not write since the last clearFailures(), each once,
// in the order they failed.
void clearFailures();
QStringList failures();

} // namespace SettingsSave

#endif // SETTINGSSAVE_H
