/*
 * Keeps scene records per output group in three parallel maps (plain, plan and preview), together
 * with device scene ids and polling settings, behind one shared instance. The public setters,
 * getters and deleters of the three maps go through the same static helpers, which check numbers
 * and hold an id at most once per group. Only the preview map is written to disk, yet reading that
 * file back feeds all three maps. A new instance starts without scenes, so
 * readPreviewSceneConfig() has to run before the first savePreviewSceneConfig(), which replaces
 * the whole file.
 */
#include "msencemanage.h"

#include "settingssave.h"

#include <QDebug>
#include <QMutex>
#include <QSettings>

#include <cstdlib>

#include "iniarray.h"

namespace {

MSenceManage *s_instance = nullptr;

// Resets the pointer as well, so a second call deletes null, which does nothing, and a later
// getInstance() builds a new object.
void deleteInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

// The initialiser is there for its side effect: it registers the clean-up during static
// initialisation, and the stored result is not read.
[[maybe_unused]] const int s_exitHandler = std::atexit(deleteInstance);

const QString kFileName = QStringLiteral("config/PreviewSence_Config.dat");
const QString kArray = QStringLiteral("SenceConfig");
const QString kKey = QStringLiteral("SenceData");

// Only the first eight groups take part in look-ups and deletions by number.
constexpr int kSearchedGroups = 8;

} // namespace

// Pointers obtained earlier from getInstance() dangle after this call; fetch the instance again.
void MSenceManage::resetInstance()
{
    deleteInstance();
}

MSenceManage *MSenceManage::getInstance()
{
    static QMutex mutex;
    if (!s_instance) {
        QMutexLocker locker(&mutex);
        if (!s_instance)
            s_instance = new MSenceManage;
    }
    return s_instance;
}

MSenceManage::MSenceManage()
    : QObject(nullptr)
{
    // Gives groups 1 to 8 a polling interval of 5 seconds with polling off.
    for (int group = 1; group <= 8; ++group) {
        pollIntervalMap.insert(group, 5);
        pollingMap.insert(group, false);
    }
}

MSenceManage::~MSenceManage() = default;

// Inserts or replaces by id: a known id is overwritten in place and keeps its position, a new one
// goes to the end. Uniqueness holds within one group only, so the same id can stand in two groups.
void MSenceManage::putScene(SceneMap &map, int group, const SENCE_CONF &scene)
{
    // Checked before map[group], which would otherwise create an empty list for a rejected number.
    if (!isGroupNumber(group) || !isSceneNumber(scene.id))
        return;
    QList<SENCE_CONF> &list = map[group];
    for (SENCE_CONF &entry : list) {
        if (entry.id == scene.id) {
            entry = scene;
            return;
        }
    }
    list.append(scene);
}

// Returns a default-constructed record when the id is invalid or not found, so callers get no
// separate failure signal.
SENCE_CONF MSenceManage::findScene(const SceneMap &map, int id)
{
    SENCE_CONF result;
    if (!isSceneNumber(id))
        return result;
    for (int group = 1; group <= kSearchedGroups; ++group) {
        const auto it = map.constFind(group);
        if (it == map.constEnd())
            continue;
        for (const SENCE_CONF &scene : it.value()) {
            if (scene.id == id) {
                result = scene;
                // Leaves only the inner loop, so a match in a higher group replaces this one: with
                // id 7 in groups 2 and 5, the record of group 5 is returned.
                break;
            }
        }
    }
    return result;
}

void MSenceManage::removeScene(SceneMap &map, int id)
{
    if (!isSceneNumber(id))
        return;
    for (int group = 1; group <= kSearchedGroups; ++group) {
        auto it = map.find(group);
        if (it == map.end())
            continue;
        QList<SENCE_CONF> &list = it.value();
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i).id == id) {
                list.removeAt(i);
                // One removal per group is enough because putScene() keeps ids unique there; the
                // outer loop goes on and removes the id from the other groups too.
                break;
            }
        }
    }
}

