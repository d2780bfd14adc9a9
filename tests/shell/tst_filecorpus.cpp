#include <QtTest>

#include "../../fuzz/filetargets.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

// Runs every committed fuzz input, and a few hostile files, through every reader of a
// stored or imported file under the sanitizers of the test build.
class TestFileCorpus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void replay_data();
    void replay();
};

void TestFileCorpus::initTestCase()
{
    // The readers log every record; thousands of lines would hide a failure.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtFatalMsg)
            qFatal("%s", qPrintable(text));
    });
}

void TestFileCorpus::replay_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString root = QStringLiteral(VELKORA_SOURCE_DIR "/fuzz/corpus");
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        QTest::newRow(qPrintable(QDir(root).relativeFilePath(path))) << file.readAll();
        ++files;
    }
    int count = 0;
    const FileFuzzTargets::Target *targets = FileFuzzTargets::targets(&count);
    for (int i = 0; i < count; ++i)
        QVERIFY2(QFileInfo(root + QLatin1Char('/') + QLatin1String(targets[i].name)).isDir(),
                 "the seed corpus is missing: run fuzz/make-corpus.py");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("NUL bytes") << QByteArray("[Order]\n1\\groupIndex=\0\nsize=1\n\0", 31);
    QTest::newRow("invalid UTF-8 and GB2312") << QByteArray("[InputTable]\n1\\RowData=\xff\xfe;\xc3;\x81\n\xa1");
    QTest::newRow("huge array size") << QByteArray("[Order]\nsize=2147483647\n2147483647\\groupIndex=1\n");
    QTest::newRow("64 KiB of separators") << QByteArray(65536, ';');
    QTest::newRow("long CSV line") << QByteArray(100000, ',');
}

void TestFileCorpus::replay()
{
    QFETCH(QByteArray, bytes);
    int count = 0;
    const FileFuzzTargets::Target *targets = FileFuzzTargets::targets(&count);
    for (int i = 0; i < count; ++i)
        QVERIFY2(targets[i].run(bytes), targets[i].name);
}

QTEST_MAIN(TestFileCorpus)
#include "tst_filecorpus.moc"
