#include "settingssave.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace SettingsSave {

namespace {
QStringList &failedFiles()
{
    static QStringList files;
    return files;
}
} // namespace

bool keepDamagedCopy(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    {
        // A fresh object reads the file now; its status is the read's alone.
        QSettings probe(path, QSettings::IniFormat);
        if (probe.status() != QSettings::FormatError)
            return false;
    }
    const QString copy = path + QStringLiteral(".damaged");
    QFile::remove(copy);
    if (!QFile::rename(path, copy)) {
        qWarning() << "SettingsSave::keepDamagedCopy---cannot set the unreadable file aside:" << path;
        return false;
    }
    qWarning() << "SettingsSave::keepDamagedCopy---the file could not be read; kept as" << copy;
    return true;
}

bool finish(QSettings &settings, const char *who)
{
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    qWarning().noquote() << QString::fromLatin1(who) + QStringLiteral("---cannot write") << settings.fileName()
                         << "status" << int(settings.status());
    if (!failedFiles().contains(settings.fileName()))
        failedFiles().append(settings.fileName());
    return false;
}

void clearFailures()
{
    failedFiles().clear();
}

QStringList failures()
{
    return failedFiles();
}

} // namespace SettingsSave
