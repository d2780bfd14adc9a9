/*
 * Stores the input groups and their members in an INI file through QSettings. Each function that
 * touches the file opens its own QSettings on path() and keeps nothing between calls, so a change
 * is found by the next read. A number found in the "Order" array leads to the section that
 * section() names, which holds the rest of the group. The functions that write end in
 * SettingsSave::finish() and return its result.
 */
#include "inputgroupfile.h"

#include "iniarray.h"
#include "settingssave.h"

#include <QDebug>
#include <QSettings>
#include <QVariant>

namespace InputGroupFile {

namespace {
const char kOrder[] = "Order";
const char kOrderKey[] = "groupIndex";
const char kMemberKey[] = "cardIndex";
// readAllMembers() takes a section for a group when its name contains this text anywhere.
const char kPrefix[] = "InputGroup";
} // namespace

// Relative, so the file is looked up from the working directory of the process.
QString path()
{
    return QStringLiteral("config/Local_Config.dat");
}

QString section(int index)
{
    return QLatin1String(kPrefix) + QString::number(index);
}

QList<Group> readGroups()
{
    QList<Group> groups;
    QSettings settings(path(), QSettings::IniFormat);
    const QStringList order = IniArray::read(settings, QLatin1String(kOrder), QLatin1String(kOrderKey));
    for (const QString &text : order) {
        bool ok = false;
        const int index = text.trimmed().toInt(&ok);
        if (!ok)
            continue; // the emptied slot of a deleted group
        // Only the slot's number is checked: a group whose section is missing is still listed.
        groups.append({index, IniArray::text(settings.value(section(index) + QStringLiteral("/Name")))});
    }
    return groups;
}

QStringList readMembers(int index)
{
    QSettings settings(path(), QSettings::IniFormat);
    return IniArray::read(settings, section(index), QLatin1String(kMemberKey));
}

QStringList readAllMembers()
{
    QSettings settings(path(), QSettings::IniFormat);
    QStringList members;
    const QStringList sections = settings.childGroups();
    for (const QString &name : sections) {
        if (name.contains(QLatin1String(kPrefix)))
            members += IniArray::read(settings, name, QLatin1String(kMemberKey));
    }
    return members;
}

bool addGroup(int index, const QString &name)
{
    QSettings settings(path(), QSettings::IniFormat);
    const QString key = section(index);
    // A new group starts empty, whatever an old section of that number held.
    settings.remove(key);
    settings.setValue(key + QStringLiteral("/Name"), name);
    settings.setValue(key + QStringLiteral("/Index"), index);
    // Only the stored size is wanted here. The read array has to be closed before the write array
    // opens, or its keys would nest inside the first.
    const int size = settings.beginReadArray(QLatin1String(kOrder));
    settings.endArray();
    int slot = qMax(0, size);
    settings.beginWriteArray(QLatin1String(kOrder));
    // The stored size may be behind the slots in use, so the search goes on to the first slot
    // without keys. With size 3 it starts at array index 3, the key "Order/4"; if that is free,
    // endArray() stores size 4.
    for (;; ++slot) {
        settings.setArrayIndex(slot);
        if (settings.childKeys().isEmpty())
            break;
    }
    settings.setValue(QLatin1String(kOrderKey), index);
    settings.endArray();
    qDebug() << "InputGroupFile::addGroup---added" << index << "in slot" << slot + 1;
    return SettingsSave::finish(settings, "InputGroupFile::addGroup");
}

bool removeGroup(int index, QStringList *members)
{
    QSettings settings(path(), QSettings::IniFormat);
    const QString key = section(index);
    // Read before the section goes, as the caller can't get the members afterwards.
    if (members)
        *members = IniArray::read(settings, key, QLatin1String(kMemberKey));
    settings.remove(key);
    const QList<int> orderSlots = IniArray::entryIndexes(settings, QLatin1String(kOrder));
    // The indexes count from 0 and QSettings numbers entries from 1, so i = 2 is
    // "Order/3/groupIndex". The array's size stays, which keeps addGroup() behind the emptied
    // slot.
    for (int i : orderSlots) {
        const QString slotKey =
            QStringLiteral("%1/%2/%3").arg(QLatin1String(kOrder)).arg(i + 1).arg(QLatin1String(kOrderKey));
        bool ok = false;
        // A text that is no number converts to 0; without the test of ok it would match group 0.
        if (settings.value(slotKey).toInt(&ok) == index && ok)
            settings.remove(slotKey);
    }
    return SettingsSave::finish(settings, "InputGroupFile::removeGroup");
}

bool renameGroup(int index, const QString &name)
{
    QSettings settings(path(), QSettings::IniFormat);
    settings.setValue(section(index) + QStringLiteral("/Name"), name);
    return SettingsSave::finish(settings, "InputGroupFile::renameGroup");
}

bool writeMembers(int index, const QStringList &entries)
{
    QSettings settings(path(), QSettings::IniFormat);
    const QString key = section(index);
    // Only the numbered entries go: Name and Index share the array's section.
    settings.beginGroup(key);
    // Without this step, writing two members over five would leave entries 3 to 5 in the file.
    const QStringList children = settings.childGroups();
    for (const QString &child : children) {
        bool ok = false;
        child.toInt(&ok);
        if (ok)
            settings.remove(child);
    }
    settings.remove(QStringLiteral("size"));
    settings.endGroup();
    // Passing the size makes QSettings write it for an empty list too, as 0.
    settings.beginWriteArray(key, entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(QLatin1String(kMemberKey), entries.at(i));
    }
    settings.endArray();
    return SettingsSave::finish(settings, "InputGroupFile::writeMembers");
}

} // namespace InputGroupFile
