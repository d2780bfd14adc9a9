#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QUdpSocket>

#include "cusermanage.h"
#include "fhelper.h"
#include "my_warning.h"
#include "appconfigfile.h"
#include "mlogindialog.h"
#include "passwordcipher.h"
#include "udpcommunication.h"

namespace {

// The same text goes into the key file and into encipher(), so the dialog can check the stored
// passwords. key.write(Key) stops at the terminating zero and does not store it.
const char Key[] = "k3Y-of-this-set-up";
// The client's address in the test namespace (scripts/netns.sh).
const char ClientIp[] = "10.99.0.1";

// Gives a password in the form the account list stores. A new cipher, reset before use, carries no
// state over from the password before.
QString encipher(const QString &password)
{
    PasswordCipher cipher;
    cipher.reset();
    return cipher.encrypt(password, QString::fromLatin1(Key));
}

// Builds one entry of the account list. storedPassword is taken as it is: the caller enciphers it,
// or passes an empty string to get an account without a stored password.
QJsonObject account(qint64 id, const QString &name, const QString &storedPassword)
{
    return QJsonObject{{QStringLiteral("Id"), id},
                       {QStringLiteral("Group"), 1},
                       {QStringLiteral("UserName"), name},
                       {QStringLiteral("PassWord"), storedPassword},
                       {QStringLiteral("Description"), QString()}};
}

// Every message written while the object lives, to check what reaches the log.
QStringList *s_messages = nullptr;
// Qt takes a plain function as message handler and passes it no data of ours, so the list is
// reached through s_messages.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    // While the pointer is null, messages are dropped.
    if (s_messages)
        *s_messages << text;
}

// Gives an empty string when no notice is up, so that callers can wait both for a text to appear
// and for the notice to go.
QString noticeText(QWidget *dialog)
{
    const auto notices = dialog->findChildren<My_Warning *>();
    return notices.isEmpty() ? QString() : notices.first()->label()->text();
}

} // namespace

