// The input-group file's owner: reading slots, sections and members as the input
// list, the input-group dialog and the input page need them, and its writes.
#include "inputgroupfile.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Runs the input-group file's read and write calls against a real INI file in a temporary working
// directory. The reading cases place raw text on disk, so damaged files can be tested as well, and
// compare the parsed groups as one string. The writing case goes through the owner's own calls,
// then opens the result with QSettings to check the stored keys. The cases share one path, so each
// first removes what an earlier one left there.
class TestInputGroupFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // A failed QVERIFY in here returns from this helper alone; the calling test is marked failed
    // but runs on.
    static void writeRaw(const QByteArray &text)
    {
        QDir().mkpath(QStringLiteral("config"));
        QFile f(InputGroupFile::path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // Keeps order and duplicates visible: groups 3 and 1 give "3:Three 1:One".
    static QString describe(const QList<InputGroupFile::Group> &groups)
    {
        QStringList parts;
        for (const InputGroupFile::Group &g : groups)
            parts << QString::number(g.index) + QLatin1Char(':') + g.name;
        return parts.join(QLatin1Char(' '));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The relative config folder now resolves inside the temporary directory, so this must
        // come before any file access.
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    void readsSlotsInOrder_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("groups");
        QTest::addColumn<int>("allMembers");
        QTest::newRow("no file") << QByteArray() << QString() << 0;
        QTest::newRow("slots in order") << QByteArray("[Order]\n1\\groupIndex=3\n2\\groupIndex=1\nsize=2\n"
                                                      "[InputGroup1]\nName=One\n1\\cardIndex=\"1,a,\"\nsize=1\n"
                                                      "[InputGroup3]\nName=Three\n")
                                        << "3:Three 1:One" << 1;
        // Slot 1 is empty and slot 2 is no number; both are skipped without ending the read, so
        // slot 3 still yields group 2.
        QTest::newRow("deleted and damaged slots") << QByteArray("[Order]\n1\\groupIndex=\n2\\groupIndex=x\n"
                                                                 "3\\groupIndex=2\nsize=3\n[InputGroup2]\nName=Two\n")
                                                   << "2:Two" << 0;
        QTest::newRow("a number twice") << QByteArray("[Order]\n1\\groupIndex=2\n2\\groupIndex=2\nsize=2\n"
                                                      "[InputGroup2]\nName=Two\n")
                                        << "2:Two 2:Two" << 0;
        // QSettings parses an unquoted a,b as a list of two strings, so the name has to be joined
        // again.
        QTest::newRow("unquoted comma in a name") << QByteArray("[Order]\n1\\groupIndex=4\nsize=1\n"
                                                                "[InputGroup4]\nName=a,b\n")
                                                  << "4:a,b" << 0;
        // Members are gathered from the sections, not through the slots: no group is listed, yet
        // both members count.
        QTest::newRow("members of a section no slot names")
            << QByteArray("[InputGroup9]\n1\\cardIndex=\"5,x,\"\n2\\cardIndex=\"6,y,\"\nsize=2\n") << QString() << 2;
    }
    void readsSlotsInOrder()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, groups);
        QFETCH(int, allMembers);
        QFile::remove(InputGroupFile::path());
        if (!file.isEmpty())
            writeRaw(file);
        QCOMPARE(describe(InputGroupFile::readGroups()), groups);
        QCOMPARE(InputGroupFile::readAllMembers().size(), allMembers);
    }

    // Add after the last slot (a deleted group's slot stays empty), write members
    // without touching name and number, rename, remove with its slots.
    void writesKeepTheFormat()
    {
        QFile::remove(InputGroupFile::path());
        QVERIFY(InputGroupFile::addGroup(1, QStringLiteral("Lobby")));
        QVERIFY(InputGroupFile::addGroup(2, QStringLiteral("Hall")));
        QVERIFY(InputGroupFile::writeMembers(1, {QStringLiteral("1,Cam A,"), QStringLiteral("2,Cam B,")}));
        // The shorter list replaces the longer one; the second entry of the first write must not
        // be read back.
        QVERIFY(InputGroupFile::writeMembers(1, {QStringLiteral("2,Cam B,")}));
        QCOMPARE(InputGroupFile::readMembers(1), QStringList({QStringLiteral("2,Cam B,")}));
        QVERIFY(InputGroupFile::renameGroup(2, QStringLiteral("Hall 2")));

        QStringList members;
        QVERIFY(InputGroupFile::removeGroup(1, &members));
        QCOMPARE(members, QStringList({QStringLiteral("2,Cam B,")}));
        QVERIFY(InputGroupFile::addGroup(3, QStringLiteral("Yard")));
        QCOMPARE(describe(InputGroupFile::readGroups()), QStringLiteral("2:Hall 2 3:Yard"));

        QSettings s(InputGroupFile::path(), QSettings::IniFormat);
        // Removing group 1 empties slot 1 without shifting the others, so group 3 lands in slot 3
        // and size is 3 for two groups.
        QCOMPARE(s.value(QStringLiteral("Order/size")).toInt(), 3);
        QVERIFY(!s.contains(QStringLiteral("Order/1/groupIndex")));
        QCOMPARE(s.value(QStringLiteral("Order/3/groupIndex")).toInt(), 3);
        QCOMPARE(s.value(QStringLiteral("InputGroup2/Index")).toInt(), 2);
        QVERIFY(!s.childGroups().contains(QStringLiteral("InputGroup1")));
    }

    void failedWriteIsReported()
    {
        QFile::remove(InputGroupFile::path());
        QVERIFY(QDir().mkpath(InputGroupFile::path())); // a folder where the file belongs
        QVERIFY(!InputGroupFile::addGroup(1, QStringLiteral("Lobby")));
        QVERIFY(!InputGroupFile::writeMembers(1, {QStringLiteral("1,a,")}));
        // rmdir succeeds on an empty folder only, so the failed writes must have left nothing in
        // it.
        QVERIFY(QDir().rmdir(InputGroupFile::path()));
    }
};

QTEST_GUILESS_MAIN(TestInputGroupFile)
#include "tst_inputgroupfile.moc"
