/*
 * Builds a zip in memory with QZipWriter, then patches its header bytes in place. The patching
 * functions share forEachHeader, which finds an entry's headers by signature and stored name and
 * passes on their offsets. A name that matches no header leaves the archive unchanged.
 */
#include "ziptestdata.h"

#include <QBuffer>

#include <QtGui/private/qzipwriter_p.h>

namespace ZipTestData {

namespace {

const QByteArray kLocal("PK\x03\x04", 4);
const QByteArray kCentral("PK\x01\x02", 4);

void putU32(QByteArray *b, int at, quint32 v)
{
    // Least significant byte first: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        (*b)[at + i] = char((v >> (8 * i)) & 0xff);
}

quint16 u16(const QByteArray &b, int at)
{
    return quint16(uchar(b.at(at)) | (uchar(b.at(at + 1)) << 8));
}

// Calls f with the offset of every header (local or central) that stores name.
template <typename F> void forEachHeader(const QByteArray &zip, const QByteArray &name, F f)
{
    for (const QByteArray &sig : {kLocal, kCentral}) {
        // The name follows the fixed part of a header, 30 bytes in a local one and 46 in a central
        // one.
        const int nameAt = sig == kLocal ? 30 : 46;
        for (int at = zip.indexOf(sig); at >= 0; at = zip.indexOf(sig, at + 4)) {
            if (at + nameAt > zip.size())
                break;
            // Comparing the stored name length first keeps "a" from matching the entry "a.txt".
            if (u16(zip, at + (sig == kLocal ? 26 : 28)) == name.size() && zip.mid(at + nameAt, name.size()) == name)
                f(at, sig == kLocal);
        }
    }
}

} // namespace

QByteArray zipOf(const Files &files, const QStringList &folders)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QZipWriter writer(&buffer);
    for (const QString &folder : folders)
        writer.addDirectory(folder);
    for (const auto &f : files)
        writer.addFile(f.first, f.second);
    // Closing writes the central directory, so the buffer is a complete archive only after this.
    writer.close();
    return buffer.data();
}

void renameEntry(QByteArray *zip, const QByteArray &from, const QByteArray &to)
{
    // Name lengths and the offsets of later records are not rewritten, so another length would
    // break the archive.
    Q_ASSERT(from.size() == to.size());
    forEachHeader(*zip, from, [&](int at, bool local) { zip->replace(at + (local ? 30 : 46), to.size(), to); });
}

void setDeclaredSize(QByteArray *zip, const QByteArray &name, quint32 size)
{
    forEachHeader(*zip, name, [&](int at, bool local) { putU32(zip, at + (local ? 22 : 24), size); });
}

void setHeaderField(QByteArray *zip, const QByteArray &name, int localAt, int centralAt, quint32 value, int width)
{
    forEachHeader(*zip, name, [&](int at, bool local) {
        const int field = local ? localAt : centralAt;
        if (field < 0)
            return;
        for (int i = 0; i < width; ++i)
            (*zip)[at + field + i] = char((value >> (8 * i)) & 0xff);
    });
}

} // namespace ZipTestData