class TestLogin : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Replaces the settings file. An invalid QVariant leaves its key out, which is a different
    // case from a key that is false or empty. The old file goes first, so no key of an earlier
    // write survives.
    void writeLoginConfig(const QVariant &type, const QVariant &remember, const QVariant &localIp)
    {
        QFile::remove(AppConfigFile::path());
        QSettings s(AppConfigFile::path(), QSettings::IniFormat);
        // A value outside [Login]; savesLoginKeys uses it to see that a login leaves other groups
        // alone.
        s.setValue(QStringLiteral("Log_note/LogKeepDays"), QStringLiteral("7"));
        if (type.isValid())
            s.setValue(QStringLiteral("Login/type"), type);
        // The spelling belongs to the stored key: the dialog reads and writes it in this form, so
        // a changed spelling here would name another key.
        if (remember.isValid())
            s.setValue(QStringLiteral("Login/RemeberPassword"), remember);
        if (localIp.isValid())
            s.setValue(QStringLiteral("Login/LocaleIP"), localIp);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // "config" and "log.db" are relative paths; without this step they would land in the
        // directory the test was started from.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        QVERIFY(QDir().mkdir(QStringLiteral("config")));
        QFile key(AccountKey::filePath());
        QVERIFY(key.open(QIODevice::WriteOnly));
        key.write(Key);
        key.close();

        // The third account stores one enciphered blank, the fourth an empty string. They look
        // alike to a user but must behave differently: an empty entry opens the third and never
        // the fourth.
        const QJsonArray list{
            account(1, QStringLiteral("admin"), encipher(QStringLiteral("secret1"))),
            account(2, QStringLiteral("操作员"), encipher(QStringLiteral("Pw0rd!"))),
            account(3, QStringLiteral("blank"), encipher(QStringLiteral(" "))),
            account(4, QStringLiteral("nopass"), QString()),
        };
        QFile users(CUserManage::configFilePath());
        QVERIFY(users.open(QIODevice::WriteOnly));
        users.write(QJsonDocument(QJsonObject{{QStringLiteral("user-list"), list}}).toJson());
        users.close();
        // Both files are closed before the account singleton is first used here. Finding the last
        // id shows that the list was read to its end.
        QCOMPARE(CUserManage::getInstance()->getUserById(4).nUserId, qint64(4));
    }

    // Runs before every test function and every data row, so a row never sees the login of the one
    // before.
    void init()
    {
        MLoginDialog::currentUserId = -1;
        // A default User_Info has the id -1, which the refused rows of loginAttempt expect to find
        // again.
        CUserManage::getInstance()->setLoggedInUser(User_Info());
        FHelper::inputIpComboBoxCurText.clear();
        FHelper::outputIpComboBoxCurText.clear();
        // The refused rows check that no settings file exists, which only means something if none
        // is left over.
        QFile::remove(AppConfigFile::path());
    }

    void buildsFormAndOpensDatabase()
    {
        MLoginDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("MLoginDialog"));
        QVERIFY(dialog.findChild<QWidget *>(QStringLiteral("LoginDialogCenterWidget")));
        QCOMPARE(dialog.rememberCheckBox()->objectName(), QStringLiteral("RememberCheckBox"));
        QCOMPARE(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
        QStringList listed;
        for (int i = 0; i < dialog.ipComboBox()->count(); ++i)
            listed << dialog.ipComboBox()->itemText(i);
        // Compares the order too: the dialog offers the addresses exactly as the helper lists
        // them.
        QCOMPARE(listed, FHelper::GetLocalIpList());
        QVERIFY2(!listed.contains(QStringLiteral("127.0.0.1")), "loopback is never offered");
        QVERIFY(QFileInfo::exists(QStringLiteral("log.db")));
        // Top-most only while fading in.
        QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        dialog.show();
        QVERIFY2(dialog.okButton()->isDefault(), "Enter in the form logs in");
        QTRY_VERIFY_WITH_TIMEOUT(!(dialog.windowFlags() & Qt::WindowStaysOnTopHint), 30000);
        // Changing the window flags of a shown QWidget hides it, so it has to be visible again
        // once the flag is gone.
        QVERIFY(dialog.isVisible());
        // The native window keeps flags of its own, which must have followed the widget's.
        QVERIFY(!(dialog.windowHandle()->flags() & Qt::WindowStaysOnTopHint));
    }

    void passwordEditRefusesBlanks()
    {
        MLoginDialog dialog;
        // Typed key by key, because setText does not take the path of typed input. The blanks are
        // dropped and the letters after them still arrive.
        QTest::keyClicks(dialog.passwordEdit(), QStringLiteral("a b c"));
        QCOMPARE(dialog.passwordEdit()->text(), QStringLiteral("abc"));
    }

    void loginAttempt_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<qint64>("admittedId"); // -1: refused
        QTest::addColumn<QString>("notice");

        const QString empty = QStringLiteral("帐号不能为空！");
        const QString wrong = QStringLiteral("账号或者密码错误！");
        QTest::newRow("right password") << "admin"
                                        << "secret1" << qint64(1) << QString();
        // Blanks around the name are ignored, so this is account 1.
        QTest::newRow("blanks around the name") << " admin "
                                                << "secret1" << qint64(1) << QString();
        QTest::newRow("non-ASCII name and password")
            << QStringLiteral("操作员") << QStringLiteral("Pw0rd!") << qint64(2) << QString();
        // An empty entry is checked as a single blank, which is what account 3 has stored.
        QTest::newRow("empty password is one blank") << "blank"
                                                     << "" << qint64(3) << QString();
        QTest::newRow("empty account") << ""
                                       << "secret1" << qint64(-1) << empty;
        // Nothing is left once the blanks are gone, so the notice is the one for an empty account,
        // not the one for a wrong password.
        QTest::newRow("blank account") << "   "
                                       << "secret1" << qint64(-1) << empty;
        QTest::newRow("wrong password") << "admin"
                                        << "secret2" << qint64(-1) << wrong;
        QTest::newRow("password prefix") << "admin"
                                         << "secret" << qint64(-1) << wrong;
        // The blank that stands for an empty entry must not match a real password.
        QTest::newRow("empty password, real one set") << "admin"
                                                      << "" << qint64(-1) << wrong;
        QTest::newRow("name differs in case") << "Admin"
                                              << "secret1" << qint64(-1) << wrong;
        QTest::newRow("unknown name") << "nobody"
                                      << "secret1" << qint64(-1) << wrong;
        // An empty stored password means that nobody gets in, not that no password is needed.
        QTest::newRow("empty stored password, empty entry") << "nopass"
                                                            << "" << qint64(-1) << wrong;
        QTest::newRow("empty stored password, any entry") << "nopass"
                                                          << "x" << qint64(-1) << wrong;
    }
    void loginAttempt()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(qint64, admittedId);
        QFETCH(QString, notice);

        MLoginDialog dialog;
        dialog.show();
        // findText gives -1 when the address is missing. The refused rows run all the same, as
        // they never get as far as using an address.
        const int client = dialog.ipComboBox()->findText(QString::fromLatin1(ClientIp));
        if (admittedId != -1 && client < 0)
            QSKIP("run inside scripts/netns.sh: the client address 10.99.0.1 is missing");
        if (client >= 0)
            dialog.ipComboBox()->setCurrentIndex(client);
        dialog.accountEdit()->setText(account);
        dialog.passwordEdit()->setText(password);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);

        if (admittedId == -1) {
            // Rejected is also the result of a dialog that was never closed, so the next check
            // shows that the form is still open.
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QVERIFY(dialog.isVisible());
            QCOMPARE(MLoginDialog::currentUserId, qint64(-1));
            QCOMPARE(CUserManage::getInstance()->loggedInUser().nUserId, qint64(-1));
            QVERIFY(FHelper::inputIpComboBoxCurText.isEmpty());
            // init removed the file, so its absence shows that a refused attempt saves nothing.
            QVERIFY(!QFileInfo::exists(AppConfigFile::path()));
            QCOMPARE(dialog.accountEdit()->text(), account); // kept for another attempt
            // The cursor goes where the operator has to correct something: the name if it was
            // empty, otherwise the password.
            QCOMPARE(dialog.focusWidget(), notice == QStringLiteral("帐号不能为空！")
                                               ? static_cast<QWidget *>(dialog.accountEdit())
                                               : static_cast<QWidget *>(dialog.passwordEdit()));
            // One notice at a time in the process: wait until the last one is gone.
            QTRY_COMPARE_WITH_TIMEOUT(noticeText(&dialog), notice, 30000);
            QTRY_VERIFY_WITH_TIMEOUT(noticeText(&dialog).isEmpty(), 30000);
            return;
        }
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(MLoginDialog::currentUserId, admittedId);
        QCOMPARE(CUserManage::getInstance()->loggedInUser().nUserId, admittedId);
        // One choice in the form sets both the input and the output address.
        QCOMPARE(FHelper::inputIpComboBoxCurText, QString::fromLatin1(ClientIp));
        QCOMPARE(FHelper::outputIpComboBoxCurText, QString::fromLatin1(ClientIp));
        UdpCommunication *link = UdpCommunication::getInstance();
        QVERIFY(link->isBound());
        // Looks at the socket itself: the link must hold the fixed port, not one picked by the
        // system.
        QCOMPARE(link->socket->localPort(), Protocol::kLinkPort);
    }

    // Without the installation's key no password can be checked: nobody is
    // admitted, and the notice says the key is missing, not that the password is wrong.
    void missingKeyAdmitsNobody_data()
    {
        QTest::addColumn<bool>("asFolder");
        QTest::newRow("missing") << false;
        QTest::newRow("unreadable (a folder)") << true;
    }
    void missingKeyAdmitsNobody()
    {
        QFETCH(bool, asFolder);
        // Moved away before the dialog is built, so neither its construction nor the click can
        // read the key.
        QVERIFY(QFile::rename(AccountKey::filePath(), QStringLiteral("key.away")));
        // A folder under the key's name exists as a path but cannot be read as a file; it must
        // lead to the same notice as a missing key.
        if (asFolder)
            QVERIFY(QDir().mkdir(AccountKey::filePath()));
        MLoginDialog dialog;
        dialog.show();
        dialog.accountEdit()->setText(QStringLiteral("admin"));
        dialog.passwordEdit()->setText(QStringLiteral("secret1"));
        dialog.okButton()->click();
        // The key is put back before the first check of the outcome: a failed QCOMPARE returns at
        // once, and the later cases would then run without a key.
        if (asFolder)
            QVERIFY(QDir().rmdir(AccountKey::filePath()));
        QVERIFY(QFile::rename(QStringLiteral("key.away"), AccountKey::filePath()));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(MLoginDialog::currentUserId, qint64(-1));
        QTRY_COMPARE_WITH_TIMEOUT(noticeText(&dialog), QStringLiteral("本机账号密钥缺失，无法登录！"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(noticeText(&dialog).isEmpty(), 30000);
    }

    // The [Login] group after a login; the other groups of the file stay.
    void savesLoginKeys_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::newRow("remembered") << true;
        QTest::newRow("not remembered") << false;
    }
    void savesLoginKeys()
    {
        QFETCH(bool, remember);
        // With three invalid values only the Log_note entry is written, so the [Login] keys found
        // later come from the dialog.
        writeLoginConfig(QVariant(), QVariant(), QVariant());
        MLoginDialog dialog;
        const int client = dialog.ipComboBox()->findText(QString::fromLatin1(ClientIp));
        if (client < 0)
            QSKIP("run inside scripts/netns.sh: the client address 10.99.0.1 is missing");
        dialog.ipComboBox()->setCurrentIndex(client);
        dialog.rememberCheckBox()->setChecked(remember);
        dialog.accountEdit()->setText(QStringLiteral("操作员"));
        dialog.passwordEdit()->setText(QStringLiteral("Pw0rd!"));
        dialog.okButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        QSettings s(AppConfigFile::path(), QSettings::IniFormat);
        // "type" holds the account's id, here 2 for 操作员.
        QCOMPARE(s.value(QStringLiteral("Login/type")).toLongLong(), qint64(2));
        QCOMPARE(s.value(QStringLiteral("Login/LocaleIP")).toString(), QString::fromLatin1(ClientIp));
        QCOMPARE(s.value(QStringLiteral("Login/RemeberPassword")).toBool(), remember);
        QCOMPARE(s.value(QStringLiteral("Log_note/LogKeepDays")).toString(), QStringLiteral("7"));
        QCOMPARE(s.childGroups(), QStringList({QStringLiteral("Log_note"), QStringLiteral("Login")}));
        s.beginGroup(QStringLiteral("Login"));
        // The three are type, LocaleIP and RemeberPassword.
        QCOMPARE(s.childKeys().size(), 3); // no password, ever

        // The next start fills the form only when remembered.
        MLoginDialog next;
        QCOMPARE(next.rememberCheckBox()->isChecked(), remember);
        QCOMPARE(next.accountEdit()->text(), remember ? QStringLiteral("操作员") : QString());
        // The file holds no password, so the one shown here comes from the account list, found by
        // the saved id.
        QCOMPARE(next.passwordEdit()->text(), remember ? QStringLiteral("Pw0rd!") : QString());
        // The address is preselected in both rows, whether or not the account is remembered.
        QCOMPARE(next.ipComboBox()->currentText(), QString::fromLatin1(ClientIp));
    }

    void loadsLoginConfig_data()
    {
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QVariant>("remember");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");

        const QVariant none;
        QTest::newRow("no file") << none << none << QString() << QString();
        QTest::newRow("remembered") << QVariant(1) << QVariant(true) << "admin"
                                    << "secret1";
        // The blanks around the number are ignored: " 1 " still finds admin.
        QTest::newRow("id as text with blanks") << QVariant(" 1 ") << QVariant(true) << "admin"
                                                << "secret1";
        // The stored single blank is shown as an empty field, the reverse of what a login does
        // with an empty entry.
        QTest::newRow("remembered blank password") << QVariant(3) << QVariant(true) << "blank"
                                                   << "";
        // The name is filled in although there is no password to show.
        QTest::newRow("empty stored password") << QVariant(4) << QVariant(true) << "nopass"
                                               << "";
        QTest::newRow("not remembered") << QVariant(1) << QVariant(false) << QString() << QString();
        // The list has the ids 1 to 4; an unknown id leaves the form empty.
        QTest::newRow("account gone") << QVariant(99) << QVariant(true) << QString() << QString();
        QTest::newRow("id not a number") << QVariant("abc") << QVariant(true) << QString() << QString();
        QTest::newRow("no id") << none << QVariant(true) << QString() << QString();
    }
    void loadsLoginConfig()
    {
        QFETCH(QVariant, type);
        QFETCH(QVariant, remember);
        QFETCH(QString, account);
        QFETCH(QString, password);
        // The "no file" row has two invalid values and writes nothing, so the dialog starts
        // without a settings file.
        if (type.isValid() || remember.isValid())
            writeLoginConfig(type, remember, QVariant());

        MLoginDialog dialog;
        // The box follows the saved flag even when the account cannot be found. An invalid
        // QVariant reads as false.
        QCOMPARE(dialog.rememberCheckBox()->isChecked(), remember.toBool());
        QCOMPARE(dialog.accountEdit()->text(), account);
        QCOMPARE(dialog.passwordEdit()->text(), password);
        // With no saved address the first one is chosen; an empty list has the index -1.
        QCOMPARE(dialog.ipComboBox()->currentIndex(), dialog.ipComboBox()->count() > 0 ? 0 : -1);
    }

    void preselectsSavedAddress()
    {
        const QStringList listed = FHelper::GetLocalIpList();
        // With a single address the last is also the first, and the check could not tell a
        // restored choice from the default.
        if (listed.size() < 2)
            QSKIP("needs two local addresses (scripts/netns.sh gives 10.99.0.1 and 10.99.0.2...)");
        writeLoginConfig(QVariant(), QVariant(), listed.last());
        {
            MLoginDialog dialog;
            QCOMPARE(dialog.ipComboBox()->currentText(), listed.last());
        }
        writeLoginConfig(QVariant(), QVariant(), QStringLiteral("192.0.2.77")); // no longer ours
        MLoginDialog dialog;
        // A saved address that is not in the list falls back to the first entry.
        QCOMPARE(dialog.ipComboBox()->currentIndex(), 0);
    }

    // Neither a refused nor an admitted attempt nor a remembered form writes a password
    // to the log.
    void passwordNeverLogged()
    {
        QStringList messages;
        s_messages = &messages;
        const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
        {
            // Account 1 is remembered, so the dialog fills in admin and its password by itself
            // before the first click.
            writeLoginConfig(QVariant(1), QVariant(true), QVariant());
            MLoginDialog dialog;
            const int client = dialog.ipComboBox()->findText(QString::fromLatin1(ClientIp));
            if (client >= 0)
                dialog.ipComboBox()->setCurrentIndex(client);
            // Contains the right password, so one search for "secret1" below finds either of the
            // two entries.
            dialog.passwordEdit()->setText(QStringLiteral("secret1x"));
            dialog.okButton()->click();
            dialog.passwordEdit()->setText(QStringLiteral("secret1"));
            dialog.okButton()->click();
        }
        // Taken down before the checks: a failed one returns, and the handler would go on writing
        // to a list that no longer exists.
        qInstallMessageHandler(previous);
        s_messages = nullptr;
        // Shows that messages were captured; with an empty list the loop below would pass without
        // checking anything.
        QVERIFY(messages.join(QLatin1Char('\n')).contains(QStringLiteral("确定")));
        for (const QString &m : qAsConst(messages)) {
            QVERIFY2(!m.contains(QStringLiteral("secret1")), qPrintable(m));
            // The enciphered form and the key must stay out of the log as well as the plain
            // password.
            QVERIFY2(!m.contains(encipher(QStringLiteral("secret1"))), qPrintable(m));
            QVERIFY2(!m.contains(QString::fromLatin1(Key)), qPrintable(m));
        }
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
