#ifndef LOGCLEANUP_H
#define LOGCLEANUP_H

#include <QDateTime>
#include <QString>
#include <QStringList>

class QFileInfo;

// Log settings of group "Log_note" in "config/App_Config.dat".
struct LOG_SETTINGS_CONF
{
    int nLogKeepDays = 20; // day folders older than this are deleted at start
    int nLogLevel = 3;     // 0 fatal only ... 3 everything
};

// Reads the group "Log_note" of the INI file at path (missing file or keys: the
// defaults). The last level key that reads true decides the level: "LOG_FAT" 0,
// "LOG_ERR" 1, "LOG_WAR" 2, "LOG_NOR" 3. A "LogKeepDays" that is not a whole
// number of zero or more days keeps the default 20 days.
LOG_SETTINGS_CONF readLogSettings(const QString &path = QStringLiteral("config/App_Config.dat"));

// Deletes the day folders under "/Log/" of the program's folder that were
// created more than days days ago. The folder of the running log file, and any
// folder holding a file this process has open, is kept.
void clearLogs(int days);

// The work of clearLogs on any log folder, for tests. A folder is removed when
// its creation time is not later than cutOff; when the file system keeps no
// creation time, the date in the folder's name ("yyyy-MM-dd") is used, and a
// folder with neither is kept. Folders holding one of keepFiles stay.
// Returns the names of the removed folders.
using CreationTimeFn = QDateTime (*)(const QFileInfo &);
QStringList clearLogFolders(const QString &logFolder, const QDateTime &cutOff, const QStringList &keepFiles,
                            CreationTimeFn creationTime = nullptr);

// Creation time of a log day folder as clearLogFolders sees it.
QDateTime logFolderTime(const QDateTime &birthTime, const QString &folderName);

// Absolute paths of the files this process holds open.
QStringList openFilesOfProcess();

#endif // LOGCLEANUP_H
