/*
 * Turns TFTP requests, blocks and acknowledgements into bytes and back, and works out which slice
 * of a file each block carries. The builders write through the same two helpers, one for 16-bit
 * numbers and one for zero-ended strings, and parse undoes that layout by opcode. optionBlockSize
 * then works on the options parse collected. The size a caller settles on feeds fitsBlockNumbers,
 * which checks a whole file before blockPayload cuts it block by block.
 */
#include "tftppacket.h"

namespace TftpPacket {

namespace {

void appendNumber(QByteArray &out, quint16 value)
{
    out.append(char((value >> 8) & 0xFF));
    out.append(char(value & 0xFF));
}

quint16 readNumber(const QByteArray &in, int at)
{
    // The quint8 casts stop a byte of 0x80 or more from being sign-extended where char is signed.
    // Bytes 0x05 0x94 give 5 * 256 + 148 = 1428. The caller must have checked that two bytes exist
    // at this position.
    return quint16((quint16(quint8(in.at(at))) << 8) | quint8(in.at(at + 1)));
}

void appendString(QByteArray &out, const QByteArray &text)
{
    out.append(text);
    out.append('\0');
}

} // namespace

QByteArray readRequest(const QString &fileName, const QString &mode)
{
    QByteArray out;
    appendNumber(out, OpReadRequest);
    appendString(out, fileName.toUtf8());
    appendString(out, mode.toUtf8());
    return out;
}

QByteArray writeRequest(const QString &fileName, const QString &mode, int blockSize)
{
    QByteArray out;
    appendNumber(out, OpWriteRequest);
    appendString(out, fileName.toUtf8());
    appendString(out, mode.toUtf8());
    appendString(out, QByteArrayLiteral("blksize"));
    appendString(out, QByteArray::number(blockSize));
    return out;
}

QByteArray data(quint16 block, const QByteArray &payload)
{
    QByteArray out;
    out.reserve(4 + payload.size());
    appendNumber(out, OpData);
    appendNumber(out, block);
    out.append(payload);
    return out;
}

QByteArray ack(quint16 block)
{
    QByteArray out;
    appendNumber(out, OpAck);
    appendNumber(out, block);
    return out;
}

QByteArray error(quint16 code, const QByteArray &message)
{
    QByteArray out;
    appendNumber(out, OpError);
    appendNumber(out, code);
    appendString(out, message);
    return out;
}

Parsed parse(const QByteArray &datagram)
{
    Parsed p;
    if (datagram.size() < 2)
        return p;
    p.opcode = readNumber(datagram, 0);
    if (p.opcode == OpOptionAck) {
        // name\0value\0 pairs; a last string without its zero byte still counts.
        QList<QByteArray> parts = datagram.mid(2).split('\0');
        // The closing zero byte makes split add an empty last part. Left in, a lone name such as
        // "blksize\0" would pair up with an empty value instead of being dropped.
        if (datagram.size() > 2 && datagram.endsWith('\0'))
            parts.removeLast();
        for (int i = 0; i + 1 < parts.size(); i += 2)
            p.options.append(qMakePair(parts.at(i).toLower(), parts.at(i + 1)));
        p.valid = true;
        return p;
    }
    if (datagram.size() < 4)
        return p;
    p.number = readNumber(datagram, 2);
    switch (p.opcode) {
    case OpData:
        p.payload = datagram.mid(4);
        p.valid = true;
        break;
    case OpAck:
        p.valid = true;
        break;
    case OpError: {
        const QByteArray rest = datagram.mid(4);
        const int end = rest.indexOf('\0');
        p.message = end < 0 ? rest : rest.left(end);
        p.valid = true;
        break;
    }
    // Read and write requests land here too, so they come back invalid although opcode and number
    // are filled in.
    default:
        break;
    }
    return p;
}

int optionBlockSize(const Parsed &oack)
{
    for (const auto &option : oack.options) {
        if (option.first != "blksize")
            continue;
        const QByteArray &v = option.second;
        if (v.isEmpty() || v.size() > 6)
            return v.isEmpty() ? 0 : 65536;
        // toInt alone would accept a sign or surrounding spaces, so "+512" is turned into 0 here.
        for (char c : v) {
            if (c < '0' || c > '9')
                return 0;
        }
        return v.toInt();
    }
    return -1;
}

QByteArray blockPayload(const QByteArray &file, quint16 block, int blockSize)
{
    if (block == 0 || blockSize <= 0)
        return QByteArray();
    // Widened before multiplying because large blocks can pass the int range. With 512-byte
    // blocks, block 3 of a 1300-byte file starts at 1024 and carries 276 bytes.
    const qint64 offset = qint64(block - 1) * blockSize;
    if (offset >= file.size())
        return QByteArray();
    return file.mid(int(offset), blockSize);
}

qint64 lastBlockNumber(qint64 size, int blockSize)
{
    // 1000 bytes at 512 give 1 + 1 = 2 blocks; 1024 bytes give 3, the third empty. blockSize must
    // not be zero.
    return size / blockSize + 1;
}

bool fitsBlockNumbers(qint64 size, int blockSize)
{
    // The blockSize test comes first to keep the division from running on zero. At 512 the largest
    // size accepted is 33553919 bytes.
    return size >= 0 && blockSize > 0 && lastBlockNumber(size, blockSize) <= MaxBlockNumber;
}

QString errorText(quint16 code)
{
    switch (code) {
    case 1:
        return QStringLiteral("文件未找到!");
    case 2:
        return QStringLiteral("非法操作!");
    case 3:
        return QStringLiteral("磁盘满!");
    case 4:
        return QStringLiteral("非法操作码!");
    case 5:
        return QStringLiteral("未知发送ID!");
    case 6:
        return QStringLiteral("文件已经存在!");
    case 7:
        return QStringLiteral("没有当前用户!");
    default:
        return QStringLiteral("未定义错误!");
    }
}

bool isValidFileName(const QString &fileName)
{
    return !fileName.isEmpty() && !fileName.contains(QChar(0));
}

} // namespace TftpPacket
