// Table files, folder archives and the file helpers of FHelper.
#include <QtTest>
#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>

#include <QtGui/private/qzipreader_p.h>
#include <QtGui/private/qzipwriter_p.h>

#include "fhelper.h"
#include "ziptestdata.h"

namespace {

// Creates the missing parent folders as well, and returns true only if every byte was accepted.
bool writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// The marker keeps a file that cannot be opened apart from one that is empty, which matters for
// entries such as empty.dat.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray gb(const QString &text)
{
    return QTextCodec::codecForName("GB2312")->fromUnicode(text);
}

// Sorted, so that the comparisons do not depend on the order in which entries were added to the
// archive.
QStringList entryNames(const QString &zipPath)
{
    QZipReader reader(zipPath);
    QStringList names;
    for (const QZipReader::FileInfo &info : reader.fileInfoList())
        names << info.filePath;
    names.sort();
    return names;
}

} // namespace

// QFETCH and addColumn store values in a QVariant, which needs this type registered; it must stand
// before the first use and outside any namespace.
Q_DECLARE_METATYPE(QList<QStringList>)

class TestFHelperFiles : public QObject
{
    Q_OBJECT
    QTemporaryDir m_tmp;
    QString m_base;
    // Counts up to give each call of fresh() its own folder, case1, case2 and so on, so that no
    // test or data row sees files of another.
    int m_case = 0;

    // A fresh folder per test function.
    QString fresh()
    {
        const QString dir = m_tmp.path() + QStringLiteral("/case%1").arg(++m_case);
        QDir().mkpath(dir);
        return dir;
    }

    // The model is declared first and so destroyed last, after the view that points to it.
    struct Table
    {
        QStandardItemModel model;
        QTableView view;
    };

    // The items need no cleanup here: appendRow hands them to the model, which deletes them.
    static void fill(Table &t, const QStringList &headers, const QList<QStringList> &rows)
    {
        t.model.setHorizontalHeaderLabels(headers);
        for (const QStringList &row : rows) {
            QList<QStandardItem *> items;
            for (const QString &cell : row)
                items << new QStandardItem(cell);
            t.model.appendRow(items);
        }
        t.view.setModel(&t.model);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        QVERIFY(QDir::setCurrent(m_tmp.path()));
    }

    // ---- table files ----------------------------------------------------------------

    void writeTableHidesRowsAndCommas()
    {
        Table t;
        fill(t, {"A", "B"}, {{"1", "x,y"}, {"2", "z"}});
        t.view.setRowHidden(1, true);
        const QString path = fresh() + "/t.csv";
        QVERIFY(FHelper::WriteTableViewDataToCSV(path, &t.view));
        // The hidden row is left out, the comma inside a cell becomes a blank since there is no
        // quoting, and every line ends with a comma. Reading drops the header line, so one row
        // comes back, with the blank in place of the comma.
        QCOMPARE(readFile(path), QByteArray("A,B,\n1,x y,\n"));
        QCOMPARE(FHelper::ReadFromCSV(path), (QList<QStringList>{{"1", "x y"}}));
    }

    void writeTableGb2312KeepsBlanks()
    {
        Table t;
        const QString name = QString::fromUtf8("名称");
        const QString command = QString::fromUtf8("命令");
        const QString cell = QString::fromUtf8(" 投影开 ");
        fill(t, {name, command}, {{cell, "\\STX01\\CR"}, {"", ""}});
        const QString path = fresh() + "/rs232.csv";
        QVERIFY(FHelper::WriteTableViewDataToCSV(path, &t.view));
        const QByteArray bytes = readFile(path);
        QVERIFY(bytes.startsWith("\xc3\xfb\xb3\xc6,")); // "名称" in GB2312
        // Blanks around a cell survive, and a row of two empty cells is written as two bare
        // commas, so it returns as two empty fields rather than vanishing.
        QCOMPARE(bytes, gb(name + "," + command + ",\n" + cell + ",\\STX01\\CR,\n,,\n"));
        QCOMPARE(FHelper::ReadFromCSV(path), (QList<QStringList>{{cell, "\\STX01\\CR"}, {"", ""}}));
    }

