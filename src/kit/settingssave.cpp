#include "settingssave.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false; // the rewrite fails as well and says so
    const QByteArray content = file.readAll();
    file.close();
    // QSettings keeps what it parsed of a file for later objects on the same
    // path and parses sections only when they are used, so a probe of the path
    // itself may miss the damage. A private copy is parsed whole, from scratch.
    bool damaged = false;
    {
        QTemporaryDir scratch;
        const QString probePath = scratch.filePath(QStringLiteral("probe.ini"));
        QFile probeFile(probePath);
        if (!scratch.isValid() || !probeFile.open(QIODevice::WriteOnly) || probeFile.write(content) != content.size())
            return false;
        probeFile.close();
        QSettings probe(probePath, QSettings::IniFormat);
        probe.allKeys();
        damaged = probe.status() == QSettings::FormatError;
    }
    if (!damaged)
        return false;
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
