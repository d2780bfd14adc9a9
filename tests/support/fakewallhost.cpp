#include "fakewallhost.h"

FakeWallHost::FakeWallHost()
{
    WallHost::registerHost(this);
}

FakeWallHost::~FakeWallHost()
{
    WallHost::registerHost(nullptr);
}

PreviewVideoRenderer *FakeWallHost::handle(int n)
{
    static char handles[16];
    return reinterpret_cast<PreviewVideoRenderer *>(&handles[n & 15]);
}
