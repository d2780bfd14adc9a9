/*
 * Writes the group file afresh and reads back one group's walls, both through QSettings. The file
 * has an "Order" array and, per group, one section that holds the name and index together with the
 * array of walls.
 */
#include "wallgroupsfile.h"

#include <QFile>
#include <QSettings>

namespace WallGroupsFile {

namespace {
void writeFile(const QString &path, const QMap<int, QStringList> &walls, int count, const QStringList &names)
{
    // QSettings would merge into an existing file, and groups past count would survive.
    QFile::remove(path);
    QSettings s(path, QSettings::IniFormat);
    s.beginWriteArray("Order");
    for (int i = 0; i < count; ++i) {
        s.setArrayIndex(i);
        s.setValue("groupIndex", i + 1);
    }
    s.endArray();
    for (int i = 1; i <= count; ++i) {
        const QString key = QString("OutputGroup%1").arg(i);
        s.beginGroup(key);
        // With count 3 and names holding only "A", the groups are called "A", "输出分组2" and "输出分组3".
        s.setValue("Name", i <= names.size() ? names.at(i - 1) : QString("输出分组%1").arg(i));
        s.setValue("Index", i);
        s.endGroup();
        const QStringList list = walls.value(i);
        // The explicit size records an empty array as well, for a group that walls does not
        // mention.
        s.beginWriteArray(key, list.size());
        for (int w = 0; w < list.size(); ++w) {
            s.setArrayIndex(w);
            s.setValue("NodeConfig", list.at(w));
        }
        s.endArray();
    }
}

} // namespace

void write(const QMap<int, QStringList> &walls, int count, const QStringList &names)
{
    writeFile(QLatin1String(kPath), walls, count, names);
}

void writeTo(const QString &path, const QMap<int, QStringList> &walls)
{
    writeFile(path, walls, 8, {});
}

QStringList storedWalls(int group)
{
    QSettings s(QLatin1String(kPath), QSettings::IniFormat);
    QStringList walls;
    // A group that is not stored gives size 0 and so an empty list.
    const int n = s.beginReadArray(QString("OutputGroup%1").arg(group));
    for (int i = 0; i < n; ++i) {
        s.setArrayIndex(i);
        walls.append(s.value("NodeConfig").toString());
    }
    s.endArray();
    return walls;
}

} // namespace WallGroupsFile
