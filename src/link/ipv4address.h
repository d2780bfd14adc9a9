#ifndef IPV4ADDRESS_H
#define IPV4ADDRESS_H

#include <QString>
#include <QtGlobal>

// Dotted IPv4 texts as the nodes and the operator write them. Every part is read as
// a decimal number: QHostAddress reads a leading zero as octal, so "192.168.001.010"
// would reach 192.168.1.8 instead of 192.168.1.10.
namespace Ipv4Address {

// Exactly four decimal parts 0..255, leading zeros allowed, nothing around them.
bool parse(const QString &text, quint32 *address);

// A node address the client may address commands and preview URLs to: dotted, not in
// 0.0.0.0/8 and not multicast, reserved or broadcast (224.0.0.0 and above). Loopback
// stays allowed (test peers live there).
bool isNodeAddress(const QString &text);

// The address as every text leaving the program writes it: four plain decimal parts
// ("10.99.000.010" -> "10.99.0.10"). A text that is not a dotted address comes back
// unchanged.
QString canonical(const QString &text);
QString fromValue(quint32 address);

// A URL whose host is a dotted address with leading zeros, with that host written
// plainly ("rtsp://user:pw@010.0.0.1:554/1" -> "rtsp://user:pw@10.0.0.1:554/1");
// anything else unchanged.
QString canonicalUrl(const QString &url);

// Whether two texts name the same address (either form); false when one does not parse.
bool same(const QString &a, const QString &b);

} // namespace Ipv4Address

#endif // IPV4ADDRESS_H
