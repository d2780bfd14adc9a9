/*
 * Converts the scene tour lists between the model and delimited text in an INI array. Loading
 * takes each array entry through parseEntry and hands the scenes to the model one by one; saving
 * packs each group's list with packEntry and rewrites the whole array. The two text functions must
 * agree on field order, since fields are found by position alone. Each scene carries its own group
 * number, so loading does not depend on the order of the entries.
 */
#include "scenepollfile.h"

#include "iniarray.h"
#include "msencemanage.h"
#include "settingssave.h"

#include <QDebug>
#include <QSettings>
#include <QVector>

namespace ScenePollFile {

const char *const FileName = "config/SencePoll_Config.dat";

namespace {
const char kArray[] = "SencePollConfig";
const char kKey[] = "SenceData";

QString packedName(QString name)
{
    // Both separators are replaced, so "Hall;A#1" is stored as "Hall A 1" and cannot shift the
    // fields after it.
    name.replace(QLatin1Char('#'), QLatin1Char(' '));
    name.replace(QLatin1Char(';'), QLatin1Char(' '));
    return name;
}
} // namespace

QList<SENCE_CONF> parseEntry(const QString &value, int maxScenes, bool *more)
{
    // Cleared first, so the caller gets a definite answer even when no scene is found.
    if (more)
        *more = false;
    QList<SENCE_CONF> scenes;
    // The pieces refer into value without copying; only the name is copied, by toString below.
    const QVector<QStringRef> items = value.splitRef(QLatin1Char(';'));
    for (const QStringRef &item : items) {
        const QVector<QStringRef> fields = item.split(QLatin1Char('#'));
        // In "3#Lobby#1#Day#2#10#4;9#Hall" the first scene gets id 3, interval 10 and group 4, and
        // the second is skipped for having two fields.
        if (fields.size() < 7)
            continue;
        // Tested after the field count, so a malformed tail does not count as a further scene.
        if (maxScenes >= 0 && scenes.size() >= maxScenes) {
            if (more)
                *more = true;
            break;
        }
        SENCE_CONF scene;
        scene.id = fields.at(0).toInt();
        scene.strName = fields.at(1).toString();
        scene.CheckStatus = fields.at(2).toInt();
        scene.pollInterval = fields.at(5).toInt();
        scene.nIndexScreenGroup = fields.at(6).toInt();
        scenes.append(scene);
    }
    return scenes;
}

void read(QSettings &settings, MSenceManage &model)
{
    // One entry per group, at most the scenes a wall stores in each: the model
    // could use no more, so a longer file is not read further.
    const int maxEntries = MSenceManage::MaxGroup - MSenceManage::MinGroup + 1;
    // Both bounds are valid numbers, hence the added one.
    const int maxScenes = MSenceManage::MaxScene - MSenceManage::MinScene + 1;
    bool moreEntries = false;
    const QStringList entries = IniArray::read(settings, QLatin1String(kArray), QLatin1String(kKey), maxEntries,
                                               &moreEntries);
    int read = 0;
    int cutEntries = 0;
    for (const QString &value : entries) {
        bool moreScenes = false;
        for (const SENCE_CONF &scene : parseEntry(value, maxScenes, &moreScenes)) {
            // The group comes from the scene's last field, not from the entry's position.
            model.setPlanScene(scene.nIndexScreenGroup, scene);
            // Counts scenes handed over, including those the model may drop.
            ++read;
        }
        if (moreScenes)
            ++cutEntries;
    }
    qDebug() << "HomePageWidget::readConfg()---" << read << "tour scenes in" << entries.size() << "entries";
    if (moreEntries || cutEntries)
        qWarning() << "ScenePollFile::read---file holds more than" << maxEntries << "entries or" << maxScenes
                   << "scenes in an entry (" << cutEntries << "entries cut); the rest is not read";
}

void load(MSenceManage &model)
{
    QSettings settings(QString::fromLatin1(FileName), QSettings::IniFormat);
    read(settings, model);
}

QString packEntry(const QList<SENCE_CONF> &scenes)
{
    QStringList items;
    items.reserve(scenes.size());
    for (const SENCE_CONF &conf : scenes) {
        // Fields 3 and 4, the preset name and number, are written although parseEntry does not
        // read them; they keep the interval and group at positions 5 and 6.
        items << QString::number(conf.id) + QLatin1Char('#') + packedName(conf.strName) + QLatin1Char('#')
                     + QString::number(conf.CheckStatus) + QLatin1Char('#') + packedName(conf.strPlanGroupName)
                     + QLatin1Char('#') + QString::number(conf.nPlanGroup) + QLatin1Char('#')
                     + QString::number(conf.pollInterval) + QLatin1Char('#') + QString::number(conf.nIndexScreenGroup);
    }
    return items.join(QLatin1Char(';'));
}

bool save(const MSenceManage &model)
{
    const QMap<int, QList<SENCE_CONF>> plans = model.getPlanSceneMap();
    QStringList entries;
    // QMap iterates by ascending key, which gives the entries their group order.
    for (auto it = plans.cbegin(); it != plans.cend(); ++it) {
        const QString packed = packEntry(it.value());
        // A group without scenes packs to an empty string and gets no entry.
        if (!packed.isEmpty())
            entries << packed;
    }
    const QString path = QString::fromLatin1(FileName);
    // Has to run before the rewrite below replaces what the file holds.
    SettingsSave::keepDamagedCopy(path);
    QSettings settings(path, QSettings::IniFormat);
    IniArray::rewrite(settings, QLatin1String(kArray), QLatin1String(kKey), entries);
    return SettingsSave::finish(settings, "ScenePollFile::save");
}

} // namespace ScenePollFile
