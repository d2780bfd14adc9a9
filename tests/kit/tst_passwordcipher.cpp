/*
 * Checks a password cipher and the reader of its key file. Text and key go in as QString, and the
 * cipher text comes out as upper-case hex, sixteen digits for each block of eight bytes. The free
 * encrypt and decrypt build and reset a new cipher for each call, so nothing carries over between
 * them; reusedObjectAfterReset keeps one object instead and resets it before each use. The
 * key-file tests write a file into a temporary directory and read it back through AccountKey.
 */
#include <QtTest>

#include "passwordcipher.h"

namespace {

// Turns each pair of hex digits into one Latin-1 character, as the cipher takes QString for both
// text and key: "0123" gives U+0001 and U+0023. None of the hex used here has a 00 byte, at which
// Qt 5 would end the string.
QString bytes(const char *hex)
{
    return QString::fromLatin1(QByteArray::fromHex(hex));
}

QString encrypt(const QString &text, const QString &key)
{
    PasswordCipher cipher;
    cipher.reset();
    return cipher.encrypt(text, key);
}

QString decrypt(const QString &hex, const QString &key)
{
    PasswordCipher cipher;
    cipher.reset();
    return cipher.decrypt(hex, key);
}

} // namespace

class TestPasswordCipher : public QObject
{
    Q_OBJECT
private slots:
    // A published DES result pins the algorithm itself. Round trips alone would also pass with a
    // mistake made the same way in both directions.
    void knownAnswer()
    {
        // FIPS 46 worked example.
        const QString key = bytes("133457799BBCDFF1");
        const QString plain = bytes("0123456789ABCDEF");
        QCOMPARE(encrypt(plain, key), QStringLiteral("85E813540F0AB405"));
        QCOMPARE(decrypt(QStringLiteral("85E813540F0AB405"), key), plain);
        // Hex is read in either case, although encrypt writes upper case.
        QCOMPARE(decrypt(QStringLiteral("85e813540f0ab405"), key), plain);
    }

    void parityBitsPlayNoPart()
    {
        // Every key byte with its lowest bit flipped gives the same schedule.
        const QString plain = bytes("0123456789ABCDEF");
        // Here 0x13 has become 0x12, 0x34 has become 0x35 and so on. DES uses 56 of the 64 key
        // bits and leaves out the lowest bit of each byte.
        QCOMPARE(encrypt(plain, bytes("123556789ABDDEF0")), QStringLiteral("85E813540F0AB405"));
        // A short key is completed with zero bytes, which equals 01 01 ... by parity.
        QCOMPARE(encrypt(QStringLiteral("pass"), QString()),
                 encrypt(QStringLiteral("pass"), bytes("0101010101010101")));
    }

    // The digits are sixteen times the block count, rounded up: 9 characters need two blocks, so
    // 32 digits. An exact multiple gets no extra padding block, so 8 characters stay at 16 digits
    // and empty text gives none.
    void cipherLength_data()
    {
        QTest::addColumn<int>("textLength");
        QTest::addColumn<int>("digits");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("1") << 1 << 16;
        QTest::newRow("8") << 8 << 16;
        QTest::newRow("9") << 9 << 32;
        QTest::newRow("16") << 16 << 32;
        QTest::newRow("17") << 17 << 48;
        QTest::newRow("48, the longest that fits an account") << 48 << 96;
    }
    void cipherLength()
    {
        QFETCH(int, textLength);
        QFETCH(int, digits);
        const QString text(textLength, QLatin1Char('p'));
        const QString hex = encrypt(text, QStringLiteral("installation-key!!"));
        QCOMPARE(hex.size(), digits);
        // The star lets the empty row match. \z accepts only the very end, where $ would also
        // match before a final newline.
        QVERIFY(QRegularExpression(QStringLiteral("\\A[0-9A-F]*\\z")).match(hex).hasMatch());
        // The padding must not show up in the result: one character encrypted into a full block
        // comes back as one character.
        QCOMPARE(decrypt(hex, QStringLiteral("installation-key!!")), text);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("blank (an empty login password)") << " "
                                                         << "k3y-of-18-letters!";
        QTest::newRow("mixed") << "Adm1n!pass"
                               << "k3y-of-18-letters!";
        QTest::newRow("latin-1 above 0x7f") << QString::fromLatin1("p\xe4\xdf\xff\x80w") << "k3y-of-18-letters!";
        // Blanks at the end belong to the password, so removing the padding must leave them in
        // place.
        QTest::newRow("ends in blanks") << "pw  "
                                        << "k3y-of-18-letters!";
        QTest::newRow("key with latin-1 bytes") << "secret" << QString::fromLatin1("\xff\xfe\x80key");
        QTest::newRow("empty key") << "secret"
                                   << "";
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QCOMPARE(decrypt(encrypt(text, key), key), text);
    }

