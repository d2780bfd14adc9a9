#ifndef TOPTOOLBARWIDGET_H
#define TOPTOOLBARWIDGET_H

#include "splitwindowmodedialog.h"

#include <QList>
#include <QWidget>

class QPushButton;

// Tool bar of the home page above the live wall view: "切换所有", matrix mode, full
// screen, the four named layouts, refresh and clear screen. Other pages reach the
// buttons by their position in butList. The split-window dialog reloads the
// layout names through it after saving them.
class TopToolbarWidget : public QWidget, public SplitWindowModePeer
{
    Q_OBJECT
public:
    enum Button { SwitchAll = 0, MatrixMode, FullScreen, Layout1, Layout2, Layout3, Layout4, Refresh, ClearScreen };

    explicit TopToolbarWidget(QWidget *parent = nullptr);
    ~TopToolbarWidget() override;

    // Names and layout texts of the four layout buttons from the screen-mode file;
    // then the checked layout button announces itself again.
    void refreshLayoutNames() override;

    QList<QPushButton *> butList;
};

#endif // TOPTOOLBARWIDGET_H
