/*
 * Hands the reset to the editor page's own resetInstance().
 */
#include "walleditorreset.h"

#include "screengroupmanagementwidget.h"

void resetWallEditorSingletons()
{
    ScreenGroupManagementWidget::resetInstance();
}
