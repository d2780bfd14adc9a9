#include <QtTest>

#include "../../fuzz/targets.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

// Runs every committed fuzz seed, and a few hostile datagrams, through every reply
// parser under the sanitizers of the test build.
class TestProtocolCorpus : public QObject
{
    Q_OBJECT
private slots:
    void replay_data();
    void replay();
};

void TestProtocolCorpus::replay_data()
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
    QVERIFY2(files >= 6, "the seed corpus is missing: run fuzz/make-corpus.py");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("NUL bytes") << QByteArray("[venc]\n\0kSysTTL=\0\n", 18);
    QTest::newRow("invalid UTF-8") << QByteArray("[net]\n\xff\xfe kNodeName=\xc3\n{GetWindows;\xe4;");
    QTest::newRow("64 KiB of separators") << QByteArray(65507, ';');
    QTest::newRow("many short entries") << QByteArray("{GetWindows;1") + QByteArray(";a-0,b,1,2,3,4").repeated(4000);
    QTest::newRow("deep JSON") << QByteArray(20000, '[');
}

void TestProtocolCorpus::replay()
{
    QFETCH(QByteArray, bytes);
    int count = 0;
    const FuzzTargets::Target *targets = FuzzTargets::targets(&count);
    for (int i = 0; i < count; ++i)
        QVERIFY2(targets[i].run(bytes), targets[i].name);
}

QTEST_APPLESS_MAIN(TestProtocolCorpus)
#include "tst_protocolcorpus.moc"
