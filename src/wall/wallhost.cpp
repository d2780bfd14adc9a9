#include "wallhost.h"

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

bool WallHost::itemPlayerIsPlaying(PreviewVideoRenderer *) const
{
    return false;
}

bool WallHost::isItemShowCard(int) const
{
    return false;
}

void WallHost::play(PreviewVideoRenderer *, int)
{
}

void WallHost::stopVideoRenderer(PreviewVideoRenderer *)
{
}

QImage WallHost::latestFrame(PreviewVideoRenderer *renderer) const
{
    return renderer ? renderer->currentFrame() : QImage();
}

QGraphicsItem *WallHost::rendererItem(PreviewVideoRenderer *renderer) const
{
    return renderer ? renderer->graphicsItem() : nullptr;
}
