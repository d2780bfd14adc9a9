#ifndef CUSERMANAGE_H
#define CUSERMANAGE_H

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QtGlobal>

#include <memory>

// One operator account. Default-constructed it is the empty account (id -1),
// the answer when no account matches.
struct User_Info
{
    qint64 nUserId = -1;
    qint32 nGroup = 0;           // 0 administrator, any other value ordinary user
    char sUserName[100] = {};    // UTF-8, zero-terminated
    char sPassWord[100] = {};    // as PasswordCipher::encrypt gives it
    char sDescription[100] = {}; // UTF-8, zero-terminated
    // Right flags: kept with the account, not enforced yet.
    bool bHomePage = false;
    bool bInputConfiguration = false;
    bool bOutputConfiguration = false;
    bool bScreenGroupManagement = false;
    bool bPermissionManagement = false;
    bool bLogManagement = false;
    bool bSystemManagement = false;
    bool bGraphicsWorkstation = false;
    bool bSwitchModule = false;
    bool bSystemInformation = false;
};

// The process-wide account store, read once from "config/User_Config.dat"
// (relative to the working folder), which the client never writes.
class CUserManage
{
public:
    static CUserManage *getInstance();
    // Tests: deletes the instance; the next getInstance() builds a fresh one.
    static void resetInstance();

    // First account in ascending id order whose name equals name exactly.
    User_Info findUserByName(const QString &name) const;
    User_Info getUserById(qint64 id) const;

    // The accounts of an account file's content, by id; a later account
    // replaces an earlier one with the same id. Content that does not parse
    // gives no accounts. An account whose name or password does not fit its
    // field, or whose "Group" is there but not an integer, is left out; a
    // description that does not fit is cut at a character boundary.
    static QMap<qint64, User_Info> parseUserList(const QByteArray &content);
    // Whether key reads the passwords of an account file's content: it holds an
    // account with a password, and every stored password deciphers to printable
    // text that enciphers back to it. A file made with another installation's key
    // fails, so restoring it would lock every account out.
    static bool passwordsReadable(const QByteArray &content, const QString &key);
    static QString configFilePath();

    // The account admitted at login (the empty account before that); the main
    // window grants pages and dialogs by its group and right flags.
    void setLoggedInUser(const User_Info &user) { m_loggedIn = user; }
    const User_Info &loggedInUser() const { return m_loggedIn; }

private:
    CUserManage();
    ~CUserManage() = default;
    CUserManage(const CUserManage &) = delete;
    CUserManage &operator=(const CUserManage &) = delete;
    friend struct std::default_delete<CUserManage>;

    void readConfig();

    QMap<qint64, User_Info> m_users;
    User_Info m_loggedIn;
};

#endif // CUSERMANAGE_H
