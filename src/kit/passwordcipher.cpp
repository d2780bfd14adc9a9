/*
 * Enciphers passwords into hexadecimal text and back, one DES block at a time, and loads the key
 * text from a file. Both operations follow the same path: setKey builds the schedule, each block
 * passes through m_in and m_out, and reset clears schedule and buffers before the return. The
 * object therefore carries no key from one call to the next, and two calls on one object must not
 * run at once, as they share these members.
 */
#include "passwordcipher.h"

#include <QDebug>
#include <QFile>

#include <cstring>
#include <string.h>

namespace {

// Wipes secrets in a way the compiler may not drop as a dead store.
void wipe(void *data, size_t size)
{
    if (size)
        explicit_bzero(data, size);
}

// Needs an array nobody else shares: data() detaches a shared one, and then a copy would be wiped.
void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        wipe(bytes.data(), size_t(bytes.size()));
    bytes.clear();
}

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return 0; // not a digit: meaningless, but never a failure
}

} // namespace

PasswordCipher::PasswordCipher()
{
    reset();
}

PasswordCipher::~PasswordCipher()
{
    reset();
}

void PasswordCipher::reset()
{
    wipe(&m_schedule, sizeof m_schedule);
    wipe(m_in, sizeof m_in);
    wipe(m_out, sizeof m_out);
}

void PasswordCipher::setKey(const QString &key)
{
    uint8_t raw[DES_KEY_SIZE] = {};
    QByteArray latin = key.toLatin1();
    // A shorter key leaves the rest of raw at zero: "abc" fills three bytes and five stay 0.
    std::memcpy(raw, latin.constData(), size_t(qMin(latin.size(), DES_KEY_SIZE)));
    // The parity bits play no part; a weak key still gives a working schedule.
    des_set_key(&m_schedule, raw);
    wipe(raw, sizeof raw);
    wipe(latin);
}

QString PasswordCipher::encrypt(const QString &text, const QString &key)
{
    setKey(key);
    QByteArray plain = text.toLatin1();
    const int zero = plain.indexOf('\0');
    if (zero >= 0)
        plain.truncate(zero);

    QString hex;
    // Rounds up to whole blocks at two digits a byte: 9 characters give (9 + 7) / 8 = 2 blocks, so
    // 32 digits.
    hex.reserve((plain.size() + DES_BLOCK_SIZE - 1) / DES_BLOCK_SIZE * DES_BLOCK_SIZE * 2);
    static const char digits[] = "0123456789ABCDEF";
    for (int pos = 0; pos < plain.size(); pos += DES_BLOCK_SIZE) {
        const int n = qMin(DES_BLOCK_SIZE, plain.size() - pos);
        std::memset(m_in, 0, sizeof m_in);
        std::memcpy(m_in, plain.constData() + pos, size_t(n));
        des_encrypt(&m_schedule, DES_BLOCK_SIZE, m_out, m_in);
        for (uint8_t b : m_out) {
            hex.append(QLatin1Char(digits[b >> 4]));
            hex.append(QLatin1Char(digits[b & 0x0F]));
        }
    }
    wipe(plain);
    reset();
    return hex;
}

QString PasswordCipher::decrypt(const QString &hex, const QString &key)
{
    setKey(key);
    // 5 digits give (5 + 3) / 4 * 4 = 8, so the array gets 4 bytes.
    const int digitCount = (hex.size() + 3) / 4 * 4;
    QByteArray cipher(digitCount / 2, '\0');
    uchar *bytes = reinterpret_cast<uchar *>(cipher.data());
    for (int i = 0; i < hex.size(); ++i) {
        const int v = hexValue(hex.at(i));
        // Even positions fill the high half of a byte, odd ones the low half: "4F" gives 0x40,
        // then 0x4F.
        bytes[i / 2] = uchar(bytes[i / 2] | (i % 2 == 0 ? v << 4 : v));
    }

    QByteArray plain;
    // Full capacity up front keeps append from moving the text to a new buffer, so the wipe below
    // reaches it.
    plain.reserve(cipher.size());
    for (int pos = 0; pos < cipher.size(); pos += DES_BLOCK_SIZE) {
        const int n = qMin(DES_BLOCK_SIZE, cipher.size() - pos);
        std::memset(m_in, 0, sizeof m_in);
        std::memcpy(m_in, cipher.constData() + pos, size_t(n));
        des_decrypt(&m_schedule, DES_BLOCK_SIZE, m_out, m_in);
        plain.append(reinterpret_cast<const char *>(m_out), n);
    }
    // A text that exactly filled its last block has no zero byte, and then the full length counts.
    const int zero = plain.indexOf('\0');
    const QString text = QString::fromLatin1(plain.constData(), zero >= 0 ? zero : plain.size());
    wipe(plain);
    reset();
    return text;
}

namespace AccountKey {

QString filePath()
{
    return QStringLiteral("account.key");
}

QString read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "AccountKey::read---cannot open the account key file" << path;
        return QString();
    }
    // Whoever may read the key can decipher every stored password; whoever may
    // write it can lock everybody out.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther;
    // Loose permissions only cause a warning: the key is still read and returned.
    if (file.permissions() & others)
        qWarning() << "AccountKey::read---the account key file may be read or written by other users:" << path;
    // The key is one short line; anything longer is not a key file.
    QByteArray bytes = file.read(4096);
    const QString key = QString::fromLatin1(bytes).trimmed();
    wipe(bytes);
    if (key.isEmpty())
        qWarning() << "AccountKey::read---the account key file is empty" << path;
    return key;
}

} // namespace AccountKey
