#include "cusermanage.h"

#include "fhelper.h"
#include "passwordcipher.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

constexpr int FieldSize = 100;

std::atomic<CUserManage *> g_instance{nullptr};
std::unique_ptr<CUserManage> g_owner; // deletes the store at process exit

// Whether text fits a field as UTF-8 with its terminating zero.
bool fits(const QString &text)
{
    return text.toUtf8().size() <= FieldSize - 1;
}

// A JSON number as a 64-bit integer (cut toward zero); 0 when out of range.
qint64 toInt64(const QJsonValue &v)
{
    const QVariant var = v.toVariant();
    if (var.type() == QVariant::LongLong)
        return var.toLongLong();
    const double d = v.toDouble();
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
        return 0;
    return qint64(d);
}

qint64 readId(const QJsonValue &v)
{
    if (v.isString()) {
        bool ok = false;
        const qint64 id = v.toString().toLongLong(&ok);
        return ok ? id : 0;
    }
    return v.isDouble() ? toInt64(v) : 0;
}

// The group of an account. A missing "Group" is group 0; a "Group" that is not
// a JSON integer ("3" as text, 2.5, null) gives false: such an account is left out
// rather than read as 0, the administrators.
bool readGroup(const QJsonValue &v, qint32 *group)
{
    if (v.isUndefined()) {
        *group = 0;
        return true;
    }
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (d != std::floor(d))
        return false;
    // Saturated, so that a number too large never lands in group 0, the administrators.
    if (d >= 2147483647.0)
        *group = INT32_MAX;
    else if (d <= -2147483648.0)
        *group = INT32_MIN;
    else
        *group = qint32(d);
    return true;
}

} // namespace

void CUserManage::resetInstance()
{
    g_instance.store(nullptr, std::memory_order_release);
    g_owner.reset();
}

CUserManage *CUserManage::getInstance()
{
    CUserManage *store = g_instance.load(std::memory_order_acquire);
    if (!store) {
        static QMutex mutex;
        QMutexLocker lock(&mutex);
        store = g_instance.load(std::memory_order_relaxed);
        if (!store) {
            g_owner.reset(new CUserManage);
            store = g_owner.get();
            g_instance.store(store, std::memory_order_release);
        }
    }
    return store;
}

CUserManage::CUserManage()
{
    FHelper::SetCodecForLocale("utf-8");
    readConfig();
}

QString CUserManage::configFilePath()
{
    return QStringLiteral("config/User_Config.dat");
}

void CUserManage::readConfig()
{
    m_users.clear();
    QFile file(configFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "CUserManage::readConfig---cannot open" << configFilePath();
        return;
    }
    m_users = parseUserList(file.readAll());
    qDebug() << "CUserManage::readConfig---accounts:" << m_users.size();
}

bool CUserManage::passwordsReadable(const QByteArray &content, const QString &key)
{
    if (key.isEmpty())
        return false;
    const QMap<qint64, User_Info> users = parseUserList(content);
    int read = 0;
    for (const User_Info &user : users) {
        const QString stored = QString::fromLatin1(user.sPassWord);
        if (stored.isEmpty())
            continue; // nothing enciphered, nothing to read
        QString plain;
        {
            PasswordCipher cipher;
            cipher.reset();
            plain = cipher.decrypt(stored, key);
        }
        // A wrong key gives random bytes: seldom all printable ASCII, and then almost
        // never the zero padding that enciphers back to the stored text.
        const bool printable = !plain.isEmpty() && std::all_of(plain.cbegin(), plain.cend(), [](QChar c) {
            return c.unicode() >= 0x20 && c.unicode() < 0x7F;
        });
        QString again;
        if (printable) {
            PasswordCipher cipher;
            cipher.reset();
            again = cipher.encrypt(plain, key);
        }
        plain.fill(QLatin1Char(' '));
        if (!printable || again.compare(stored, Qt::CaseInsensitive) != 0)
            return false;
        ++read;
    }
    return read > 0;
}

QMap<qint64, User_Info> CUserManage::parseUserList(const QByteArray &content)
{
    QMap<qint64, User_Info> users;
    const QJsonArray list = QJsonDocument::fromJson(content).object().value(QStringLiteral("user-list")).toArray();
    for (const QJsonValue &element : list) {
        // Anything but an object is no account (it would otherwise stand in
        // for account 0 and replace a real one).
        if (!element.isObject())
            continue;
        const QJsonObject o = element.toObject();
        User_Info user;
        user.nUserId = readId(o.value(QStringLiteral("Id")));
        if (!readGroup(o.value(QStringLiteral("Group")), &user.nGroup)) {
            qWarning() << "CUserManage::parseUserList---account" << user.nUserId
                       << "left out: its \"Group\" is not an integer";
            continue;
        }
        const QString name = o.value(QStringLiteral("UserName")).toString();
        const QString password = o.value(QStringLiteral("PassWord")).toString();
        // A cut name or password would be another account: leave it out instead.
        if (!fits(name) || !fits(password)) {
            qWarning() << "CUserManage::parseUserList---account" << user.nUserId
                       << "left out: its user name or password is longer than" << FieldSize - 1 << "bytes";
            continue;
        }
        FHelper::stringToCharArray(user.sUserName, name, FieldSize);
        FHelper::stringToCharArray(user.sPassWord, password, FieldSize);
        // A description only describes: cut at a character boundary.
        FHelper::stringToCharArray(user.sDescription, o.value(QStringLiteral("Description")).toString(), FieldSize);
        user.bHomePage = o.value(QStringLiteral("HomePage")).toBool();
        user.bInputConfiguration = o.value(QStringLiteral("InputConfiguration")).toBool();
        user.bOutputConfiguration = o.value(QStringLiteral("OutputConfiguration")).toBool();
        user.bScreenGroupManagement = o.value(QStringLiteral("ScreenGroupManagement")).toBool();
        user.bPermissionManagement = o.value(QStringLiteral("PermissionManagement")).toBool();
        user.bLogManagement = o.value(QStringLiteral("LogManagement")).toBool();
        user.bSystemManagement = o.value(QStringLiteral("SystemManagement")).toBool();
        user.bGraphicsWorkstation = o.value(QStringLiteral("GraphicsWorkstation")).toBool();
        user.bSwitchModule = o.value(QStringLiteral("SwitchModule")).toBool();
        user.bSystemInformation = o.value(QStringLiteral("SystemInformation")).toBool();
        users.insert(user.nUserId, user);
    }
    return users;
}

User_Info CUserManage::findUserByName(const QString &name) const
{
    for (const User_Info &user : m_users) {
        if (QString::fromUtf8(user.sUserName) == name)
            return user;
    }
    return User_Info();
}

User_Info CUserManage::getUserById(qint64 id) const
{
    return m_users.value(id, User_Info());
}
