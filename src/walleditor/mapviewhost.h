#ifndef MAPVIEWHOST_H
#define MAPVIEWHOST_H

class CWindowMapWidget;

// What the wall layout map needs of the wall editor page: the output group and the
// screen number its form shows (the key the map stores windows under), and the
// binding of the selected output node to a window. The page registers itself; the
// map looks the host up at each call, so it never reaches the page while the page
// is being built.
class MapViewHost
{
public:
    virtual ~MapViewHost() = default;

    virtual int pageGroup() const = 0;
    virtual int pageScreenNumber() const = 0;
    // Binds the selected output node to window and shows its values.
    virtual void bindWindow(CWindowMapWidget *window) = 0;

    static void setHost(MapViewHost *host);
    // Withdraws host if it is the one registered (safe from any destructor).
    static void remove(MapViewHost *host);
    static MapViewHost *host();
};

#endif // MAPVIEWHOST_H
