// velkora-install: run in a working folder, writes the installation's account
// key ("account.key", readable by the owner only) and "config/User_Config.dat"
// with one administrator account whose random password is printed once.
// An existing account file is never overwritten; an existing key is kept, so
// settings backups made earlier in this folder stay readable.

#include "cusermanage.h"
#include "passwordcipher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cstdio>
#include <string.h>
#include <sys/stat.h>

namespace {

const char AdminName[] = "admin";
constexpr int KeyLength = 18;
constexpr int PasswordLength = 12;

// Picks each character independently, so repeats are possible. The bound is exclusive: for the 57
// password characters the index runs from 0 to 56. The alphabet must not be empty, since there
// would be no valid index to read.
QString randomText(const QByteArray &alphabet, int length)
{
    // The operating system's random source: it needs no seed, and its output cannot be reproduced
    // from one.
    QRandomGenerator *rng = QRandomGenerator::system();
    QString text;
    for (int i = 0; i < length; ++i)
        text.append(QLatin1Char(alphabet.at(int(rng->bounded(quint32(alphabet.size()))))));
    return text;
}

QString newKey()
{
    // Printable ASCII without the blank: all of it survives Latin-1 and trimming.
    QByteArray alphabet;
    // Runs from '!' (0x21) to '~' (0x7E), 94 characters; 0x7F is left out because it is the DEL
    // control character.
    for (char c = 0x21; c < 0x7F; ++c)
        alphabet.append(c);
    return randomText(alphabet, KeyLength);
}

QString newPassword()
{
    // No blanks (the login refuses them) and no look-alikes such as 0/O or 1/l/I.
    return randomText("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789", PasswordLength);
}

// QSaveFile writes to a temporary file and puts it in place at commit(), so a failure leaves
// whatever was at the path as it was. The error text is set only when the result is false.
bool writeWhole(const QString &path, const QByteArray &content, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // Done before any content is written. The umask alone would not be enough when a file is
    // replaced, as QSaveFile takes over the permissions of the old one.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write skips commit(), and the temporary file is then discarded with the object.
    if (file.write(content) != content.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// Takes the password already encrypted; the plain text never enters the JSON.
QByteArray accountFile(const QString &cipherText)
{
    QJsonObject admin;
    admin.insert(QStringLiteral("Id"), 1);
    admin.insert(QStringLiteral("Group"), 0);
    admin.insert(QStringLiteral("UserName"), QString::fromLatin1(AdminName));
    admin.insert(QStringLiteral("PassWord"), cipherText);
    admin.insert(QStringLiteral("Description"), QStringLiteral("Administrator"));
    for (const char *right :
         {"HomePage", "InputConfiguration", "OutputConfiguration", "ScreenGroupManagement", "PermissionManagement",
          "LogManagement", "SystemManagement", "GraphicsWorkstation", "SwitchModule", "SystemInformation"})
        admin.insert(QString::fromLatin1(right), true);
    QJsonObject top;
    top.insert(QStringLiteral("user-list"), QJsonArray{admin});
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

void fail(const QString &text)
{
    std::fprintf(stderr, "velkora-install: %s\n", qPrintable(text));
}

} // namespace

// Returns 0 on success or for help, 1 when an account file is present or a write fails, and 2 for
// other arguments. The key is stored before the account that depends on it, and the password is
// printed only once both are on disk.
int main(int argc, char *argv[])
{
    // Everything written here is for the owner's eyes only.
    umask(077);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (!args.isEmpty()) {
        std::fprintf(args.contains(QStringLiteral("--help")) ? stdout : stderr,
                     "Usage: velkora-install\n"
                     "Run in the client's working folder. Writes the account key \"%s\" and\n"
                     "\"%s\" with one administrator account, whose password\n"
                     "is printed once. Never overwrites an existing account file.\n",
                     qPrintable(AccountKey::filePath()), qPrintable(CUserManage::configFilePath()));
        return args.contains(QStringLiteral("--help")) ? 0 : 2;
    }

    const QString accountPath = CUserManage::configFilePath();
    // exists() follows links and is false for a dangling one, so the link itself is tested too.
    // This comes before the key is touched, so a refused run changes nothing.
    if (QFileInfo::exists(accountPath) || QFileInfo(accountPath).isSymLink()) {
        fail(QStringLiteral("%1 exists already; nothing was written").arg(accountPath));
        return 1;
    }

    QString error;
    QString key;
    if (QFileInfo::exists(AccountKey::filePath()))
        key = AccountKey::read();
    if (key.isEmpty()) {
        key = newKey();
        // The newline goes only into the file; the key used for encryption below does not contain
        // it.
        if (!writeWhole(AccountKey::filePath(), key.toLatin1() + '\n', &error)) {
            fail(QStringLiteral("cannot write %1: %2").arg(AccountKey::filePath(), error));
            return 1;
        }
    }

    const QString password = newPassword();
    PasswordCipher cipher;
    cipher.reset();
    const QString cipherText = cipher.encrypt(password, key);

    // QSaveFile does not create folders, so the parent comes first. If this step fails, the key
    // stays on disk and the next run can pick it up.
    if (!QDir().mkpath(QFileInfo(accountPath).path()) || !writeWhole(accountPath, accountFile(cipherText), &error)) {
        fail(QStringLiteral("cannot write %1: %2").arg(accountPath, error));
        return 1;
    }

    std::printf("Administrator account written to %s\n"
                "  user name: %s\n"
                "  password:  %s\n"
                "The password is shown only this once: note it now.\n",
                qPrintable(accountPath), AdminName, qPrintable(password));
    std::fflush(stdout);
    return 0;
}
