#include <QtTest>

#include "../../fuzz/filetargets.h"
#include "corpusreplay.h"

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
    CorpusReplay::addSeedRows(FileFuzzTargets::targets());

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
    CorpusReplay::replay(FileFuzzTargets::targets(), bytes);
}

QTEST_MAIN(TestFileCorpus)
#include "tst_filecorpus.moc"