    void writeTableReplacesWholeFile()
    {
        const QString path = fresh() + "/t.csv";
        // Much longer than the new table, so any part of the old file that was not truncated would
        // show up in the comparison.
        QVERIFY(writeFile(path, QByteArray(4096, 'o')));
        Table t;
        fill(t, {"A"}, {{"1"}});
        QVERIFY(FHelper::WriteTableViewDataToCSV(path, &t.view));
        QCOMPARE(readFile(path), QByteArray("A,\n1,\n"));
    }

    void writeTableFails()
    {
        Table t;
        fill(t, {"A"}, {{"1"}});
        // The writer does not create missing parent folders but reports failure.
        QVERIFY(!FHelper::WriteTableViewDataToCSV(fresh() + "/no/such/folder/t.csv", &t.view));
        QVERIFY(!FHelper::WriteTableViewDataToCSV(QString(), &t.view));
        // A folder in the way: the path cannot become a file.
        const QString dir = fresh();
        QVERIFY(!FHelper::WriteTableViewDataToCSV(dir, &t.view));
        QVERIFY(QFileInfo(dir).isDir());
    }

    void readTable_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("header only") << QByteArray("A,B,\n") << QList<QStringList>();
        QTest::newRow("empty file") << QByteArray() << QList<QStringList>();
        // A field counts only once its comma is reached: "1,2" yields "1", and the "2" before the
        // line end is dropped. Files from WriteTableViewDataToCSV end each field with a comma and
        // lose nothing.
        QTest::newRow("no trailing comma loses last field") << QByteArray("A,B,\n1,2\n") << QList<QStringList>{{"1"}};
        QTest::newRow("empty line is an empty row") << QByteArray("A,\n\n1,\n") << QList<QStringList>{{}, {"1"}};
        // The line ",x,," has three commas and therefore exactly three fields: empty, "x" and
        // empty.
        QTest::newRow("empty fields kept") << QByteArray("A,B,C,\n,x,,\n") << QList<QStringList>{{"", "x", ""}};
        QTest::newRow("CR LF lines") << QByteArray("A,\r\n1,\r\n2,\r\n") << QList<QStringList>{{"1"}, {"2"}};
        QTest::newRow("no final line end") << QByteArray("A,\n1,") << QList<QStringList>{{"1"}};
        QTest::newRow("GB2312 text") << gb(QString::fromUtf8("名称,\n红外 学习,\n"))
                                     << QList<QStringList>{{QString::fromUtf8("红外 学习")}};
        QTest::newRow("invalid bytes do not stop the read")
            << QByteArray("A,\n\xff\xff,\n2,\n") << QList<QStringList>{{QString()}, {"2"}};
    }
    void readTable()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<QStringList>, rows);
        const QString path = fresh() + "/t.csv";
        QVERIFY(writeFile(path, content));
        QList<QStringList> got = FHelper::ReadFromCSV(path);
        if (QTest::currentDataTag() == QByteArray("invalid bytes do not stop the read")) {
            // Undecodable bytes become replacement characters; only the shape matters.
            QCOMPARE(got.size(), 2);
            QCOMPARE(got.at(0).size(), 1);
            // How many replacement characters appear is not fixed here, so the cell is blanked to
            // match the QString() in the expected row. The sizes are checked first because this
            // indexing needs them.
            got[0][0].clear();
        }
        QCOMPARE(got, rows);
    }

    void readMissingTable()
    {
        QVERIFY(FHelper::ReadFromCSV(fresh() + "/missing.csv").isEmpty());
        QVERIFY(FHelper::ReadFromCSV(fresh()).isEmpty()); // a folder
    }

    void writeToCsvAsksForPath_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("cancelled") << false;
        QTest::newRow("chosen") << true;
    }
    void writeToCsvAsksForPath()
    {
        QFETCH(bool, accept);
        Table t;
        fill(t, {"A"}, {{"1"}});
        const QString path = fresh() + "/export.csv";
        QString title;
        QString proposed;
        bool seen = false;
        // WriteToCSV blocks in the file dialog, so this timer has to find and operate the dialog
        // from within that nested loop.
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                // Title and proposed name are read once, before the path typed below replaces the
                // proposal.
                if (!seen) {
                    seen = true;
                    title = dialog->windowTitle();
                    proposed = dialog->selectedFiles().value(0);
                }
                if (accept) {
                    // Type the whole path, as an operator may: selectFile() changes folder
                    // through the dialog's file model, which may not have caught up yet.
                    if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                        edit->setText(path);
                    else
                        dialog->selectFile(path);
                    // The dialog may not have taken up the typed path yet. Returning without
                    // stopping the timer retries 20 ms later, so the wrong file is never accepted.
                    if (dialog->selectedFiles().value(0) != path)
                        return;
                    poll.stop();
                    // accept() is protected in QFileDialog, so it is called by name through the
                    // meta-object system.
                    QMetaObject::invokeMethod(dialog, "accept");
                } else {
                    poll.stop();
                    dialog->reject();
                }
                return;
            }
        });
        poll.start();
        const bool written = FHelper::WriteToCSV(nullptr, QStringLiteral("RS232"), &t.view);
        poll.stop();
        QVERIFY(seen);
        QCOMPARE(title, QString::fromUtf8("导出表格"));
        // The proposal is the given name, then date and time, with hyphens in the time because
        // colons are not allowed in file names everywhere. The end anchor also fixes the .csv
        // extension.
        QVERIFY2(QRegularExpression(QStringLiteral("RS232-\\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d\\.csv$"))
                     .match(proposed)
                     .hasMatch(),
                 qPrintable(proposed));
        QCOMPARE(written, accept);
        // A cancelled dialog must return false and leave no file behind.
        QCOMPARE(QFile::exists(path), accept);
        if (accept)
            QCOMPARE(readFile(path), QByteArray("A,\n1,\n"));
    }

    // ---- archives ------------------------------------------------------------------

    void zipRoundTrip()
    {
        const QString base = fresh();
        const QString src = base + "/config";
        const QString chinese = QString::fromUtf8("提示信息.txt");
        QVERIFY(writeFile(src + "/App_Config.dat", "[Login]\nuser=admin\n"));
        QVERIFY(writeFile(src + "/sub/b.dat", QByteArray(70000, 'b')));
        QVERIFY(writeFile(src + "/sub/deeper/c.bin", QByteArray("\0\x01\xff", 3)));
        QVERIFY(writeFile(src + "/" + chinese, gb(QString::fromUtf8("你好"))));
        QVERIFY(writeFile(src + "/empty.dat", QByteArray()));
        QVERIFY(writeFile(src + "/.hidden", "secret"));
        QVERIFY(QDir().mkpath(src + "/emptyfolder"));

        const QString zip = base + "/backup.zip";
        QVERIFY(FHelper::ZipDirectory(src, zip));
        // Names are relative to the source folder. The hidden file and the empty folder are left
        // out, while the empty file is kept as an entry.
        QCOMPARE(entryNames(zip),
                 (QStringList{"App_Config.dat", "empty.dat", "sub/b.dat", "sub/deeper/c.bin", chinese}));

        // Neither this folder nor its parent exists yet, so the extraction has to create both.
        const QString dest = base + "/restore/config";
        FHelper::UnZipFile(zip, dest);
        for (const QString &name : {QStringLiteral("App_Config.dat"), QStringLiteral("sub/b.dat"),
                                    QStringLiteral("sub/deeper/c.bin"), chinese, QStringLiteral("empty.dat")})
            QCOMPARE(readFile(dest + "/" + name), readFile(src + "/" + name));
        QVERIFY(!QFile::exists(dest + "/.hidden"));
    }

    // The backup is a plain zip: the system's unzip lists the same names, finds every
    // checksum right and gives back every file as it was (the settings import reads it
    // through libzip, zipRoundTrip above).
    void backupReadsWithUnzip()
    {
        // Fails instead of skipping when the tool is absent, so that a missing installation cannot
        // hide this check.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty(),
                 "unzip is missing: scripts/install-deps.sh installs it");
        const QString base = fresh();
        const QString src = base + "/config";
        const QString chinese = QString::fromUtf8("RS232表格.csv");
        QByteArray noise(5000, '\0');
        // A formula rather than random data keeps every run identical. The cast keeps the low
        // byte: i = 1 gives 7919, which is 0x1EEF, and so 0xEF.
        for (int i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919) ^ (i >> 3)); // barely compressible: may be stored
        const QList<QPair<QString, QByteArray>> files{{"App_Config.dat", "[Login]\nuser=admin\n"},
                                                      {"sub/b.dat", QByteArray(70000, 'b')},
                                                      {"sub/noise.bin", noise},
                                                      {chinese, gb(QString::fromUtf8("序号,节点IP,\n"))},
                                                      {"empty.dat", QByteArray()}};
        for (const auto &f : files)
            QVERIFY(writeFile(src + "/" + f.first, f.second));
        const QString zip = base + "/backup.zip";
        QVERIFY(FHelper::ZipDirectory(src, zip));

        // Appends the archive name after the options and counts a run as good only if it ends
        // within 60 s, without a crash and with exit code 0. The output is handed back even on
        // failure, for use as the message.
        auto unzip = [&zip](const QStringList &args, QByteArray *out) {
            QProcess p;
            p.start(QStringLiteral("unzip"), args + QStringList{zip});
            const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
            *out = p.readAllStandardOutput();
            return ok;
        };
        QByteArray out;
        // Three runs in turn: -tq verifies the checksums, -Z1 lists one name per line, and -d
        // extracts into a separate folder for a byte comparison.
        QVERIFY2(unzip({"-tq"}, &out), out.constData());
        QVERIFY2(unzip({"-Z1"}, &out), out.constData());
        QStringList listed = QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
        listed.sort();
        QStringList names;
        for (const auto &f : files)
            names << f.first;
        names.sort();
        QCOMPARE(listed, names);
        const QString dest = base + "/unzipped";
        QVERIFY2(unzip({"-q", "-d", dest}, &out), out.constData());
        for (const auto &f : files)
            QCOMPARE(readFile(dest + "/" + f.first), f.second);
    }

    void unzipOverwritesAndKeeps()
    {
        const QString base = fresh();
        QVERIFY(writeFile(base + "/src/a.dat", "new a"));
        QVERIFY(writeFile(base + "/src/sub/b.dat", "new b"));
        QVERIFY(FHelper::ZipDirectory(base + "/src", base + "/z.zip"));

        // Longer than its replacement, so a file overwritten without truncation would keep a
        // visible tail.
        QVERIFY(writeFile(base + "/dest/a.dat", "old a, longer than the new one"));
        QVERIFY(writeFile(base + "/dest/only-here.dat", "kept"));
        FHelper::UnZipFile(base + "/z.zip", base + "/dest");
        QCOMPARE(readFile(base + "/dest/a.dat"), QByteArray("new a"));
        QCOMPARE(readFile(base + "/dest/sub/b.dat"), QByteArray("new b"));
        QCOMPARE(readFile(base + "/dest/only-here.dat"), QByteArray("kept"));
    }

    void unzipSkipsEntriesOutsideDestination()
    {
        const QString base = fresh();
        const QString absolute = base + "/absolute.txt";
        // Hostile names as another zip tool may store them. Our writer cleans names, so the
        // entries are written under stand-ins of the same length and renamed in the bytes.
        const QList<QPair<QString, QString>> hostile{
            {"../climb.txt", "__/climb.txt"},
            {"sub/../../climb2.txt", "sub/__/__/climb2.txt"},
            {"a/../../../climb3.txt", "a/__/__/__/climb3.txt"},
            {absolute, "_" + absolute.mid(1)},
            {"..\\back.txt", "__\\back.txt"},
            {"C:/drive.txt", "C_/drive.txt"},
        };
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QZipWriter writer(&buffer);
            for (const auto &h : hostile)
                writer.addFile(h.second, "x");
            // Climbs out of "ok" but stays within the destination, so it must be extracted, as
            // inside.txt at the top level.
            writer.addFile("ok/../inside.txt", "inside");
            writer.addFile("good.txt", "good");
            writer.close();
        }
        QByteArray bytes = buffer.data();
        // Replacing bytes in place works because both names of a pair are equally long, 12 bytes
        // each for "../climb.txt" and "__/climb.txt". Recorded name lengths and offsets stay
        // right, and the checksums cover only the file data.
        for (const auto &h : hostile) {
            QCOMPARE(bytes.count(h.second.toUtf8()), 2); // local and central header
            bytes.replace(h.second.toUtf8(), h.first.toUtf8());
        }
        const QString zip = base + "/evil.zip";
        QVERIFY(writeFile(zip, bytes));
        // At least the inner climbs reach us unchanged, or this test proves nothing.
        QVERIFY(entryNames(zip).contains("sub/../../climb2.txt"));
        QVERIFY(entryNames(zip).contains("a/../../../climb3.txt"));

        // Deep enough that the climbs would land inside base, where the scan below sees them:
        // "sub/../../climb2.txt" would end up in a/b and "a/../../../climb3.txt" in a.
        const QString dest = base + "/a/b/dest";
        FHelper::UnZipFile(zip, dest);
        QCOMPARE(readFile(dest + "/good.txt"), QByteArray("good"));
        QCOMPARE(readFile(dest + "/inside.txt"), QByteArray("inside"));
        QVERIFY(!QFile::exists(absolute));
        // Nothing at all was written outside the destination.
        QStringList outside;
        QDirIterator it(base, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The slash after dest matters: without it a sibling whose name merely begins with
            // "dest" would pass as being inside.
            if (!path.startsWith(dest + "/") && path != dest)
                outside << path.mid(base.size() + 1);
        }
        outside.sort();
        // The folders a and a/b are there only as parents of the destination.
        QCOMPARE(outside, (QStringList{"a", "a/b", "evil.zip"}));
    }

    void unzipDamagedArchive()
    {
        const QString base = fresh();
        QVERIFY(writeFile(base + "/src/a.dat", QByteArray(5000, 'a')));
        QVERIFY(writeFile(base + "/src/b.dat", "b"));
        QVERIFY(FHelper::ZipDirectory(base + "/src", base + "/z.zip"));
        const QByteArray good = readFile(base + "/z.zip");

        // Any bytes: cut or spoiled archives and no archive at all write nothing unexpected.
        QList<QByteArray> damaged{QByteArray(), "not a zip", good.left(good.size() / 2), good.left(good.size() - 10)};
        QByteArray flipped = good;
        // XOR with a non-zero value always changes the byte, and starting at 0 also spoils the
        // signature: 'P', 0x50, becomes 0x0a.
        for (int i = 0; i < flipped.size(); i += 7)
            flipped[i] = char(flipped[i] ^ 0x5a);
        damaged << flipped;
        for (int i = 0; i < damaged.size(); ++i) {
            const QString zip = base + QStringLiteral("/bad%1.zip").arg(i);
            QVERIFY(writeFile(zip, damaged.at(i)));
            const QString dest = base + QStringLiteral("/dest%1").arg(i);
            FHelper::UnZipFile(zip, dest);
            // The destination folder is created even for an unreadable archive, so its existence
            // says nothing about whether anything was restored.
            QVERIFY(QFileInfo(dest).isDir());
        }
        FHelper::UnZipFile(base + "/missing.zip", base + "/dest-missing");
        QVERIFY(QDir(base + "/dest-missing").isEmpty());
    }

    void zipReportsUnreadableFile()
    {
        // /proc/self/mem opens but cannot be read from its start, even for root.
        const QString base = fresh();
        const QString src = base + "/config";
        QVERIFY(writeFile(src + "/a.dat", "a"));
        QVERIFY(QFile::link("/proc/self/mem", src + "/b.dat"));
        QVERIFY(writeFile(src + "/c.dat", "c"));

        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QZipWriter writer(&buffer);
            // Reports the failure but carries on with the remaining files: c.dat is expected in
            // the archive although b.dat before it could not be read.
            QVERIFY(!FHelper::addDirectoryToZip(writer, src, src));
            // Closing writes the central directory, without which the partial archive could not be
            // listed.
            writer.close();
        }
        const QString partial = base + "/partial.zip";
        QVERIFY(writeFile(partial, buffer.data()));
        QCOMPARE(entryNames(partial), (QStringList{"a.dat", "c.dat"}));

        // The backup as a whole fails and an earlier backup stays untouched.
        const QString zip = base + "/backup.zip";
        QVERIFY(writeFile(zip, "earlier backup"));
        // One unreadable file makes the whole backup fail, and the file already at the target path
        // must not be touched before success is certain.
        QVERIFY(!FHelper::ZipDirectory(src, zip));
        QCOMPARE(readFile(zip), QByteArray("earlier backup"));
        QVERIFY(!FHelper::ZipDirectory(src, base + "/new.zip"));
        QVERIFY(!QFile::exists(base + "/new.zip"));
    }

    void zipMissingFolderFails()
    {
        const QString base = fresh();
        QVERIFY(!FHelper::ZipDirectory(base + "/missing", base + "/z.zip"));
        QVERIFY(!QFile::exists(base + "/z.zip"));
    }

    void zipSkipsLinkedFolderLoop()
    {
        const QString base = fresh();
        QVERIFY(writeFile(base + "/src/a.dat", "a"));
        // The link points back at the folder that contains it, so following it would descend
        // without end.
        QVERIFY(QFile::link(base + "/src", base + "/src/loop"));
        QVERIFY(FHelper::ZipDirectory(base + "/src", base + "/z.zip"));
        QCOMPARE(entryNames(base + "/z.zip"), QStringList{"a.dat"});
    }

    // Names are taken as stored: "./X.dat" restores its own data (Qt's reader gave an
    // empty file), "/Y.dat" and climbs are skipped, and an archive declaring more than
    // the reader's limits extracts nothing.
    void unzipByStoredNames()
    {
        const QString base = fresh();
        QByteArray zip = ZipTestData::zipOf({{"__X.dat", "x data"}, {"_Y.dat", "y data"}, {"sub/__/__/Z.dat", "z"}});
        ZipTestData::renameEntry(&zip, "__X.dat", "./X.dat");
        ZipTestData::renameEntry(&zip, "_Y.dat", "/Y.dat");
        ZipTestData::renameEntry(&zip, "sub/__/__/Z.dat", "sub/../../Z.dat");
        QVERIFY(writeFile(base + "/names.zip", zip));
        FHelper::UnZipFile(base + "/names.zip", base + "/dest");
        QCOMPARE(QDir(base + "/dest").entryList(QDir::Files), QStringList{"X.dat"});
        QCOMPARE(readFile(base + "/dest/X.dat"), QByteArray("x data"));
        // The third entry would resolve to this path, one level above the destination.
        QVERIFY(!QFileInfo::exists(base + "/Z.dat"));

        QByteArray bomb = ZipTestData::zipOf({{"a.dat", "a"}, {"bomb.dat", QByteArray(4096, '\0')}});
        // Declares 3500 MiB for an entry of 4096 bytes. The u suffix is needed, since
        // 3,670,016,000 fits an unsigned 32-bit integer but overflows a signed one.
        ZipTestData::setDeclaredSize(&bomb, "bomb.dat", 3500u * 1024 * 1024);
        QVERIFY(writeFile(base + "/bomb.zip", bomb));
        FHelper::UnZipFile(base + "/bomb.zip", base + "/bombed");
        // Even the harmless a.dat is missing, so the limits have to be checked for the whole
        // archive before the first entry is written.
        QVERIFY(QDir(base + "/bombed").isEmpty());
    }

    // Owner-only, even over an earlier archive that others could read; leaveOut decides
    // per file.
    void zipOwnerOnlyWithFilter()
    {
        const QString base = fresh();
        QVERIFY(writeFile(base + "/src/a.dat", "a"));
        QVERIFY(writeFile(base + "/src/a.dat.lock", "123\n"));
        QVERIFY(writeFile(base + "/src/sub/b.dat", "b"));
        const QString zip = base + "/z.zip";
        QVERIFY(writeFile(zip, "old"));
        // Group and others can read the old file, so a writer that kept the permissions of the
        // file it replaces would fail below.
        QVERIFY(QFile::setPermissions(zip, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther
                                               | QFile::WriteOther));
        // Returning true leaves the file out of the archive.
        QVERIFY(FHelper::ZipDirectory(base + "/src", zip,
                                      [](const QString &path) { return FHelper::IsLockFileName(path); }));
        QCOMPARE(entryNames(zip), (QStringList{"a.dat", "sub/b.dat"}));
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                          | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(zip).permissions() & others, QFile::Permissions());
        QVERIFY(QFileInfo(zip).permissions() & QFile::ReadOwner);
        // The name has to end in .lock; merely containing the word, as lock.dat does, is not
        // enough.
        QVERIFY(FHelper::IsLockFileName("inputOutput_Config.dat.lock"));
        QVERIFY(!FHelper::IsLockFileName("lock.dat"));
    }

    // ---- file helpers ------------------------------------------------------------------

    void fileChecks()
    {
        const QString base = fresh();
        QVERIFY(writeFile(base + "/five.txt", "12345"));
        QVERIFY(writeFile(base + "/empty.txt", ""));
        QVERIFY(FHelper::FileExists(base + "/five.txt"));
        QVERIFY(!FHelper::FileExists(base + "/missing.txt"));
        // A folder does not count as a file, neither here nor for getFileSize, which answers -1
        // for it.
        QVERIFY(!FHelper::FileExists(base));
        QVERIFY(!FHelper::FileExists(QString()));
        QCOMPARE(FHelper::getFileSize(base + "/five.txt"), qint64(5));
        // Zero means an existing empty file, and -1 that there is no file to measure, so callers
        // must not treat the two alike.
        QCOMPARE(FHelper::getFileSize(base + "/empty.txt"), qint64(0));
        QCOMPARE(FHelper::getFileSize(base + "/missing.txt"), qint64(-1));
        QCOMPARE(FHelper::getFileSize(base), qint64(-1));
    }

    void clearDirectory()
    {
        const QString base = fresh();
        QVERIFY(writeFile(base + "/a.log", "a"));
        QVERIFY(writeFile(base + "/b.log", "b"));
        QVERIFY(writeFile(base + "/.hidden", "h"));
        QVERIFY(writeFile(base + "/sub/c.log", "c"));
        // Removes the visible files directly in the folder and nothing else: hidden files and
        // subfolders with their content remain.
        FHelper::ClearDirectory(base);
        QCOMPARE(QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{".hidden", "sub"}));
        QVERIFY(QFile::exists(base + "/sub/c.log"));

        // An empty path never means the working folder; a missing folder is no error.
        QVERIFY(writeFile(QDir::currentPath() + "/keep.txt", "k"));
        // The current folder is the temporary one set in initTestCase, so if an empty path were
        // taken as ".", keep.txt would be the file to disappear.
        FHelper::ClearDirectory(QString());
        FHelper::ClearDirectory(base + "/missing");
        QVERIFY(QFile::exists(QDir::currentPath() + "/keep.txt"));
    }
};

// The table views and the file dialog need the QApplication that this macro creates.
QTEST_MAIN(TestFHelperFiles)
#include "tst_fhelper_files.moc"
