#ifndef WALLVIEWLINKPEER_H
#define WALLVIEWLINKPEER_H

#include "linkpeers.h"
#include "livewallpeer.h"

#include <QPointer>

class MScreenViewWidget;

// What the device link reaches of the wall side: the wall model, the scene model
// and the live wall view; and what the wall editor reaches of the live wall view.
// The wall view owns one and registers it while it lives, so a window report or a
// changed wall redraws the view on screen.
class WallViewLinkPeer : public LinkWallPeer, public LiveWallPeer
{
public:
    explicit WallViewLinkPeer(MScreenViewWidget *view);
    ~WallViewLinkPeer() override;

    int replaceReportedWindows(int group, const QString &decoder, const QList<WINDOW_CONF> &windows) override;
    void openWindows2() override;
    void clearWindow() override;
    void getWindows() override;
    void setWallViewEnabled(bool enabled) override;
    int getSceneGroup(int sceneId) const override;
    SENCE_CONF getPlanScene(int sceneId) const override;
    void setPlanScene(int group, const SENCE_CONF &scene) override;
    void setScene(int group, const SENCE_CONF &scene) override;
    void setDeviceSceneId(int group, int sceneId) override;
    void readPreviewSceneConfig() override;
    void setGroupPolling(int group, bool polling) override;
    bool isGroupPolling(int group) const override;
    QStringList getIpList() const override;
    SCREEN_MAP_CONF getSpliceWallConf(int group) const override;

    void clearGroupWindows(int group) override;
    void bindScreens(int group, int key, const SCREEN_MAP_CONF &wall, const QString &address) override;
    void releaseScreens(int group, int key) override;

private:
    // The view may go away during a nested event loop of the link.
    QPointer<MScreenViewWidget> m_view;
};

#endif // WALLVIEWLINKPEER_H
