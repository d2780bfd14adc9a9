/*
 * Keeps one host pointer; remove clears it only when given the current host.
 */
#include "mapviewhost.h"

namespace {
MapViewHost *s_host = nullptr;
}

void MapViewHost::setHost(MapViewHost *host)
{
    s_host = host;
}

void MapViewHost::remove(MapViewHost *host)
{
    if (s_host == host)
        s_host = nullptr;
}

MapViewHost *MapViewHost::host()
{
    return s_host;
}
