#ifndef MAPVIEWHOST_H
#define MAPVIEWHOST_H

#include "peers.h"

class CWindowMapWidget;

// What the wall layout map needs of the wall editor page: the output group and the
// screen number its form shows (the key the map stores windows under), and the
// binding of the selected output node to a window. The page registers itself in
// Peers<>; the map looks the host up at each call, so it never reaches the page
// while the page is being built.
class MapViewHost
{
public:
    virtual ~MapViewHost() = default;

    virtual int pageGroup() const = 0;
    virtual int pageScreenNumber() const = 0;
    // Binds the selected output node to window and shows its values.
    virtual void bindWindow(CWindowMapWidget *window) = 0;
};

#endif // MAPVIEWHOST_H
