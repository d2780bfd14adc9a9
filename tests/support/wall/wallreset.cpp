/*
 * Resets the scene model before the wall model, one call each.
 */
#include "wallreset.h"

#include "mscreengroupmanage.h"
#include "msencemanage.h"

void resetWallSingletons()
{
    MSenceManage::resetInstance();
    MScreenGroupManage::resetInstance();
}
