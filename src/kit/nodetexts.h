#ifndef NODETEXTS_H
#define NODETEXTS_H

#include <QString>

// Node state texts as the tables show them, recognised in both languages: a table
// filled while one catalogue was active is still read right under the other.
namespace NodeTexts {

// "在线" or "On line".
bool isOnline(const QString &status);
// "离线" or "Off line".
bool isOffline(const QString &status);
// The bracketed sync word "(已同步)" or "(synchronized)" is in the text; the bare word
// is not enough, since "unsynchronized" contains "synchronized".
bool isSynchronized(const QString &masterSlaveText);

} // namespace NodeTexts

#endif // NODETEXTS_H
