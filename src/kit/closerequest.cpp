/*
 * Keeps two flags that stay set until clear(): a later operator request leaves an earlier signal
 * mark in place.
 */
#include "closerequest.h"

namespace CloseRequest {

namespace {
bool g_requested = false;
bool g_bySignal = false;
} // namespace

void set(Origin origin)
{
    g_requested = true;
    if (origin == Origin::Signal)
        g_bySignal = true;
}

bool isSet()
{
    return g_requested;
}

bool bySignal()
{
    return g_bySignal;
}

void clear()
{
    g_requested = false;
    g_bySignal = false;
}

} // namespace CloseRequest
