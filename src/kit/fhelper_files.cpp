// Table files (CSV) and zip archives of a folder tree.
#include "fhelper.h"
#include "ziparchivereader.h"

#include <QAbstractItemModel>
#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QTableView>
#include <QTextCodec>
#include <QTextStream>

#include <QtGui/private/qzipwriter_p.h>

namespace {

const char kTableCodec[] = "GB2312";

QString elapsedSeconds(const QElapsedTimer &timer)
{
    return QString::number(double(timer.elapsed()) / 1000.0);
}

// Whole table text: header titles, then every row the view shows, each field followed by ",".
QString tableText(QTableView *view)
{
    QString text;
    QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!model)
        return text;
    const int columns = model->columnCount();
    const int rows = model->rowCount();
    for (int c = 0; c < columns; ++c)
        text += model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() + QLatin1Char(',');
    text += QLatin1Char('\n');
    for (int r = 0; r < rows; ++r) {
        if (view->isRowHidden(r))
            continue;
        for (int c = 0; c < columns; ++c) {
            QString cell = model->data(model->index(r, c), Qt::DisplayRole).toString();
            cell.replace(QLatin1Char(','), QLatin1Char(' '));
            text += cell + QLatin1Char(',');
        }
        text += QLatin1Char('\n');
    }
    return text;
}

// The entry's path below destDir, or an empty string when it would land outside it
// (absolute names, drive letters, ".." climbing out; "\" counts as a separator).
QString safeEntryTarget(const QDir &dest, const QString &entryName)
{
    QString name = entryName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return QString();
    const QString root = QDir::cleanPath(dest.absolutePath());
    const QString target = QDir::cleanPath(root + QLatin1Char('/') + name);
    if (!target.startsWith(root + QLatin1Char('/')))
        return QString();
    return target;
}

} // namespace

bool FHelper::WriteTableViewDataToCSV(const QString &path, QTableView *view)
{
    if (path.isEmpty() || !view || !view->model())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QElapsedTimer timer;
    timer.start();
    const QString text = tableText(view);
    QTextStream stream(&file);
    stream.setCodec(kTableCodec);
    stream << text;
    stream.flush();
    if (stream.status() != QTextStream::Ok || !file.commit()) {
        qWarning() << "FHelper::WriteTableViewDataToCSV---cannot write" << path << file.errorString();
        return false;
    }
    qDebug().noquote() << QStringLiteral("导出表格数据所用时间: %1秒\n").arg(elapsedSeconds(timer));
    return true;
}

namespace {
QString askFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter,
                    QFileDialog::AcceptMode mode)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, title, dir, filter);
    dialog->setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen)
        dialog->setFileMode(QFileDialog::ExistingFile);
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog;
    const QString chosen = accepted ? dialog->selectedFiles().value(0) : QString();
    delete dialog.data();
    return chosen;
}
} // namespace

QString FHelper::AskOpenFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter)
{
    return askFileName(parent, title, dir, filter, QFileDialog::AcceptOpen);
}

QString FHelper::AskSaveFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter)
{
    return askFileName(parent, title, dir, filter, QFileDialog::AcceptSave);
}

bool FHelper::WriteToCSV(QWidget *parent, const QString &name, QTableView *view)
{
    const QString proposed = QStringLiteral("%1-%2.csv")
                                 .arg(name,
                                      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")));
    // The file dialog runs other handlers; the table may go while it is open.
    const QPointer<QTableView> table(view);
    const QString path = AskSaveFileName(parent, tr("导出表格"), proposed, tr("file (*.csv)"));
    if (path.isEmpty()) {
        qDebug() << "文件保存失败!";
        return false;
    }
    if (!table) {
        qWarning() << "FHelper::WriteToCSV---the table went while the file dialog was open";
        return false;
    }
    return WriteTableViewDataToCSV(path, table);
}

QList<QStringList> FHelper::ReadFromCSV(const QString &path, int maxRows, qint64 maxRowBytes)
{
    qDebug().noquote() << "Original CSV name:" << path;
    QList<QStringList> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    QElapsedTimer timer;
    timer.start();
    // A table has a known number of rows: take the bytes of the header and those
    // rows only, so a huge file costs no more than a full table.
    QBuffer bounded;
    if (maxRows >= 0) {
        QByteArray head;
        bool longLine = false;
        for (int line = 0; line <= maxRows && !file.atEnd(); ++line) {
            // At most the row and its line feed.
            const QByteArray bytes = maxRowBytes >= 0 ? file.readLine(maxRowBytes + 2) : file.readLine();
            if (maxRowBytes >= 0 && bytes.size() > maxRowBytes && !bytes.endsWith('\n')) {
                longLine = true;
                break;
            }
            head += bytes;
        }
        if (longLine || !file.atEnd())
            qWarning().noquote() << "FHelper::ReadFromCSV---" << path << "holds more than" << maxRows
                                 << "rows of at most" << maxRowBytes << "bytes; the rest is not read";
        bounded.setData(head);
        bounded.open(QIODevice::ReadOnly | QIODevice::Text);
    }
    QTextStream stream(maxRows >= 0 ? static_cast<QIODevice *>(&bounded) : &file);
    stream.setCodec(kTableCodec);
    while (!stream.atEnd()) {
        QString line = stream.readLine();
        line.remove(QLatin1Char('\n'));
        line.remove(QLatin1Char('\r')); // a file written on Windows read elsewhere
        QStringList fields = line.split(QLatin1Char(','), Qt::KeepEmptyParts);
        fields.removeLast(); // the empty field after the trailing comma
        rows.append(fields);
    }
    if (!rows.isEmpty())
        rows.removeFirst(); // header
    qDebug().noquote() << QStringLiteral("导入表格数据所用时间: %1秒\n").arg(elapsedSeconds(timer));
    return rows;
}

bool FHelper::ZipDirectory(const QString &dirPath, const QString &zipPath, const ZipFilter &leaveOut)
{
    // The zip writer closes its device, which QSaveFile forbids: build the archive in
    // memory, then write it through a temporary file so a failed backup never replaces
    // a good one.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool ok;
    {
        QZipWriter writer(&buffer);
        ok = addDirectoryToZip(writer, dirPath, dirPath, leaveOut);
        writer.close();
        ok = ok && writer.status() == QZipWriter::NoError;
    }
    if (!ok) {
        qWarning() << "FHelper::ZipDirectory---archive of" << dirPath << "not written";
        return false;
    }
    QSaveFile file(zipPath);
    // Owner-only before any byte is written; the temporary file would otherwise take
    // the permissions of an earlier archive at that path.
    const bool opened = file.open(QIODevice::WriteOnly)
                        && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!opened || file.write(buffer.data()) != buffer.data().size() || !file.commit()) {
        qWarning() << "FHelper::ZipDirectory---cannot write" << zipPath << file.errorString();
        return false;
    }
    return true;
}

