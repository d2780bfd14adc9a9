// The custom streams of a "VideoStream" table that holds far more rows than card
// numbers exist: only the usable rows up to one per number are read, with one log
// line for what was skipped or left; a database without the table says so once.
#include <QtTest>
#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "messagecatcher.h"
#include "msubcardmanage.h"
#include "testfixture.h"
#include "videostreamtable.h"

class TestVideoStreamRows : public TestFixture
{
    Q_OBJECT
public:
    TestVideoStreamRows()
        : TestFixture({}, NoLink)
    {
    }

private slots:
    void initTestCase() override;
    void cleanupTestCase() override;
    void rowsStopAtTheCardNumbers_data();
    void rowsStopAtTheCardNumbers();
    void missingTableIsOneInformationLine();

private:
    // Rows as "card" texts; each row gets the other six columns filled.
    void fill(const QStringList &cards);
};

void TestVideoStreamRows::initTestCase()
{
    TestFixture::initTestCase();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QStringLiteral("log.db"));
    QVERIFY(db.open());
}

void TestVideoStreamRows::cleanupTestCase()
{
    QSqlDatabase::database().close();
    TestFixture::cleanupTestCase();
}

void TestVideoStreamRows::fill(const QStringList &cards)
{
    QSqlDatabase db = QSqlDatabase::database();
    QSqlQuery query(db);
    query.exec(QStringLiteral("drop table if exists VideoStream"));
    QVERIFY(query.exec(QStringLiteral("create table VideoStream (id text, inputGroupName text, videoStreamName text, "
                                      "videoStreamIpAddress text, mainStream text, subStream text, "
                                      "videoStreamIndex text)")));
    QVERIFY(db.transaction());
    QVERIFY(query.prepare(QStringLiteral("insert into VideoStream values (?, 'g', ?, '10.0.0.9', 'rtsp://a', "
                                         "'rtsp://b', ?)")));
    for (int i = 0; i < cards.size(); ++i) {
        query.addBindValue(QString::number(i));
        query.addBindValue(QStringLiteral("cam%1").arg(i));
        query.addBindValue(cards.at(i));
        QVERIFY(query.exec());
    }
    QVERIFY(db.commit());
}

void TestVideoStreamRows::rowsStopAtTheCardNumbers_data()
{
    QTest::addColumn<QStringList>("cards");
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("warnings");

    QStringList every;
    for (int n = 100; n <= 200; ++n)
        every << QString::number(n);
    QTest::newRow("every card once") << every << 101 << 0;

    QStringList crafted;
    for (int i = 0; i < 3000; ++i)
        crafted << QStringLiteral("5"); // numbered like an input node
    for (int i = 0; i < 20000; ++i)
        crafted << QString::number(100 + i % 101);
    QTest::newRow("thousands of rows") << crafted << 101 << 1;

    QTest::newRow("a few bad rows") << QStringList{"100", "x", "7", "101"} << 2 << 1;
}

void TestVideoStreamRows::rowsStopAtTheCardNumbers()
{
    QFETCH(QStringList, cards);
    QFETCH(int, kept);
    QFETCH(int, warnings);
    fill(cards);
    LogCatcher log;
    const QList<VideoStreamRow> rows = VideoStreamTable::readRows();
    QCOMPARE(rows.size(), kept);
    QCOMPARE(log.warnings.size(), warnings);
    for (int i = 0, expected = 0; i < rows.size(); ++i, ++expected) {
        while (cards.at(expected).toInt() < 100 || cards.at(expected).toInt() > 200)
            ++expected;
        QCOMPARE(rows.at(i).videoStreamIndex, cards.at(expected).toInt());
    }

    MSubCardManage *registry = MSubCardManage::getInstance();
    registry->inputCardNumbers = {1, 2};
    registry->updateVideoStreamCards();
    QCOMPARE(registry->inputCardNumbers.size(), 2 + kept);
}

namespace {
QStringList s_lines;
void keepLine(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    const char *level = type == QtInfoMsg      ? "info"
                        : type == QtWarningMsg ? "warning"
                        : type == QtDebugMsg   ? "debug"
                                               : "worse";
    s_lines << QStringLiteral("%1: %2").arg(QLatin1String(level), text);
}
} // namespace

// Installations without custom streams have no such table, and the table is read at
// every refresh: its absence is one information line, not a warning at each read.
void TestVideoStreamRows::missingTableIsOneInformationLine()
{
    QSqlQuery(QSqlDatabase::database()).exec(QStringLiteral("drop table if exists VideoStream"));
    s_lines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepLine);
    for (int i = 0; i < 3; ++i)
        QVERIFY(VideoStreamTable::readRows().isEmpty());
    qInstallMessageHandler(previous);
    const QStringList mentions = s_lines.filter(QStringLiteral("VideoStream"));
    QCOMPARE(mentions.size(), 1);
    QVERIFY2(mentions.first().startsWith(QStringLiteral("info: ")), qPrintable(mentions.first()));
    QVERIFY2(s_lines.filter(QRegularExpression(QStringLiteral("^(warning|worse): "))).isEmpty(),
             qPrintable(s_lines.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestVideoStreamRows)
#include "tst_videostreamrows.moc"
