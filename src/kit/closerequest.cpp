#include "closerequest.h"

namespace CloseRequest {

namespace {
bool g_requested = false;
} // namespace

void set()
{
    g_requested = true;
}

bool isSet()
{
    return g_requested;
}

void clear()
{
    g_requested = false;
}

} // namespace CloseRequest
