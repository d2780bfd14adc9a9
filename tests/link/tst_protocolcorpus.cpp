#include <QtTest>

#include "corpusreplay.h"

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
    CorpusReplay::addSeedRows(FuzzTargets::targets());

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
    CorpusReplay::replay(FuzzTargets::targets(), bytes);
}

QTEST_APPLESS_MAIN(TestProtocolCorpus)
#include "tst_protocolcorpus.moc"
