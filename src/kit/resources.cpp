#include "resources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerLanguageResources()
{
    Q_INIT_RESOURCE(velkora_language);
}

void initKitResources()
{
    static std::once_flag once;
    std::call_once(once, registerLanguageResources);
}
