/*
 * Checks how CUserManage turns the JSON account file into User_Info records and how it answers
 * lookups by name and by id. The parse tests hand bytes straight to the static parseUserList() and
 * touch no store. The lookup tests share the one object behind getInstance(), filled from the file
 * that initTestCase() writes into a temporary working directory. Qt Test runs the slots in
 * declaration order, so storeReadsTheFileOnce() takes the store and deletes the file before the
 * lookups, which then work from memory. A slot with a _data twin runs once for each row of that
 * table.
 */
#include <QtTest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cusermanage.h"
#include "passwordcipher.h"

namespace {

// JSON keys of the ten rights. The order matches rightsOf(), so index 5 is LogManagement in both;
// keep the two in step.
const char *const Rights[] = {
    "HomePage",      "InputConfiguration", "OutputConfiguration", "ScreenGroupManagement", "PermissionManagement",
    "LogManagement", "SystemManagement",   "GraphicsWorkstation", "SwitchModule",          "SystemInformation"};

// The id is a QJsonValue so that a test can pass a number or a numeric string. No right is set
// here, and a right without a key reads as false.
QJsonObject account(QJsonValue id, const QString &name, int group = 1)
{
    QJsonObject o;
    o.insert(QStringLiteral("Id"), id);
    o.insert(QStringLiteral("Group"), group);
    o.insert(QStringLiteral("UserName"), name);
    o.insert(QStringLiteral("PassWord"), QStringLiteral("0123456789ABCDEF"));
    o.insert(QStringLiteral("Description"), QStringLiteral("desc of ") + name);
    return o;
}

// toJson() writes the indented form; the "cut short" row below counts on that layout.
QByteArray userList(const QJsonArray &list)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("user-list"), list}}).toJson();
}

// Puts the flags into one vector so that a single QCOMPARE checks all ten, including those that
// must have stayed false.
QVector<bool> rightsOf(const User_Info &u)
{
    return {u.bHomePage,
            u.bInputConfiguration,
            u.bOutputConfiguration,
            u.bScreenGroupManagement,
            u.bPermissionManagement,
            u.bLogManagement,
            u.bSystemManagement,
            u.bGraphicsWorkstation,
            u.bSwitchModule,
            u.bSystemInformation};
}

} // namespace

