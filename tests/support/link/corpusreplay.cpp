/*
 * Feeds the seed files of the fuzz corpus to the fuzz targets through a QtTest data table.
 * addSeedRows makes one row per file, and replay runs a row's bytes through the targets in turn,
 * whichever folder they came from.
 */
#include "corpusreplay.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

namespace CorpusReplay {

void addSeedRows(const FuzzTargets::Targets &targets)
{
    QTest::addColumn<QByteArray>("bytes");
    const QDir root(QStringLiteral(VELKORA_SOURCE_DIR "/fuzz/corpus"));
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A failed check returns from addSeedRows at once, leaving the remaining files without
        // rows.
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        QTest::newRow(qPrintable(root.relativeFilePath(path))) << file.readAll();
    }
    // The seed must lie directly in the folder named after the target; subfolders do not count
    // here.
    for (const FuzzTargets::Target &target : targets) {
        const QString folder = QLatin1String(target.name);
        QVERIFY2(!QDir(root.filePath(folder)).entryList(QDir::Files).isEmpty(),
                 qPrintable(QStringLiteral("no seed for %1: run fuzz/make-corpus.py").arg(folder)));
    }
}

void replay(const FuzzTargets::Targets &targets, const QByteArray &bytes)
{
    for (const FuzzTargets::Target &target : targets)
        QVERIFY2(target.run(bytes), target.name);
}

} // namespace CorpusReplay
