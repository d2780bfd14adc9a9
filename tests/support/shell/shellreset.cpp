/*
 * Hands the reset to the main window's own resetInstance().
 */
#include "shellreset.h"

#include "mcentermainwindow.h"

void resetShellSingletons()
{
    MCenterMainWindow::resetInstance();
}
