#ifndef UUIDLIST_H
#define UUIDLIST_H

#include <QHash>
#include <QString>
#include <QStringList>

// The output uuids in the order they were first stored, with a count per uuid kept
// beside the list: a discovery answer asks "known already?" and must not walk a
// thousand entries for it. It changes only through these members, which keep list
// and counts in step; it reads like the QStringList it replaces.
class UuidList
{
public:
    UuidList() = default;
    UuidList(const QStringList &list) { *this = list; }
    UuidList &operator=(const QStringList &list)
    {
        m_list = list;
        m_counts.clear();
        for (const QString &uuid : list)
            ++m_counts[uuid];
        return *this;
    }

    bool contains(const QString &uuid) const { return m_counts.contains(uuid); }
    int count(const QString &uuid) const { return m_counts.value(uuid); }
    int count() const { return m_list.size(); }
    int size() const { return m_list.size(); }
    bool isEmpty() const { return m_list.isEmpty(); }
    const QString &at(int i) const { return m_list.at(i); }
    QStringList::const_iterator begin() const { return m_list.cbegin(); }
    QStringList::const_iterator end() const { return m_list.cend(); }
    const QStringList &toList() const { return m_list; }
    operator const QStringList &() const { return m_list; }

    void append(const QString &uuid)
    {
        m_list.append(uuid);
        ++m_counts[uuid];
    }
    UuidList &operator<<(const QString &uuid)
    {
        append(uuid);
        return *this;
    }
    int removeAll(const QString &uuid)
    {
        if (!m_counts.remove(uuid))
            return 0;
        return m_list.removeAll(uuid);
    }
    void clear()
    {
        m_list.clear();
        m_counts.clear();
    }

    bool operator==(const QStringList &other) const { return m_list == other; }
    bool operator!=(const QStringList &other) const { return m_list != other; }
    bool operator==(const UuidList &other) const { return m_list == other.m_list; }
    bool operator!=(const UuidList &other) const { return m_list != other.m_list; }

private:
    QStringList m_list;
    QHash<QString, int> m_counts;
};

#endif // UUIDLIST_H
