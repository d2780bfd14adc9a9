#ifndef PERIPHERALCONTROLDIALOG_H
#define PERIPHERALCONTROLDIALOG_H

#include "fbasedialog.h"

#include <QList>

class QPushButton;
class QStackedWidget;
class PeripheralControlWidget;
class Rs232ControlWidget;
class IOControlWidget;
class IRControlWidget;

// Pass-through of RS232, IO and IR commands through the nodes: three command
// tables, read from their files at every show and written back at every hide.
class PeripheralControlDialog : public FBaseDialog
{
    Q_OBJECT
public:
    explicit PeripheralControlDialog(QWidget *parent = nullptr);

    // Built at the first show; null before.
    QStackedWidget *stackedWidget() const { return m_pStackedWidget; }
    QList<QPushButton *> pageButtons() const { return m_pageButtons; }
    Rs232ControlWidget *rs232Widget() const { return m_pRs232Widget; }
    IOControlWidget *ioWidget() const { return m_pIOWidget; }
    IRControlWidget *irWidget() const { return m_pIRWidget; }

public slots:
    void onPushButtonClicked();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void initUi();
    QList<PeripheralControlWidget *> pages() const;

    QList<QPushButton *> m_pageButtons;
    QStackedWidget *m_pStackedWidget = nullptr;
    Rs232ControlWidget *m_pRs232Widget = nullptr;
    IOControlWidget *m_pIOWidget = nullptr;
    IRControlWidget *m_pIRWidget = nullptr;
    bool m_bFirstShow = true;
    // Set once the tables were read: a hide before that must not overwrite the files.
    bool m_bLoaded = false;
};

#endif // PERIPHERALCONTROLDIALOG_H
