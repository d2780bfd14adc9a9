#ifndef DATAGRAMLOG_H
#define DATAGRAMLOG_H

#include <QByteArray>
#include <QString>

// What of a device datagram goes into the log. Datagrams come from any host on the
// LAN and may be up to 64 KB; logged whole, a flood of them fills the disk and every
// layout send writes its 16 KB twice. So a logged datagram, or a field taken from
// one, is a cut copy: at most kLoggedBytes bytes of its UTF-8 text, cut between
// characters, followed by a note with its full length.
namespace DatagramLog {

constexpr int kLoggedBytes = 512;
// Reports with many entries log a line for each of the first kLoggedEntries only.
constexpr int kLoggedEntries = 8;

// The datagram as received or sent.
QString cut(const QByteArray &datagram);
// A text that is sent (or was decoded from a datagram) as UTF-8.
QString cut(const QString &text);

// The line that stands for the entries after the first kLoggedEntries.
QString entriesNotLogged(int total);

} // namespace DatagramLog

#endif // DATAGRAMLOG_H
