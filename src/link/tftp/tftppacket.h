#ifndef TFTPPACKET_H
#define TFTPPACKET_H

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// TFTP datagrams (RFC 1350, option acknowledgement of RFC 2347, block size of
// RFC 2348) built and read by pure functions. All numbers are big-endian;
// strings end with one zero byte.
namespace TftpPacket {

enum Opcode : quint16 { OpReadRequest = 1, OpWriteRequest = 2, OpData = 3, OpAck = 4, OpError = 5, OpOptionAck = 6 };

// RFC 1350 default block size, used by reads and whenever a write's block size
// option was not acknowledged.
constexpr int DefaultBlockSize = 512;
// Smallest block size RFC 2348 allows.
constexpr int MinBlockSize = 8;
constexpr quint16 MaxBlockNumber = 0xFFFF;

QByteArray readRequest(const QString &fileName, const QString &mode);
// Write request carrying the option "blksize" with blockSize in decimal.
QByteArray writeRequest(const QString &fileName, const QString &mode, int blockSize);
QByteArray data(quint16 block, const QByteArray &payload);
QByteArray ack(quint16 block);
QByteArray error(quint16 code, const QByteArray &message);

struct Parsed
{
    bool valid = false;                           // at least the 4-byte header of a known opcode
    quint16 opcode = 0;                           // bytes 0-1, also set for unknown opcodes
    quint16 number = 0;                           // DATA/ACK: block number; ERROR: error code
    QByteArray payload;                           // DATA: the bytes after the header
    QByteArray message;                           // ERROR: the text up to its zero byte
    QList<QPair<QByteArray, QByteArray>> options; // OACK: name (lower case), value
};

// Reads any bytes without failing: datagrams shorter than 4 bytes (2 for an
// OACK) or with an unknown opcode come back with valid = false.
Parsed parse(const QByteArray &datagram);

// Value of the "blksize" option of an OACK: -1 when absent, 0 when not a
// plain decimal number, else the number (capped at 65535 + 1 to stay in int).
int optionBlockSize(const Parsed &oack);

// Payload of DATA block `block` (counted from 1) of `file`: the bytes from
// (block - 1) * blockSize, at most blockSize of them; empty past the end.
QByteArray blockPayload(const QByteArray &file, quint16 block, int blockSize);

// Number of the last DATA block of a file of `size` bytes: the first block
// shorter than blockSize, so a size that is a multiple of blockSize ends with
// an empty block.
qint64 lastBlockNumber(qint64 size, int blockSize);

// Whether the whole file fits 16-bit block numbers (no wrap past 65535).
bool fitsBlockNumbers(qint64 size, int blockSize);

// Message line body for an ERROR code received from a server.
QString errorText(quint16 code);

// Whether fileName can travel in a request: not empty, no zero character.
bool isValidFileName(const QString &fileName);

} // namespace TftpPacket

#endif // TFTPPACKET_H
