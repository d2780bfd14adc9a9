#ifndef PERIPHERALCONTROLDIALOG_H
#define PERIPHERALCONTROLDIALOG_H

#include "fbasedialog.h"

class QTabWidget;

// Pass-through of RS232, IO and IR commands through the nodes.
class PeripheralControlDialog : public FBaseDialog
{
    Q_OBJECT
public:
    explicit PeripheralControlDialog(QWidget *parent = nullptr);

    QTabWidget *tabWidget() const { return m_pTabs; }

private:
    QTabWidget *m_pTabs = nullptr;
};

#endif // PERIPHERALCONTROLDIALOG_H
