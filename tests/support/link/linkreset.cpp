/*
 * Drops the device link first, then the node registry.
 */
#include "linkreset.h"

#include "msubcardmanage.h"
#include "udpcommunication.h"

void resetLinkSingletons()
{
    UdpCommunication::resetInstance();
    MSubCardManage::resetInstance();
}
