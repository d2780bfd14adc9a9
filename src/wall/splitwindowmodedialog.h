#ifndef SPLITWINDOWMODEDIALOG_H
#define SPLITWINDOWMODEDIALOG_H

#include "fbasedialog.h"
#include "peers.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class SplitWindowModeWidget;

// The home page's tool bar, which offers the four layouts. It registers itself in
// Peers<> so that the dialog can make it reload them after a save.
class SplitWindowModePeer
{
public:
    virtual ~SplitWindowModePeer() = default;
    // Reloads the layout names and texts from config/PageScreenModeConfig.dat.
    virtual void refreshLayoutNames() = 0;
};

// Edits the names and rows-by-columns texts of the four split-window layouts of
// the home page's tool bar and stores them in config/PageScreenModeConfig.dat
// (arrays "SplitWindowModeLayoutName" and "SplitWindowModeLayout"). Opened
// modally on the stack of the tool bar's "分窗模式" handler:
//     SplitWindowModeDialog dialog(this); dialog.exec();
class SplitWindowModeDialog : public FBaseDialog
{
    Q_OBJECT
public:
    explicit SplitWindowModeDialog(QWidget *parent = nullptr);
    ~SplitWindowModeDialog() override;

    // Indices into buttons.
    enum { SetBut = 0, ModifyBut = 1, FirstLayoutBut = 2, LayoutButCount = 4, SaveBut = 6 };

    QList<QLabel *> labels;
    QList<QSpinBox *> spinBoxes; // rows, columns
    QList<QPushButton *> buttons;
    QLineEdit *nameEdit = nullptr;
    SplitWindowModeWidget *preview = nullptr;

public slots:
    void onPushButtonclicked();

protected:
    // Seams for the notices and the closing message; tests record them instead.
    virtual void showNotice(const QString &text, int kind);
    virtual void showSavedMessage(const QString &text);

private:
    void load();
    bool save(); // true when the file was written
    void onLayoutButtonClicked(QPushButton *button);
    QPushButton *checkedLayoutButton() const;
};

#endif // SPLITWINDOWMODEDIALOG_H
