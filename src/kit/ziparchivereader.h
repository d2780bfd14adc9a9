#ifndef ZIPARCHIVEREADER_H
#define ZIPARCHIVEREADER_H

#include <QByteArray>
#include <QString>
#include <QVector>

// Limits far above any real settings folder; a larger archive is refused before
// any entry is inflated.
struct ZipLimits
{
    qint64 maxArchiveSize = 256 * 1024 * 1024;
    int maxEntries = 4096;
    qint64 maxEntrySize = 64 * 1024 * 1024;
    qint64 maxTotalSize = 256 * 1024 * 1024;
};

// Reads a zip archive through its central directory, entry by entry, trusting
// nothing it declares: every offset and size is checked against the archive's
// own bytes, names come as stored (nothing stripped, so "./", "/" and ".." stay
// visible to the caller), and an entry is inflated into exactly its declared size,
// never more, with its checksum verified. Any bytes give an error, never a crash.
// Reading every entry costs time linear in the entry count.
class ZipArchiveReader
{
public:
    struct Entry
    {
        QString name;          // as stored; "/" ends a folder entry
        bool isDir = false;
        bool isSymLink = false;
        quint16 flags = 0;
        quint16 method = 0;
        quint32 crc = 0;
        qint64 compressedSize = 0;
        qint64 size = 0;       // declared size of the data
        qint64 localOffset = 0;
    };

    using Limits = ZipLimits;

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
    bool parseDirectory(const Limits &limits);

    QByteArray m_bytes;
    QVector<Entry> m_entries;
    QString m_error;
};

#endif // ZIPARCHIVEREADER_H
