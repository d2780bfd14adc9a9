/*
 * Gathers helpers for pauses, text and byte conversion, files, window placement, style sheets,
 * language and network addresses. The conversions build on each other: HexStrToByteArray() reads
 * digit pairs, HexStrToInt() joins its bytes into a number, and AsciiStrToByteArray() uses that
 * number for \x escapes. Both directions of the escaped text share one table of control names.
 * LanguageSwitch() loads translations for the stored language and leaves its choice in nLanguage.
 */
#include "fhelper.h"

#include "settingssave.h"
#include "timesource.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QTextCodec>
#include <QTranslator>
#include <QWidget>

#include <cmath>
#include <cstring>

bool FHelper::bFullScreenMode = false;
// 0 for Simplified Chinese, 1 for English; LanguageSwitch() sets it and leaves it alone for any
// other stored language.
int FHelper::nLanguage = 0;
QString FHelper::inputIpComboBoxCurText;
QString FHelper::outputIpComboBoxCurText;
int FHelper::inputScanMode = 1;
int FHelper::outputScanMode = 1;

namespace {

// Control codes 0x00..0x1F in the escaped text form, in code order.
const char *const kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                                       "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                       "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

// Only ASCII digits count: 'a' and 'A' both give 10, while a full-width digit gives -1, which
// callers test for as a negative value.
int hexDigitValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Index of the control code whose name is exactly name, or -1.
int controlCodeOf(const QString &name)
{
    for (int i = 0; i < 32; ++i) {
        if (name == QLatin1String(kControlNames[i]))
            return i;
    }
    return -1;
}

// Whether some control code name starts with prefix.
bool beginsControlName(const QString &prefix)
{
    for (const char *n : kControlNames) {
        if (QLatin1String(n).startsWith(prefix))
            return true;
    }
    return false;
}

// Characters up to U+00FF keep their value as one byte; higher ones have no such byte and become
// '?'.
char latin1Byte(QChar c)
{
    return c.unicode() <= 0xFF ? char(c.unicode()) : '?';
}

} // namespace

// Waits by running the event loop instead of blocking, so slots, timers and even another Sleep()
// can run inside it. Callers must expect their state to have changed when it returns. A zero or
// negative time returns at once, with neither a noted pause nor event handling.
void FHelper::Sleep(int ms)
{
    if (ms <= 0)
        return;
    TimeSource::notePause(ms);
    // Monotonic clock: a wait that spans midnight or a clock change lasts its full length.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Read again because the handlers just run may have used up the rest of the wait.
        const qint64 left = ms - timer.elapsed();
        if (left > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents,
                                            int(qMin<qint64>(left, 5)));
    }
}

bool FHelper::IsIpAddress(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("\\A((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\z"));
    return re.match(text).hasMatch();
}

bool FHelper::isHexStr(const QString &text)
{
    QString digits = text;
    // Spaces do not count as digits: "0A 1F" passes with four digits, "0A 1" fails with three, and
    // a text of spaces alone fails as empty.
    digits.remove(QLatin1Char(' '));
    if (digits.isEmpty() || digits.size() % 2 != 0)
        return false;
    for (const QChar c : qAsConst(digits)) {
        if (hexDigitValue(c) < 0)
            return false;
    }
    return true;
}

QByteArray FHelper::HexStrToByteArray(const QString &text)
{
    QByteArray out;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        if (text.at(i) == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        if (i + 1 >= n)
            break; // a lone last digit is dropped
        const int hi = hexDigitValue(text.at(i));
        const int lo = hexDigitValue(text.at(i + 1));
        // A bad pair ends the reading but keeps the bytes before it: "0A ZZ 1F" gives the single
        // byte 0A.
        if (hi < 0 || lo < 0)
            break;
        out.append(char((hi << 4) | lo));
        i += 2;
    }
    return out;
}

