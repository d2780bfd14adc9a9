/*
 * Sets the panel's fixed width and lets the input list fill it through a layout without margins or
 * spacing.
 */
#include "mleftwidget.h"

#include "minputlistwidget.h"

#include <QVariant>
#include <QVBoxLayout>

MLeftWidget::MLeftWidget(QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(200);
    m_pInputList = new MInputListWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pInputList);
}
