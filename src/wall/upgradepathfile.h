#ifndef UPGRADEPATHFILE_H
#define UPGRADEPATHFILE_H

#include <QString>

// "config/UpgradeFilePath.dat", the one place that knows the file: the picture last
// chosen for the base-map preview ("BaseMapFilePath/Path") and for the upload
// ("UpgradeFilePath/Path"), so each file dialog opens where the operator left it.
namespace UpgradePathFile {

enum class Choice {
    BaseMapPreview,
    Upload,
};

QString path();
// The picture stored for choice; fallback when none is stored.
QString read(Choice choice, const QString &fallback);
void write(Choice choice, const QString &picture);

} // namespace UpgradePathFile

#endif // UPGRADEPATHFILE_H