QString FHelper::ByteArrayToHexStr(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

int FHelper::HexStrToInt(const QString &text)
{
    // Unsigned arithmetic: longer texts keep their low 32 bits instead of overflowing.
    quint32 value = 0;
    const QByteArray bytes = HexStrToByteArray(text);
    // The first byte is the highest: "01 02" gives 258 and "FF FF FF FF" gives -1. Text without a
    // readable pair gives 0.
    for (const char b : bytes)
        value = (value << 8) | quint8(b);
    return int(value);
}

QString FHelper::IntToHexStr(int value, int width)
{
    if (width <= 0)
        return QString();
    // Taken as unsigned, so a negative number shows its two's complement digits: -1 at width 4
    // gives "ffff", 10 gives "000a". Where the digits exceed the width the low ones stay, so
    // 0x1234 at width 2 gives "34".
    QString hex = QString::number(uint(value), 16);
    if (hex.size() > width)
        hex = hex.right(width);
    return hex.rightJustified(width, QLatin1Char('0'));
}

// Spells control bytes by name and writes backslash, 0x7F and everything from 0x80 up as \x
// escapes, forms that AsciiStrToByteArray() reads back. The bytes 0D 41 5C E9, for example, become
// \CRA\x5C\xe9.
QString FHelper::ByteArrayToAsciiStr(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size() * 2);
    for (int i = 0; i < bytes.size(); ++i) {
        const quint8 b = quint8(bytes.at(i));
        if (b < 0x20) {
            out += QLatin1Char('\\');
            out += QLatin1String(kControlNames[b]);
        } else if (b == 0x5C) {
            out += QLatin1String("\\x5C");
        } else if (b == 0x7F) {
            out += QLatin1String("\\x7F");
        } else if (b >= 0x80) {
            out += QLatin1String("\\x") + IntToHexStr(b, 2);
        } else if (b == 'H' && i > 0 && quint8(bytes.at(i - 1)) == 0x0E) {
            // "\SOH" would read back as SOH: spell the H out so SO, H survives.
            out += QLatin1String("\\x48");
        } else {
            out += QLatin1Char(char(b));
        }
    }
    // Spaces at both ends are cut, so leading and trailing 0x20 bytes do not appear in the result.
    return out.trimmed();
}

QByteArray FHelper::AsciiStrToByteArray(const QString &text)
{
    QByteArray out;
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\')) {
            out.append(latin1Byte(c));
            ++i;
            continue;
        }
        if (i + 1 >= n) { // lone final backslash
            out.append('\\');
            ++i;
            continue;
        }
        const QChar next = text.at(i + 1);
        // Up to two characters after the x are read as hex: \x41 gives 0x41, unreadable digits
        // give 0. Four characters are consumed either way; if that passes the end of the text, the
        // loop just ends.
        if (next == QLatin1Char('x')) {
            out.append(char(HexStrToInt(text.mid(i + 2, 2)) & 0xFF));
            i += 4;
            continue;
        }
        if (next == QLatin1Char('\\')) {
            out.append('\\');
            i += 2;
            continue;
        }
        // No control name begins with this character, so the backslash is ordinary text: \q gives
        // both characters as two bytes.
        if (!beginsControlName(QString(next))) {
            out.append('\\');
            out.append(latin1Byte(next));
            i += 2;
            continue;
        }
        // Longest abbreviation: extend while the letters still begin a name.
        int j = i + 1;
        QString name;
        // In \SOH the name grows from S over SO to SOH. In \SOX it stops at SO, which is a
        // complete name, and the X is read as plain text in the next round.
        while (j < n && beginsControlName(name + text.at(j))) {
            name += text.at(j);
            ++j;
        }
        const int code = controlCodeOf(name);
        if (code >= 0) {
            out.append(char(code));
            i = j;
        } else if (j < n) {
            // Begun but not completed: only the character that broke the name stays.
            out.append(latin1Byte(text.at(j)));
            // For \NUX the whole output is X, as NU is no complete name.
            i = j + 1;
        } else {
            i = j; // cut off by the end of the text
        }
    }
    return out;
}

