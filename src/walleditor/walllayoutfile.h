#ifndef WALLLAYOUTFILE_H
#define WALLLAYOUTFILE_H

#include <QList>
#include <QString>
#include <QStringList>

// The wall editor's two stores: the output groups with their walls in
// "config/ScreenGroupManagement_Config.dat" ([Order] lists the groups, each group a
// section "OutputGroup<index>" with Name, Index and the array of its "NodeConfig"
// texts) and the output list, the array "OutputGroupList" of the node list file
// (NodeListFile, one "RowData" per row). INI through QSettings.
namespace WallLayoutFile {

constexpr char kLayoutFile[] = "config/ScreenGroupManagement_Config.dat";
// The editor writes the groups only while it holds exactly this many.
constexpr int kGroupCount = 8;
// What the readers take at most: the output groups the wall model numbers (1..34)
// and, per group, a wall for every screen number the form can address (1..576).
constexpr int kMaxGroups = 34;
constexpr int kMaxWallsPerGroup = 576;
// The output list keeps a row per registered output node, at most the registry's cap.
constexpr int kMaxRows = 1000;

struct OutputGroup
{
    int index = 0;     // the number in the section name
    QString name;      // as stored
    QStringList walls; // NodeConfig texts, in order
};

// The groups [Order] lists, in its order; a group's walls are its entries with keys
// ("" for an entry without a NodeConfig key). Stops at kMaxGroups groups and
// kMaxWallsPerGroup walls a group, with one log line for what was left out.
QList<OutputGroup> readGroups(const QString &path);
// Rewrites the whole file from groups; refuses (false, file untouched) unless there
// are exactly kGroupCount. false when the file could not be written.
bool writeGroups(const QString &path, const QList<OutputGroup> &groups);

// Default group name of a 1-based position in a language (0 Chinese, 1 English).
QString defaultGroupName(int position, int language);
// A stored default name of the other language at its own position is shown in the
// active language; every other name as stored.
QString shownGroupName(const QString &stored, int position, int language);
// Eight groups with the default names of the language, indexes 1..8, no walls.
QList<OutputGroup> defaultGroups(int language);

// RowData texts of the output list, stored entries only; the first kMaxRows, with one
// log line when there were more.
QStringList readRows();
// Replaces the array; the other keys of the file stay. false when not written.
bool writeRows(const QStringList &rows);

} // namespace WallLayoutFile

#endif // WALLLAYOUTFILE_H
