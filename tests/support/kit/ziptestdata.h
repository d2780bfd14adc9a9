#ifndef ZIPTESTDATA_H
#define ZIPTESTDATA_H

// Archives built inside tests, including the hostile ones another zip tool or an
// attacker can make but Qt's writer will not: raw entry names and forged sizes.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace ZipTestData {

using Files = QList<QPair<QString, QByteArray>>;

// A zip of the files (and folder entries) written with Qt's writer.
QByteArray zipOf(const Files &files, const QStringList &folders = {});

// Replaces the stored name from (in the local and the central header) by to, which
// must have the same length: how names Qt's writer cleans get into an archive.
void renameEntry(QByteArray *zip, const QByteArray &from, const QByteArray &to);

// Sets the declared (uncompressed) size of the entry stored as name, in both
// headers, leaving its data as it is.
void setDeclaredSize(QByteArray *zip, const QByteArray &name, quint32 size);

// Sets a little-endian field of width bytes (2 or 4) in the headers of the entry
// stored as name: at localAt in its local header, at centralAt in its directory entry
// (-1 leaves that header alone).
void setHeaderField(QByteArray *zip, const QByteArray &name, int localAt, int centralAt, quint32 value, int width);

} // namespace ZipTestData

#endif // ZIPTESTDATA_H
