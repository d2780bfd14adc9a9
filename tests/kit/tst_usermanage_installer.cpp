/*
 * Starts the installer as a child process in a temporary working directory and checks its exit
 * code, its output and the key and account files it leaves behind. install() does one run and
 * returns a Run, from which printedPassword() picks the password. The first three slots share one
 * folder and build on each other: one fills it, the next needs both files present, the third
 * removes only the accounts. The last two work in folders of their own and return to the shared
 * one.
 */
#include <QtTest>

#include "cusermanage.h"
#include "passwordcipher.h"

// Runs the installation tool the way scripts/prepare-workdir.sh does and reads
// its result with the client's own account store and cipher.
class TestUserManageInstaller : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_tool;

    // exitCode stays -1 when the tool did not start, ran longer than 60 seconds or crashed, so
    // such a run matches neither 0 nor 2.
    struct Run
    {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };

    Run install(const QStringList &args = {})
    {
        QProcess p;
        p.setWorkingDirectory(QDir::currentPath());
        p.start(m_tool, args);
        Run r;
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
            return r;
        r.exitCode = p.exitCode();
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }

    // The multiline option lets ^ and $ match at each line of the output. Without a password line
    // the result is empty, which refusesToOverwrite() relies on.
    static QString printedPassword(const QByteArray &out)
    {
        const auto m = QRegularExpression(QStringLiteral("^  password:  (\\S+)$"), QRegularExpression::MultilineOption)
                           .match(QString::fromUtf8(out));
        return m.hasMatch() ? m.captured(1) : QString();
    }

    // A file that cannot be opened gives the same empty array as an empty file.
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        m_tool = QStringLiteral(VELKORA_BINARY_DIR "/tools/installer/velkora-install");
        // Stops with a clear message when the tool was not built, before the slots start to run
        // it.
        QVERIFY2(QFileInfo(m_tool).isExecutable(), "build the velkora-install target first");
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }

    // The only slot that uses the store: getInstance() is called after the installer has written
    // the file, and the store would not notice later changes. The other slots parse the file
    // afresh.
    void firstInstallation()
    {
        const Run r = install();
        QCOMPARE(r.exitCode, 0);
        const QString password = printedPassword(r.out);
        QVERIFY2(!password.isEmpty(), r.out.constData());
        QCOMPARE(r.out.count(password.toLatin1()), 1); // shown once

        // The key: its own file beside config/, owner-only, never printed.
        const QFileInfo keyInfo(AccountKey::filePath());
        QVERIFY(keyInfo.exists());
        // Only the group and other bits are masked out and must be 0; the owner's bits are left
        // open.
        QCOMPARE(keyInfo.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        const QString key = AccountKey::read();
        QCOMPARE(key.size(), 18);
        QVERIFY(!r.out.contains(key.toLatin1()) && !r.err.contains(key.toLatin1()));
        QVERIFY(!QFileInfo::exists(QStringLiteral("config/") + AccountKey::filePath()));

        // The client's own store finds the administrator, and the password logs in.
        const User_Info admin = CUserManage::getInstance()->findUserByName(QStringLiteral("admin"));
        QVERIFY(admin.nUserId >= 0);
        QCOMPARE(admin.nGroup, 0);
        QVERIFY(admin.bHomePage && admin.bInputConfiguration && admin.bOutputConfiguration
                && admin.bScreenGroupManagement && admin.bPermissionManagement && admin.bLogManagement
                && admin.bSystemManagement && admin.bGraphicsWorkstation && admin.bSwitchModule
                && admin.bSystemInformation);
        PasswordCipher cipher;
        cipher.reset();
        // Enciphering the printed password again must give the stored text, so the same password
        // and key have to give the same result each time.
        QCOMPARE(QString::fromLatin1(admin.sPassWord), cipher.encrypt(password, key));
        QVERIFY(!password.contains(QLatin1Char(' ')));
        QVERIFY(!readAll(CUserManage::configFilePath()).contains(password.toLatin1()));
        QCOMPARE(CUserManage::parseUserList(readAll(CUserManage::configFilePath())).size(), 1);
    }

    void refusesToOverwrite()
    {
        // Both files are read before the second run so that they can be compared byte for byte
        // after it.
        const QByteArray accounts = readAll(CUserManage::configFilePath());
        const QByteArray key = readAll(AccountKey::filePath());
        const Run r = install();
        QVERIFY(r.exitCode != 0);
        QVERIFY(printedPassword(r.out).isEmpty());
        QCOMPARE(readAll(CUserManage::configFilePath()), accounts);
        QCOMPARE(readAll(AccountKey::filePath()), key);
    }

    void keepsAnExistingKey()
    {
        // A folder whose account file is gone keeps its key, so backups of its
        // settings stay readable.
        const QString key = AccountKey::read();
        QVERIFY(QFile::remove(CUserManage::configFilePath()));
        const Run r = install();
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(AccountKey::read(), key);
        const QString password = printedPassword(r.out);
        const auto users = CUserManage::parseUserList(readAll(CUserManage::configFilePath()));
        QCOMPARE(users.size(), 1);
        PasswordCipher cipher;
        cipher.reset();
        // Checked by deciphering this time: the new password is stored under the key that was
        // already there.
        QCOMPARE(cipher.decrypt(QString::fromLatin1(users.first().sPassWord), key), password);
    }

    void freshFolderGetsItsOwnKey()
    {
        QTemporaryDir other;
        const QString here = QDir::currentPath();
        QVERIFY(QDir::setCurrent(other.path()));
        const Run r = install();
        // The key has to be read before the directory changes back, because AccountKey looks in
        // the current one.
        const QString otherKey = AccountKey::read();
        QVERIFY(QDir::setCurrent(here));
        // The checks wait until the old directory is restored. A failing check leaves the slot at
        // once and would otherwise strand the next slot in a folder that is being deleted.
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(otherKey.size(), 18);
        QVERIFY(otherKey != AccountKey::read());
    }

    void unknownArgumentWritesNothing()
    {
        QTemporaryDir other;
        const QString here = QDir::currentPath();
        QVERIFY(QDir::setCurrent(other.path()));
        const Run r = install({QStringLiteral("--force")});
        // Evaluated while the other folder is still current, and checked only after the way back.
        const bool wroteSomething = QFileInfo::exists(AccountKey::filePath())
                                    || QFileInfo::exists(CUserManage::configFilePath());
        QVERIFY(QDir::setCurrent(here));
        QCOMPARE(r.exitCode, 2);
        QVERIFY(!wroteSomething);
    }
};

QTEST_GUILESS_MAIN(TestUserManageInstaller)
#include "tst_usermanage_installer.moc"
