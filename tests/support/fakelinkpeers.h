/*
 * Lets a test run the device link without its pages and see afterwards what the link asked of
 * them. The fakes share one FakePeerLog: calls that ask a page to do something append a name and
 * arguments, while the const getters answer from public fields and leave no entry. A test sets
 * those fields first, drives the link, then reads the log and the lists of captured records.
 * FakeLinkPeers owns the log and the fakes and ties their registration to its own lifetime.
 */
#ifndef FAKELINKPEERS_H
#define FAKELINKPEERS_H

#include "linkpeers.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// Recording stand-ins for the pages the device link calls. FakeLinkPeers registers
// all of them on construction and withdraws them on destruction; every call lands
// in one shared log, in call order, as "peer.method".
struct PeerCall
{
    QString name; // "input.refreshInputNodeInfo", "console.refreshInputTree", ...
    QVariantList args;
};

// Keeps calls in order across the fakes, so a test can check that a call on one page came before a
// call on another. clear() empties this log alone; the record lists and maps inside the fakes keep
// their contents.
class FakePeerLog
{
public:
    QList<PeerCall> calls;
    void add(const QString &name, const QVariantList &args = {}) { calls.append({name, args}); }
    QStringList names() const;
    int count(const QString &name) const;
    QList<PeerCall> named(const QString &name) const;
    void clear() { calls.clear(); }
};

// The home page as plain fields: the link reads visibility, notice parent and group from here, and
// its requests go to the log. setTopToolbarEnabled() and setSceneControlsDisabled() change no
// field, so their effect shows in the log arguments.
class FakeConsolePeer : public LinkConsolePeer
{
public:
    explicit FakeConsolePeer(FakePeerLog *log)
        : m_log(log)
    {
    }
    bool homePageVisible = false;
    QWidget *parentWidget = nullptr;
    int groupIndex = 1;
    int sceneRow = -1; // what selectSceneRow answers

    bool isHomePageVisible() const override { return homePageVisible; }
    QWidget *noticeParent() const override { return parentWidget; }
    int currentGroupIndex() const override { return groupIndex; }
    void refreshInputTree() override { m_log->add(QStringLiteral("console.refreshInputTree")); }
    void addSceneItem(int id, const QString &name) override
    {
        m_log->add(QStringLiteral("console.addSceneItem"), {id, name});
    }
    // Logs the request before answering with the preset sceneRow; the id has no influence on the
    // answer.
    int selectSceneRow(int id) override
    {
        m_log->add(QStringLiteral("console.selectSceneRow"), {id});
        return sceneRow;
    }
    void setSceneControlsDisabled(bool disabled) override
    {
        m_log->add(QStringLiteral("console.setSceneControlsDisabled"), {disabled});
    }
    void sceneNamesReceived(int group) override { m_log->add(QStringLiteral("console.sceneNamesReceived"), {group}); }
    void setTopToolbarEnabled(bool enabled) override
    {
        m_log->add(QStringLiteral("console.setTopToolbarEnabled"), {enabled});
    }

private:
    FakePeerLog *m_log;
};

class FakeWallEditorPeer : public LinkWallEditorPeer
{
public:
    explicit FakeWallEditorPeer(FakePeerLog *log)
        : m_log(log)
    {
    }
    // The row is logged as one argument holding the whole string list, so args has size 1 however
    // many columns the row has.
    void setOutputNodeRow(const QStringList &row) override
    {
        m_log->add(QStringLiteral("editor.setOutputNodeRow"), {row});
    }

private:
    FakePeerLog *m_log;
};

// Records what the link sends to the input page. Strings and numbers go into the log arguments;
// the configuration structs are kept whole in the lists below, in arrival order.
class FakeInputPagePeer : public LinkInputPagePeer
{
public:
    explicit FakeInputPagePeer(FakePeerLog *log)
        : m_log(log)
    {
    }
    // Struct and kind together. The log entry carries the kind alone, so entry n here pairs with
    // the nth "input.setInputAdvancedInfo" call as long as neither the log nor this list has been
    // cleared.
    QList<QPair<NODE_PARAM_CONF, int>> advanced;
    QList<NODE_MEDIA_CONF> audio;
    QList<NODE_MEDIA_CONF> encode;

