#include "wallviewlinkpeer.h"

#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "msencemanage.h"

#include <QGraphicsView>

WallViewLinkPeer::WallViewLinkPeer(MScreenViewWidget *view)
    : m_view(view)
{
    Peers<LinkWallPeer>::set(this);
}

WallViewLinkPeer::~WallViewLinkPeer()
{
    Peers<LinkWallPeer>::remove(this);
}

int WallViewLinkPeer::replaceReportedWindows(int group, const QString &decoder, const QList<WINDOW_CONF> &windows)
{
    return MScreenGroupManage::getInstance()->replaceReportedWindows(group, decoder, windows);
}

void WallViewLinkPeer::openWindows2()
{
    if (m_view)
        m_view->openWindows2();
}

void WallViewLinkPeer::clearWindow()
{
    if (m_view)
        m_view->clearWindow();
}

void WallViewLinkPeer::getWindows()
{
    if (m_view)
        m_view->getWindows();
}

void WallViewLinkPeer::setWallViewEnabled(bool enabled)
{
    if (m_view && m_view->graphicsView())
        m_view->graphicsView()->setEnabled(enabled);
}

int WallViewLinkPeer::getSceneGroup(int sceneId) const
{
    return MSenceManage::getInstance()->getSceneGroup(sceneId);
}

SENCE_CONF WallViewLinkPeer::getPlanScene(int sceneId) const
{
    return MSenceManage::getInstance()->getPlanScene(sceneId);
}

void WallViewLinkPeer::setPlanScene(int group, const SENCE_CONF &scene)
{
    MSenceManage::getInstance()->setPlanScene(group, scene);
}

void WallViewLinkPeer::setScene(int group, const SENCE_CONF &scene)
{
    MSenceManage::getInstance()->setScene(group, scene);
}

void WallViewLinkPeer::setDeviceSceneId(int group, int sceneId)
{
    MSenceManage::getInstance()->setDeviceSceneId(group, sceneId);
}

void WallViewLinkPeer::readPreviewSceneConfig()
{
    MSenceManage::getInstance()->readPreviewSceneConfig();
}

void WallViewLinkPeer::setGroupPolling(int group, bool polling)
{
    MSenceManage::getInstance()->setGroupPolling(group, polling);
}

bool WallViewLinkPeer::isGroupPolling(int group) const
{
    return MSenceManage::getInstance()->isGroupPolling(group);
}

QStringList WallViewLinkPeer::getIpList() const
{
    return MScreenGroupManage::getInstance()->getIpList();
}

SCREEN_MAP_CONF WallViewLinkPeer::getSpliceWallConf(int group) const
{
    return MScreenGroupManage::getInstance()->getGroupSpliceWallConf(group);
}

MScreenViewWidget *WallViewLinkPeer::view() const
{
    return m_view;
}
