/*
 * Resets the kit's shared state by dropping the CUserManage instance.
 */
#include "kitreset.h"

#include "cusermanage.h"

void resetKitSingletons()
{
    CUserManage::resetInstance();
}
