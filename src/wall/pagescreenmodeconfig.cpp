/*
 * Converts the screen modes, split-window modes and splice wall of each group to single-line text
 * entries in ini arrays and back. write() formats all groups first and then rewrites the three
 * arrays; apply() reads them, parses each entry and hands the results to the model through its
 * setters. The group number is part of the entry text, so an entry's position in the array has no
 * meaning. Values that could contain a separator go through IniArray::protectSeparators() before
 * they are joined. Separately, readLayouts() and writeLayouts() keep two lists of layout names and
 * modes in the file at ScreenModeFile::path().
 */
#include "pagescreenmodeconfig.h"

#include <QDebug>
#include <QSettings>

#include "iniarray.h"
#include "mscreengroupmanage.h"
#include "settingssave.h"

namespace PageScreenModeConfig {

// These names are the file format: with one of them changed, entries saved under the old name are
// no longer found.
const char *const ScreenModeArray = "ScreenMode";
const char *const ScreenModeKey = "screenModeData";
const char *const SplitWindowModeArray = "SplitWindowMode";
const char *const SplitWindowModeKey = "splitWindowModeData";
const char *const SpliceWallArray = "spliceWallConfig";
const char *const SpliceWallKey = "spliceWallData";

namespace {
const char kLayoutNameArray[] = "SplitWindowModeLayoutName";
const char kLayoutNameKey[] = "LayoutName";
const char kLayoutArray[] = "SplitWindowModeLayout";
const char kLayoutKey[] = "LayoutMode";
} // namespace

Layouts readLayouts()
{
    QSettings settings(ScreenModeFile::path(), QSettings::IniFormat);
    Layouts layouts;
    // The two arrays are read independently and nothing here pairs them, so a caller must not
    // assume that the lists have equal length.
    layouts.names = IniArray::read(settings, QLatin1String(kLayoutNameArray), QLatin1String(kLayoutNameKey));
    layouts.modes = IniArray::read(settings, QLatin1String(kLayoutArray), QLatin1String(kLayoutKey));
    return layouts;
}

bool writeLayouts(const QStringList &names, const QStringList &modes, const char *who)
{
    const QString path = ScreenModeFile::path();
    // Has to come before the arrays are rewritten below, while the file still has its previous
    // content.
    SettingsSave::keepDamagedCopy(path);
    QSettings settings(path, QSettings::IniFormat);
    IniArray::rewrite(settings, QLatin1String(kLayoutNameArray), QLatin1String(kLayoutNameKey), names);
    IniArray::rewrite(settings, QLatin1String(kLayoutArray), QLatin1String(kLayoutKey), modes);
    return SettingsSave::finish(settings, who);
}

namespace {

// Split keeping empty parts and drop the text after the last separator.
QStringList splitDroppingLast(const QString &text, QChar sep)
{
    // The formatters end each part with a separator, so "a;b;" splits into "a", "b" and an empty
    // rest, which is dropped. Empty text gives an empty list. split() returns at least one part
    // here, so removeLast() has something to remove.
    QStringList parts = text.split(sep);
    parts.removeLast();
    return parts;
}

} // namespace

void SpliceWallEntry::applyTo(SCREEN_MAP_CONF &conf) const
{
    // Only the saved fields are overwritten; whatever else conf holds stays. The entry's group is
    // not copied, as the caller uses it to choose the record.
    conf.screenGroupType = screenGroupType;
    conf.nSpliceWidth = nSpliceWidth;
    conf.nSpliceHeight = nSpliceHeight;
    conf.nSpliceUuid = nSpliceUuid;
    conf.nBindIp = nBindIp;
    conf.bindIpList = bindIpList;
    conf.strBindName = strBindName;
    conf.layout = layout;
    conf.allBindIpList = allBindIpList;
}

QString formatModeEntry(int group, const QMap<int, QString> &modes)
{
    QString value;
    // Group 2 with the modes 1 -> "4" and 3 -> "9" becomes "2,1,4;2,3,9;". An empty map gives an
    // empty string, which write() leaves out.
    for (auto it = modes.constBegin(); it != modes.constEnd(); ++it) {
        value += QString::number(group) + QLatin1Char(',') + QString::number(it.key()) + QLatin1Char(',')
                 + IniArray::protectSeparators(it.value()) + QLatin1Char(';');
    }
    return value;
}

QList<ModeItem> parseModeEntry(const QString &value)
{
    QList<ModeItem> items;
    const QStringList pieces = splitDroppingLast(value, QLatin1Char(';'));
    for (const QString &piece : pieces) {
        const QStringList fields = piece.split(QLatin1Char(','));
        // Incomplete pieces are skipped without giving up the rest of the entry. Fields after the
        // third are ignored, and a number that cannot be read becomes 0.
        if (fields.size() < 3)
            continue;
        ModeItem item;
        item.group = fields.at(0).toInt();
        item.key = fields.at(1).toInt();
        item.text = fields.at(2);
        items << item;
    }
    return items;
}

QString formatSpliceWallEntry(int group, const SCREEN_MAP_CONF &conf)
{
    QString boundList;
    for (const QString &ip : conf.bindIpList) {
        // Empty bound addresses are left out, whereas the loop over allBindIpList below keeps
        // them: there the place in the list counts, as the columns of a layout are taken from its
        // front.
        if (!ip.isEmpty())
            boundList += IniArray::protectSeparators(ip) + QLatin1Char('$');
    }
    // A wall without bound addresses or without a screen list is not saved; the empty result tells
    // write() to skip it.
    if (boundList.isEmpty() || conf.allBindIpList.isEmpty())
        return QString();

    QString screenList;
    for (const QString &ip : conf.allBindIpList)
        screenList += IniArray::protectSeparators(ip) + QLatin1Char('$');

    // The order is fixed, since parseSpliceWallEntry() reads by index. With A and B as addresses,
    // group 3 could give "3,1#3840#1080#7#A#A$B$#hall#1x2#A$B$".
    const QStringList fields = {
        QString::number(conf.screenGroupType),
        QString::number(conf.nSpliceWidth),
        QString::number(conf.nSpliceHeight),
        QString::number(conf.nSpliceUuid),
        IniArray::protectSeparators(conf.nBindIp),
        boundList,
        IniArray::protectSeparators(conf.strBindName),
        IniArray::protectSeparators(conf.layout),
        screenList,
    };
    return QString::number(group) + QLatin1Char(',') + fields.join(QLatin1Char('#'));
}

bool parseSpliceWallEntry(const QString &value, SpliceWallEntry *entry)
{
    const QStringList parts = value.split(QLatin1Char(','));
    // Exactly one comma is allowed, the one after the group number, which is why the texts need
    // their separators protected when saved. Both checks come before the first assignment, so a
    // rejected value leaves the entry untouched.
    if (parts.size() != 2)
        return false;
    const QStringList fields = parts.at(1).split(QLatin1Char('#'));
    // Fields after the ninth are ignored.
    if (fields.size() < 9)
        return false;
    entry->group = parts.at(0).toInt();
    entry->screenGroupType = fields.at(0).toInt();
    entry->nSpliceWidth = fields.at(1).toInt();
    entry->nSpliceHeight = fields.at(2).toInt();
    entry->nSpliceUuid = fields.at(3).toInt();
    entry->nBindIp = fields.at(4);
    entry->bindIpList = splitDroppingLast(fields.at(5), QLatin1Char('$'));
    entry->strBindName = fields.at(6);
    entry->layout = fields.at(7);
    entry->allBindIpList = splitDroppingLast(fields.at(8), QLatin1Char('$'));
    return true;
}

void write(QSettings &settings, const QMap<int, SCREEN_GROUP_CONF> &groups)
{
    QStringList screenModes;
    QStringList splitModes;
    QStringList walls;
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
        const int group = it.key();
        const SCREEN_GROUP_CONF &conf = it.value();
        const QString screenMode = formatModeEntry(group, conf.screenModeMap);
        if (!screenMode.isEmpty())
            screenModes << screenMode;
        const QString splitMode = formatModeEntry(group, conf.splitWindowModeMap);
        if (!splitMode.isEmpty())
            splitModes << splitMode;
        const QString wall = formatSpliceWallEntry(group, conf.spliceWallConf);
        if (!wall.isEmpty())
            walls << wall;
    }
    // All three arrays are rewritten even when a list is empty. Syncing the settings and checking
    // their status is left to the caller.
    IniArray::rewrite(settings, QLatin1String(ScreenModeArray), QLatin1String(ScreenModeKey), screenModes);
    IniArray::rewrite(settings, QLatin1String(SplitWindowModeArray), QLatin1String(SplitWindowModeKey), splitModes);
    IniArray::rewrite(settings, QLatin1String(SpliceWallArray), QLatin1String(SpliceWallKey), walls);
}

