/*
 * Passes calls from the device link and the wall editor on to the live wall view and to the wall
 * and scene models. The object is reachable through two peer registrations that last exactly as
 * long as it does. Calls that concern the view go through a guarded pointer and do nothing once
 * the view is gone, while calls on the models go to their singletons whether or not a view exists.
 * Binding and releasing a screen are worked out here, by editing the records held by the view's
 * screen items.
 */
#include "wallviewlinkpeer.h"

#include "cscreenwidget.h"
#include "cwindowwidget.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "msencemanage.h"
#include "protocol/protocolconstants.h"
#include "protocol/wallcommands.h"
#include "udpcommunication.h"

#include <QGraphicsView>

WallViewLinkPeer::WallViewLinkPeer(MScreenViewWidget *view)
    : m_view(view)
{
    // Registered once per interface, since each group of callers looks the object up under its own
    // peer type.
    Peers<LinkWallPeer>::set(this);
    Peers<LiveWallPeer>::set(this);
}

WallViewLinkPeer::~WallViewLinkPeer()
{
    Peers<LinkWallPeer>::remove(this);
    Peers<LiveWallPeer>::remove(this);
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
    // Two checks: the view may already be destroyed, or may have no graphics view to enable.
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

void WallViewLinkPeer::clearGroupWindows(int group)
{
    if (m_view)
        m_view->clearWindow1(group);
}

void WallViewLinkPeer::bindScreens(int group, int key, const SCREEN_MAP_CONF &wall, const QString &address)
{
    if (!m_view)
        return;
    // The record is edited as a local and reaches the item only through setScreenConf. The loop
    // does not stop at the first match, so several items with the same group and key are all
    // bound.
    const QList<CScreenWidget *> screens = m_view->getScreenList();
    for (CScreenWidget *item : screens) {
        SCREEN_CONF conf = item->getScreenConf();
        if (conf.nIndexScreenGroup != group || conf.nIndexScreen != key)
            continue;
        conf.nScreenConf = wall;
        conf.nOutPutIp = address;
        item->setScreenConf(conf);
    }
}

// The order matters: the clear command needs the address and splice id, so the record is blanked
// only after it has been sent.
void WallViewLinkPeer::releaseScreens(int group, int key)
{
    if (!m_view)
        return;
    const QList<CScreenWidget *> screens = m_view->getScreenList();
    for (CScreenWidget *item : screens) {
        SCREEN_CONF conf = item->getScreenConf();
        if (conf.nIndexScreenGroup == group && conf.nIndexScreen == key) {
            // A screen without an address has no node to send the clear command to, but its
            // windows are still removed from the view.
            if (!conf.nOutPutIp.isEmpty())
                UdpCommunication::getInstance()->send(conf.nOutPutIp, Protocol::kWallPort,
                                                      WallCommands::clearWindows(conf.nScreenConf.nSpliceUuid));
            // Colliding means overlapping, so a window that spans this screen and a neighbour is
            // removed whole.
            const QList<QGraphicsItem *> over = item->collidingItems();
            for (QGraphicsItem *g : over) {
                // Other kinds of item can overlap the screen too; this test is what makes the
                // static_cast below valid.
                if (g->type() != CWindowWidget::Type)
                    continue;
                auto *w = static_cast<CWindowWidget *>(g);
                w->hide();
                m_view->removeWindow(w);
            }
            conf.nScreenConf = SCREEN_MAP_CONF();
            conf.nOutPutIp.clear();
        }
        item->setScreenConf(conf);
    }
}
