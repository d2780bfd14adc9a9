#ifndef WALLGROUPSFILE_H
#define WALLGROUPSFILE_H

#include <QMap>
#include <QString>
#include <QStringList>

// The wall editor's file of output groups as a test sets it up and reads it back,
// through QSettings as an operator's files are, not through the editor's own code.
namespace WallGroupsFile {

constexpr char kPath[] = "config/ScreenGroupManagement_Config.dat";

// Rewrites the file with count groups in order. walls: group position (from 1) to
// its NodeConfig texts. names: each group's stored name, in order; a group past the
// list is called "输出分组N".
void write(const QMap<int, QStringList> &walls = {}, int count = 8, const QStringList &names = {});
// The same file of eight groups written at path (a staged copy for an import, say).
void writeTo(const QString &path, const QMap<int, QStringList> &walls);

// The NodeConfig texts stored for the group.
QStringList storedWalls(int group);

} // namespace WallGroupsFile

#endif // WALLGROUPSFILE_H
