/*
 * Reads and writes the output groups as INI sections and arrays, and passes the output list
 * through to the node list file. Reading has two stages: the Order array gives the numbers from
 * which section names are built, then each section yields a name, an index and its walls. Writing
 * rebuilds the same shape, so Order and the section names must come from the same index. The name
 * functions tell default names from others by comparing text.
 */
#include "walllayoutfile.h"

#include "iniarray.h"
#include "nodelistfile.h"
#include "settingssave.h"

#include <QDebug>
#include <QSettings>

namespace WallLayoutFile {

namespace {
QString groupKey(int index)
{
    return QStringLiteral("OutputGroup%1").arg(index);
}

// The values of key in the first limit stored entries of array; *more counts the
// entries left out (counted only when there are any).
QStringList readFirst(QSettings &settings, const QString &array, const QString &key, int limit, int *more)
{
    bool cut = false;
    const QStringList values = IniArray::read(settings, array, key, limit, &cut);
    // With 40 entries and a limit of 34 this adds 6. It adds rather than assigns because
    // readGroups passes one wall counter for all groups.
    if (cut)
        *more += IniArray::entryIndexes(settings, array).size() - limit;
    return values;
}
} // namespace

QList<OutputGroup> readGroups(const QString &path)
{
    QList<OutputGroup> groups;
    QSettings settings(path, QSettings::IniFormat);
    int moreGroups = 0;
    int moreWalls = 0;
    const QStringList order = readFirst(settings, QStringLiteral("Order"), QStringLiteral("groupIndex"), kMaxGroups,
                                        &moreGroups);
    for (const QString &entry : order) {
        // An entry that is not a number becomes 0 and reads section OutputGroup0. A listed group
        // whose section is missing is still appended, with index 0 and an empty name, so positions
        // keep following Order.
        const QString key = groupKey(entry.toInt());
        OutputGroup g;
        settings.beginGroup(key);
        g.index = settings.value(QStringLiteral("Index")).toInt();
        g.name = settings.value(QStringLiteral("Name")).toString();
        settings.endGroup();
        g.walls = readFirst(settings, key, QStringLiteral("NodeConfig"), kMaxWallsPerGroup, &moreWalls);
        groups.append(g);
    }
    if (moreGroups > 0 || moreWalls > 0)
        qWarning().noquote() << "WallLayoutFile::readGroups---" << path
                             << "holds more than the client can use:" << moreGroups << "groups beyond" << kMaxGroups
                             << "and" << moreWalls << "walls beyond" << kMaxWallsPerGroup << "a group were left out";
    return groups;
}

bool writeGroups(const QString &path, const QList<OutputGroup> &groups)
{
    if (groups.size() != kGroupCount)
        return false;
    SettingsSave::keepDamagedCopy(path);
    QSettings settings(path, QSettings::IniFormat);
    // Without this, a group that lost walls would keep its old higher-numbered entries in the
    // file, and sections of groups no longer listed would remain.
    settings.clear();
    settings.beginWriteArray(QStringLiteral("Order"), groups.size());
    for (int i = 0; i < groups.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("groupIndex"), groups.at(i).index);
    }
    settings.endArray();
    for (const OutputGroup &g : groups) {
        const QString key = groupKey(g.index);
        settings.beginGroup(key);
        settings.setValue(QStringLiteral("Name"), g.name);
        settings.setValue(QStringLiteral("Index"), g.index);
        // Closed before the array starts, because beginWriteArray nests under an open group. Name
        // and array then share one section: OutputGroup1/Name beside OutputGroup1/size and
        // OutputGroup1/1/NodeConfig.
        settings.endGroup();
        settings.beginWriteArray(key, g.walls.size());
        for (int w = 0; w < g.walls.size(); ++w) {
            settings.setArrayIndex(w);
            settings.setValue(QStringLiteral("NodeConfig"), g.walls.at(w));
        }
        settings.endArray();
    }
    return SettingsSave::finish(settings, "WallLayoutFile::writeGroups");
}

QString defaultGroupName(int position, int language)
{
    return language == 1 ? QStringLiteral("Output Group %1").arg(position) : QStringLiteral("输出分组%1").arg(position);
}

QString shownGroupName(const QString &stored, int position, int language)
{
    // Any language but 1 counts as Chinese. In language 1, "输出分组3" at position 3 becomes "Output
    // Group 3"; at position 4 it stays as stored.
    const int other = language == 1 ? 0 : 1;
    if (stored == defaultGroupName(position, other))
        return defaultGroupName(position, language);
    return stored;
}

QList<OutputGroup> defaultGroups(int language)
{
    QList<OutputGroup> groups;
    for (int i = 1; i <= kGroupCount; ++i) {
        OutputGroup g;
        g.index = i;
        g.name = defaultGroupName(i, language);
        groups.append(g);
    }
    return groups;
}

QStringList readRows()
{
    int more = 0;
    const QStringList rows = NodeListFile::readRows(QLatin1String(NodeListFile::kOutputGroupList), kMaxRows, &more);
    if (more > 0)
        qWarning().noquote() << "WallLayoutFile::readRows---" << NodeListFile::path() << "holds" << more
                             << "output rows beyond" << kMaxRows << "; they were left out";
    return rows;
}

bool writeRows(const QStringList &rows)
{
    return NodeListFile::writeRows(QLatin1String(NodeListFile::kOutputGroupList), rows, "WallLayoutFile::writeRows");
}

} // namespace WallLayoutFile
