/*
 * Keeps one picture path per choice in an INI file, opening its own QSettings object for each read
 * or write.
 */
#include "upgradepathfile.h"

#include <QSettings>

namespace UpgradePathFile {

namespace {
QString key(Choice choice)
{
    return choice == Choice::BaseMapPreview ? QStringLiteral("BaseMapFilePath/Path")
                                            : QStringLiteral("UpgradeFilePath/Path");
}
} // namespace

QString path()
{
    // A relative path, so it depends on the process's working directory.
    return QStringLiteral("config/UpgradeFilePath.dat");
}

QString read(Choice choice, const QString &fallback)
{
    return QSettings(path(), QSettings::IniFormat).value(key(choice), fallback).toString();
}

void write(Choice choice, const QString &picture)
{
    QSettings settings(path(), QSettings::IniFormat);
    settings.setValue(key(choice), picture);
    // Pushes the value to the file now.
    settings.sync();
}

} // namespace UpgradePathFile
