/*
 * Counts how often each address occurs, then flags, in input order, those seen more than once;
 * empty strings count too.
 */
#include "repeatedaddresses.h"

#include <QHash>

QVector<bool> repeatedAddresses(const QStringList &addresses)
{
    QHash<QString, int> seen;
    seen.reserve(addresses.size());
    for (const QString &address : addresses)
        ++seen[address];
    QVector<bool> repeated;
    repeated.reserve(addresses.size());
    for (const QString &address : addresses)
        repeated.append(seen.value(address) > 1);
    return repeated;
}
