#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include "variablesizemainwindow.h"

#include <QPointer>

class FMessageDialog;
class TitleBar;
class TopSetWidget;

// The program's main window: title bar, top tool bar and page host. Its close
// sequence saves every configuration file in a fixed order, fades the window out
// and quits; it runs once, however the close was asked for.
class MainWindow : public VariableSizeMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    TitleBar *titleBar() const { return m_pTitleBar; }
    TopSetWidget *topSetWidget() const { return m_pTopSetWidget; }
    bool isClosing() const { return m_bClosing; }

signals:
    // The fade-out ended; the application is asked to quit right after.
    void closeFinished();

public slots:
    // Saves, then fades out and quits. At a close a termination signal asked for, a
    // failed save is only logged: no box waits for an operator who may not be there.
    void closeSoftware();
    void closeAnimation();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setupUi();
    void initForm();
    void moveToScreenCentre();

    TitleBar *m_pTitleBar = nullptr;
    TopSetWidget *m_pTopSetWidget = nullptr;
    bool m_bShown = false;
    bool m_bClosing = false;
    // The box naming the files a close could not save, while it is open.
    QPointer<FMessageDialog> m_closeBox;
};

#endif // MAINWINDOW_H
