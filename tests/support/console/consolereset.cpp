/*
 * Drops the home page singleton so state cannot pass between tests.
 */
#include "consolereset.h"

#include "homepagewidget.h"

void resetConsoleSingletons()
{
    HomePageWidget::resetInstance();
}
