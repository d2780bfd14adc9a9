/*
 * Reads and replaces one key's values in the numbered arrays of a single INI file. Each call opens
 * its own QSettings, so nothing is cached here between calls.
 */
#include "screenmodefile.h"

#include "iniarray.h"
#include "settingssave.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace ScreenModeFile {

QString path()
{
    // Relative, so it follows the process's working directory.
    return QStringLiteral("config/PageScreenModeConfig.dat");
}

QStringList readArray(const QString &array, const QString &key)
{
    QSettings settings(path(), QSettings::IniFormat);
    const QList<int> indexes = IniArray::entryIndexes(settings, array);
    settings.beginReadArray(array);
    QStringList values;
    for (int i : indexes) {
        settings.setArrayIndex(i);
        if (!settings.contains(key))
            continue;
        values << IniArray::text(settings.value(key));
    }
    settings.endArray();
    return values;
}

bool writeArray(const QString &array, const QString &key, const QStringList &values, const char *who)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    // Comes before the rewrite, while the file still holds its old contents.
    SettingsSave::keepDamagedCopy(path());
    QSettings settings(path(), QSettings::IniFormat);
    IniArray::rewrite(settings, array, key, values);
    return SettingsSave::finish(settings, who);
}

} // namespace ScreenModeFile
