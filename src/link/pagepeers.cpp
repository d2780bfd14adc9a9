#include "pagepeers.h"

namespace {
struct Registered
{
    HomePagePeer *homePage = nullptr;
    NodePagePeer *inputNodePage = nullptr;
    NodePagePeer *outputNodePage = nullptr;
};

Registered &registered()
{
    static Registered peers;
    return peers;
}
} // namespace

void PagePeers::setHomePage(HomePagePeer *peer) { registered().homePage = peer; }
void PagePeers::setInputNodePage(NodePagePeer *peer) { registered().inputNodePage = peer; }
void PagePeers::setOutputNodePage(NodePagePeer *peer) { registered().outputNodePage = peer; }

void PagePeers::remove(HomePagePeer *peer)
{
    if (registered().homePage == peer)
        registered().homePage = nullptr;
}

void PagePeers::remove(NodePagePeer *peer)
{
    if (registered().inputNodePage == peer)
        registered().inputNodePage = nullptr;
    if (registered().outputNodePage == peer)
        registered().outputNodePage = nullptr;
}

HomePagePeer *PagePeers::homePage() { return registered().homePage; }
NodePagePeer *PagePeers::inputNodePage() { return registered().inputNodePage; }
NodePagePeer *PagePeers::outputNodePage() { return registered().outputNodePage; }
