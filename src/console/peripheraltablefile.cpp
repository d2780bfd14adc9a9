/*
 * Maps each table kind to its CSV file and moves rows between file and view through FHelper. The
 * paths are relative, so they depend on the process's working directory.
 */
#include "peripheraltablefile.h"

#include "fhelper.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace PeripheralTableFile {

QString path(PeripheralCommands::Kind kind)
{
    switch (kind) {
    case PeripheralCommands::Rs232:
        return QStringLiteral("config/RS232表格.csv");
    case PeripheralCommands::Io:
        return QStringLiteral("config/IO表格.csv");
    case PeripheralCommands::Ir:
        return QStringLiteral("config/IR表格.csv");
    }
    // Reached by a value outside the three cases; write refuses the empty path.
    return QString();
}

QStringList paths()
{
    return {path(PeripheralCommands::Rs232), path(PeripheralCommands::Io), path(PeripheralCommands::Ir)};
}

QList<QStringList> read(const QString &file)
{
    return FHelper::ReadFromCSV(file, kRowCount, kMaxRowBytes);
}

bool write(PeripheralCommands::Kind kind, QTableView *view)
{
    const QString file = path(kind);
    // The tests run left to right: no folder is made without a path, and no file is written
    // without its folder.
    if (file.isEmpty() || !QDir().mkpath(QFileInfo(file).path()) || !FHelper::WriteTableViewDataToCSV(file, view)) {
        qWarning() << "PeripheralTableFile::write---table not saved to" << file;
        return false;
    }
    return true;
}

} // namespace PeripheralTableFile
