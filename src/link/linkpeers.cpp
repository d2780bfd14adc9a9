/*
 * Holds one pointer for each kind of peer, shared by the whole process. Peers are not owned: each
 * must be taken out with remove() before it is destroyed. A getter returns null while no peer is
 * set, so callers have to test the result.
 */
#include "linkpeers.h"

namespace {
struct Registered
{
    LinkConsolePeer *console = nullptr;
    LinkWallEditorPeer *wallEditor = nullptr;
    LinkInputPagePeer *inputPage = nullptr;
    LinkOutputPagePeer *outputPage = nullptr;
    LinkWallPeer *wall = nullptr;
};

// Built on the first call, so a peer may register at any time, whatever the order of static
// initialisation.
Registered &registered()
{
    static Registered peers;
    return peers;
}
} // namespace

void LinkPeers::setConsole(LinkConsolePeer *peer) { registered().console = peer; }
void LinkPeers::setWallEditor(LinkWallEditorPeer *peer) { registered().wallEditor = peer; }
void LinkPeers::setInputPage(LinkInputPagePeer *peer) { registered().inputPage = peer; }
void LinkPeers::setOutputPage(LinkOutputPagePeer *peer) { registered().outputPage = peer; }
void LinkPeers::setWall(LinkWallPeer *peer) { registered().wall = peer; }

// Clears the slot only if it still holds this peer. When page B registers before the old page A is
// destroyed, A's late remove() leaves B in place; the other overloads work the same way.
void LinkPeers::remove(LinkConsolePeer *peer)
{
    if (registered().console == peer)
        registered().console = nullptr;
}

void LinkPeers::remove(LinkWallEditorPeer *peer)
{
    if (registered().wallEditor == peer)
        registered().wallEditor = nullptr;
}

void LinkPeers::remove(LinkInputPagePeer *peer)
{
    if (registered().inputPage == peer)
        registered().inputPage = nullptr;
}

void LinkPeers::remove(LinkOutputPagePeer *peer)
{
    if (registered().outputPage == peer)
        registered().outputPage = nullptr;
}

void LinkPeers::remove(LinkWallPeer *peer)
{
    if (registered().wall == peer)
        registered().wall = nullptr;
}

LinkConsolePeer *LinkPeers::console() { return registered().console; }
LinkWallEditorPeer *LinkPeers::wallEditor() { return registered().wallEditor; }
LinkInputPagePeer *LinkPeers::inputPage() { return registered().inputPage; }
LinkOutputPagePeer *LinkPeers::outputPage() { return registered().outputPage; }
LinkWallPeer *LinkPeers::wall() { return registered().wall; }
