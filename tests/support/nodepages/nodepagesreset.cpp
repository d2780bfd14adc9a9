/*
 * Resets the input page, then the output page, one call each.
 */
#include "nodepagesreset.h"

#include "inputconfigurationwidget.h"
#include "outputconfigurationwidget.h"

void resetNodePagesSingletons()
{
    InputConfigurationWidget::resetInstance();
    OutputConfigurationWidget::resetInstance();
}
