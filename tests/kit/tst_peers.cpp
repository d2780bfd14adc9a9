// The peer registry: one slot per interface, and a peer that goes withdraws only
// itself (a page rebuilt before the old one is deleted stays reachable).
#include "peers.h"

#include <QtTest>

namespace {
struct Console
{
    virtual ~Console() = default;
};
struct Wall
{
    virtual ~Wall() = default;
};
struct Page : Console, Wall
{
};
} // namespace

class TestPeers : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void laterSetReplacesAndOnlyTheSetPeerIsRemoved();
    void interfacesHaveSlotsOfTheirOwn();
};

void TestPeers::cleanup()
{
    Peers<Console>::set(nullptr);
    Peers<Wall>::set(nullptr);
}

void TestPeers::laterSetReplacesAndOnlyTheSetPeerIsRemoved()
{
    QVERIFY(!Peers<Console>::get());
    Console old;
    Console rebuilt;
    Peers<Console>::set(&old);
    Peers<Console>::set(&rebuilt);
    QCOMPARE(Peers<Console>::get(), &rebuilt);
    // The old one's destructor runs after the new one registered.
    Peers<Console>::remove(&old);
    QCOMPARE(Peers<Console>::get(), &rebuilt);
    Peers<Console>::remove(&rebuilt);
    QVERIFY(!Peers<Console>::get());
    Peers<Console>::remove(&rebuilt);
    Peers<Console>::remove(nullptr);
    QVERIFY(!Peers<Console>::get());
}

void TestPeers::interfacesHaveSlotsOfTheirOwn()
{
    Page page;
    Wall other;
    Peers<Console>::set(&page);
    Peers<Wall>::set(&other);
    // The same object under two interfaces: each slot holds its own base pointer.
    QCOMPARE(Peers<Console>::get(), static_cast<Console *>(&page));
    Peers<Wall>::remove(&page);
    QCOMPARE(Peers<Wall>::get(), &other);
    Peers<Wall>::set(&page);
    QCOMPARE(Peers<Wall>::get(), static_cast<Wall *>(&page));
    Peers<Console>::remove(&page);
    QVERIFY(!Peers<Console>::get());
    QCOMPARE(Peers<Wall>::get(), static_cast<Wall *>(&page));
}

QTEST_GUILESS_MAIN(TestPeers)
#include "tst_peers.moc"
