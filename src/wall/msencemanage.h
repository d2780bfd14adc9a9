#ifndef MSENCEMANAGE_H
#define MSENCEMANAGE_H

#include <QList>
#include <QMap>
#include <QObject>

#include "wallrecords.h"

// The client's knowledge of the scenes of each output group: the scene list,
// the scene-tour list and the preset-group list, the device-side tour state
// and the scene numbers the devices reported. Groups 1..34, scenes 1..128.
class MSenceManage : public QObject
{
    Q_OBJECT

public:
    static MSenceManage *getInstance();
    // Tests: deletes the instance; the next getInstance() builds a fresh one.
    static void resetInstance();
    ~MSenceManage() override;

    static constexpr int MinGroup = 1;
    static constexpr int MaxGroup = 34;
    static constexpr int MinScene = 1;
    static constexpr int MaxScene = 128;

    // Add, or replace in place the entry with the same number.
    void setScene(int group, const SENCE_CONF &scene);
    void setPlanScene(int group, const SENCE_CONF &scene);
    void setPreviewScene(int group, const SENCE_CONF &scene);

    // Searches groups 1..8; with the number in several groups the highest wins.
    SENCE_CONF getScene(int id) const;
    SENCE_CONF getPlanScene(int id) const;
    SENCE_CONF getPreviewScene(int id) const;

    QList<SENCE_CONF> getScenes(int group) const;
    QList<SENCE_CONF> getPlanScenes(int group) const;
    QMap<int, QList<SENCE_CONF>> getPlanSceneMap() const;
    QMap<int, QList<SENCE_CONF>> getPreviewSceneMap() const;

    // Lowest group 1..8 holding the number in its scene list; 0 if none.
    int getSceneGroup(int id) const;
    QList<int> getUsedSceneIds() const;

    // Remove the number from the lists of groups 1..8.
    void delScene(int id);
    void delPlanScene(int id);
    void delPreviewScene(int id);

    void clearScenes(int group);
    void clearPlanScenes(int group);
    void clearPreviewScenes(int group);

    void setDeviceSceneId(int group, int id);
    QList<int> getDeviceSceneIds(int group) const;
    void clearDeviceSceneIds(int group);

    void setGroupPolling(int group, bool polling);
    bool isGroupPolling(int group) const;
    void setPollInterval(int group, int seconds);
    void setPlanPolling(int group, bool on);
    void setPlanPollInterval(int group, int id, int seconds);
    // No preset-group tour runs in the client: always empty, and the two
    // operations below have nothing to act on.
    QList<SENCE_CONF> getPlanPollList(int group) const;
    void clearPlanPollList(int group);
    void stopPlanPollTimer(int group);

    // config/PreviewSence_Config.dat
    static QString previewConfigFilePath();
    // True when the file was written.
    bool savePreviewSceneConfig();
    // Replaces the preset-group lists by the file's (so the next save writes back what
    // was read) and updates the same scenes in the scene and scene-tour lists.
    void readPreviewSceneConfig();

protected:
    // The program uses getInstance; a fresh model serves tests.
    MSenceManage();

private:
    using SceneMap = QMap<int, QList<SENCE_CONF>>;

    static bool isGroupNumber(int group) { return group >= MinGroup && group <= MaxGroup; }
    static bool isSceneNumber(int id) { return id >= MinScene && id <= MaxScene; }
    static void putScene(SceneMap &map, int group, const SENCE_CONF &scene);
    static SENCE_CONF findScene(const SceneMap &map, int id);
    static void removeScene(SceneMap &map, int id);

    SceneMap sceneMap;
    SceneMap planSceneMap;
    SceneMap previewSceneMap;
    QMap<int, int> pollIntervalMap;
    QMap<int, QMap<int, int>> planPollIntervalMap;
    QMap<int, bool> pollingMap;
    QMap<int, bool> planPollingMap;
    QMap<int, QList<int>> deviceSceneIdMap;
};

#endif // MSENCEMANAGE_H