bool FHelper::addDirectoryToZip(QZipWriter &writer, const QString &dirPath, const QString &rootPath,
                                const ZipFilter &leaveOut)
{
    QDir dir(dirPath);
    if (!dir.exists()) {
        qWarning() << "FHelper::addDirectoryToZip---no folder" << dirPath;
        return false;
    }
    const QString root = QDir::cleanPath(QFileInfo(rootPath).absoluteFilePath());
    bool ok = true;
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot,
                                                    QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : entries) {
        const QString fullPath = QDir::cleanPath(info.absoluteFilePath());
        if (info.isDir() && info.isSymLink()) {
            // A linked folder may point back up the tree; it is not part of the folder itself.
            qWarning() << "FHelper::addDirectoryToZip---linked folder left out:" << fullPath;
            continue;
        }
        if (info.isDir()) {
            if (!addDirectoryToZip(writer, fullPath, rootPath, leaveOut))
                ok = false;
            continue;
        }
        if (leaveOut && leaveOut(fullPath))
            continue;
        const QString entryName = fullPath.mid(root.size() + 1);
        QFile file(fullPath);
        QByteArray data;
        if (file.open(QIODevice::ReadOnly))
            data = file.readAll();
        if (!file.isOpen() || file.error() != QFileDevice::NoError) {
            // An empty entry would blank the real file when the backup is restored.
            qWarning() << "FHelper::addDirectoryToZip---cannot read" << fullPath << file.errorString();
            ok = false;
            continue;
        }
        writer.addFile(entryName, data);
    }
    return ok;
}

void FHelper::UnZipFile(const QString &zipPath, const QString &destDir)
{
    QDir dest(destDir);
    if (!dest.exists() && !QDir().mkpath(destDir)) {
        qWarning() << "FHelper::UnZipFile---cannot create" << destDir;
        return;
    }
    ZipArchiveReader reader;
    if (!reader.open(zipPath)) {
        qWarning() << "FHelper::UnZipFile---cannot read" << zipPath << reader.errorString();
        return;
    }
    // Entry by entry: the archive need not hold entries for its folders.
    const QVector<ZipArchiveReader::Entry> &entries = reader.entries();
    for (int i = 0; i < entries.size(); ++i) {
        const ZipArchiveReader::Entry &entry = entries.at(i);
        const QString target = safeEntryTarget(dest, entry.name);
        if (target.isEmpty()) {
            qWarning() << "FHelper::UnZipFile---entry outside the destination skipped:" << entry.name;
            continue;
        }
        if (entry.isDir) {
            QDir().mkpath(target);
            continue;
        }
        if (entry.isSymLink)
            continue; // links are not restored
        QByteArray data;
        QString error;
        if (!reader.readEntry(i, &data, &error)) {
            qWarning() << "FHelper::UnZipFile---entry skipped:" << error;
            continue;
        }
        const QString folder = QFileInfo(target).absolutePath();
        if (!QDir().mkpath(folder))
            continue;
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly))
            continue;
        out.write(data);
        if (!out.commit())
            qWarning() << "FHelper::UnZipFile---cannot write" << target << out.errorString();
    }
}

bool FHelper::IsLockFileName(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".lock"));
}
