#ifndef LINKPEERS_H
#define LINKPEERS_H

#include "nodereply.h"
#include "peers.h"
#include "protocol/advancedrows.h"
#include "wallrecords.h"

#include <QString>
#include <QStringList>

class QWidget;

// The device link calls the pages above it directly, in a fixed order, without
// signals. It cannot include their headers, so each neighbour implements one of the
// small interfaces below and registers itself in Peers<> when it is built. With no
// peer registered the link's call does nothing.

// The home page, its input list and scene list, and the page host around them.
class LinkConsolePeer
{
public:
    virtual ~LinkConsolePeer() = default;
    // Whether the home page is visible (acknowledgement notices stay silent then).
    virtual bool isHomePageVisible() const = 0;
    // The widget acknowledgement notices slide in over: the page host.
    virtual QWidget *noticeParent() const = 0;
    // The number (1..34) of the output group the home page shows.
    virtual int currentGroupIndex() const = 0;
    // Rebuilds the input tree from the registry.
    virtual void refreshInputTree() = 0;
    // Scene list: adds a scene item.
    virtual void addSceneItem(int id, const QString &name) = 0;
    // Scene list: selects the first row whose scene number is id; returns that row, -1 when none.
    virtual int selectSceneRow(int id) = 0;
    // Scene list: enables or disables the list and its buttons.
    virtual void setSceneControlsDisabled(bool disabled) = 0;
    // The home page's top tool bar.
    virtual void setTopToolbarEnabled(bool enabled) = 0;
    // Scene list: a scene-name reply of group's wall was read (also one naming no scene).
    virtual void sceneNamesReceived(int group) { Q_UNUSED(group) }
};

// The wall configuration editor.
class LinkWallEditorPeer
{
public:
    virtual ~LinkWallEditorPeer() = default;
    // row: node name, node address, uuid of an output node.
    virtual void setOutputNodeRow(const QStringList &row) = 0;
};

// The input node configuration page.
class LinkInputPagePeer
{
public:
    virtual ~LinkInputPagePeer() = default;
    // row: "   name", address, sync "true"/"false", master/slave text, uuid, version.
    virtual void refreshInputNodeInfo(const QStringList &row) = 0;
    virtual void checkRepeatIp() = 0;
    // Reorders the registry's input numbers to follow the page's node table.
    virtual void setInputNodeListOrder() = 0;
    // kind: an InputAdvancedKind (protocol/advancedrows.h).
    virtual void setInputAdvancedInfo(NODE_PARAM_CONF conf, int kind) = 0;
    virtual void setInputAudioInfo(NODE_MEDIA_CONF conf) = 0;
    // name, IP, mask, gateway, MAC.
    virtual void setInputAddressInfo(const QStringList &info) = 0;
    virtual void setInputEncodeInfo(NODE_MEDIA_CONF conf) = 0;
    virtual void setInputDeviceMsg(const QString &location) = 0;
    virtual void setInputNodeState(const QString &ip, const QString &state) = 0;
};

// The output node configuration page.
class LinkOutputPagePeer
{
public:
    virtual ~LinkOutputPagePeer() = default;
    virtual void refreshOutputNodeInfo(const QStringList &row) = 0;
    virtual void checkRepeatIp() = 0;
    // kind: an OutputAdvancedKind.
    virtual void setOutputAdvancedInfo(NODE_PARAM_CONF conf, int kind) = 0;
    virtual void setOutputAudioInfo(NODE_MEDIA_CONF conf) = 0;
    virtual void setOutputAddressInfo(const QStringList &info) = 0;
    virtual void setOutputDecodeInfo(NODE_MEDIA_CONF conf) = 0;
    virtual void setOutputScodeInfo(const QString &wallId) = 0;
    virtual void setOutputDeviceMsg(const QString &location) = 0;
    virtual void setOutputNodeState(const QString &ip, const QString &state) = 0;
};

// The wall model, the scene model and the home page's live wall view.
class LinkWallPeer
{
public:
    virtual ~LinkWallPeer() = default;
    // Wall model: the windows decoder reported for group replace those it reported
    // before (windows the view has numbered stay); returns how many were kept.
    virtual int replaceReportedWindows(int group, const QString &decoder, const QList<WINDOW_CONF> &windows) = 0;
    // Live wall view: draws the current group's windows, empties the view, asks the
    // decoders for their windows, enables or disables the view's canvas.
    virtual void openWindows2() = 0;
    virtual void clearWindow() = 0;
    virtual void getWindows() = 0;
    virtual void setWallViewEnabled(bool enabled) = 0;
    // Scene model.
    virtual int getSceneGroup(int sceneId) const = 0;
    virtual SENCE_CONF getPlanScene(int sceneId) const = 0;
    virtual void setPlanScene(int group, const SENCE_CONF &scene) = 0;
    virtual void setScene(int group, const SENCE_CONF &scene) = 0;
    virtual void setDeviceSceneId(int group, int sceneId) = 0;
    virtual void readPreviewSceneConfig() = 0;
    virtual void setGroupPolling(int group, bool polling) = 0;
    virtual bool isGroupPolling(int group) const = 0;
    // Wall model: the decoder addresses the configured walls use.
    virtual QStringList getIpList() const = 0;
    // Wall model: group's wall record (wall id, bound decoders); a peer without walls
    // answers the default record, whose wall no report names.
    virtual SCREEN_MAP_CONF getSpliceWallConf(int group) const
    {
        Q_UNUSED(group)
        return SCREEN_MAP_CONF();
    }
};

#endif // LINKPEERS_H
