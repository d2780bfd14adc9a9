#include "wallhost.h"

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

WallInputInfo WallHost::inputInfo(int) const
{
    return WallInputInfo();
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

QImage WallHost::latestFrame(PreviewVideoRenderer *) const
{
    return QImage();
}

QGraphicsItem *WallHost::rendererItem(PreviewVideoRenderer *) const
{
    return nullptr;
}
