#ifndef PAGEPEERS_H
#define PAGEPEERS_H

#include "peers.h"

#include <QString>

struct SUB_CARD_CONF;

// Calls between the three page layers (operator console, wall editor, node pages),
// which never include each other. The page called implements one of these small
// interfaces and registers itself in Peers<> in its constructor (and withdraws it in
// its destructor); the caller looks the peer up at each call and does nothing when
// none is registered. They sit in the link layer because the node pages build on the
// link alone.

// The home page.
class HomePagePeer
{
public:
    virtual ~HomePagePeer() = default;
    // Gives the first output-group button named oldText the text newText.
    virtual void renameOutputGroup(const QString &oldText, const QString &newText) = 0;
    // The wall editor changed the size of group's wall (rows x cols screens).
    virtual void setGroupWallSize(int group, int rows, int cols) = 0;
    // Shows the current output group again after the wall editor changed walls.
    virtual void refreshOutputGroup() = 0;
};

// What the wall editor's save-all asks of each node configuration page.
class NodePagePeer
{
public:
    virtual ~NodePagePeer() = default;
    // Rewrites the page's node table ("InputTable" or "OutputTable") of
    // the node list file (NodeListFile) from its rows; true when the file was written.
    virtual bool writeNodeTable() = 0;
};

// The input node page, as the input-group dialog reaches it: its group chooser and
// the group of each row follow every change the dialog makes.
class InputNodePagePeer : public NodePagePeer
{
public:
    virtual void addInputGroup(const QString &name, int index) = 0;
    virtual void delInputGroup(int index) = 0;
    virtual void setInputHeaderViewGroupName(const QString &name, int index) = 0;
    virtual void setInputHeaderViewComboBoxCurruntGroupIndex(const QString &name) = 0;
    virtual void setInputTableWidgetGroup(const SUB_CARD_CONF &card, int group) = 0;
    // The card's row goes back to group 0.
    virtual void delInputTableWidgetGroup(const SUB_CARD_CONF &card) = 0;
    // Starts a discovery of input nodes, as the page's scan button does.
    virtual void scanNodeInformation() = 0;
};

// The output node page.
class OutputNodePagePeer : public NodePagePeer
{
};

// The operator console's input-group dialog, opened from the input node page's bar.
class InputGroupDialogPeer
{
public:
    virtual ~InputGroupDialogPeer() = default;
    // Runs the dialog modally, without parent.
    virtual void openInputGroupDialog() = 0;
};

#endif // PAGEPEERS_H