class TestUserManage : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Has to run before the first getInstance() call, because the store reads the account file
    // once and keeps what it found.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
        // QFile::open() creates a missing file but not a missing folder, so config must exist
        // before the file is opened.
        QVERIFY(QDir().mkdir(QStringLiteral("config")));
        QJsonArray list;
        // The larger id comes first on purpose: a search in file order would answer 7 for
        // "operator", while the expected answer is 3.
        list.append(account(7, QStringLiteral("operator")));
        list.append(account(3, QStringLiteral("operator"))); // same name, smaller id
        list.append(account(5, QStringLiteral("first of id 5")));
        list.append(account(5, QStringLiteral("second of id 5")));            // replaces the first
        list.append(account(QStringLiteral("12"), QStringLiteral("操作员"))); // id as a numeric string
        QJsonObject noGroup = account(20, QStringLiteral("nogroup"));
        // A missing "Group" is not the same case as one of a wrong type: this account is kept with
        // group 0, as getUserById() checks at the end.
        noGroup.remove(QStringLiteral("Group"));
        list.append(noGroup);
        // The file is closed when f goes out of scope, which puts the text on disk before any
        // later slot creates the store.
        QFile f(CUserManage::configFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(userList(list));
    }

    // Two kinds of bad input: bytes that are no JSON document, and valid JSON of the wrong shape.
    // Both must give an empty map.
    void parseMalformed_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not json") << QByteArray("user-list: admin");
        // The first 40 bytes hold the opening brace line (2), the "user-list" line (19), the line
        // that opens the account (10) and 9 blanks of the next indentation, so the text ends
        // inside the first object.
        QTest::newRow("cut short") << userList({account(1, QStringLiteral("admin"))}).left(40);
        QTest::newRow("top-level array") << QByteArray("[{\"Id\":1,\"UserName\":\"admin\"}]");
        QTest::newRow("list is an object") << QByteArray("{\"user-list\":{\"Id\":1}}");
        QTest::newRow("list is a text") << QByteArray("{\"user-list\":\"admin\"}");
        QTest::newRow("other key") << QByteArray("{\"users\":[{\"Id\":1}]}");
        // The explicit length is needed because the text begins with a zero byte, where a plain
        // conversion would stop. Two raw bytes and the 14 characters after them make 16.
        QTest::newRow("binary") << QByteArray("\x00\xff{\"user-list\":[", 16);
        // The list itself is well formed and each of its five elements is skipped. An empty object
        // would count as an account, see parseFields().
        QTest::newRow("elements not objects") << QByteArray("{\"user-list\":[1,\"a\",null,[],true]}");
    }
    void parseMalformed()
    {
        QFETCH(QByteArray, content);
        QVERIFY(CUserManage::parseUserList(content).isEmpty());
    }

    void parseAnyBytes()
    {
        // The account file is outside input: damaged copies of a valid one must
        // parse without a crash and never give an account a field without its zero.
        QJsonObject full = account(1, QStringLiteral("操作员"), 0);
        for (const char *r : Rights)
            full.insert(QString::fromLatin1(r), true);
        // One account has every right and a name in three-byte characters, so an edit can also
        // land inside a UTF-8 sequence.
        const QByteArray valid = userList({full, account(2, QStringLiteral("b"))});
        // The fixed seed repeats the same 2000 damaged texts in every run, so a failure can be
        // reproduced.
        QRandomGenerator rng(20261217);
        for (int round = 0; round < 2000; ++round) {
            QByteArray damaged = valid;
            const int edits = 1 + int(rng.bounded(4));
            // bounded() needs a range above 0, and earlier removals may have emptied the text,
            // hence the second condition.
            for (int e = 0; e < edits && !damaged.isEmpty(); ++e) {
                const int at = int(rng.bounded(damaged.size()));
                // One edit overwrites a byte, removes up to 8 bytes, or inserts a copy of up to 8
                // bytes taken from elsewhere in the text. The copies can repeat keys and brackets,
                // which random bytes would seldom do.
                switch (rng.bounded(3)) {
                case 0:
                    damaged[at] = char(rng.bounded(256));
                    break;
                case 1:
                    damaged.remove(at, 1 + int(rng.bounded(8)));
                    break;
                default:
                    damaged.insert(at, damaged.mid(int(rng.bounded(damaged.size())), 8));
                    break;
                }
            }
            const auto users = CUserManage::parseUserList(damaged);
            for (const User_Info &u : users) {
                // qstrnlen() returns 100 when it meets no zero in the first 100 bytes, so a
                // smaller result proves that the text ends inside that range.
                QVERIFY(qstrnlen(u.sUserName, 100) < 100);
                QVERIFY(qstrnlen(u.sPassWord, 100) < 100);
                QVERIFY(qstrnlen(u.sDescription, 100) < 100);
            }
        }
    }

    // Reads one account with everything set, one with a few rights and one without any key, so
    // both the values and the defaults are pinned down.
    void parseFields()
    {
        QJsonObject full = account(9, QStringLiteral("full"), 0);
        for (const char *r : Rights)
            full.insert(QString::fromLatin1(r), true);
        QJsonObject someRights = account(10, QStringLiteral("some"), 2);
        someRights.insert(QStringLiteral("HomePage"), true);
        someRights.insert(QStringLiteral("SwitchModule"), true);
        someRights.insert(QStringLiteral("LogManagement"), QStringLiteral("true")); // not a boolean
        const QByteArray bare("{\"user-list\":[{}]}");

        const auto users = CUserManage::parseUserList(userList({full, someRights}));
        QCOMPARE(users.size(), 2);
        const User_Info f = users.value(9);
        QCOMPARE(f.nUserId, qint64(9));
        QCOMPARE(f.nGroup, 0);
        QCOMPARE(QString::fromUtf8(f.sUserName), QStringLiteral("full"));
        QCOMPARE(QString::fromUtf8(f.sPassWord), QStringLiteral("0123456789ABCDEF"));
        QCOMPARE(QString::fromUtf8(f.sDescription), QStringLiteral("desc of full"));
        QCOMPARE(rightsOf(f), QVector<bool>(10, true));
        const User_Info s = users.value(10);
        QCOMPARE(s.nGroup, 2);
        // Index 0 is HomePage and index 8 is SwitchModule. Index 5, LogManagement, stays false
        // because the text "true" does not grant a right. The outer parentheses keep the commas in
        // the braces from splitting the macro's arguments.
        QCOMPARE(rightsOf(s), (QVector<bool>{true, false, false, false, false, false, false, false, true, false}));

        // Every missing key reads as 0, the empty text or false.
        const auto empty = CUserManage::parseUserList(bare);
        // An object without keys is still an account, stored under id 0.
        QCOMPARE(empty.size(), 1);
        const User_Info e = empty.first();
        QCOMPARE(e.nUserId, qint64(0));
        QCOMPARE(e.nGroup, 0);
        QCOMPARE(e.sUserName[0], '\0');
        QCOMPARE(e.sPassWord[0], '\0');
        QCOMPARE(e.sDescription[0], '\0');
        QCOMPARE(rightsOf(e), QVector<bool>(10, false));
    }

    // The numbers are given as raw JSON text, since forms such as 1e30 or 3.0 are the point of the
    // rows and must reach the parser as written.
    void parseNumbers_data()
    {
        QTest::addColumn<QByteArray>("idJson");
        QTest::addColumn<QByteArray>("groupJson");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<int>("group");
        QTest::newRow("plain") << QByteArray("4") << QByteArray("1") << qint64(4) << 1;
        QTest::newRow("numeric string id") << QByteArray("\"42\"") << QByteArray("0") << qint64(42) << 0;
        // An unreadable id becomes 0 and the account stays; an unreadable group is treated more
        // strictly, see groupNotAnIntegerLeavesAccountOut().
        QTest::newRow("non-numeric string id") << QByteArray("\"x1\"") << QByteArray("3") << qint64(0) << 3;
        QTest::newRow("negative") << QByteArray("-8") << QByteArray("-1") << qint64(-8) << -1;
        // This is 2^53 + 1, which a double cannot hold: read through one, it would come out as
        // 9007199254740992.
        QTest::newRow("large id") << QByteArray("9007199254740993") << QByteArray("1") << qint64(9007199254740993LL)
                                  << 1;
        QTest::newRow("id beyond 64 bits") << QByteArray("1e30") << QByteArray("1") << qint64(0) << 1;
        // 4294967296 is 2^32, whose low 32 bits are all 0. Plain truncation would make this
        // account an administrator, so the value is limited to INT32_MAX instead.
        QTest::newRow("group beyond 32 bits is no administrator")
            << QByteArray("1") << QByteArray("4294967296") << qint64(1) << INT32_MAX;
        QTest::newRow("group far beyond") << QByteArray("1") << QByteArray("1e300") << qint64(1) << INT32_MAX;
        QTest::newRow("group below 32 bits") << QByteArray("1") << QByteArray("-4294967296") << qint64(1) << INT32_MIN;
        // A number written with a decimal point is accepted as long as it has no fraction; 2.5
        // leaves the account out.
        QTest::newRow("integral double") << QByteArray("1") << QByteArray("3.0") << qint64(1) << 3;
        QTest::newRow("id null") << QByteArray("null") << QByteArray("1") << qint64(0) << 1;
    }
    void parseNumbers()
    {
        QFETCH(QByteArray, idJson);
        QFETCH(QByteArray, groupJson);
        QFETCH(qint64, id);
        QFETCH(int, group);
        const auto users = CUserManage::parseUserList("{\"user-list\":[{\"Id\":" + idJson + ",\"Group\":" + groupJson
                                                      + ",\"UserName\":\"u\"}]}");
        QCOMPARE(users.size(), 1);
        // The map key and nUserId both come from "Id" and must agree.
        QCOMPARE(users.firstKey(), id);
        QCOMPARE(users.first().nUserId, id);
        QCOMPARE(users.first().nGroup, group);
    }

    // A "Group" that is not a JSON integer never reads as 0, the administrators:
    // the account cannot be used at all; its neighbours stay.
    void groupNotAnIntegerLeavesAccountOut_data()
    {
        QTest::addColumn<QByteArray>("groupJson");
        QTest::newRow("numeric text") << QByteArray("\"3\"");
        // "Id" may be a numeric string but "Group" may not, not even when its text is a plain 0.
        QTest::newRow("zero as text") << QByteArray("\"0\"");
        QTest::newRow("empty text") << QByteArray("\"\"");
        QTest::newRow("fraction") << QByteArray("2.5");
        // Cutting off the fraction would turn 0.1 into 0, the administrators' group.
        QTest::newRow("small fraction") << QByteArray("0.1");
        QTest::newRow("bool") << QByteArray("true");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("array") << QByteArray("[3]");
        QTest::newRow("object") << QByteArray("{\"n\":3}");
    }
    void groupNotAnIntegerLeavesAccountOut()
    {
        QFETCH(QByteArray, groupJson);
        const auto users = CUserManage::parseUserList("{\"user-list\":[{\"Id\":1,\"Group\":" + groupJson
                                                      + ",\"UserName\":\"bad\"},"
                                                        "{\"Id\":2,\"Group\":3,\"UserName\":\"good\"}]}");
        // Comparing the whole key list shows both that account 1 is gone and that nothing else
        // went with it.
        QCOMPARE(users.keys(), QList<qint64>{2});
        QCOMPARE(users.value(2).nGroup, 3);
    }

    // A name or password of 100 bytes drops the account, since a shortened one would be a
    // different name or password. A description is only informative and is shortened instead. The
    // limits count UTF-8 bytes, not characters.
    void parseFieldLimits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("storedDescription");
        const QString d99(33, QChar(0x89C6)); // 33 three-byte characters: 99 bytes
        QTest::newRow("99-byte name fits") << QString(99, QLatin1Char('n')) << "AB"
                                           << "d" << true << "d";
        QTest::newRow("100-byte name left out") << QString(100, QLatin1Char('n')) << "AB"
                                                << "d" << false << "";
        QTest::newRow("chinese name of 102 bytes left out") << QString(34, QChar(0x89C6)) << "AB"
                                                            << "d" << false << "";
        QTest::newRow("96-digit password fits") << "u" << QString(96, QLatin1Char('A')) << "d" << true << "d";
        QTest::newRow("100-byte password left out") << "u" << QString(100, QLatin1Char('A')) << "d" << false << "";
        QTest::newRow("99-byte description kept") << "u"
                                                  << "AB" << d99 << true << d99;
        // 35 characters make 105 bytes. The 99 that fit are exactly 33 whole characters, so the
        // two added ones fall away.
        QTest::newRow("long description cut at a character") << "u"
                                                             << "AB" << d99 + QStringLiteral("视视") << true << d99;
        // Here 100 bytes are one too many. 99 bytes would hold the "a", 32 characters (96 bytes)
        // and 2 bytes of the next one; that broken rest is dropped too, which leaves 97 bytes.
        QTest::newRow("description cut inside a sequence")
            << "u"
            << "AB" << QStringLiteral("a") + d99 << true << QStringLiteral("a") + d99.left(32);
    }
    void parseFieldLimits()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, description);
        QFETCH(bool, kept);
        QFETCH(QString, storedDescription);
        QJsonObject o = account(1, name);
        // insert() replaces the value that account() has set under the same key.
        o.insert(QStringLiteral("PassWord"), password);
        o.insert(QStringLiteral("Description"), description);
        const auto users = CUserManage::parseUserList(userList({o, account(2, QStringLiteral("other"))}));
        QCOMPARE(users.contains(1), kept);
        QVERIFY(users.contains(2)); // the neighbour is never affected
        if (kept) {
            QCOMPARE(QString::fromUtf8(users.value(1).sUserName), name);
            QCOMPARE(QString::fromUtf8(users.value(1).sPassWord), password);
            QCOMPARE(QString::fromUtf8(users.value(1).sDescription), storedDescription);
        }
    }

    void storeReadsTheFileOnce()
    {
        CUserManage *store = CUserManage::getInstance();
        QVERIFY(store);
        QCOMPARE(CUserManage::getInstance(), store);
        // Never re-read: a changed file has no effect for the rest of the run.
        QFile::remove(CUserManage::configFilePath());
        // The file is already gone, so id 3 can only come from what the store holds in memory.
        QCOMPARE(store->getUserById(3).nUserId, qint64(3));
    }

    // An id of -1 in the table means that the name must not be found.
    void findUserByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("id");
        QTest::newRow("duplicate name: smaller id") << "operator" << qint64(3);
        // Both accounts with id 5 share one map entry, so the later one in the file replaces the
        // earlier one together with its name.
        QTest::newRow("later duplicate id wins") << "second of id 5" << qint64(5);
        QTest::newRow("replaced account is gone") << "first of id 5" << qint64(-1);
        QTest::newRow("utf-8 name, id from a string") << "操作员" << qint64(12);
        QTest::newRow("case-sensitive") << "Operator" << qint64(-1);
        QTest::newRow("no trimming") << "operator " << qint64(-1);
        QTest::newRow("empty name") << "" << qint64(-1);
        QTest::newRow("unknown") << "admin" << qint64(-1);
    }
    void findUserByName()
    {
        QFETCH(QString, name);
        QFETCH(qint64, id);
        const User_Info u = CUserManage::getInstance()->findUserByName(name);
        QCOMPARE(u.nUserId, id);
        if (id == -1) {
            // A miss carries group 0, the same number as the administrators, so a caller has to
            // look at nUserId before it uses the group.
            QCOMPARE(u.nGroup, 0);
            QCOMPARE(u.sUserName[0], '\0');
            QCOMPARE(u.sPassWord[0], '\0');
            QCOMPARE(rightsOf(u), QVector<bool>(10, false));
        } else {
            QCOMPARE(QString::fromUtf8(u.sUserName), name);
        }
    }

    // A backup from another installation carries passwords enciphered with that
    // installation's key: this key must be seen not to read them. Passwords of many
    // lengths, a multiple of the cipher's block among them (no padding to betray a
    // wrong key there).
    void passwordsReadable_data()
    {
        QTest::addColumn<QStringList>("passwords"); // "" for an account without a password
        QTest::addColumn<QString>("fileKey");       // the key the file was made with
        QTest::addColumn<QString>("ourKey");
        QTest::addColumn<bool>("readable");
        const QString ours = QStringLiteral("k3Y!of-this/place+");
        const QString theirs = QStringLiteral("another#KEY_12345x");
        // The lengths are 1, 8, 12, 16 and 17 characters.
        const QStringList many = {QStringLiteral("a"), QStringLiteral("Pa55word"), QStringLiteral("Zq8vN2mKx4Rt"),
                                  QStringLiteral("exactly sixteen!"), QStringLiteral("with blanks in it")};
        QTest::newRow("our key") << many << ours << ours << true;
        QTest::newRow("another key") << many << theirs << ours << false;
        // Each password is also tried alone, because in the row above one unreadable password
        // would hide that another passed as readable.
        for (const QString &p : many)
            QTest::newRow(qPrintable(QStringLiteral("another key, only ") + p))
                << QStringList{p} << theirs << ours << false;
        QTest::newRow("no key here") << many << ours << QString() << false;
        // "<theirs>" is a marker: passwordsReadable() replaces it with a password enciphered under
        // the other key. One such account makes the whole file count as unreadable.
        QTest::newRow("one account of another key")
            << QStringList{QStringLiteral("Pa55word"), QStringLiteral("<theirs>")} << ours << ours << false;
        // With no password there is nothing to prove the key, so the answer is false. An account
        // without a password beside a readable one does no harm, as the next row shows.
        QTest::newRow("no password at all") << QStringList{QString()} << ours << ours << false;
        QTest::newRow("an account without password beside one")
            << QStringList{QString(), QStringLiteral("Pa55word")} << ours << ours << true;
        QTest::newRow("no accounts") << QStringList() << ours << ours << false;
    }
    void passwordsReadable()
    {
        QFETCH(QStringList, passwords);
        QFETCH(QString, fileKey);
        QFETCH(QString, ourKey);
        QFETCH(bool, readable);
        QJsonArray list;
        for (int i = 0; i < passwords.size(); ++i) {
            QJsonObject o = account(i + 1, QStringLiteral("user%1").arg(i), 0);
            QString password = passwords.at(i);
            // The key is chosen while the marker is still in place, since the lines below
            // overwrite it with the real password. The literal must stay equal to "theirs" in the
            // data function.
            const QString key = password == QLatin1String("<theirs>") ? QStringLiteral("another#KEY_12345x") : fileKey;
            if (password == QLatin1String("<theirs>"))
                password = QStringLiteral("Pa55word");
            // A new cipher for each account keeps anything left from one password out of the next.
            PasswordCipher cipher;
            cipher.reset();
            o.insert(QStringLiteral("PassWord"), cipher.encrypt(password, key));
            list.append(o);
        }
        QCOMPARE(CUserManage::passwordsReadable(userList(list), ourKey), readable);
    }

    void getUserById()
    {
        CUserManage *store = CUserManage::getInstance();
        QCOMPARE(QString::fromUtf8(store->getUserById(5).sUserName), QStringLiteral("second of id 5"));
        QCOMPARE(store->getUserById(7).nGroup, 1);
        // 99 is in no account, and the lookup by id reports a miss with -1 just like the one by
        // name.
        QCOMPARE(store->getUserById(99).nUserId, qint64(-1));
        // An account without "Group" is in group 0, the administrators.
        QCOMPARE(store->getUserById(20).nGroup, 0);
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display. The .moc include is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestUserManage)
#include "tst_usermanage.moc"
