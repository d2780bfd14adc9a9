/*
 * Checks that the translation catalogues compiled into the program load and agree with their
 * source files. initTestCase registers the resources first, because the later tests open paths
 * under :/Language. finishedEntries parses a source catalogue into Entry records, and the English
 * test looks each of them up in the loaded catalogue.
 */
#include <QtTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include "resources.h"

namespace {

// One message to look up: context, source and comment form the key, translation is the expected
// answer, and file serves the failure message.
struct Entry
{
    QString file;
    QString context;
    QString source;
    QString comment;
    QString translation;
};

// The finished, single-form translations of one catalogue source file.
QList<Entry> finishedEntries(const QString &path, QString *error)
{
    QList<Entry> entries;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return entries;
    }
    QXmlStreamReader xml(&f);
    QString context;
    Entry e;
    bool numerus = false;
    bool finished = false;
    // The loop also ends on malformed XML, since atEnd turns true after an error; the error is
    // picked up below.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("name")) {
                // A context's name comes before its messages, so it stays valid for each message
                // until the next name.
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                e = Entry{QFileInfo(path).fileName(), context, {}, {}, {}};
                numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
                finished = false;
            } else if (name == QLatin1String("source")) {
                e.source = xml.readElementText();
            } else if (name == QLatin1String("comment")) {
                e.comment = xml.readElementText();
            } else if (name == QLatin1String("translation")) {
                // A type attribute marks a translation as unfinished or no longer used; a finished
                // one has none. It is read before readElementText moves the reader on.
                finished = xml.attributes().value(QLatin1String("type")).isEmpty();
                // A plural message holds its texts in child elements, on which readElementText
                // would raise an error.
                if (!numerus)
                    e.translation = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // The message is stored at its end tag, when its parts have been read. One without a
            // translation element still has finished at false and is skipped.
            if (finished && !numerus && !e.translation.isEmpty())
                entries << e;
        }
    }
    // Entries read before the error are returned as well, so the caller has to look at error
    // first.
    if (xml.hasError())
        *error = xml.errorString();
    return entries;
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initKitResources();
        initKitResources(); // harmless a second time
    }

    void cataloguesAreCompiledIn_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("empty");
        QTest::newRow("english") << ":/Language/en_CN.qm" << false;
        QTest::newRow("chinese, empty") << ":/Language/zh_CN.qm" << true;
        QTest::newRow("toolkit chinese") << ":/Language/qt_zh_CN.qm" << false;
    }
    void cataloguesAreCompiledIn()
    {
        QFETCH(QString, path);
        QFETCH(bool, empty);
        QVERIFY(QFile::exists(path));
        QTranslator t;
        QVERIFY(t.load(path));
        // An empty catalogue must still load. Rows with false are checked for loading only.
        if (empty)
            QVERIFY(t.isEmpty());
    }

    void toolkitCatalogueIsSelfContained()
    {
        // Debian's qt_zh_CN.qm only names other files; ours must carry the texts.
        QTranslator t;
        QVERIFY(t.load(QStringLiteral(":/Language/qt_zh_CN.qm")));
        // The translator is asked directly and need not be installed in the application.
        QCOMPARE(t.translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
        QVERIFY(!t.translate("QFileDialog", "Open").isEmpty());
        QVERIFY(QFileInfo(QStringLiteral(":/Language/qt_zh_CN.qm")).size() > 50000);
    }

    void englishCatalogueHoldsEveryContribution()
    {
        // Every translations/en_CN_*.ts is merged into the one catalogue: each
        // finished translation must come out of it unchanged. Two files that
        // translate the same text differently show up here as well.
        QTranslator t;
        QVERIFY(t.load(QStringLiteral(":/Language/en_CN.qm")));
        // The macro must expand to a string literal, as it is joined to the next one at compile
        // time.
        const QDir dir(QStringLiteral(VELKORA_SOURCE_DIR "/translations"));
        const QStringList files = dir.entryList({QStringLiteral("en_CN_*.ts")}, QDir::Files);
        // Without this, a wrong directory would leave the loop nothing to do and the test would
        // pass.
        QVERIFY(!files.isEmpty());
        int checked = 0;
        for (const QString &file : files) {
            QString error;
            const QList<Entry> entries = finishedEntries(dir.filePath(file), &error);
            QVERIFY2(error.isEmpty(), qPrintable(file + QStringLiteral(": ") + error));
            for (const Entry &e : entries) {
                // A text missing from the catalogue comes back as a null string, which differs
                // from the non-empty translation and fails the check.
                const QString got = t.translate(e.context.toUtf8().constData(), e.source.toUtf8().constData(),
                                                e.comment.isEmpty() ? nullptr : e.comment.toUtf8().constData());
                QVERIFY2(got == e.translation, qPrintable(QStringLiteral("%1: [%2] %3 -> %4, catalogue gives %5")
                                                              .arg(e.file, e.context, e.source, e.translation, got)));
                ++checked;
            }
        }
        qInfo("%d English translations checked in %d files", checked, int(files.size()));
    }
};

QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
