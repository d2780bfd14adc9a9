#ifndef FAKESTATEFILE_H
#define FAKESTATEFILE_H

#include <QJsonObject>
#include <QString>

// A fake node's kept state: one JSON object per file, written whole.
namespace FakeStateFile {

// The object stored at path; false when the file cannot be read or holds no object.
bool read(const QString &path, QJsonObject *object);
// Writes object to path (its folder made first) through QSaveFile; a failure is one
// line on stderr and false.
bool write(const QString &path, const QJsonObject &object);

} // namespace FakeStateFile

#endif // FAKESTATEFILE_H
