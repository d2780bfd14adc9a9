#ifndef TFTPBYTES_H
#define TFTPBYTES_H

#include <QByteArray>

// The fake TFTP servers' own reading and writing of the protocol's 16-bit numbers
// (big-endian), kept apart from the client's packet code so that they check it.
namespace TftpBytes {

inline QByteArray number(quint16 v)
{
    QByteArray b;
    b.append(char(v >> 8));
    b.append(char(v & 0xFF));
    return b;
}

inline quint16 numberAt(const QByteArray &b, int at)
{
    return quint16((quint8(b.at(at)) << 8) | quint8(b.at(at + 1)));
}

} // namespace TftpBytes

#endif // TFTPBYTES_H
