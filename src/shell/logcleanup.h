#ifndef LOGCLEANUP_H
#define LOGCLEANUP_H

#include "appconfigfile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class QFileInfo;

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