void FHelper::stringToCharArray(char *dst, const QString &text, int size)
{
    if (!dst || size <= 0)
        return;
    const QByteArray utf8 = text.toUtf8();
    int len = utf8.size();
    // One byte is kept for the terminating zero. With size 100 a three-byte character starting at
    // byte 98 would be split at 99, so len steps back to 98.
    if (len > size - 1) {
        len = size - 1;
        // Step back to the start of a character so no half character is left.
        while (len > 0 && (quint8(utf8.at(len)) & 0xC0) == 0x80)
            --len;
        qWarning() << "FHelper::stringToCharArray---text cut to" << len << "bytes:" << text;
    }
    std::memcpy(dst, utf8.constData(), size_t(len));
    // Bytes of dst behind the terminator are left untouched.
    dst[len] = '\0';
}

// Counts characters from U+4E00 to U+9FA5 as two columns and others, a surrogate pair included, as
// one. Three such wide characters at maxWidth 5 are cut to two, since the third would bring the
// width to 6. No ellipsis is added.
QString FHelper::getTruncatedText(const QString &text, int maxWidth)
{
    int width = 0;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        // One character: a surrogate pair is never split.
        const int units = (text.at(i).isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const ushort u = text.at(i).unicode();
        const int w = (units == 1 && u >= 0x4E00 && u <= 0x9FA5) ? 2 : 1;
        if (width + w > maxWidth)
            return text.left(i);
        width += w;
        i += units;
    }
    return text;
}

QColor FHelper::indexToColor(int index, int count)
{
    if (count < 1)
        count = 1;
    // Index counts from 0. For index 0 of 4, k is 1: hue is 640 % 256 = 128 and saturation 445 %
    // 256 = 189. The 64-bit product cannot overflow, and adding 256 before the second remainder
    // keeps a negative index within 0 to 255.
    const qint64 k = qint64(index) + 1;
    const int hue = int((((k * 2560) / count) % 256 + 256) % 256);
    const int sat = int((((k * 1780) / count) % 256 + 256) % 256);
    return QColor::fromHsv(hue, sat, 200, 255);
}

bool FHelper::FileExists(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

qint64 FHelper::getFileSize(const QString &path)
{
    const QFileInfo info(path);
    // -1 sets a missing file or a folder apart from an empty file, whose size is 0.
    if (path.isEmpty() || !info.exists() || !info.isFile())
        return -1;
    return info.size();
}

void FHelper::ClearDirectory(const QString &path)
{
    // An empty path would name the working folder.
    if (path.isEmpty())
        return;
    QDir dir(path);
    if (!dir.exists())
        return;
    // Subfolders with their contents stay, and so do hidden files, which this filter does not
    // list. A file that cannot be removed is passed over without notice.
    const QStringList files = dir.entryList(QDir::Files);
    for (const QString &name : files)
        dir.remove(name);
}

void FHelper::MoveToCenter(QWidget *w, int areaWidth, int areaHeight)
{
    if (!w)
        return;
    // Two zeros ask for the parent's size or, for a widget without a parent, the size of the whole
    // virtual desktop across all screens.
    if (areaWidth == 0 && areaHeight == 0) {
        if (QWidget *parent = w->parentWidget()) {
            areaWidth = parent->width();
            areaHeight = parent->height();
        } else if (QScreen *screen = QGuiApplication::primaryScreen()) {
            const QSize desktop = screen->virtualSize();
            areaWidth = desktop.width();
            areaHeight = desktop.height();
        }
    }
    // Nearest integer, halves upward.
    int x = int(std::floor((areaWidth - w->width()) / 2.0 + 0.5));
    int y = int(std::floor((areaHeight - w->height()) / 2.0 + 0.5));
    w->move(std::abs(x), std::abs(y));
}

void FHelper::SetSkin(const QString &qssPath, QWidget *widget)
{
    const QString path = qssPath.isEmpty() ? QStringLiteral("skin/qss/Blue.qss") : qssPath;
    QString sheet;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray data = file.readAll();
        // The style text ends at the first zero byte, if the file holds one.
        const int end = data.indexOf('\0');
        sheet = QString::fromLatin1(end < 0 ? data : data.left(end));
    }
    // Without a widget the sheet applies to the whole application, provided it is a QApplication.
    // A file that could not be opened leaves the sheet empty, which removes the style set before.
    if (widget) {
        widget->setStyleSheet(sheet);
    } else if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        app->setStyleSheet(sheet);
    }
    qDebug().noquote() << "QSS: " + path;
}

