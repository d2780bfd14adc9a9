/*
 * Removes old day folders of the log while sparing those still in use. clearLogs() turns an age in
 * days into a cut-off time and collects the open files and the running log; clearLogFolders() then
 * tests each folder's age and contents before it empties and removes it.
 */
#include "logcleanup.h"

#include "fhelper.h"
#include "messagelog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// A date taken from the name counts as midnight at the start of that day. An invalid result means
// the age is unknown.
QDateTime logFolderTime(const QDateTime &birthTime, const QString &folderName)
{
    if (birthTime.isValid())
        return birthTime;
    const QDate date = QDate::fromString(folderName, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

QStringList openFilesOfProcess()
{
    QStringList files;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(fds.filePath(fd));
        if (target.startsWith(QLatin1Char('/')))
            files << target;
    }
    return files;
}

namespace {

QDateTime birthTimeOf(const QFileInfo &info)
{
    return info.birthTime();
}

bool holdsAny(const QString &folder, const QStringList &files)
{
    // The closing '/' keeps a folder from matching a longer name: "/Log/a" does not hold
    // "/Log/ab/x".
    const QString prefix = QDir::cleanPath(folder) + QLatin1Char('/');
    for (const QString &file : files) {
        if (QDir::cleanPath(file).startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

QStringList clearLogFolders(const QString &logFolder, const QDateTime &cutOff, const QStringList &keepFiles,
                            CreationTimeFn creationTime)
{
    QStringList removed;
    QDir dir(logFolder);
    // An invalid cut-off removes nothing.
    if (!dir.exists() || !cutOff.isValid())
        return removed;
    if (!creationTime)
        creationTime = birthTimeOf;

    // Compare real paths: the program may be started through a link.
    QStringList keep;
    for (const QString &file : keepFiles) {
        const QString canonical = QFileInfo(file).canonicalFilePath();
        // The canonical path is empty for a file that does not exist; the given path is kept then.
        keep << (canonical.isEmpty() ? file : canonical);
    }

    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                    QDir::DirsFirst | QDir::Name);
    for (const QFileInfo &entry : entries) {
        // Links are skipped, so that emptying one never reaches the folder it points to.
        if (!entry.isDir() || entry.isSymLink())
            continue;
        const QDateTime created = logFolderTime(creationTime(entry), entry.fileName());
        if (!created.isValid() || created > cutOff)
            continue;
        if (holdsAny(entry.canonicalFilePath(), keep))
            continue; // the running log file lives here
        // rmdir() removes only an empty folder, so the contents have to go first.
        FHelper::ClearDirectory(entry.absoluteFilePath());
        // A folder that keeps a file it could not remove stays, without a report.
        if (!dir.rmdir(entry.fileName()))
            continue;
        qDebug().noquote() << QStringLiteral("删除日志：") + entry.fileName();
        removed << entry.fileName();
    }
    return removed;
}

void clearLogs(int days)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/Log/");
    QStringList keep = openFilesOfProcess();
    const QString running = STMsgLogger::logger().currentPath();
    if (!running.isEmpty())
        keep << running;
    // With days = 0 the cut-off is the present moment, leaving only kept folders and those of
    // unknown age or later date.
    clearLogFolders(folder, QDateTime::currentDateTime().addDays(-qint64(days)), keep);
}