    void plainBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sameAs");
        QTest::newRow("outside latin-1 becomes ?") << QStringLiteral("密码ab") << QStringLiteral("??ab");
        // The explicit length keeps the zero inside the QString; without it the literal would
        // already end at "ab" and the cipher's own cut would go untested.
        QTest::newRow("cut at the first zero") << QString::fromLatin1("ab\0cd", 5) << QStringLiteral("ab");
        QTest::newRow("leading zero gives nothing") << QString::fromLatin1("\0ab", 3) << QString();
    }
    void plainBytes()
    {
        QFETCH(QString, text);
        QFETCH(QString, sameAs);
        // Equal cipher text shows that both strings were reduced to the same bytes before
        // encryption, which a decrypted result would show less directly.
        QCOMPARE(encrypt(text, QStringLiteral("key")), encrypt(sameAs, QStringLiteral("key")));
    }

    void onlyFirstEightKeyBytesCount()
    {
        const QString text = QStringLiteral("operator");
        QCOMPARE(encrypt(text, QStringLiteral("abcdefgh-one")), encrypt(text, QStringLiteral("abcdefgh-two")));
        QCOMPARE(encrypt(text, QStringLiteral("abcdefgh")), encrypt(text, QStringLiteral("abcdefghXXXXXXXXXX")));
        // The eighth byte does count. X is 0x58 and h is 0x68, so they differ in more than the
        // ignored parity bit.
        QVERIFY(encrypt(text, QStringLiteral("abcdefgX")) != encrypt(text, QStringLiteral("abcdefgh")));
        // A key outside latin-1 counts as its "?" form.
        QCOMPARE(encrypt(text, QStringLiteral("钥匙abcdef")), encrypt(text, QStringLiteral("??abcdef")));
    }

    void blocksAreIndependent()
    {
        // Electronic-codebook mode: equal blocks give equal cipher blocks.
        const QString hex = encrypt(QStringLiteral("samesamesamesame"), QStringLiteral("key"));
        // Sixteen characters fill exactly two blocks. mid(16) takes everything after the first, so
        // a third block would make this comparison fail too.
        QCOMPARE(hex.left(16), hex.mid(16));
        QCOMPARE(hex.left(16), encrypt(QStringLiteral("samesame"), QStringLiteral("key")));
    }

    void decryptOddInput_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("expected");
        const QString key = QStringLiteral("key");
        // "pw" fills one block of 16 digits, so the rows below pass 17 and 18 digits. This key
        // must stay the same as the one in decryptOddInput, or the whole block would not read
        // back.
        const QString pw = encrypt(QStringLiteral("pw"), key);
        // A partial block after the whole ones is deciphered as a block of its
        // own and cut back; the whole block before it still reads correctly.
        QTest::newRow("digit count not a multiple of 4") << pw + QStringLiteral("A") << QStringLiteral("pw");
        QTest::newRow("two extra digits") << pw + QStringLiteral("AB") << QStringLiteral("pw");
        QTest::newRow("empty") << QString() << QString();
    }
    void decryptOddInput()
    {
        QFETCH(QString, hex);
        QFETCH(QString, expected);
        QCOMPARE(decrypt(hex, QStringLiteral("key")), expected);
    }

    void decryptNeverFails()
    {
        // Malformed input gives meaningless text, never a crash or a read past the input.
        const QStringList inputs{QStringLiteral("zz"),
                                 QStringLiteral("G"),
                                 QStringLiteral("密码密码密码密码密码"),
                                 QString(1001, QLatin1Char('F')),
                                 QStringLiteral("0"),
                                 QStringLiteral(" 12 34 ")};
        // No result is compared; the test passes if each call returns. The 1001 digits make 62
        // whole blocks with nine digits left over.
        for (const QString &hex : inputs)
            decrypt(hex, QStringLiteral("key"));
    }

    void reusedObjectAfterReset()
    {
        PasswordCipher cipher;
        cipher.reset();
        const QString first = cipher.encrypt(QStringLiteral("one"), QStringLiteral("key-one"));
        cipher.reset();
        // The expected value comes from a new object, so a key or text left over from the first
        // encryption would show as a difference.
        QCOMPARE(cipher.encrypt(QStringLiteral("two"), QStringLiteral("key-two")),
                 encrypt(QStringLiteral("two"), QStringLiteral("key-two")));
        cipher.reset();
        // The same object now changes direction and goes back to the first key.
        QCOMPARE(cipher.decrypt(first, QStringLiteral("key-one")), QStringLiteral("one"));
    }

    // A line ending after the key, LF or CRLF, is not part of it. An empty file gives an empty
    // key.
    void accountKeyFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::newRow("with newline") << QByteArray("Ab3$x!q9Z@m#p2&k7*\n") << "Ab3$x!q9Z@m#p2&k7*";
        QTest::newRow("without newline") << QByteArray("Ab3$x!q9Z@m#p2&k7*") << "Ab3$x!q9Z@m#p2&k7*";
        QTest::newRow("crlf") << QByteArray("Ab3$x!q9Z@m#p2&k7*\r\n") << "Ab3$x!q9Z@m#p2&k7*";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void accountKeyFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("account.key"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        // Closing flushes the buffered content, so the read below sees the whole file.
        f.close();
        QCOMPARE(AccountKey::read(path), key);
    }

    // A key others may read or write is still used, with a warning in the log.
    void accountKeyPermissions_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("warned");
        // The modes are octal, as in chmod: 0640 lets the owner read and write and the group read.
        QTest::newRow("owner only") << 0600 << false;
        QTest::newRow("owner read only") << 0400 << false;
        QTest::newRow("group may read") << 0640 << true;
        QTest::newRow("group may write") << 0620 << true;
        QTest::newRow("others may read") << 0604 << true;
        QTest::newRow("others may write") << 0602 << true;
    }
    void accountKeyPermissions()
    {
        QFETCH(int, mode);
        QFETCH(bool, warned);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("account.key"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Ab3$x!q9Z@m#p2&k7*\n");
        f.close();
        QFileDevice::Permissions p;
        const QFileDevice::Permission bits[] = {QFileDevice::ReadOwner, QFileDevice::WriteOwner,
                                                QFileDevice::ReadGroup, QFileDevice::WriteGroup,
                                                QFileDevice::ReadOther, QFileDevice::WriteOther};
        const int modes[] = {0400, 0200, 040, 020, 04, 02};
        // Translates the octal mode into Qt's flags, pairing the two arrays by index: 0620 matches
        // 0400, 0200 and 020, giving ReadOwner, WriteOwner and WriteGroup.
        for (int i = 0; i < 6; ++i) {
            if (mode & modes[i])
                p |= bits[i];
        }
        // Qt keeps separate flags for the owner and the current user, so the owner's rights are
        // set under both names.
        if (mode & 0400)
            p |= QFileDevice::ReadUser;
        if (mode & 0200)
            p |= QFileDevice::WriteUser;
        QVERIFY(f.setPermissions(p));

        // Static because a lambda with a capture cannot become a QtMessageHandler, a plain
        // function pointer. It outlives each data row, hence the clear.
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &text) {
                if (type == QtWarningMsg)
                    warnings << text;
            });
        const QString key = AccountKey::read(path);
        // The earlier handler goes back before the first check, since a failing QCOMPARE leaves
        // the function at once and would skip the restore.
        qInstallMessageHandler(previous);
        QCOMPARE(key, QStringLiteral("Ab3$x!q9Z@m#p2&k7*"));
        // Only warnings that mention other users are counted, so an unrelated one does not disturb
        // the result. A key open to others must give exactly one.
        QCOMPARE(warnings.filter(QStringLiteral("other users")).size(), warned ? 1 : 0);
        for (const QString &w : qAsConst(warnings))
            QVERIFY(!w.contains(key)); // the key itself never goes to the log
    }

    // A missing file reads as an empty key, the same result as an empty file. The default path is
    // a bare file name, so it is relative to the working directory.
    void accountKeyMissing()
    {
        QTemporaryDir dir;
        QCOMPARE(AccountKey::read(dir.filePath(QStringLiteral("account.key"))), QString());
        QCOMPARE(AccountKey::filePath(), QStringLiteral("account.key"));
    }
};

QTEST_GUILESS_MAIN(TestPasswordCipher)
#include "tst_passwordcipher.moc"