namespace {

// The caller owns the result. Reading and writing the language both come through here, so they
// meet in the same store: the registry on Windows, the user's native settings elsewhere.
QSettings *openLanguageSettings()
{
#ifdef Q_OS_WIN
    return new QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Velkora"), QSettings::NativeFormat);
#else
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velkora"));
#endif
}

bool installCatalogue(const QString &path)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    // Owned by the application because installTranslator() does not take ownership, and a
    // translator must outlive this call to be of use.
    auto *translator = new QTranslator(app);
    if (!translator->load(path)) {
        delete translator; // source texts stay
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace

QString FHelper::readLanguageSetting()
{
    QScopedPointer<QSettings> settings(openLanguageSettings());
    return settings->value(QStringLiteral("Language"), QStringLiteral("zh_CN")).toString();
}

bool FHelper::writeLanguageSetting(const QString &language)
{
    QScopedPointer<QSettings> settings(openLanguageSettings());
    settings->setValue(QStringLiteral("Language"), language);
    return SettingsSave::finish(*settings, "FHelper::writeLanguageSetting");
}

void FHelper::LanguageSwitch()
{
    const QString language = readLanguageSetting();
    qDebug().noquote() << "strLanguage = " + language;
    if (language == QLatin1String("zh_CN")) {
        // The translator installed last is searched first, so zh_CN.qm is asked before
        // qt_zh_CN.qm.
        installCatalogue(QStringLiteral(":/Language/qt_zh_CN.qm"));
        installCatalogue(QStringLiteral(":/Language/zh_CN.qm"));
        nLanguage = 0;
        qDebug() << "setChineseSimp";
    } else if (language == QLatin1String("en_US")) {
        installCatalogue(QStringLiteral(":/Language/en_CN.qm"));
        nLanguage = 1;
        qDebug() << "setEnglish";
    }
}

void FHelper::SetCodecForLocale(const char *codecName)
{
    if (!codecName)
        return;
    // The message handler sets the codec before every line; looking the name up each
    // time cost a tenth of a line. The cached codec is only compared, never used
    // (once the codecs are gone at exit, codecForLocale() gives null), and the name
    // is plain storage, still readable while statics are destroyed at exit.
    thread_local char lastName[32] = {};
    thread_local QTextCodec *lastCodec = nullptr;
    if (lastCodec && QTextCodec::codecForLocale() == lastCodec && std::strcmp(lastName, codecName) == 0)
        return;
    // An unknown name leaves both the current locale codec and the cached pair as they were.
    if (QTextCodec *codec = QTextCodec::codecForName(codecName)) {
        QTextCodec::setCodecForLocale(codec);
        // A name of 32 bytes or more does not fit the buffer; the null lastCodec then makes the
        // next call look it up again.
        const bool fits = std::strlen(codecName) < sizeof lastName;
        lastCodec = fits ? codec : nullptr;
        if (fits)
            std::strcpy(lastName, codecName);
    } else {
        qWarning() << "FHelper::SetCodecForLocale---unknown codec" << codecName;
    }
}

QStringList FHelper::GetLocalIpList()
{
    QStringList list;
    const QNetworkInterface::InterfaceFlags wanted = QNetworkInterface::IsUp | QNetworkInterface::IsRunning
                                                     | QNetworkInterface::CanBroadcast
                                                     | QNetworkInterface::CanMulticast;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const QNetworkInterface::InterfaceFlags flags = iface.flags();
        // The wanted flags must all be present, so the masked value is compared with the full set:
        // an interface that is up but cannot multicast is skipped.
        if ((flags & wanted) != wanted || (flags & QNetworkInterface::IsLoopBack))
            continue;
        const QList<QNetworkAddressEntry> entries = iface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            // One interface can add several addresses, or none when it has only IPv6.
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                list << entry.ip().toString();
        }
    }
    return list;
}
