#ifndef REPEATEDADDRESSES_H
#define REPEATEDADDRESSES_H

#include <QStringList>
#include <QVector>

// For each address of a node table, whether another entry holds exactly the same
// text (the table shows those red). One pass with a hash: linear in the number of
// rows, where comparing every row with every other grows with its square.
QVector<bool> repeatedAddresses(const QStringList &addresses);

#endif // REPEATEDADDRESSES_H
