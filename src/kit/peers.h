#ifndef PEERS_H
#define PEERS_H

// The one registry of the small interfaces the layers and pages call each other
// through, where the caller cannot include the class it calls. The object that
// implements Peer sets itself when it is built and removes itself when it goes;
// the caller gets the peer at each call (never keeps it across a pause) and does
// nothing when none is set. One peer per interface: a later set replaces an
// earlier one. GUI thread only.
//
//     Peers<LinkConsolePeer>::set(this);              // constructor
//     Peers<LinkConsolePeer>::remove(this);           // destructor
//     if (LinkConsolePeer *console = Peers<LinkConsolePeer>::get()) ...
template <class Peer> class Peers
{
public:
    Peers() = delete;

    static void set(Peer *peer) { slot() = peer; }
    // Withdraws peer if it is the one set, so a destructor may always call it.
    static void remove(const Peer *peer)
    {
        if (slot() == peer)
            slot() = nullptr;
    }
    static Peer *get() { return slot(); }

private:
    // One slot per interface for the whole program (the layers are static libraries).
    static Peer *&slot()
    {
        static Peer *peer = nullptr;
        return peer;
    }
};

#endif // PEERS_H
