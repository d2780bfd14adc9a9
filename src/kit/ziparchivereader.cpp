#include "ziparchivereader.h"

#include <QFile>

#include <cstring>

#include <zlib.h>

namespace {

constexpr quint32 kEndSignature = 0x06054b50;
constexpr quint32 kCentralSignature = 0x02014b50;
constexpr quint32 kLocalSignature = 0x04034b50;
constexpr int kEndSize = 22;
constexpr int kCentralSize = 46;
constexpr int kLocalSize = 30;
constexpr quint16 kEncrypted = 0x0001;
constexpr quint16 kUtf8Names = 0x0800;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;

quint16 u16(const QByteArray &b, qint64 at)
{
    const auto *p = reinterpret_cast<const uchar *>(b.constData()) + at;
    return quint16(p[0] | (p[1] << 8));
}

quint32 u32(const QByteArray &b, qint64 at)
{
    const auto *p = reinterpret_cast<const uchar *>(b.constData()) + at;
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

} // namespace

bool ZipArchiveReader::fail(const QString &why)
{
    m_error = why;
    m_entries.clear();
    m_bytes.clear();
    return false;
}

bool ZipArchiveReader::open(const QString &path, const Limits &limits)
{
    m_entries.clear();
    m_bytes.clear();
    m_error.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open: %1").arg(file.errorString()));
    if (file.size() > limits.maxArchiveSize)
        return fail(QStringLiteral("archive of %1 bytes is over the limit").arg(file.size()));
    QByteArray bytes = file.read(limits.maxArchiveSize + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("cannot read: %1").arg(file.errorString()));
    return openData(bytes, limits);
}

bool ZipArchiveReader::openData(const QByteArray &bytes, const Limits &limits)
{
    m_entries.clear();
    m_error.clear();
    if (bytes.size() > limits.maxArchiveSize)
        return fail(QStringLiteral("archive of %1 bytes is over the limit").arg(bytes.size()));
    m_bytes = bytes;
    return parseDirectory(limits);
}

bool ZipArchiveReader::parseDirectory(const Limits &limits)
{
    const qint64 size = m_bytes.size();
    if (size < kEndSize)
        return fail(QStringLiteral("no zip archive"));
    // The end record sits in the last 22 bytes plus at most a 65535-byte comment.
    qint64 end = -1;
    for (qint64 at = size - kEndSize; at >= 0 && at >= size - kEndSize - 0xFFFF; --at) {
        if (u32(m_bytes, at) == kEndSignature && at + kEndSize + u16(m_bytes, at + 20) <= size) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return fail(QStringLiteral("no zip archive (no end record)"));
    const quint16 disk = u16(m_bytes, end + 4);
    const quint16 directoryDisk = u16(m_bytes, end + 6);
    const quint16 entriesHere = u16(m_bytes, end + 8);
    const quint16 total = u16(m_bytes, end + 10);
    const qint64 directorySize = u32(m_bytes, end + 12);
    const qint64 directoryOffset = u32(m_bytes, end + 16);
    if (disk != 0 || directoryDisk != 0 || entriesHere != total)
        return fail(QStringLiteral("archives on several disks are not read"));
    if (total == 0xFFFF || directoryOffset == 0xFFFFFFFF || directorySize == 0xFFFFFFFF)
        return fail(QStringLiteral("zip64 archives are not read"));
    if (directoryOffset + directorySize > end)
        return fail(QStringLiteral("damaged archive (directory outside the file)"));
    if (total > limits.maxEntries)
        return fail(QStringLiteral("%1 entries are over the limit of %2").arg(total).arg(limits.maxEntries));

    qint64 totalSize = 0;
    qint64 at = directoryOffset;
    const qint64 directoryEnd = directoryOffset + directorySize;
    m_entries.reserve(total);
    for (int i = 0; i < total; ++i) {
        if (at + kCentralSize > directoryEnd || u32(m_bytes, at) != kCentralSignature)
            return fail(QStringLiteral("damaged archive (directory entry %1)").arg(i + 1));
        Entry e;
        const quint16 madeBy = u16(m_bytes, at + 4);
        e.flags = u16(m_bytes, at + 8);
        e.method = u16(m_bytes, at + 10);
        e.crc = u32(m_bytes, at + 16);
        e.compressedSize = u32(m_bytes, at + 20);
        e.size = u32(m_bytes, at + 24);
        const int nameLength = u16(m_bytes, at + 28);
        const int extraLength = u16(m_bytes, at + 30);
        const int commentLength = u16(m_bytes, at + 32);
        const quint32 attributes = u32(m_bytes, at + 38);
        e.localOffset = u32(m_bytes, at + 42);
        const qint64 next = at + kCentralSize + nameLength + extraLength + commentLength;
        if (next > directoryEnd)
            return fail(QStringLiteral("damaged archive (directory entry %1)").arg(i + 1));
        if (e.compressedSize == 0xFFFFFFFF || e.size == 0xFFFFFFFF || e.localOffset == 0xFFFFFFFF)
            return fail(QStringLiteral("zip64 entries are not read"));
        const QByteArray rawName = m_bytes.mid(int(at + kCentralSize), nameLength);
        e.name = (e.flags & kUtf8Names) ? QString::fromUtf8(rawName) : QString::fromLocal8Bit(rawName);
        e.isDir = e.name.endsWith(QLatin1Char('/'));
        // Unix file type in the upper half of the external attributes: 0120000 is a link.
        e.isSymLink = (madeBy >> 8) == 3 && ((attributes >> 16) & 0170000) == 0120000;
        if (e.localOffset + kLocalSize + e.compressedSize > directoryOffset)
            return fail(QStringLiteral("damaged archive (data of %1 outside the file)").arg(e.name));
        if (!e.isDir) {
            if (e.size > limits.maxEntrySize)
                return fail(QStringLiteral("entry %1 of %2 bytes is over the limit").arg(e.name).arg(e.size));
            totalSize += e.size;
            if (totalSize > limits.maxTotalSize)
                return fail(QStringLiteral("entries of more than %1 bytes in all are over the limit")
                                .arg(limits.maxTotalSize));
        }
        m_entries << e;
        at = next;
    }
    return true;
}

bool ZipArchiveReader::readEntry(int index, QByteArray *data, QString *error) const
{
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    data->clear();
    if (index < 0 || index >= m_entries.size())
        return refuse(QStringLiteral("no such entry"));
    const Entry &e = m_entries.at(index);
    if (e.isDir || e.isSymLink)
        return refuse(QStringLiteral("%1 is no file").arg(e.name));
    if (e.flags & kEncrypted)
        return refuse(QStringLiteral("%1 is encrypted").arg(e.name));
    if (e.size > 0x7fff0000)
        return refuse(QStringLiteral("%1 is too large").arg(e.name));
    const qint64 local = e.localOffset;
    if (local + kLocalSize > m_bytes.size() || u32(m_bytes, local) != kLocalSignature)
        return refuse(QStringLiteral("%1: damaged local header").arg(e.name));
    const qint64 start = local + kLocalSize + u16(m_bytes, local + 26) + u16(m_bytes, local + 28);
    if (start + e.compressedSize > m_bytes.size())
        return refuse(QStringLiteral("%1: data outside the archive").arg(e.name));
    const auto *in = reinterpret_cast<const Bytef *>(m_bytes.constData() + start);

    QByteArray out(int(e.size), Qt::Uninitialized);
    if (e.method == kStored) {
        if (e.compressedSize != e.size)
            return refuse(QStringLiteral("%1: stored size differs from its declared size").arg(e.name));
        memcpy(out.data(), in, size_t(e.size));
    } else if (e.method == kDeflated) {
        z_stream stream = {};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return refuse(QStringLiteral("%1: cannot start inflating").arg(e.name));
        stream.next_in = const_cast<Bytef *>(in);
        stream.avail_in = uInt(e.compressedSize);
        stream.next_out = reinterpret_cast<Bytef *>(out.data());
        stream.avail_out = uInt(e.size);
        // The output buffer holds exactly the declared size: more data stops the
        // inflation with an error instead of growing anything.
        const int result = inflate(&stream, Z_FINISH);
        const qint64 produced = qint64(stream.total_out);
        inflateEnd(&stream);
        if (result != Z_STREAM_END || produced != e.size)
            return refuse(QStringLiteral("%1: data does not match its declared size %2").arg(e.name).arg(e.size));
    } else {
        return refuse(QStringLiteral("%1: compression method %2 is not read").arg(e.name).arg(e.method));
    }
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(out.constData()), uInt(out.size()));
    if (quint32(crc) != e.crc)
        return refuse(QStringLiteral("%1: checksum does not match").arg(e.name));
    *data = out;
    return true;
}
