#include "wallhost.h"

#include "msubcardmanage.h"
#include "preview/previewrenderer.h"

bool bMatrixMode = false;

namespace {
WallHost *g_registeredHost = nullptr;
}

WallHost::~WallHost()
{
    if (g_registeredHost == this)
        g_registeredHost = nullptr;
}

WallHost *WallHost::instance()
{
    static WallHost defaultHost;
    return g_registeredHost ? g_registeredHost : &defaultHost;
}

void WallHost::registerHost(WallHost *host)
{
    g_registeredHost = host;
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
    return renderer ? qobject_cast<PreviewGraphicsItemRenderer *>(renderer->rendererObject()) : nullptr;
}

void WallHost::setPictureSize(PreviewVideoRenderer *renderer, const QSize &size)
{
    if (renderer)
        renderer->setWantedSize(size);
}
