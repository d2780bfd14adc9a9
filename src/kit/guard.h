#ifndef GUARD_H
#define GUARD_H

#include <QObject>
#include <QPointer>

// Marks a handler of one owner as running. Pauses and modal dialogs run other
// handlers in the middle of it; those check isLocked() and return instead of
// starting a second series. Held as a member of its owner.
class Guard
{
public:
    Guard() = default;
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;

    bool isLocked() const { return m_depth > 0; }

private:
    friend class GuardLocker;
    int m_depth = 0;
};

// Locks a Guard for its scope. The owner may be destroyed during a pause the
// scope waits in: the locker then never touches the guard again, and
// ownerAlive() tells the handler to return without touching its page.
class GuardLocker
{
public:
    GuardLocker(Guard &guard, QObject *owner);
    ~GuardLocker();
    GuardLocker(const GuardLocker &) = delete;
    GuardLocker &operator=(const GuardLocker &) = delete;

    bool ownerAlive() const { return !m_owner.isNull(); }
    // Unlocks before the scope ends (a series that hands over to a dialog).
    void release();

private:
    Guard *m_guard;
    QPointer<QObject> m_owner;
};

#endif // GUARD_H
