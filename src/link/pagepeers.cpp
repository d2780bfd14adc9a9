/*
 * Holds one non-owning pointer for each of four page interfaces in a single static struct. Setters
 * overwrite a slot and getters return it, null when empty. A page must be removed before it is
 * destroyed, or later callers get a dangling pointer.
 */
#include "pagepeers.h"

namespace {
struct Registered
{
    HomePagePeer *homePage = nullptr;
    InputNodePagePeer *inputNodePage = nullptr;
    NodePagePeer *outputNodePage = nullptr;
    InputGroupDialogPeer *inputGroupDialog = nullptr;
};

// Built on the first call, so registering works even during static initialisation.
Registered &registered()
{
    static Registered peers;
    return peers;
}
} // namespace

void PagePeers::setHomePage(HomePagePeer *peer) { registered().homePage = peer; }
void PagePeers::setInputNodePage(InputNodePagePeer *peer) { registered().inputNodePage = peer; }
void PagePeers::setOutputNodePage(NodePagePeer *peer) { registered().outputNodePage = peer; }
void PagePeers::setInputGroupDialog(InputGroupDialogPeer *peer) { registered().inputGroupDialog = peer; }

void PagePeers::remove(HomePagePeer *peer)
{
    // A page already replaced by a newer one must not clear the newer one's slot.
    if (registered().homePage == peer)
        registered().homePage = nullptr;
}

void PagePeers::remove(NodePagePeer *peer)
{
    // An InputNodePagePeer also lands in this overload, so both slots are tested, as pointers to
    // the shared base.
    if (static_cast<NodePagePeer *>(registered().inputNodePage) == peer)
        registered().inputNodePage = nullptr;
    if (registered().outputNodePage == peer)
        registered().outputNodePage = nullptr;
}

void PagePeers::remove(InputGroupDialogPeer *peer)
{
    if (registered().inputGroupDialog == peer)
        registered().inputGroupDialog = nullptr;
}

HomePagePeer *PagePeers::homePage() { return registered().homePage; }
InputNodePagePeer *PagePeers::inputNodePage() { return registered().inputNodePage; }
NodePagePeer *PagePeers::outputNodePage() { return registered().outputNodePage; }
InputGroupDialogPeer *PagePeers::inputGroupDialog() { return registered().inputGroupDialog; }
