// Validators and the text, hex and byte conversions of FHelper.
#include <QtTest>
#include <QRandomGenerator>

#include <climits>
#include <cstring>

#include "fhelper.h"

// Checks FHelper's conversions between text, hex, bytes and ints, together with its width cutting,
// color choice and copying into char arrays. Most checks are pairs: Qt Test calls the slot ending
// in _data first, then runs the slot of the same base name once per row. The two meet only through
// the column names and types, so a QFETCH must match its addColumn exactly. Fixed rows pin single
// rules, while the round trip and random text slots check properties over generated input. No
// state is kept between slots.
class TestFHelperText : public QObject
{
    Q_OBJECT
private slots:
    void isHexStr_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("pairs with blank") << "0A 1b" << true;
        // Blanks are ignored wherever they stand, so this counts as the two digits 0A. At least
        // one digit pair must remain, which is why the empty and all-blank rows below are invalid.
        QTest::newRow("blanks anywhere") << " 0 A " << true;
        QTest::newRow("odd") << "ABC" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("only blanks") << "   " << false;
        QTest::newRow("not hex") << "0G" << false;
        QTest::newRow("tab is not a blank") << "0A\t1B" << false;
    }
    void isHexStr()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(FHelper::isHexStr(text), valid);
    }

    void hexStrToByteArray_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("two pairs") << "0A 1B" << QByteArray("\x0a\x1b", 2);
        QTest::newRow("lone last digit dropped") << "0A1" << QByteArray("\x0a", 1);
        QTest::newRow("bad first pair") << "0G 11" << QByteArray();
        // Bytes read before the bad pair are kept, and the valid 11 after it is never reached.
        QTest::newRow("stops at bad pair") << "0A ZZ 11" << QByteArray("\x0a", 1);
        // A blank may stand between pairs but not split one: 0 followed by a blank is already a
        // bad pair, so nothing is read.
        QTest::newRow("blank inside a pair") << "0 A" << QByteArray();
        QTest::newRow("leading blanks, lower case") << "  ff0a" << QByteArray("\xff\x0a", 2);
        QTest::newRow("empty") << "" << QByteArray();
    }
    void hexStrToByteArray()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(FHelper::HexStrToByteArray(text), bytes);
    }

    void byteArrayToHexStr_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("two") << QByteArray("\x0a\xff", 2) << "0A FF";
        // Built by count and fill character, because a zero byte in a plain literal would end the
        // string and give an empty array.
        QTest::newRow("one zero") << QByteArray(1, '\0') << "00";
        QTest::newRow("none") << QByteArray() << "";
    }
    void byteArrayToHexStr()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(FHelper::ByteArrayToHexStr(bytes), text);
        // The way back works on the same rows since the text form, upper-case pairs with one blank
        // between, is itself valid input.
        QCOMPARE(FHelper::HexStrToByteArray(text), bytes);
    }

    void hexStrToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("one byte") << "0A" << 10;
        QTest::newRow("big endian") << "01 00" << 256;
        QTest::newRow("max") << "7FFFFFFF" << INT_MAX;
        // Eight F digits set all 32 bits, which a signed int reads as -1.
        QTest::newRow("all ones") << "FFFFFFFF" << -1;
        // Five bytes do not fit in 32 bits: the leading 01 is pushed out and the last four bytes
        // remain.
        QTest::newRow("longer keeps low bits") << "0102030405" << 0x02030405;
        QTest::newRow("not hex") << "zz" << 0;
    }
    void hexStrToInt()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(FHelper::HexStrToInt(text), value);
    }

    void intToHexStr_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::newRow("padded lower case") << 10 << 2 << "0a";
        // The width is exact, not a minimum: 1ff has three digits and only the last two survive.
        // In the same way -1, ffffffff in full, becomes ff below.
        QTest::newRow("cut to the right") << 0x1ff << 2 << "ff";
        QTest::newRow("four wide") << 5 << 4 << "0005";
        QTest::newRow("zero") << 0 << 1 << "0";
        QTest::newRow("zero width") << 255 << 0 << "";
        QTest::newRow("negative as two's complement") << -1 << 2 << "ff";
    }
    void intToHexStr()
    {
        QFETCH(int, value);
        QFETCH(int, width);
        QFETCH(QString, text);
        QCOMPARE(FHelper::IntToHexStr(value, width), text);
    }

    void byteArrayToAsciiStr_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The letter A is written \x41 because a C++ hex escape takes every hex digit that
        // follows, so "\x02A" would be the single byte 0x2A.
        QTest::newRow("controls") << QByteArray("\x02\x41\x0d") << "\\STXA\\CR";
        QTest::newRow("outer blanks trimmed") << QByteArray(" A ") << "A";
        QTest::newRow("inner blank kept") << QByteArray("A B") << "A B";
        // A backslash opens an escape in the text form, so a literal one has to be escaped itself
        // or it could be read back as the start of a name.
        QTest::newRow("backslash") << QByteArray("\x5c") << "\\x5C";
        QTest::newRow("delete") << QByteArray("\x7f") << "\\x7F";
        QTest::newRow("high lower case") << QByteArray("\xff\xa0") << "\\xff\\xa0";
        QTest::newRow("NUL") << QByteArray(1, '\0') << "\\NUL";
        QTest::newRow("US") << QByteArray("\x1f") << "\\US";
        // A plain H here would give \SOH, which reads back as the single byte 0x01. Only an H
        // right after SO needs this; other letters stay plain.
        QTest::newRow("SO then H spelled out") << QByteArray("\x0e\x48") << "\\SO\\x48";
        QTest::newRow("SO then other letter") << QByteArray("\x0e\x41") << "\\SOA";
        QTest::newRow("H elsewhere plain") << QByteArray("H\x0eH") << "H\\SO\\x48";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void byteArrayToAsciiStr()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(FHelper::ByteArrayToAsciiStr(bytes), text);
    }

    void asciiStrToByteArray_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("controls") << "\\STXA\\CR" << QByteArray("\x02\x41\x0d");
        QTest::newRow("hex escapes") << "\\x41\\x5c" << QByteArray("\x41\x5c");
        QTest::newRow("unknown escape kept") << "a\\qb" << QByteArray("a\\qb");
        // The longest name is taken, so the H belongs to the name. The rows below show SO being
        // read when another letter, the end or an escaped H follows.
        QTest::newRow("SOH wins over SO") << "\\SOH" << QByteArray("\x01");
        QTest::newRow("SO before other") << "\\SOA" << QByteArray("\x0e\x41");
        QTest::newRow("SO at end") << "\\SO" << QByteArray("\x0e");
        QTest::newRow("SO then escaped H") << "\\SO\\x48" << QByteArray("\x0e\x48");
        QTest::newRow("DC digits") << "\\DC1\\DC4" << QByteArray("\x11\x14");
        // The literal is split because C is a hex digit and would otherwise be drawn into the \x1b
        // escape.
        QTest::newRow("ESC then C") << "\\ESCC"
                                    << QByteArray("\x1b"
                                                  "C");
        // N starts a known name, but z cannot continue it: the backslash and the N are dropped and
        // z is kept. By contrast, \q above starts no name and stays as typed.
        QTest::newRow("begun name, one letter") << "\\Nz" << QByteArray("z");
        QTest::newRow("begun name, two letters") << "\\NUz" << QByteArray("z");
        QTest::newRow("name cut by end") << "A\\NU" << QByteArray("A");
        QTest::newRow("lower case is no name") << "\\stx" << QByteArray("\\stx");
        QTest::newRow("two backslashes") << "\\\\" << QByteArray("\\");
        QTest::newRow("lone final backslash") << "ab\\" << QByteArray("ab\\");
        // An incomplete or invalid hex escape yields a zero byte. In the next row both Z
        // characters are consumed with it, and reading goes on at q.
        QTest::newRow("hex cut by end") << "\\x4" << QByteArray(1, '\0');
        QTest::newRow("hex not digits") << "\\xZZq" << QByteArray("\0q", 2);
        QTest::newRow("latin-1 letter") << QString::fromUtf8("\xc3\xa9") << QByteArray("\xe9");
    }
    void asciiStrToByteArray()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(FHelper::AsciiStrToByteArray(text), bytes);
    }

    // Whatever bytes an operator stores come back unchanged, except blanks at either end.
    void asciiRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Each byte value is tried alone, between A and H, and after SO. With b = 0x0e the second
        // form is SO followed by H, the ambiguous case; with b = 0x48 the third one is.
        for (int b = 0; b < 256; ++b) {
            // A lone blank would be trimmed away by ByteArrayToAsciiStr and could not come back.
            if (b == 0x20)
                continue;
            QTest::addRow("byte %02x", b) << QByteArray(1, char(b));
            QTest::addRow("A %02x H", b) << (QByteArray("A") + char(b) + "H");
            QTest::addRow("SO %02x", b) << (QByteArray("\x0e") + char(b) + "Z");
        }
        QTest::newRow("SO H H") << QByteArray("\x0e\x48\x48");
        QTest::newRow("SO SO H") << QByteArray("\x0e\x0e\x48");
        QTest::newRow("SO O H") << QByteArray("\x0e\x4fH");
        // The fixed seed gives the same rows on every run, so a failing row can be reproduced by
        // its name.
        QRandomGenerator gen(20241112);
        for (int n = 0; n < 200; ++n) {
            QByteArray bytes;
            const int len = 1 + gen.bounded(40);
            for (int i = 0; i < len; ++i) {
                // Favour the letters of the abbreviations so names meet each other.
                static const char pool[] = "\x0e\x10\x1bHSOXCDLEUNx\\ ";
                // About half the bytes come from the pool and the rest from the full range. The -1
                // keeps the literal's closing zero out of the draw.
                bytes.append(gen.bounded(2) ? pool[gen.bounded(int(sizeof pool) - 1)] : char(gen.bounded(256)));
            }
            // Outer blanks are lost by design, so such rows are wrapped to turn them into inner
            // blanks, which must survive.
            if (bytes.startsWith(' ') || bytes.endsWith(' '))
                bytes = "#" + bytes + "#";
            QTest::addRow("random %d", n) << bytes;
        }
    }
    void asciiRoundTrip()
    {
        QFETCH(QByteArray, bytes);
        const QString text = FHelper::ByteArrayToAsciiStr(bytes);
        QCOMPARE(FHelper::AsciiStrToByteArray(text), bytes);
        QCOMPARE(FHelper::HexStrToByteArray(FHelper::ByteArrayToHexStr(bytes)), bytes);
    }

    // Stored or typed texts are outside input: any text parses without a crash, and the
    // escaped reading never yields more bytes than there are characters.
    void parsersTakeAnyText()
    {
        QRandomGenerator gen(7);
        // The backslash is repeated to make escapes frequent. The last character takes two UTF-16
        // units that are drawn separately, so lone surrogates occur too.
        static const char16_t pool[] = u"\\\\\\xXSOHNULDC1ESCEMUx0aF9 G\u00e9\u89c6\U0001F600";
        const int poolSize = int(sizeof pool / sizeof pool[0]) - 1;
        for (int n = 0; n < 3000; ++n) {
            QString text;
            const int len = gen.bounded(24);
            for (int i = 0; i < len; ++i)
                text += QChar(ushort(gen.bounded(4) ? pool[gen.bounded(poolSize)] : gen.bounded(0x10000)));
            const QByteArray bytes = FHelper::AsciiStrToByteArray(text);
            // A plain character gives at most one byte and an escape spends at least two
            // characters on one.
            QVERIFY2(bytes.size() <= text.size(), qPrintable(text));
            const QByteArray hex = FHelper::HexStrToByteArray(text);
            QVERIFY(hex.size() <= text.size() / 2);
            if (FHelper::isHexStr(text))
                QCOMPARE(hex.size(), QString(text).remove(' ').size() / 2);
            // The results of these two calls are not compared; it is enough that they return for
            // any text.
            FHelper::HexStrToInt(text);
            FHelper::getTruncatedText(text, gen.bounded(10));
        }
    }

    void getTruncatedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("result");
        const QString video = QString::fromUtf8("视频");
        // Each ideograph counts 2 and each Latin letter 1, so the whole text is 6 wide. At width 5
        // there is room for 2 + 2 + 1, and b is dropped.
        QTest::newRow("cut after a") << video + "ab" << 5 << video + "a";
        QTest::newRow("nothing fits") << video + "ab" << 1 << "";
        QTest::newRow("fits exactly") << video + "ab" << 6 << video + "ab";
        QTest::newRow("latin fits") << "abc" << 3 << "abc";
        QTest::newRow("zero width") << "abc" << 0 << "";
        QTest::newRow("negative width") << "abc" << -4 << "";
        QTest::newRow("ideograph not split") << "a" + video << 2 << "a";
        QTest::newRow("fullwidth punctuation counts 1") << QString::fromUtf8("，，") << 1 << QString::fromUtf8("，");
        // The pair counts 1 and fills the width, so x goes. Cutting between its two units would
        // leave half a character.
        QTest::newRow("surrogate pair kept whole")
            << QString::fromUtf8("\xf0\x9f\x98\x80x") << 1 << QString::fromUtf8("\xf0\x9f\x98\x80");
    }
    void getTruncatedText()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, result);
        QCOMPARE(FHelper::getTruncatedText(text, width), result);
    }

    void indexToColor_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("hue");
        QTest::addColumn<int>("saturation");
        // The expected values fit (index + 1) * 2560 / count for hue and the same with 1780 for
        // saturation, each modulo 256. Here 2560 / 36 gives 71 and 1780 / 36 gives 49.
        QTest::newRow("first of 36") << 0 << 36 << 71 << 49;
        // Shows that the division comes last: 36 * 1780 / 36 is 1780, and modulo 256 that is 244.
        // Dividing first would give 49 * 36 = 1764 and so 228.
        QTest::newRow("last of 36") << 35 << 36 << 0 << 244;
        QTest::newRow("second of 3") << 1 << 3 << (5120 / 3) % 256 << (3560 / 3) % 256;
        QTest::newRow("count 0 taken as 1") << 0 << 0 << 0 << 1780 % 256;
    }
    void indexToColor()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(int, hue);
        QFETCH(int, saturation);
        const QColor c = FHelper::indexToColor(index, count);
        QCOMPARE(c, QColor::fromHsv(hue, saturation, 200, 255));
    }

    void stringToCharArray_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("written"); // without the zero byte
        const QString video = QString::fromUtf8("视频");
        QTest::newRow("fits") << "abc" << 10 << QByteArray("abc");
        QTest::newRow("exactly size-1") << video << 7 << video.toUtf8();
        // Size 6 leaves 5 bytes beside the zero. Each ideograph takes 3 in UTF-8, so the second
        // does not fit and is left out whole.
        QTest::newRow("cut at character boundary") << video << 6 << QString::fromUtf8("视").toUtf8();
        QTest::newRow("cut latin") << "abcdef" << 4 << QByteArray("abc");
        QTest::newRow("room for zero only") << "abc" << 1 << QByteArray();
        QTest::newRow("long account text") << QString(150, 'u') << 100 << QByteArray(99, 'u');
    }
    void stringToCharArray()
    {
        QFETCH(QString, text);
        QFETCH(int, size);
        QFETCH(QByteArray, written);
        // Must stay larger than the biggest size in the rows, 100, so that there are bytes behind
        // the field to inspect.
        char field[200];
        std::memset(field, '#', sizeof field);
        FHelper::stringToCharArray(field, text, size);
        // Reads up to the first zero byte, so a missing terminator would show up as trailing #
        // characters.
        QCOMPARE(QByteArray(field), written);
        // Nothing beyond the field was touched.
        for (int i = size; i < int(sizeof field); ++i)
            QCOMPARE(field[i], '#');
    }

    void stringToCharArrayZeroSize()
    {
        char field[4] = {'#', '#', '#', '#'};
        FHelper::stringToCharArray(field, QStringLiteral("abc"), 0);
        // The length is given because the untouched field holds no zero byte to stop at.
        QCOMPARE(QByteArray(field, 4), QByteArray("####"));
        // A null target with a nonzero size must be ignored; reaching the end of the slot is the
        // check.
        FHelper::stringToCharArray(nullptr, QStringLiteral("abc"), 10);
    }
};

// Creates a QCoreApplication rather than a GUI one, so the tests need no display; QColor is a
// plain value type and works without it.
QTEST_GUILESS_MAIN(TestFHelperText)
#include "tst_fhelper_text.moc"