void MSenceManage::setScene(int group, const SENCE_CONF &scene)
{
    putScene(sceneMap, group, scene);
}

void MSenceManage::setPlanScene(int group, const SENCE_CONF &scene)
{
    putScene(planSceneMap, group, scene);
}

void MSenceManage::setPreviewScene(int group, const SENCE_CONF &scene)
{
    putScene(previewSceneMap, group, scene);
}

SENCE_CONF MSenceManage::getScene(int id) const
{
    return findScene(sceneMap, id);
}

SENCE_CONF MSenceManage::getPlanScene(int id) const
{
    return findScene(planSceneMap, id);
}

SENCE_CONF MSenceManage::getPreviewScene(int id) const
{
    return findScene(previewSceneMap, id);
}

QList<SENCE_CONF> MSenceManage::getScenes(int group) const
{
    return isGroupNumber(group) ? sceneMap.value(group) : QList<SENCE_CONF>();
}

QList<SENCE_CONF> MSenceManage::getPlanScenes(int group) const
{
    return isGroupNumber(group) ? planSceneMap.value(group) : QList<SENCE_CONF>();
}

QMap<int, QList<SENCE_CONF>> MSenceManage::getPlanSceneMap() const
{
    return planSceneMap;
}

QMap<int, QList<SENCE_CONF>> MSenceManage::getPreviewSceneMap() const
{
    return previewSceneMap;
}

// Stops at the lowest group holding the id and looks at the plain scenes only; 0 means not found.
int MSenceManage::getSceneGroup(int id) const
{
    for (int group = 1; group <= kSearchedGroups; ++group) {
        for (const SENCE_CONF &scene : sceneMap.value(group)) {
            if (scene.id == id)
                return group;
        }
    }
    return 0;
}

// An id present in two groups is listed twice, in group order.
QList<int> MSenceManage::getUsedSceneIds() const
{
    QList<int> ids;
    for (int group = 1; group <= kSearchedGroups; ++group) {
        for (const SENCE_CONF &scene : sceneMap.value(group))
            ids << scene.id;
    }
    return ids;
}

void MSenceManage::delScene(int id)
{
    removeScene(sceneMap, id);
}

void MSenceManage::delPlanScene(int id)
{
    removeScene(planSceneMap, id);
}

void MSenceManage::delPreviewScene(int id)
{
    removeScene(previewSceneMap, id);
}

void MSenceManage::clearScenes(int group)
{
    // find() rather than operator[], so clearing an absent group adds no entry. A cleared group
    // keeps its key with an empty list.
    auto it = sceneMap.find(group);
    if (isGroupNumber(group) && it != sceneMap.end())
        it.value().clear();
}

void MSenceManage::clearPlanScenes(int group)
{
    auto it = planSceneMap.find(group);
    if (isGroupNumber(group) && it != planSceneMap.end())
        it.value().clear();
}

void MSenceManage::clearPreviewScenes(int group)
{
    auto it = previewSceneMap.find(group);
    if (isGroupNumber(group) && it != previewSceneMap.end())
        it.value().clear();
}

// Collects ids in order of first arrival; a repeated id is ignored.
void MSenceManage::setDeviceSceneId(int group, int id)
{
    if (!isGroupNumber(group) || !isSceneNumber(id))
        return;
    QList<int> &ids = deviceSceneIdMap[group];
    if (!ids.contains(id))
        ids.append(id);
}

QList<int> MSenceManage::getDeviceSceneIds(int group) const
{
    return isGroupNumber(group) ? deviceSceneIdMap.value(group) : QList<int>();
}

void MSenceManage::clearDeviceSceneIds(int group)
{
    auto it = deviceSceneIdMap.find(group);
    if (isGroupNumber(group) && it != deviceSceneIdMap.end())
        it.value().clear();
}

// Only records the flag; no timer is started or stopped here.
void MSenceManage::setGroupPolling(int group, bool polling)
{
    if (isGroupNumber(group))
        pollingMap.insert(group, polling);
}

