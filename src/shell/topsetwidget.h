#ifndef TOPSETWIDGET_H
#define TOPSETWIDGET_H

#include <QList>
#include <QWidget>

class PeripheralControlDialog;
class QPushButton;
struct User_Info;

// The main window's top tool bar: the four page buttons, peripheral control, the
// split-window layouts and the client set-up.
class TopSetWidget : public QWidget
{
    Q_OBJECT
public:
    enum Button { HomePage = 0, InputSet, OutputSet, OutputMapping, Peripheral, SplitWindow, ClientSet, ButtonCount };

    explicit TopSetWidget(QWidget *parent = nullptr);

    // Enables only what the account may use and checks the first page it may open.
    void applyAccessRights(const User_Info &user);

    QList<QPushButton *> butList;
    PeripheralControlDialog *peripheralControlDialog() const { return m_pPeripheralDialog; }

signals:
    void changeIndex(int index);

public slots:
    void onPushButtonClicked();
    // Runs the client set-up dialog modally. Filled in with the set-up dialog itself.
    void openClientSetupDialog();
    // Runs the split-window layout dialog modally, made anew for each opening.
    void openSplitWindowModeDialog();

private:
    PeripheralControlDialog *m_pPeripheralDialog = nullptr;
};

#endif // TOPSETWIDGET_H
