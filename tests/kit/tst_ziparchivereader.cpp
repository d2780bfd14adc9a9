// The zip reader behind the settings import: names as stored, sizes checked
// against the directory before any data is inflated, data checked against them.
#include <QtTest>

#include "ziparchivereader.h"
#include "ziptestdata.h"

using namespace ZipTestData;

namespace {

ZipArchiveReader::Limits smallLimits()
{
    ZipArchiveReader::Limits limits;
    limits.maxArchiveSize = 64 * 1024;
    limits.maxEntries = 8;
    limits.maxEntrySize = 10000;
    limits.maxTotalSize = 15000;
    return limits;
}

QStringList namesOf(const ZipArchiveReader &reader)
{
    QStringList names;
    for (const ZipArchiveReader::Entry &e : reader.entries())
        names << e.name;
    return names;
}

} // namespace

class TestZipArchiveReader : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatQtWrites()
    {
        const QString chinese = QString::fromUtf8("RS232表格.csv");
        QByteArray random(3000, '\0');
        for (int i = 0; i < random.size(); ++i)
            random[i] = char((i * 7919) ^ (i >> 3));                     // barely compressible: may be stored
        const QByteArray zip = zipOf({{"a.dat", QByteArray(20000, 'a')}, // deflated
                                      {"sub/b.dat", random},
                                      {chinese, "名称,\n"},
                                      {"empty.dat", QByteArray()}},
                                     {"folder"});
        ZipArchiveReader reader;
        QVERIFY2(reader.openData(zip), qPrintable(reader.errorString()));
        QCOMPARE(namesOf(reader), (QStringList{"folder/", "a.dat", "sub/b.dat", chinese, "empty.dat"}));
        QVERIFY(reader.entries().at(0).isDir);
        QCOMPARE(reader.entries().at(1).size, 20000);
        QByteArray data;
        QVERIFY(!reader.readEntry(0, &data));
        QVERIFY(reader.readEntry(1, &data));
        QCOMPARE(data, QByteArray(20000, 'a'));
        QVERIFY(reader.readEntry(2, &data));
        QCOMPARE(data, random);
        QVERIFY(reader.readEntry(3, &data));
        QCOMPARE(data, QByteArray("名称,\n"));
        QVERIFY(reader.readEntry(4, &data));
        QVERIFY(data.isEmpty());
        QVERIFY(!reader.readEntry(5, &data));
        QVERIFY(!reader.readEntry(-1, &data));
    }

    // Qt's own reader strips leading "./" and "/" (and every leading "."), then looks the
    // data up by the raw name and gets nothing: here the names stay as stored and
    // the data is that of the entry itself.
    void namesAsStored()
    {
        QByteArray zip = zipOf(
            {{"__X.dat", "x data"}, {"_Y.dat", "y data"}, {"___Z.dat", "z data"}, {"__hidden", "h"}});
        renameEntry(&zip, "__X.dat", "./X.dat");
        renameEntry(&zip, "_Y.dat", "/Y.dat");
        renameEntry(&zip, "___Z.dat", "../Z.dat");
        renameEntry(&zip, "__hidden", "..hidden");
        ZipArchiveReader reader;
        QVERIFY(reader.openData(zip));
        QCOMPARE(namesOf(reader), (QStringList{"./X.dat", "/Y.dat", "../Z.dat", "..hidden"}));
        QByteArray data;
        QVERIFY(reader.readEntry(0, &data));
        QCOMPARE(data, QByteArray("x data"));
        QVERIFY(reader.readEntry(1, &data));
        QCOMPARE(data, QByteArray("y data"));
    }

    // Declared sizes are checked against the limits from the directory alone, before
    // anything is inflated: a 3.5 GB entry in a small archive is refused at once.
    void limitsFromDirectory_data()
    {
        QTest::addColumn<QByteArray>("zip");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("within") << zipOf({{"a", QByteArray(10000, 'a')}, {"b", QByteArray(5000, 'b')}}) << true;
        QTest::newRow("entry over") << zipOf({{"a", QByteArray(10001, 'a')}}) << false;
        QTest::newRow("total over") << zipOf({{"a", QByteArray(8000, 'a')}, {"b", QByteArray(8000, 'b')}}) << false;
        Files nine;
        for (int i = 0; i < 9; ++i)
            nine << qMakePair(QString::number(i), QByteArray("x"));
        QTest::newRow("entries over") << zipOf(nine) << false;
        QByteArray forged = zipOf({{"bomb.dat", QByteArray(100, '\0')}});
        setDeclaredSize(&forged, "bomb.dat", 3500u * 1024 * 1024);
        QTest::newRow("declared 3.5 GB") << forged << false;
    }
    void limitsFromDirectory()
    {
        QFETCH(QByteArray, zip);
        QFETCH(bool, accepted);
        ZipArchiveReader reader;
        QCOMPARE(reader.openData(zip, smallLimits()), accepted);
        if (!accepted) {
            QVERIFY(!reader.errorString().isEmpty());
            QVERIFY(reader.entries().isEmpty());
        }
    }

    // The data must be exactly what the entry declares, with its checksum.
    void dataMatchesDeclaration_data()
    {
        QTest::addColumn<quint32>("declared");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("as written") << quint32(5000) << true;
        QTest::newRow("declared smaller") << quint32(4999) << false;
        QTest::newRow("declared larger") << quint32(5001) << false;
        QTest::newRow("declared empty") << quint32(0) << false;
    }
    void dataMatchesDeclaration()
    {
        QFETCH(quint32, declared);
        QFETCH(bool, accepted);
        QByteArray zip = zipOf({{"a.dat", QByteArray(5000, 'q')}});
        setDeclaredSize(&zip, "a.dat", declared);
        ZipArchiveReader reader;
        QVERIFY(reader.openData(zip));
        QByteArray data;
        QString error;
        QCOMPARE(reader.readEntry(0, &data, &error), accepted);
        QCOMPARE(data.size(), accepted ? 5000 : 0);
        QCOMPARE(error.isEmpty(), accepted);
    }

    void checksumMismatch()
    {
        QByteArray zip = zipOf({{"a.dat", QByteArray(500, 'c')}});
        const int central = zip.indexOf(QByteArray("PK\x01\x02", 4));
        QVERIFY(central > 0);
        zip[central + 16] = char(zip.at(central + 16) ^ 1); // the checksum in the directory
        ZipArchiveReader reader;
        QVERIFY(reader.openData(zip));
        QByteArray data;
        QString error;
        QVERIFY(!reader.readEntry(0, &data, &error));
        QVERIFY(error.contains("checksum"));
    }

    // Any bytes: cut, spoiled or no archive at all give an error, never a crash
    // (the test build runs with the address sanitizer).
    void anyBytes()
    {
        const QByteArray good = zipOf({{"a.dat", QByteArray(3000, 'a')}, {"b/c.dat", "c"}}, {"b"});
        QList<QByteArray> inputs{QByteArray(), "PK", "not a zip at all, just some words", good.left(good.size() - 1)};
        for (int cut = 0; cut < good.size(); cut += 13)
            inputs << good.left(cut) << good.mid(cut);
        for (int i = 0; i < good.size(); ++i) {
            QByteArray spoiled = good;
            spoiled[i] = char(spoiled.at(i) ^ 0xa5);
            inputs << spoiled;
        }
        int opened = 0;
        for (const QByteArray &input : qAsConst(inputs)) {
            ZipArchiveReader reader;
            if (!reader.openData(input))
                continue;
            ++opened;
            for (int e = 0; e < reader.entries().size(); ++e) {
                QByteArray data;
                if (reader.readEntry(e, &data))
                    QCOMPARE(qint64(data.size()), reader.entries().at(e).size);
            }
        }
        QVERIFY(opened > 0);
    }

    // Archives another tool or an attacker makes: what cannot be read safely gives an
    // error, at opening or at reading, never data.
    void craftedEntries_data()
    {
        QTest::addColumn<QByteArray>("zip");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("reason"); // in the error

        const QByteArray data(700, 'd');
        auto crafted = [&](int localAt, int centralAt, quint32 value, int width) {
            QByteArray zip = zipOf({{"a.dat", data}});
            setHeaderField(&zip, "a.dat", localAt, centralAt, value, width);
            return zip;
        };
        QTest::newRow("as written") << zipOf({{"a.dat", data}}) << true << QString();
        QTest::newRow("encrypted") << crafted(6, 8, 0x0001, 2) << false << QString("encrypted");
        QTest::newRow("strong encryption") << crafted(6, 8, 0x0041, 2) << false << QString("encrypted");
        QTest::newRow("bzip2") << crafted(8, 10, 12, 2) << false << QString("method");
        QTest::newRow("PPMd") << crafted(8, 10, 98, 2) << false << QString("method");
        QTest::newRow("unknown method") << crafted(8, 10, 77, 2) << false << QString("method");
        // 99 marks AES encryption, whose parameters sit in a field this entry lacks.
        QTest::newRow("AES marker, no AES field") << crafted(8, 10, 99, 2) << false << QString();
        // 0xFFFFFFFF sends the reader to a zip64 field the entry does not have.
        QTest::newRow("zip64 size marker, no zip64 field") << crafted(18, 20, 0xFFFFFFFFu, 4) << false << QString("");
        QTest::newRow("zip64 offset marker, no zip64 field") << crafted(-1, 42, 0xFFFFFFFFu, 4) << false << QString("");
        QTest::newRow("data offset past the end") << crafted(-1, 42, 0x7FFFFFFF, 4) << false << QString("");
        QTest::newRow("compressed size past the end") << crafted(18, 20, 0x7FFFFFFF, 4) << false << QString("");
        QByteArray split = zipOf({{"a.dat", data}});
        const int end = split.lastIndexOf(QByteArray("PK\x05\x06", 4));
        split[end + 4] = 1; // this disk's number: part of a split archive
        QTest::newRow("split archive") << split << false << QString();
    }
    void craftedEntries()
    {
        QFETCH(QByteArray, zip);
        QFETCH(bool, readable);
        QFETCH(QString, reason);
        ZipArchiveReader reader;
        QByteArray data;
        QString error;
        const bool read = reader.openData(zip) && reader.readEntry(0, &data, &error);
        if (readable) {
            QVERIFY2(read, qPrintable(reader.errorString() + error));
            QCOMPARE(data, QByteArray(700, 'd'));
            return;
        }
        QVERIFY(!read);
        QVERIFY(data.isEmpty());
        QVERIFY(!(reader.errorString() + error).isEmpty());
        QVERIFY2((reader.errorString() + error).contains(reason), qPrintable(reader.errorString() + error));
    }

    // Two entries of one name are both listed, each with its own data: refusing them
    // is the caller's choice.
    void duplicateNames()
    {
        QByteArray zip = zipOf({{"a.dat", "first"}, {"b.dat", "second"}});
        renameEntry(&zip, "b.dat", "a.dat");
        ZipArchiveReader reader;
        QVERIFY(reader.openData(zip));
        QCOMPARE(namesOf(reader), (QStringList{"a.dat", "a.dat"}));
        QByteArray data;
        QVERIFY(reader.readEntry(0, &data));
        QCOMPARE(data, QByteArray("first"));
        QVERIFY(reader.readEntry(1, &data));
        QCOMPARE(data, QByteArray("second"));
    }

    void fileOnDisk()
    {
        QTemporaryDir dir;
        ZipArchiveReader reader;
        QVERIFY(!reader.open(dir.filePath("missing.zip")));
        QFile f(dir.filePath("a.zip"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(zipOf({{"a", "1"}}));
        f.close();
        QVERIFY(reader.open(f.fileName()));
        QCOMPARE(namesOf(reader), QStringList{"a"});
        QVERIFY(reader.open(f.fileName(), smallLimits()));
        ZipArchiveReader::Limits tiny;
        tiny.maxArchiveSize = 10;
        QVERIFY(!reader.open(f.fileName(), tiny));
    }
};

QTEST_GUILESS_MAIN(TestZipArchiveReader)
#include "tst_ziparchivereader.moc"
