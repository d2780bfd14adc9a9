#include <QDirIterator>
#include <QImageReader>
#include <QRegularExpression>
#include <QtTest>

// Every picture the client names by path ("style/...") must ship in the source tree's
// style/ folder: a missing one draws nothing at all (a blank button, an empty cell), which
// no other test notices.

namespace {

struct Mention
{
    QString path;
    QString where; // first file naming it
};

// The style/... picture paths named by string literals or url(...) in the files under dir
// whose names match filters.
void collect(const QString &dir, const QStringList &filters, QMap<QString, Mention> *out)
{
    static const QRegularExpression re(
        QStringLiteral(R"re((?:"|url\(\s*["']?)(style/[A-Za-z0-9_./-]+\.(?:png|jpg|jpeg|svg|gif)))re"),
        QRegularExpression::CaseInsensitiveOption);
    QDirIterator it(dir, filters, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
        const QString text = QString::fromUtf8(f.readAll());
        auto m = re.globalMatch(text);
        while (m.hasNext()) {
            const QString path = m.next().captured(1);
            if (!out->contains(path))
                out->insert(path, {path, QDir(QStringLiteral(VELKORA_SOURCE_DIR)).relativeFilePath(file)});
        }
    }
}

} // namespace

class TestImagePaths : public QObject
{
    Q_OBJECT
private slots:
    void namedPicturesExistAndLoad()
    {
        const QString root = QStringLiteral(VELKORA_SOURCE_DIR);
        QMap<QString, Mention> named;
        collect(root + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, &named);
        if (QTest::currentTestFailed())
            return;
        collect(root + QStringLiteral("/style"), {QStringLiteral("*.qss")}, &named);
        if (QTest::currentTestFailed())
            return;

        // The scan itself must see both kinds of mention, or a broken pattern passes silently.
        QVERIFY(named.contains(QStringLiteral("style/icons/trayicon.png")));
        QVERIFY(named.contains(QStringLiteral("style/image/page_up.png")));
        QVERIFY2(named.size() > 20, qPrintable(QString::number(named.size())));

        QStringList missing;
        for (const Mention &m : qAsConst(named)) {
            const QString file = root + QLatin1Char('/') + m.path;
            if (!QFileInfo(file).isFile()) {
                missing << QStringLiteral("%1 (named in %2)").arg(m.path, m.where);
                continue;
            }
            QImageReader reader(file);
            if (!reader.canRead() || reader.read().isNull())
                missing << QStringLiteral("%1 does not load: %2").arg(m.path, reader.errorString());
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("\n"))));
    }
};

QTEST_GUILESS_MAIN(TestImagePaths)
#include "tst_imagepaths.moc"
