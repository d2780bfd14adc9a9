/*
 * Counts the locks held on a Guard, dropping each once, and only while its owner lives.
 */
#include "guard.h"

GuardLocker::GuardLocker(Guard &guard, QObject *owner)
    : m_guard(&guard)
    , m_owner(owner)
{
    ++m_guard->m_depth;
}

GuardLocker::~GuardLocker()
{
    release();
}

void GuardLocker::release()
{
    if (m_guard && m_owner)
        --m_guard->m_depth;
    m_guard = nullptr;
}
