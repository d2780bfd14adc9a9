#include "peripheralcontroldialog.h"

#include "titlebar.h"

#include <QVariant>
#include <QTabWidget>
#include <QVBoxLayout>

PeripheralControlDialog::PeripheralControlDialog(QWidget *parent)
    : FBaseDialog(parent)
{
    m_size = QSize(1000, 600);
    initTitleBar(45, "FBaseDialogTitle", tr("外设控制"), 16, true);
    connect(m_titleBar, &TitleBar::send_close, this, &QDialog::reject);

    m_pTabs = new QTabWidget(this);
    m_pTabs->addTab(new QWidget(m_pTabs), "RS232");
    m_pTabs->addTab(new QWidget(m_pTabs), "IO");
    m_pTabs->addTab(new QWidget(m_pTabs), "IR");

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_titleBar);
    layout->addWidget(m_pTabs, 1);
}
