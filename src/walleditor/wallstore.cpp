/*
 * Keeps each wall in memory as its NodeConfig text and parses the texts again whenever a wall is
 * looked up by screen number. load fills the groups and the identifier list; setWall and
 * removeWall then change only the texts, while identifiers change separately through claimId and
 * releaseId. save and saveAll hand the same groups to the static writers. In lookups and edits a
 * group is its 1-based position in the list, not the index stored with it.
 */
#include "wallstore.h"

#include "mscreengroupmanage.h"
#include "msencemanage.h"
#include "msubcardmanage.h"
#include "nodelistfile.h"
#include "pagepeers.h"
#include "settingssave.h"

#include <QDir>

#include <algorithm>

// Stops the build if one cap is changed alone, since the file reader could then return more groups
// than the model numbers.
static_assert(WallLayoutFile::kMaxGroups == MScreenGroupManage::MaxGroup, "groups the wall model numbers");

QList<WallLayoutFile::OutputGroup> WallStore::readGroups(int language)
{
    QList<WallLayoutFile::OutputGroup> groups = WallLayoutFile::readGroups(
        QString::fromLatin1(WallLayoutFile::kLayoutFile));
    // Also reached when the file exists but its Order lists nothing. The defaults are only
    // returned here, not written.
    if (groups.isEmpty())
        groups = WallLayoutFile::defaultGroups(language);
    return groups;
}

QStringList WallStore::write(const QList<WallLayoutFile::OutputGroup> &groups, const QStringList &listRows)
{
    QStringList failed;
    // An empty result therefore means either that both files were written or that nothing was
    // tried.
    if (groups.size() != WallLayoutFile::kGroupCount)
        return failed;
    // A failure here does not skip the rows: both stores are tried and each failure is listed.
    if (!WallLayoutFile::writeGroups(QString::fromLatin1(WallLayoutFile::kLayoutFile), groups))
        failed << QString::fromLatin1(WallLayoutFile::kLayoutFile);
    if (!WallLayoutFile::writeRows(listRows))
        failed << NodeListFile::path();
    return failed;
}

QStringList WallStore::writeAll(const QList<WallLayoutFile::OutputGroup> &groups, const QStringList &listRows)
{
    // Cleared before the first writer runs, so failures() below holds only what this save
    // reported.
    SettingsSave::clearFailures();
    QStringList failed = write(groups, listRows);
    MSubCardManage::getInstance()->saveOutIpMapId();
    MSenceManage::getInstance()->savePreviewSceneConfig();
    MSubCardManage::getInstance()->saveInputSourceMap();
    MScreenGroupManage::getInstance()->saveScreenModeConfig();
    if (NodePagePeer *page = Peers<InputNodePagePeer>::get())
        page->writeNodeTable();
    if (NodePagePeer *page = Peers<OutputNodePagePeer>::get())
        page->writeNodeTable();
    // Every writer reports its failure there; the names as the operator knows them.
    const QStringList reported = SettingsSave::failures();
    for (const QString &file : reported) {
        // Made relative to the working folder so that it compares equal to the relative layout
        // file name write() may already have added; a file that failed is then listed once.
        const QString name = QDir::current().relativeFilePath(file);
        if (!failed.contains(name))
            failed.append(name);
    }
    return failed;
}

WINDOW_CONF WallStore::windowRecord(const WallConfigCodec::WallWindow &window)
{
    WINDOW_CONF rec;
    rec.nBindIp = window.bindIp;
    rec.nX = window.x;
    rec.nY = window.y;
    rec.nWidth = window.width;
    rec.nHeight = window.height;
    return rec;
}

WallConfigCodec::WallWindow WallStore::storedWindow(const WINDOW_CONF &record)
{
    return {record.nBindIp, record.nX, record.nY, record.nWidth, record.nHeight};
}

QList<WallConfigCodec::WallWindow> WallStore::loadIntoModel(const WallConfigCodec::NodeConfig &wall,
                                                            MScreenGroupManage *model)
{
    // Starts from the group's present record so its other fields survive; the window list is
    // replaced, not extended. A window without an address still gets a record, but only bound ones
    // reach addIp().
    SCREEN_MAP_CONF record = model->getGroupSpliceWallConf(wall.group);
    QList<WINDOW_CONF> windows;
    const QList<WallConfigCodec::WallWindow> parts = WallConfigCodec::readWindows(wall.windowsText, false);
    for (const WallConfigCodec::WallWindow &w : parts) {
        windows.append(windowRecord(w));
        if (!w.bindIp.isEmpty())
            model->addIp(w.bindIp);
    }
    record.nWinConfList = windows;
    model->setSpliceWallConf(wall.group, record);
    return parts;
}

