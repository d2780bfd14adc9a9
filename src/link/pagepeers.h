#ifndef PAGEPEERS_H
#define PAGEPEERS_H

#include <QString>

// Calls between the three page layers (operator console, wall editor, node pages),
// which never include each other. The page called implements one of these small
// interfaces and registers itself in its constructor (and withdraws it in its
// destructor); the caller looks the peer up at each call and does nothing when none
// is registered. They sit in the link layer because the node pages build on the
// link alone.

// The home page.
class HomePagePeer
{
public:
    virtual ~HomePagePeer() = default;
    // Gives the first output-group button named oldText the text newText.
    virtual void renameOutputGroup(const QString &oldText, const QString &newText) = 0;
};

// One node configuration page (input or output).
class NodePagePeer
{
public:
    virtual ~NodePagePeer() = default;
    // Rewrites the page's node table ("InputTable" or "OutputTable") of
    // "config/inputOutput_Config.dat" from its rows.
    virtual void writeNodeTable() = 0;
};

class PagePeers
{
public:
    PagePeers() = delete;

    static void setHomePage(HomePagePeer *peer);
    static void setInputNodePage(NodePagePeer *peer);
    static void setOutputNodePage(NodePagePeer *peer);

    // Withdraw peer wherever it is registered (safe to call from any destructor).
    static void remove(HomePagePeer *peer);
    static void remove(NodePagePeer *peer);

    static HomePagePeer *homePage();
    static NodePagePeer *inputNodePage();
    static NodePagePeer *outputNodePage();
};

#endif // PAGEPEERS_H
