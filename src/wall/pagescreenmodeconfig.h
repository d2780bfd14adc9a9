#ifndef PAGESCREENMODECONFIG_H
#define PAGESCREENMODECONFIG_H

// The wall arrays of the screen-mode file (ScreenModeFile, which knows where it is):
// one grammar for the writer (MScreenGroupManage::saveScreenModeConfig) and the
// readers at start and after a settings import.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "screenmodefile.h"
#include "wallrecords.h"

class QSettings;
class MScreenGroupManage;

namespace PageScreenModeConfig {

extern const char *const ScreenModeArray; // "ScreenMode" / "screenModeData"
extern const char *const ScreenModeKey;
extern const char *const SplitWindowModeArray; // "SplitWindowMode" / "splitWindowModeData"
extern const char *const SplitWindowModeKey;
extern const char *const SpliceWallArray; // "spliceWallConfig" / "spliceWallData"
extern const char *const SpliceWallKey;

// One "group,key,text" item of a mode entry.
struct ModeItem
{
    int group = 0;
    int key = 0;
    QString text;
};

// The stored part of a wall record; the rest keeps what the group already has.
struct SpliceWallEntry
{
    int group = 0;
    int screenGroupType = 0;
    int nSpliceWidth = 0;
    int nSpliceHeight = 0;
    int nSpliceUuid = 0;
    QString nBindIp;
    QStringList bindIpList;
    QString strBindName;
    QString layout;
    QStringList allBindIpList;

    void applyTo(SCREEN_MAP_CONF &conf) const;
};

// "%1,%2,%3;" per key in ascending order; "" for an empty map (no entry).
QString formatModeEntry(int group, const QMap<int, QString> &modes);
// Items of one entry; the text after the last ";" is dropped, items with fewer
// than three fields are skipped, non-numbers read as 0.
QList<ModeItem> parseModeEntry(const QString &value);

// "%1,%2" with the nine "#" fields of the wall record; "" when the group gets
// no entry (no non-empty bound address, or no per-screen address list).
QString formatSpliceWallEntry(int group, const SCREEN_MAP_CONF &conf);
// False for an entry that does not split into exactly two parts at "," or
// whose record has fewer than nine "#" fields.
bool parseSpliceWallEntry(const QString &value, SpliceWallEntry *entry);

// The named layouts of the home page's layout buttons, in button order: arrays
// "SplitWindowModeLayoutName" ("LayoutName") and "SplitWindowModeLayout" ("LayoutMode").
struct Layouts
{
    QStringList names;
    QStringList modes;
};
Layouts readLayouts();
// Rewrites the two layout arrays; the rest of the file stays. False when the file
// could not be written (logged with who).
bool writeLayouts(const QStringList &names, const QStringList &modes, const char *who);

// Rewrites the three wall arrays from the groups, in ascending group number;
// other arrays of the file stay untouched.
void write(QSettings &settings, const QMap<int, SCREEN_GROUP_CONF> &groups);

// Reads the three wall arrays into the model: screen modes, split-window
// modes, then (after emptying the address list) the wall records and their
// bound addresses. Out-of-range numbers are dropped by the model.
void apply(QSettings &settings, MScreenGroupManage &model);

} // namespace PageScreenModeConfig

#endif // PAGESCREENMODECONFIG_H
