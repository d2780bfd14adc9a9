// Saving a settings file: an unreadable file is kept as "<name>.damaged" before
// the rewrite, and a save reports its own status, not the read's.
#include "settingssave.h"

#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = char(gen.bounded(256));
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One save as the writers do it.
bool save(const QString &path, const QString &key, const QVariant &value)
{
    SettingsSave::keepDamagedCopy(path);
    QSettings s(path, QSettings::IniFormat);
    s.setValue(key, value);
    return SettingsSave::finish(s, "test");
}

} // namespace

class TestSettingsSave : public QObject
{
    Q_OBJECT
private slots:
    void init() { SettingsSave::clearFailures(); }

    void damagedFileIsKeptOnce_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("random bytes") << randomBytes(4096, 7);
        QTest::newRow("other random bytes") << randomBytes(300, 1234);
        QTest::newRow("unclosed section") << QByteArray("[Group\nkey=1\n");
        QTest::newRow("line without value") << QByteArray("[Group]\nno value here\n");
    }
    void damagedFileIsKeptOnce()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("PreviewSence_Config.dat"));
        const QString copy = path + QStringLiteral(".damaged");
        QVERIFY(writeFile(copy, "an older damaged copy"));
        QVERIFY(writeFile(path, content));
        {
            // The fixture is damaged; reading it first (as the program does at
            // start) must not hide the damage from the save.
            QSettings reader(path, QSettings::IniFormat);
            reader.allKeys();
            QCOMPARE(reader.status(), QSettings::FormatError);
        }

        // The write succeeds and says so, whatever the read found.
        QVERIFY(save(path, QStringLiteral("PreviewSence/size"), 0));
        QVERIFY(SettingsSave::failures().isEmpty());
        QCOMPARE(readFile(copy), content); // one copy: the newest damaged file
        QSettings after(path, QSettings::IniFormat);
        QCOMPARE(after.status(), QSettings::NoError);
        QCOMPARE(after.allKeys(), QStringList{QStringLiteral("PreviewSence/size")});

        // A readable file is rewritten in place and the copy stays as it was.
        QVERIFY(save(path, QStringLiteral("PreviewSence/size"), 1));
        QCOMPARE(readFile(copy), content);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("PreviewSence_Config.dat"),
                              QStringLiteral("PreviewSence_Config.dat.damaged")}));
    }

    void readableOrMissingFileIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.dat"));
        QVERIFY(!SettingsSave::keepDamagedCopy(path));
        {
            QSettings s(path, QSettings::IniFormat);
            s.setValue(QStringLiteral("x/y"), QStringLiteral("a,b;c"));
        }
        QVERIFY(!SettingsSave::keepDamagedCopy(path));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".damaged")));
        QVERIFY(save(path, QStringLiteral("x/z"), 2));
        QSettings s(path, QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("x/y")).toString(), QStringLiteral("a,b;c"));
    }

    // A file that cannot be written is reported, named once however many
    // writers failed on it.
    void failedWriteIsReported()
    {
        QTemporaryDir dir;
        const QString blocked = dir.filePath(QStringLiteral("blocked.dat"));
        QVERIFY(QDir().mkdir(blocked)); // a folder where the file should be
        const QString fine = dir.filePath(QStringLiteral("fine.dat"));
        QVERIFY(!save(blocked, QStringLiteral("a/b"), 1));
        QVERIFY(save(fine, QStringLiteral("a/b"), 1));
        QVERIFY(!save(blocked, QStringLiteral("a/c"), 1));
        QCOMPARE(SettingsSave::failures(), QStringList{QFileInfo(blocked).absoluteFilePath()});
        QVERIFY(QFileInfo(blocked).isDir()); // never moved aside as "damaged"
        SettingsSave::clearFailures();
        QVERIFY(SettingsSave::failures().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSettingsSave)
#include "tst_settingssave.moc"