bool MSenceManage::isGroupPolling(int group) const
{
    return isGroupNumber(group) && pollingMap.value(group, false);
}

void MSenceManage::setPollInterval(int group, int seconds)
{
    if (isGroupNumber(group))
        pollIntervalMap.insert(group, seconds);
}

void MSenceManage::setPlanPolling(int group, bool on)
{
    if (isGroupNumber(group))
        planPollingMap.insert(group, on);
}

void MSenceManage::setPlanPollInterval(int group, int id, int seconds)
{
    // The interval is stored per group and scene id; operator[] creates the group's inner map on
    // first use.
    if (isGroupNumber(group) && isSceneNumber(id))
        planPollIntervalMap[group].insert(id, seconds);
}

QList<SENCE_CONF> MSenceManage::getPlanPollList(int group) const
{
    return QList<SENCE_CONF>();
}

void MSenceManage::clearPlanPollList(int group) { }

void MSenceManage::stopPlanPollTimer(int group) { }

// Writes one string per scene as group$id$items, with the items joined by '#': scene 12 of group 3
// with items a and b becomes "3$12$a#b".
bool MSenceManage::savePreviewSceneConfig()
{
    QStringList values;
    for (auto it = previewSceneMap.constBegin(); it != previewSceneMap.constEnd(); ++it) {
        for (const SENCE_CONF &scene : it.value()) {
            QStringList items;
            // Each item is treated before the join, because afterwards a '#' inside an item could
            // not be told from a separator.
            for (const QString &item : scene.previewList)
                items << IniArray::protectSeparators(item);
            const QString joined = items.join(QLatin1Char('#'));
            // Scenes without preview content are not written, so they are absent from the preview
            // map after the next read.
            if (joined.isEmpty())
                continue;
            values << QString::number(it.key()) + QLatin1Char('$') + QString::number(scene.id) + QLatin1Char('$')
                          + joined;
        }
    }

    // Has to come before the clear and rewrite below, which replace the previous content.
    SettingsSave::keepDamagedCopy(kFileName);
    QSettings settings(kFileName, QSettings::IniFormat);
    // The file holds this one array only.
    settings.clear();
    IniArray::rewrite(settings, kArray, kKey, values);
    return SettingsSave::finish(settings, "MSenceManage::savePreviewSceneConfig");
}

QString MSenceManage::previewConfigFilePath()
{
    return kFileName;
}

// Rebuilds the preview map from the file, while the plain and plan maps are merged: their scenes
// with a matching group and id are replaced, the others stay.
void MSenceManage::readPreviewSceneConfig()
{
    QSettings settings(kFileName, QSettings::IniFormat);
    const QStringList values = IniArray::read(settings, kArray, kKey);
    // Every save rewrites the file from these lists: left empty, the first save after
    // a start (or an import) wiped what the file held.
    const SceneMap before = previewSceneMap;
    previewSceneMap.clear();
    for (const QString &value : values) {
        const QStringList pieces = value.split(QLatin1Char('$'));
        // Needs group, id and items; a shorter value is logged and skipped without ending the
        // read.
        if (pieces.size() < 3) {
            qDebug() << "MSenceManage::readPreviewSceneConfig---skipped" << value;
            continue;
        }
        // toInt() yields 0 for text that is not a number; the setters below drop a record whose
        // group or id fails their check.
        const int group = pieces.at(0).toInt();
        const int id = pieces.at(1).toInt();
        // Starts from the record held before the clear, so fields the file does not carry survive
        // a re-read. For an unknown id this is a default record, hence the id is set explicitly
        // next.
        SENCE_CONF scene = findScene(before, id);
        scene.id = id;
        scene.previewList = pieces.at(2).split(QLatin1Char('#'));
        scene.nIndexScreenGroup = group;
        setScene(group, scene);
        setPlanScene(group, scene);
        setPreviewScene(group, scene);
    }
}
