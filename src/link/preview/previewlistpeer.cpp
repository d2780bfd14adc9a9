/*
 * Holds the one current preview row without owning it; a replaced peer that removes itself late
 * leaves its successor registered.
 */
#include "previewlistpeer.h"

namespace {
PreviewListPeer *g_peer = nullptr; // GUI thread only
}

void PreviewListPeer::registerPeer(PreviewListPeer *peer)
{
    g_peer = peer;
}

void PreviewListPeer::removePeer(const PreviewListPeer *peer)
{
    if (g_peer == peer)
        g_peer = nullptr;
}

PreviewListPeer *PreviewListPeer::peer()
{
    return g_peer;
}
