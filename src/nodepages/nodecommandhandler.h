#ifndef NODECOMMANDHANDLER_H
#define NODECOMMANDHANDLER_H

class InputOutputSettingsWidget;
class QPushButton;

// What a node settings page hands on to the code that talks to the nodes with
// parameter commands and queries. The page owns the frame (bar, tables, confirmation
// of the send) and calls these; with no handler set, the actions do nothing more.
class NodeCommandHandler
{
public:
    virtual ~NodeCommandHandler() = default;

    // "设置" was confirmed and the side does not scan across networks: send the
    // ticked rows of the shown parameter page.
    virtual void getRightTableWidgetModifyValue(InputOutputSettingsWidget *page) = 0;
    // "恢复默认" on the bar (asks for its own confirmation).
    virtual void restoreDefaults(InputOutputSettingsWidget *page) = 0;
    // A cell of the node table was clicked; the page has already remembered the
    // row's uuid (clickedRow()). Queries the node for the shown page.
    virtual void queryNode(InputOutputSettingsWidget *page, int row, int column) = 0;
    // A button inside the advanced table was pressed (told apart by object name).
    virtual void advancedButtonClicked(InputOutputSettingsWidget *page, QPushButton *button) = 0;
};

#endif // NODECOMMANDHANDLER_H