    void refreshInputNodeInfo(const QStringList &row) override
    {
        m_log->add(QStringLiteral("input.refreshInputNodeInfo"), {row});
    }
    void checkRepeatIp() override { m_log->add(QStringLiteral("input.checkRepeatIp")); }
    void setInputNodeListOrder() override { m_log->add(QStringLiteral("input.setInputNodeListOrder")); }
    void setInputAdvancedInfo(NODE_PARAM_CONF conf, int kind) override
    {
        advanced.append({conf, kind});
        m_log->add(QStringLiteral("input.setInputAdvancedInfo"), {kind});
    }
    // The log entry has no arguments; it marks the position in the call order, and the values are
    // found in audio.
    void setInputAudioInfo(NODE_MEDIA_CONF conf) override
    {
        audio.append(conf);
        m_log->add(QStringLiteral("input.setInputAudioInfo"));
    }
    void setInputAddressInfo(const QStringList &info) override
    {
        m_log->add(QStringLiteral("input.setInputAddressInfo"), {info});
    }
    void setInputEncodeInfo(NODE_MEDIA_CONF conf) override
    {
        encode.append(conf);
        m_log->add(QStringLiteral("input.setInputEncodeInfo"));
    }
    void setInputDeviceMsg(const QString &location) override
    {
        m_log->add(QStringLiteral("input.setInputDeviceMsg"), {location});
    }
    void setInputNodeState(const QString &ip, const QString &state) override
    {
        m_log->add(QStringLiteral("input.setInputNodeState"), {ip, state});
    }

private:
    FakePeerLog *m_log;
};

// Output side of the same scheme, with "output." names in the log and decode in place of encode.
// The two pages hold separate lists, so a record sent to the wrong page shows up in the wrong
// fake.
class FakeOutputPagePeer : public LinkOutputPagePeer
{
public:
    explicit FakeOutputPagePeer(FakePeerLog *log)
        : m_log(log)
    {
    }
    QList<QPair<NODE_PARAM_CONF, int>> advanced;
    QList<NODE_MEDIA_CONF> audio;
    QList<NODE_MEDIA_CONF> decode;

    void refreshOutputNodeInfo(const QStringList &row) override
    {
        m_log->add(QStringLiteral("output.refreshOutputNodeInfo"), {row});
    }
    void checkRepeatIp() override { m_log->add(QStringLiteral("output.checkRepeatIp")); }
    void setOutputAdvancedInfo(NODE_PARAM_CONF conf, int kind) override
    {
        advanced.append({conf, kind});
        m_log->add(QStringLiteral("output.setOutputAdvancedInfo"), {kind});
    }
    void setOutputAudioInfo(NODE_MEDIA_CONF conf) override
    {
        audio.append(conf);
        m_log->add(QStringLiteral("output.setOutputAudioInfo"));
    }
    void setOutputAddressInfo(const QStringList &info) override
    {
        m_log->add(QStringLiteral("output.setOutputAddressInfo"), {info});
    }
    void setOutputDecodeInfo(NODE_MEDIA_CONF conf) override
    {
        decode.append(conf);
        m_log->add(QStringLiteral("output.setOutputDecodeInfo"));
    }
    void setOutputScodeInfo(const QString &wallId) override
    {
        m_log->add(QStringLiteral("output.setOutputScodeInfo"), {wallId});
    }
    void setOutputDeviceMsg(const QString &location) override
    {
        m_log->add(QStringLiteral("output.setOutputDeviceMsg"), {location});
    }
    void setOutputNodeState(const QString &ip, const QString &state) override
    {
        m_log->add(QStringLiteral("output.setOutputNodeState"), {ip, state});
    }

private:
    FakePeerLog *m_log;
};

