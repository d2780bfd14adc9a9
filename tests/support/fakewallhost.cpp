/*
 * Registers the fake with Peers and makes renderer handles from the addresses of static bytes.
 */
#include "fakewallhost.h"

FakeWallHost::FakeWallHost()
{
    Peers<WallHost>::set(this);
}

FakeWallHost::~FakeWallHost()
{
    Peers<WallHost>::remove(this);
}

PreviewVideoRenderer *FakeWallHost::handle(int n)
{
    static char handles[16];
    // Handles repeat every 16: 17 gives the same one as 1.
    return reinterpret_cast<PreviewVideoRenderer *>(&handles[n & 15]);
}
