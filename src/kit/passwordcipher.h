#ifndef PASSWORDCIPHER_H
#define PASSWORDCIPHER_H

#include <QString>

#include <nettle/des.h>

#include <cstdint>

// Turns an account password into the upper-case hexadecimal text stored in the
// account file and back: DES in electronic-codebook mode, the last block
// completed with zero bytes. Only the first 8 Latin-1 bytes of the key count.
// Create one, call reset(), then call one operation.
class PasswordCipher
{
public:
    PasswordCipher();
    ~PasswordCipher();
    PasswordCipher(const PasswordCipher &) = delete;
    PasswordCipher &operator=(const PasswordCipher &) = delete;

    // Clears the key schedule and the work buffers.
    void reset();
    // Latin-1 form of text ("?" for other characters) up to its first zero byte,
    // enciphered block by block; "" gives "".
    QString encrypt(const QString &text, const QString &key);
    // Reads hex (either case; a digit count that is no multiple of 4 completed
    // with zero digits), deciphers it and returns the bytes up to the first zero
    // byte as Latin-1. Malformed input gives meaningless text, never a failure.
    QString decrypt(const QString &hex, const QString &key);

private:
    void setKey(const QString &key);

    des_ctx m_schedule;
    uint8_t m_in[DES_BLOCK_SIZE];
    uint8_t m_out[DES_BLOCK_SIZE];
};

// The account key of this installation: an 18-character text written at random
// when the installation is prepared, kept in a file of its own in the working
// folder beside "config/" (so the settings backup never carries it next to the
// enciphered passwords), readable by the owner only. Never shown or logged.
namespace AccountKey {

// "account.key", relative to the working folder.
QString filePath();
// The key text, or an empty text when the file is missing or unreadable.
QString read(const QString &path = filePath());

} // namespace AccountKey

#endif // PASSWORDCIPHER_H
