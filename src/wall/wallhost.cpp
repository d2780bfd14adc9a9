/*
 * Decides which host answers the wall view and supplies the default preview behaviour. Player
 * calls go on to MSubCardManage, while the picture calls go straight to the renderer and accept a
 * null one.
 */
#include "wallhost.h"

#include "msubcardmanage.h"
#include "preview/previewrenderer.h"

bool bMatrixMode = false;

WallHost::~WallHost()
{
    Peers<WallHost>::remove(this);
}

WallHost *WallHost::instance()
{
    static WallHost defaultHost;
    // Looked up on every call, so a host that registers or withdraws takes effect at the next
    // call; callers should not keep the pointer.
    WallHost *host = Peers<WallHost>::get();
    return host ? host : &defaultHost;
}

bool WallHost::itemPlayerIsPlaying(PreviewVideoRenderer *renderer) const
{
    return MSubCardManage::getInstance()->itemPlayerIsPlaying(renderer);
}

bool WallHost::isItemShowCard(int nIndexCard) const
{
    return MSubCardManage::getInstance()->isItemShowCard(nIndexCard);
}

void WallHost::play(PreviewVideoRenderer *renderer, int nIndexCard)
{
    MSubCardManage::getInstance()->play(renderer, nIndexCard);
}

void WallHost::stopVideoRenderer(PreviewVideoRenderer *renderer)
{
    MSubCardManage::getInstance()->stopVideoRenderer(renderer);
}

QImage WallHost::latestFrame(PreviewVideoRenderer *renderer) const
{
    return renderer ? renderer->currentFrame() : QImage();
}

QGraphicsItem *WallHost::rendererItem(PreviewVideoRenderer *renderer) const
{
    return renderer ? renderer->graphicsItem() : nullptr;
}

QObject *WallHost::frameNotifier(PreviewVideoRenderer *renderer) const
{
    // Null as well when the renderer's object is of another type.
    return renderer ? qobject_cast<PreviewGraphicsItemRenderer *>(renderer->rendererObject()) : nullptr;
}

void WallHost::setPictureSize(PreviewVideoRenderer *renderer, const QSize &size)
{
    if (renderer)
        renderer->setWantedSize(size);
}
