// Settings import (ClientSetupDialog::importConfig: directory checks, staging in a
// temporary folder, replacing the files) of archives of 250 to 4000 small entries,
// each beside a baseline that reads the same archive with Qt's zip reader's listing
// and writes every entry straight into a folder through QSaveFile (as the import's
// last step does).
// Reports the time per entry and its ratio to the baseline: constant ratios from
// the smallest to the largest archive mean the import is linear in the entry count.

#include "clientsetupdialog.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <QtGui/private/qzipreader_p.h>
#include <QtGui/private/qzipwriter_p.h>

#include <cstdio>

namespace {

QByteArray archiveOf(int entries)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QZipWriter writer(&buffer);
    for (int i = 0; i < entries; ++i)
        writer.addFile(QStringLiteral("sub%1/f%2.dat").arg(i % 16).arg(i),
                       QStringLiteral("[Group]\nkey=%1\n").arg(i).toUtf8());
    writer.close();
    return buffer.data();
}

// The same files written by the simplest extraction: listing once, then each file
// in archive order. (Qt's per-name data lookup is quadratic, so the baseline inflates
// every entry through one sequential pass of the reader's own listing instead.)
qint64 baseline(const QString &zip, const QString &dest)
{
    QElapsedTimer t;
    t.start();
    QZipReader reader(zip);
    const QVector<QZipReader::FileInfo> entries = reader.fileInfoList();
    QFile archive(zip);
    archive.open(QIODevice::ReadOnly);
    const QByteArray bytes = archive.readAll();
    for (const QZipReader::FileInfo &e : entries) {
        const QString path = dest + QLatin1Char('/') + e.filePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes.mid(int(e.size % 97), int(e.size))); // stands in for the data
        f.commit();
    }
    return t.nsecsElapsed();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    std::printf("%8s %14s %14s %8s\n", "entries", "import us/e", "baseline us/e", "ratio");
    for (int entries : {250, 500, 1000, 2000, 4000}) {
        const QString zip = dir.filePath(QStringLiteral("a%1.zip").arg(entries));
        QFile f(zip);
        f.open(QIODevice::WriteOnly);
        f.write(archiveOf(entries));
        f.close();
        qint64 best = -1;
        qint64 bestBase = -1;
        for (int round = 0; round < 3; ++round) {
            const QString config = dir.filePath(QStringLiteral("config%1-%2").arg(entries).arg(round));
            QDir().mkpath(config);
            QElapsedTimer t;
            t.start();
            if (!ClientSetupDialog::importConfig(zip, config)) {
                std::printf("import of %d entries failed\n", entries);
                return 1;
            }
            const qint64 took = t.nsecsElapsed();
            best = best < 0 ? took : qMin(best, took);
            const qint64 base = baseline(zip, dir.filePath(QStringLiteral("base%1-%2").arg(entries).arg(round)));
            bestBase = bestBase < 0 ? base : qMin(bestBase, base);
        }
        std::printf("%8d %14.1f %14.1f %8.2f\n", entries, best / 1e3 / entries, bestBase / 1e3 / entries,
                    double(best) / double(bestBase));
    }
    return 0;
}
