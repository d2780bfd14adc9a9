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
        if (call.name == name)
            list << call;
    }
    return list;
}

FakeLinkPeers::FakeLinkPeers()
{
    LinkPeers::setConsole(&console);
    LinkPeers::setWallEditor(&wallEditor);
    LinkPeers::setInputPage(&inputPage);
    LinkPeers::setOutputPage(&outputPage);
    LinkPeers::setWall(&wall);
}

FakeLinkPeers::~FakeLinkPeers()
{
    LinkPeers::remove(static_cast<LinkConsolePeer *>(&console));
    LinkPeers::remove(static_cast<LinkWallEditorPeer *>(&wallEditor));
    LinkPeers::remove(static_cast<LinkInputPagePeer *>(&inputPage));
    LinkPeers::remove(static_cast<LinkOutputPagePeer *>(&outputPage));
    LinkPeers::remove(static_cast<LinkWallPeer *>(&wall));
}
