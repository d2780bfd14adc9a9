#ifndef WALLSTORE_H
#define WALLSTORE_H

#include "protocol/wallconfigcodec.h"
#include "walllayoutfile.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class MScreenGroupManage;
struct WINDOW_CONF;

// The walls the wall editor keeps: the output groups with their walls in
// the wall layout file (WallLayoutFile) and the output list beside them, read and
// written here; and, while the page runs, the groups as shown (position, name, each
// wall's text in file order) with the wall identifiers in use. The file is written
// from these groups; the page's tree only shows them.
class WallStore
{
public:
    // The groups of the layout file; a first installation has no file, and the eight
    // default groups of the language make the editor usable.
    static QList<WallLayoutFile::OutputGroup> readGroups(int language);
    // Writes the groups and the output list's rows; only while there are the eight
    // groups, so a damaged read never shrinks the files. Gives the files not written.
    static QStringList write(const QList<WallLayoutFile::OutputGroup> &groups, const QStringList &listRows);
    // write(), then the registry maps, scene previews, screen modes and the node tables
    // of the two node pages. Gives the files (relative to the working folder) that could
    // not be written.
    static QStringList writeAll(const QList<WallLayoutFile::OutputGroup> &groups, const QStringList &listRows);

    // A stored window as the wall model and the map keep it, and back.
    static WINDOW_CONF windowRecord(const WallConfigCodec::WallWindow &window);
    static WallConfigCodec::WallWindow storedWindow(const WINDOW_CONF &record);
    // A stored wall into the wall model: every part of its field 8 as the group's
    // window list, its outputs as bound. Gives the windows read.
    static QList<WallConfigCodec::WallWindow> loadIntoModel(const WallConfigCodec::NodeConfig &wall,
                                                            MScreenGroupManage *model);

    // Forgets every group, wall and identifier.
    void clear();
    // Takes the groups as read: names as shown in the language, walls that parse (in
    // their order, each under the group it is stored in) and their identifiers.
    void load(const QList<WallLayoutFile::OutputGroup> &groups, int language);
    // The groups as the layout file gets them.
    QList<WallLayoutFile::OutputGroup> groups() const { return m_groups; }
    int groupCount() const { return m_groups.size(); }
    // Group by 1-based position; false when there is no such group.
    bool renameGroup(int group, const QString &name);
    // Writes the groups and the output list's rows (see write()).
    QStringList save(const QStringList &listRows) const { return write(m_groups, listRows); }
    QStringList saveAll(const QStringList &listRows) const { return writeAll(m_groups, listRows); }

    // The NodeConfig text of the wall of (group position, screen number); empty when
    // none.
    QString wall(int group, int screenNumber) const;
    // Replaces that wall's text, or adds the wall at the end of its group; nothing when
    // there is no such group.
    void setWall(int group, int screenNumber, const QString &text);
    void removeWall(int group, int screenNumber);
    // The outputs a stored wall binds, each once.
    QStringList addresses(int group, int screenNumber) const;

    // The wall identifiers in use, ascending once sortIds() ran.
    QList<int> usedIds() const { return m_usedIds; }
    // While reading: sorted once at the end, a large file would cost minutes otherwise.
    void addUsedId(int id) { m_usedIds.append(id); }
    void sortIds();
    // Takes id for a wall that held previousId (when hadPrevious); false, nothing
    // changed, when another wall uses it: two walls with one identifier would take each
    // other's scene commands.
    bool claimId(int id, bool hadPrevious, int previousId);
    void releaseId(int id) { m_usedIds.removeOne(id); }

private:
    // Index of the wall of screenNumber among the group's walls; -1 when none.
    int wallPosition(int group, int screenNumber) const;

    QList<WallLayoutFile::OutputGroup> m_groups;
    QList<int> m_usedIds;
};

#endif // WALLSTORE_H
