/*
 * Reads or rewrites one array of row texts per call, each through its own QSettings on the INI
 * file.
 */
#include "nodelistfile.h"

#include "iniarray.h"
#include "settingssave.h"

#include <QSettings>

namespace NodeListFile {

namespace {
const QString kRowKey = QStringLiteral("RowData");
} // namespace

QString path()
{
    return QStringLiteral("config/inputOutput_Config.dat");
}

QStringList readRows(const QString &array, int limit, int *more)
{
    if (more)
        *more = 0;
    QSettings settings(path(), QSettings::IniFormat);
    bool cut = false;
    const QStringList rows = IniArray::read(settings, array, kRowKey, limit, &cut);
    // Counted only when the read was cut: 12 stored entries with limit 10 give 2.
    if (cut && more)
        *more = IniArray::entryIndexes(settings, array).size() - limit;
    return rows;
}

bool writeRows(const QString &array, const QStringList &rows, const char *who)
{
    // Comes first, while the file still holds what it held before this rewrite.
    SettingsSave::keepDamagedCopy(path());
    QSettings settings(path(), QSettings::IniFormat);
    IniArray::rewrite(settings, array, kRowKey, rows);
    return SettingsSave::finish(settings, who);
}

} // namespace NodeListFile
