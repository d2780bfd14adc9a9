#ifndef INPUTGROUPFILE_H
#define INPUTGROUPFILE_H

#include <QList>
#include <QString>
#include <QStringList>

// The input groups of "config/Local_Config.dat", the one place that knows the
// file: array "Order" names the groups' numbers slot by slot ("groupIndex"; an
// emptied slot is a deleted group), section "InputGroup<n>" holds a group's "Name",
// "Index" and array of members ("cardIndex" = "card,stored name,"). INI through
// QSettings; every write reports its outcome through SettingsSave.
namespace InputGroupFile {

QString path();
// "InputGroup<index>".
QString section(int index);

struct Group
{
    int index = 0;
    QString name;
};

// The groups in the order of their slots; slots without a number are skipped, a
// number named by two slots comes twice.
QList<Group> readGroups();
// The member entries of group index, in order.
QStringList readMembers(int index);
// The member entries of every group section the file holds, named by a slot or not.
QStringList readAllMembers();

// A new, empty group in the slot after the last one (a deleted group's slot is never
// taken again). False when the file could not be written.
bool addGroup(int index, const QString &name);
// Removes the group's section and the slots naming it; *members gets what it held.
bool removeGroup(int index, QStringList *members = nullptr);
bool renameGroup(int index, const QString &name);
// Replaces the group's members (its name and number stay).
bool writeMembers(int index, const QStringList &entries);

} // namespace InputGroupFile

#endif // INPUTGROUPFILE_H
