#ifndef LIVEWALLPEER_H
#define LIVEWALLPEER_H

#include "peers.h"
#include "wallrecords.h"

#include <QString>

// The home page's live wall view as the wall editor reaches it when it changes or
// deletes a wall. The view registers one in Peers<> while it lives; with none the
// editor changes only the models and the decoders.
class LiveWallPeer
{
public:
    virtual ~LiveWallPeer() = default;
    // Takes group's windows off the view (the decoders are told apart).
    virtual void clearGroupWindows(int group) = 0;
    // The screens of (group, key) show wall, reached at the wall's address.
    virtual void bindScreens(int group, int key, const SCREEN_MAP_CONF &wall, const QString &address) = 0;
    // The screens of (group, key) lose their wall: their node is told to show no
    // windows, the windows over them go and their records are reset.
    virtual void releaseScreens(int group, int key) = 0;
};

#endif // LIVEWALLPEER_H
