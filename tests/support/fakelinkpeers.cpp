/*
 * Answers queries on the shared call log and registers the five fakes as the link's peers for the
 * lifetime of one FakeLinkPeers.
 */
#include "fakelinkpeers.h"

QStringList FakePeerLog::names() const
{
    QStringList list;
    for (const PeerCall &call : calls)
        list << call.name;
    return list;
}

int FakePeerLog::count(const QString &name) const
{
    return named(name).size();
}

QList<PeerCall> FakePeerLog::named(const QString &name) const
{
    QList<PeerCall> list;
    for (const PeerCall &call : calls) {
        // Compares the whole name, so "input" does not match "input.checkRepeatIp".
        if (call.name == name)
            list << call;
    }
    return list;
}

FakeLinkPeers::FakeLinkPeers()
{
    // The registry gets addresses of members, so this object must stay in place until its
    // destructor withdraws them.
    Peers<LinkConsolePeer>::set(&console);
    Peers<LinkWallEditorPeer>::set(&wallEditor);
    Peers<LinkInputPagePeer>::set(&inputPage);
    Peers<LinkOutputPagePeer>::set(&outputPage);
    Peers<LinkWallPeer>::set(&wall);
}

FakeLinkPeers::~FakeLinkPeers()
{
    Peers<LinkConsolePeer>::remove(&console);
    Peers<LinkWallEditorPeer>::remove(&wallEditor);
    Peers<LinkInputPagePeer>::remove(&inputPage);
    Peers<LinkOutputPagePeer>::remove(&outputPage);
    Peers<LinkWallPeer>::remove(&wall);
}
