#ifndef REPEATEDADDRESSES_H
#define REPEATEDADDRESSES_H

#include <QStringList>
#include <QVector>

// For each address of a node table, whether another entry holds exactly the same
// text (the table shows those red). One pass with a hash, so a table of a thousand
// nodes is checked in well under a millisecond.
QVector<bool> repeatedAddresses(const QStringList &addresses);

#endif // REPEATEDADDRESSES_H
