/*
 * Opens a zip archive in memory through libzip, checks its directory against the caller's limits
 * and unpacks single entries. open() reads a file and hands the bytes to openData, which sets
 * libzip on m_bytes and lets readDirectory fill m_entries; readEntry then takes an index into that
 * list. libzip reads straight from m_bytes, so the buffer must stay unchanged as long as m_archive
 * is open. A failure while opening goes through fail(), which drops everything and keeps the
 * reason in m_error; a failure in readEntry is told only to its caller and leaves the archive
 * open.
 */
#include "ziparchivereader.h"

#include <QFile>

#include <cstdint>

#include <zip.h>
#include <zlib.h>

namespace {

// Data is read this much at a time, so a lying entry costs at most one chunk more
// than it declares.
constexpr qint64 kChunk = 64 * 1024;
// Unix file type in the upper half of the external attributes: 0120000 is a link.
constexpr quint32 kTypeMask = 0170000;
constexpr quint32 kSymLink = 0120000;

QString zipError(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// Names as stored: UTF-8 where libzip takes them as such (flagged, or valid UTF-8),
// otherwise in the local code page, as the archiving tools of the same machine write them.
QString entryName(zip_t *archive, zip_uint64_t index)
{
    const char *raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (!raw)
        return QString();
    // The guessing mode returns the stored bytes unchanged when libzip takes them for ASCII or
    // UTF-8 and converts them otherwise, so equal bytes mean that the name can be read as UTF-8.
    const char *guessed = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    const QByteArray bytes(raw);
    if (guessed && bytes == QByteArray(guessed))
        return QString::fromUtf8(bytes);
    return QString::fromLocal8Bit(bytes);
}

} // namespace

ZipArchiveReader::~ZipArchiveReader()
{
    close();
}

void ZipArchiveReader::close()
{
    if (m_archive) {
        // Frees the archive without writing anything back. It has to come before m_bytes is
        // cleared, because the archive's source points into those bytes.
        zip_discard(m_archive);
        m_archive = nullptr;
    }
    m_entries.clear();
    m_bytes.clear();
}

bool ZipArchiveReader::fail(const QString &why)
{
    // close() leaves m_error alone, so the reason set next is what remains. The result is false so
    // that callers can return it directly.
    close();
    m_error = why;
    return false;
}

bool ZipArchiveReader::open(const QString &path, const Limits &limits)
{
    close();
    m_error.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open: %1").arg(file.errorString()));
    if (file.size() > limits.maxArchiveSize)
        return fail(QStringLiteral("archive of %1 bytes is over the limit").arg(file.size()));
    // In pieces: one read of the limit would reserve the whole limit for every archive.
    QByteArray bytes;
    bytes.reserve(int(qMin(file.size(), limits.maxArchiveSize)));
    while (bytes.size() <= limits.maxArchiveSize) {
        // Reads up to one byte past the limit, so that openData can notice a file that grew after
        // the size test. With a limit of 1000 and a file that has grown to 1500, 1001 bytes arrive
        // and are refused there.
        const QByteArray piece = file.read(qMin<qint64>(1024 * 1024, limits.maxArchiveSize + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("cannot read: %1").arg(file.errorString()));
    return openData(bytes, limits);
}

bool ZipArchiveReader::openData(const QByteArray &bytes, const Limits &limits)
{
    close();
    m_error.clear();
    if (bytes.size() > limits.maxArchiveSize)
        return fail(QStringLiteral("archive of %1 bytes is over the limit").arg(bytes.size()));
    // Stored in the member first: the source keeps a pointer to these bytes and not a copy. The 0
    // passed below tells libzip not to free them.
    m_bytes = bytes;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
    if (!source) {
        // The text is copied before zip_error_fini releases what it may point to.
        const QString why = zipError(&error);
        zip_error_fini(&error);
        return fail(QStringLiteral("no zip archive (%1)").arg(why));
    }
    m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!m_archive) {
        // After a failed open the source still belongs to the caller; after a successful one the
        // archive owns it and zip_discard frees it.
        zip_source_free(source);
        const QString why = zipError(&error);
        zip_error_fini(&error);
        return fail(QStringLiteral("no zip archive (%1)").arg(why));
    }
    zip_error_fini(&error);
    return readDirectory(limits);
}

bool ZipArchiveReader::readDirectory(const Limits &limits)
{
    const zip_int64_t total = zip_get_num_entries(m_archive, 0);
    if (total < 0)
        return fail(QStringLiteral("damaged archive (no directory)"));
    // Tested before the reserve below, so a count over the limit allocates nothing here.
    if (total > limits.maxEntries)
        return fail(QStringLiteral("%1 entries are over the limit of %2").arg(total).arg(limits.maxEntries));

    qint64 totalSize = 0;
    m_entries.reserve(int(total));
    for (zip_int64_t i = 0; i < total; ++i) {
        const auto index = zip_uint64_t(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_archive, index, ZIP_FL_ENC_RAW, &st) != 0)
            return fail(QStringLiteral("damaged archive (directory entry %1)").arg(i + 1));
        const zip_uint64_t needed = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC
                                    | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        // libzip flags in st.valid the fields it has filled in; the others must not be read.
        if ((st.valid & needed) != needed)
            return fail(QStringLiteral("damaged archive (directory entry %1)").arg(i + 1));
        Entry e;
        e.name = entryName(m_archive, index);
        // Zip has no separate mark for directories: a name ending in a slash is one.
        e.isDir = e.name.endsWith(QLatin1Char('/'));
        e.encrypted = st.encryption_method != ZIP_EM_NONE;
        e.method = quint16(st.comp_method);
        e.crc = st.crc;
        // Sizes past what a signed 64-bit count holds are lies; the limits refuse them below.
        e.size = st.size > zip_uint64_t(INT64_MAX) ? INT64_MAX : qint64(st.size);
        e.compressedSize = st.comp_size > zip_uint64_t(INT64_MAX) ? INT64_MAX : qint64(st.comp_size);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // The Unix mode is in the upper 16 bits: 0xA1FF0000 shifted gives 0120777, and the mask
        // leaves 0120000, a link. The value means this only when the entry was made on Unix.
        if (zip_file_get_external_attributes(m_archive, index, 0, &system, &attributes) == 0)
            e.isSymLink = system == ZIP_OPSYS_UNIX && ((attributes >> 16) & kTypeMask) == kSymLink;
        // Packed data cannot be larger than the whole archive: 600 bytes declared in an archive of
        // 500 are refused.
        if (e.compressedSize > m_bytes.size())
            return fail(QStringLiteral("damaged archive (data of %1 outside the file)").arg(e.name));
        if (!e.isDir) {
            if (e.size > limits.maxEntrySize)
                return fail(QStringLiteral("entry %1 of %2 bytes is over the limit").arg(e.name).arg(e.size));
            // Added up entry by entry, so the loop stops at the first one that passes the limit:
            // with 100 allowed, 60 and then 50 end it at 110.
            totalSize += e.size;
            if (totalSize > limits.maxTotalSize)
                return fail(
                    QStringLiteral("entries of more than %1 bytes in all are over the limit").arg(limits.maxTotalSize));
        }
        // Directories and links are listed as well, so that a position in m_entries equals the
        // libzip index used by readEntry.
        m_entries << e;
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
    // Emptied first and filled only at the very end, so a refused read never hands over partial
    // data.
    data->clear();
    if (!m_archive || index < 0 || index >= m_entries.size())
        return refuse(QStringLiteral("no such entry"));
    const Entry &e = m_entries.at(index);
    if (e.isDir || e.isSymLink)
        return refuse(QStringLiteral("%1 is no file").arg(e.name));
    if (e.encrypted)
        return refuse(QStringLiteral("%1 is encrypted").arg(e.name));
    if (e.method != ZIP_CM_STORE && e.method != ZIP_CM_DEFLATE)
        return refuse(QStringLiteral("%1: compression method %2 is not read").arg(e.name).arg(e.method));
    // Leaves room for the one extra chunk the loop may append: out stays at or below 0x7fff0000
    // bytes, which fits an int.
    if (e.size > 0x7fff0000 - kChunk)
        return refuse(QStringLiteral("%1 is too large").arg(e.name));
    // Stored data is not compressed, so both sizes must be equal.
    if (e.method == ZIP_CM_STORE && e.compressedSize != e.size)
        return refuse(QStringLiteral("%1: stored size differs from its declared size").arg(e.name));

    zip_file_t *file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!file)
        return refuse(QStringLiteral("%1: %2").arg(e.name, QString::fromLocal8Bit(zip_strerror(m_archive))));
    // At most one chunk past the declared size is ever read: more data than declared
    // stops the reading instead of growing anything.
    QByteArray out;
    // The first reservation is at most 16 chunks, 1 MiB, whatever size the entry declares; beyond
    // that the buffer grows with data really read.
    out.reserve(int(qMin(e.size, kChunk * 16)));
    QByteArray chunk(int(kChunk), Qt::Uninitialized);
    bool readFailed = false;
    bool checksumFailed = false;
    QString why;
    // The test is <= so that one more read follows once the declared size is reached. That read
    // returns 0 at a true end, or further bytes that make the size differ below. With full reads
    // an entry of 100000 bytes takes 65536, 34464 and then 0.
    while (out.size() <= e.size) {
        const zip_int64_t n = zip_fread(file, chunk.data(), zip_uint64_t(kChunk));
        if (n < 0) {
            zip_error_t *fileError = zip_file_get_error(file);
            checksumFailed = zip_error_code_zip(fileError) == ZIP_ER_CRC;
            why = QString::fromLocal8Bit(zip_error_strerror(fileError));
            readFailed = true;
            break;
        }
        if (n == 0)
            break;
        out.append(chunk.constData(), int(n));
    }
    const qint64 produced = out.size();
    // Closed before the results are judged, so none of the returns below leaves it open.
    zip_fclose(file);
    if (checksumFailed)
        return refuse(QStringLiteral("%1: checksum does not match").arg(e.name));
    if (readFailed || produced != e.size)
        return refuse(QStringLiteral("%1: data does not match its declared size %2%3")
                          .arg(e.name)
                          .arg(e.size)
                          .arg(why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)));
    // libzip checks the checksum too, but only once the data has been read to its end.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(out.constData()), uInt(out.size()));
    // uLong can be wider than 32 bits, so it is cut to the width of the stored checksum.
    if (quint32(crc) != e.crc)
        return refuse(QStringLiteral("%1: checksum does not match").arg(e.name));
    *data = out;
    return true;
}