// The wall as the link sees it: maps filled by the test answer the getters, and changes requested
// by the link are logged. Reported windows and the polling state are stored as well.
class FakeWallPeer : public LinkWallPeer
{
public:
    explicit FakeWallPeer(FakePeerLog *log)
        : m_log(log)
    {
    }
    QList<QPair<int, WINDOW_CONF>> windows;
    QMap<int, int> sceneGroups; // scene number -> group (0 when absent)
    QMap<int, SENCE_CONF> planScenes;
    QMap<int, bool> polling;

    // Every reported window, in report order; keptLimit caps what a call keeps.
    int keptLimit = kWallWindowPoolSize;
    // Appends to windows without removing earlier entries, so repeated reports for one group add
    // up. With keptLimit 2 and five reported windows, the first two are appended, the log
    // arguments end with 5, and 2 is returned.
    int replaceReportedWindows(int group, const QString &decoder, const QList<WINDOW_CONF> &reported) override
    {
        const int kept = qMin(keptLimit, reported.size());
        for (int i = 0; i < kept; ++i)
            windows.append({group, reported.at(i)});
        // Logs the number reported, not the number kept, so a test can tell the two apart.
        m_log->add(QStringLiteral("wall.replaceReportedWindows"), {group, decoder, reported.size()});
        return kept;
    }
    void openWindows2() override { m_log->add(QStringLiteral("wall.openWindows2")); }
    void clearWindow() override { m_log->add(QStringLiteral("wall.clearWindow")); }
    void getWindows() override { m_log->add(QStringLiteral("wall.getWindows")); }
    void setWallViewEnabled(bool enabled) override { m_log->add(QStringLiteral("wall.setWallViewEnabled"), {enabled}); }
    int getSceneGroup(int sceneId) const override { return sceneGroups.value(sceneId, 0); }
    // An id that is not in planScenes gives a default-constructed scene.
    SENCE_CONF getPlanScene(int sceneId) const override { return planScenes.value(sceneId); }
    // Logs the group, id and name but leaves planScenes as it is, so getPlanScene() keeps
    // answering what the test put there.
    void setPlanScene(int group, const SENCE_CONF &scene) override
    {
        m_log->add(QStringLiteral("wall.setPlanScene"), {group, scene.id, scene.strName});
    }
    void setScene(int group, const SENCE_CONF &scene) override
    {
        m_log->add(QStringLiteral("wall.setScene"), {group, scene.id, scene.strName});
    }
    void setDeviceSceneId(int group, int sceneId) override
    {
        m_log->add(QStringLiteral("wall.setDeviceSceneId"), {group, sceneId});
    }
    void readPreviewSceneConfig() override { m_log->add(QStringLiteral("wall.readPreviewSceneConfig")); }
    void setGroupPolling(int group, bool on) override
    {
        // Stored as well as logged, so isGroupPolling() answers with the latest setting; a group
        // not yet set counts as off.
        polling.insert(group, on);
        m_log->add(QStringLiteral("wall.setGroupPolling"), {group, on});
    }
    bool isGroupPolling(int group) const override { return polling.value(group, false); }
    QStringList wallIps; // what getIpList answers
    QStringList getIpList() const override { return wallIps; }
    QMap<int, SCREEN_MAP_CONF> walls; // group -> wall record
    SCREEN_MAP_CONF getSpliceWallConf(int group) const override { return walls.value(group); }

private:
    FakePeerLog *m_log;
};

// Create one before driving the link and keep it alive until the link is done. Copying is deleted
// because the peers are registered by address and a copy would withdraw or duplicate that
// registration.
class FakeLinkPeers
{
public:
    FakeLinkPeers();
    ~FakeLinkPeers();
    FakeLinkPeers(const FakeLinkPeers &) = delete;
    FakeLinkPeers &operator=(const FakeLinkPeers &) = delete;

    // Declared before the fakes, which hold its address: it is built first and destroyed last.
    FakePeerLog log;
    FakeConsolePeer console{&log};
    FakeWallEditorPeer wallEditor{&log};
    FakeInputPagePeer inputPage{&log};
    FakeOutputPagePeer outputPage{&log};
    FakeWallPeer wall{&log};
};

#endif // FAKELINKPEERS_H
