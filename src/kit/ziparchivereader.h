#ifndef ZIPARCHIVEREADER_H
#define ZIPARCHIVEREADER_H

#include <QByteArray>
#include <QString>
#include <QVector>

struct zip;

// Limits far above any real settings folder; a larger archive is refused before
// any entry is inflated.
struct ZipLimits
{
    qint64 maxArchiveSize = 256 * 1024 * 1024;
    int maxEntries = 4096;
    qint64 maxEntrySize = 64 * 1024 * 1024;
    qint64 maxTotalSize = 256 * 1024 * 1024;
};

// Reads a zip archive with libzip, entry by entry, trusting nothing it declares:
// names come as stored (nothing stripped, so "./", "/" and ".." stay visible to the
// caller), the declared entry count and sizes are checked against the limits before
// any data is read, and an entry's data is read in bounded chunks that stop as soon
// as it passes its declared size, its checksum verified. Any bytes give an error,
// never a crash.
class ZipArchiveReader
{
public:
    struct Entry
    {
        QString name; // as stored; "/" ends a folder entry
        bool isDir = false;
        bool isSymLink = false;
        bool encrypted = false;
        quint16 method = 0;
        quint32 crc = 0;
        qint64 compressedSize = 0;
        qint64 size = 0; // declared size of the data
    };

    using Limits = ZipLimits;

    ZipArchiveReader() = default;
    ~ZipArchiveReader();
    ZipArchiveReader(const ZipArchiveReader &) = delete;
    ZipArchiveReader &operator=(const ZipArchiveReader &) = delete;

    // Reads the archive file (refused above limits.maxArchiveSize) and its
    // directory, and checks the declared entry count and sizes against limits.
    bool open(const QString &path, const Limits &limits = Limits());
    // The same on bytes already in memory.
    bool openData(const QByteArray &bytes, const Limits &limits = Limits());

    const QVector<Entry> &entries() const { return m_entries; }
    QString errorString() const { return m_error; }

    // The data of entry index: exactly its declared size with a matching checksum.
    // False, with the reason in *error, for folders, links, encrypted entries,
    // methods other than stored and deflate, and data that does not match.
    bool readEntry(int index, QByteArray *data, QString *error = nullptr) const;

private:
    bool fail(const QString &why);
    void close();
    bool readDirectory(const Limits &limits);

    QByteArray m_bytes; // the archive; libzip reads it in place
    zip *m_archive = nullptr;
    QVector<Entry> m_entries;
    QString m_error;
};

#endif // ZIPARCHIVEREADER_H