void apply(QSettings &settings, MScreenGroupManage &model)
{
    const QStringList screenModes = IniArray::read(settings, QLatin1String(ScreenModeArray),
                                                   QLatin1String(ScreenModeKey));
    for (const QString &value : screenModes) {
        for (const ModeItem &item : parseModeEntry(value)) {
            qDebug() << "PageScreenModeConfig::apply()---groupIndex = " << item.group << "pageIndex = " << item.key
                     << "modeIndex = " << item.text;
            // Modes are set one by one over those in the model; a page that the file does not
            // mention is not reset here.
            model.setScreenMode(item.group, item.key, item.text);
        }
    }

    const QStringList splitModes = IniArray::read(settings, QLatin1String(SplitWindowModeArray),
                                                  QLatin1String(SplitWindowModeKey));
    for (const QString &value : splitModes) {
        for (const ModeItem &item : parseModeEntry(value)) {
            qDebug() << "PageScreenModeConfig::apply()---split groupIndex = " << item.group
                     << "pageIndex = " << item.key << "modeIndex = " << item.text;
            model.setSplitWindowMode(item.group, item.key, item.text);
        }
    }

    // Cleared once, ahead of the loop, because the addresses of all walls are gathered in this one
    // list. If the file holds no wall entries, it stays empty.
    model.clearIpList();
    const QStringList walls = IniArray::read(settings, QLatin1String(SpliceWallArray), QLatin1String(SpliceWallKey));
    for (const QString &value : walls) {
        SpliceWallEntry entry;
        // One unreadable wall is skipped and the others still load.
        if (!parseSpliceWallEntry(value, &entry)) {
            qDebug() << "PageScreenModeConfig::apply()---skipped wall entry" << value;
            continue;
        }
        // Starts from the model's current record, so that the fields the file does not store
        // survive the update.
        SCREEN_MAP_CONF conf = model.getGroupSpliceWallConf(entry.group);
        entry.applyTo(conf);
        model.setSpliceWallConf(entry.group, conf);
        // Only bound addresses enter the model's list; those that appear just in allBindIpList do
        // not.
        for (const QString &ip : qAsConst(entry.bindIpList))
            model.addIp(ip);
    }
}

} // namespace PageScreenModeConfig