void WallStore::clear()
{
    m_groups.clear();
    m_usedIds.clear();
}

void WallStore::load(const QList<WallLayoutFile::OutputGroup> &groups, int language)
{
    clear();
    for (int p = 0; p < groups.size(); ++p) {
        WallLayoutFile::OutputGroup g;
        g.index = groups.at(p).index;
        // Default names are numbered by place in the list, hence p + 1 and not g.index: a group
        // with index 5 stored first is compared with the default name for 1.
        g.name = WallLayoutFile::shownGroupName(groups.at(p).name, p + 1, language);
        // A text that does not parse is left out of the next write.
        for (const QString &text : groups.at(p).walls) {
            WallConfigCodec::NodeConfig c;
            if (!WallConfigCodec::parseNodeConfig(text, &c))
                continue;
            g.walls.append(text);
            m_usedIds.append(c.wallId);
        }
        m_groups.append(g);
    }
    // Sorted once: a large file would cost minutes otherwise.
    sortIds();
}

bool WallStore::renameGroup(int group, const QString &name)
{
    if (group < 1 || group > m_groups.size())
        return false;
    m_groups[group - 1].name = name;
    return true;
}

int WallStore::wallPosition(int group, int screenNumber) const
{
    if (group < 1 || group > m_groups.size())
        return -1;
    const QStringList &walls = m_groups.at(group - 1).walls;
    for (int i = 0; i < walls.size(); ++i) {
        WallConfigCodec::NodeConfig c;
        // When two walls share a screen number the first one is found; a text that does not parse
        // is never matched.
        if (WallConfigCodec::parseNodeConfig(walls.at(i), &c) && c.screenNumber == screenNumber)
            return i;
    }
    return -1;
}

QString WallStore::wall(int group, int screenNumber) const
{
    // An index of 0 or more also proves the group number valid, so the access below needs no range
    // check of its own.
    const int i = wallPosition(group, screenNumber);
    return i < 0 ? QString() : m_groups.at(group - 1).walls.at(i);
}

void WallStore::setWall(int group, int screenNumber, const QString &text)
{
    if (group < 1 || group > m_groups.size())
        return;
    // The text is stored unparsed and must itself carry screenNumber. Lookups read the number from
    // the text, so with a mismatch the next call for this screen would append a second wall
    // instead of replacing this one.
    const int i = wallPosition(group, screenNumber);
    QStringList &walls = m_groups[group - 1].walls;
    if (i < 0)
        walls.append(text);
    else
        walls[i] = text;
}

void WallStore::removeWall(int group, int screenNumber)
{
    const int i = wallPosition(group, screenNumber);
    if (i >= 0)
        m_groups[group - 1].walls.removeAt(i);
}

QStringList WallStore::addresses(int group, int screenNumber) const
{
    QStringList addresses;
    WallConfigCodec::NodeConfig c;
    if (WallConfigCodec::parseNodeConfig(wall(group, screenNumber), &c)) {
        for (const WallConfigCodec::WallWindow &w : qAsConst(c.windows)) {
            if (!w.bindIp.isEmpty() && !addresses.contains(w.bindIp))
                addresses.append(w.bindIp);
        }
    }
    return addresses;
}

void WallStore::sortIds()
{
    std::sort(m_usedIds.begin(), m_usedIds.end());
}

bool WallStore::claimId(int id, bool hadPrevious, int previousId)
{
    // The wall's own identifier goes first, so keeping it is no clash: with 3 and 7 in use,
    // claimId(7, true, 7) succeeds, while claimId(3, true, 7) puts 7 back and returns false. Only
    // one entry is removed, so an identifier that load() found in two walls still counts as taken.
    if (hadPrevious)
        m_usedIds.removeOne(previousId);
    if (m_usedIds.contains(id)) {
        if (hadPrevious) {
            m_usedIds.append(previousId);
            sortIds();
        }
        return false;
    }
    m_usedIds.append(id);
    // Appending breaks the ascending order that usedIds() callers are promised, so it is restored
    // after each claim.
    sortIds();
    return true;
}
