#ifndef FHELPER_H
#define FHELPER_H

#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class QTableView;
class QZipWriter;

// Static services shared by every page, dialog and device service.
// Everything here runs on the GUI thread.
class FHelper
{
    Q_DECLARE_TR_FUNCTIONS(FHelper)

public:
    FHelper() = delete;

    // ---- Process-wide values --------------------------------------------------------
    // The home page's wall view is in full-screen mode.
    static bool bFullScreenMode;
    // 0 Simplified Chinese, 1 English; written only by LanguageSwitch.
    static int nLanguage;
    // Local IPv4 address last chosen for talking to input nodes / output nodes.
    static QString inputIpComboBoxCurText;
    static QString outputIpComboBoxCurText;
    // Discovery mode of the input side / output side: 1 normal scan, 2 cross-network scan.
    // Written only by the scan settings dialog.
    static int inputScanMode;
    static int outputScanMode;

    // ---- Messages (run a nested event loop or animate over parent) ------------------
    // Modal error box titled "错误" with only the OK button.
    static void ShowMessageBoxError(QWidget *parent, const QString &text);
    // Modal information box titled "提示".
    static void ShowMessageBoxInfo(QWidget *parent, const QString &text);
    // The kinds of the sliding notice (the values are what HintMessage takes).
    enum NoticeKind { InfoNotice = 0, ErrorNotice = 1 };
    // Sliding notice at the lower right of parent: InfoNotice blue, ErrorNotice red;
    // one notice at a time in the whole process. It stays inside parent (a long text
    // wraps) and lets mouse presses through to what lies under it.
    static void HintMessage(QWidget *parent, const QString &text, int kind);

    // Returns after ms milliseconds, handling events meanwhile.
    static void Sleep(int ms);

    // ---- Validators -----------------------------------------------------------------
    // Whole-text dotted IPv4 check; leading zeros allowed, no blanks.
    static bool IsIpAddress(const QString &text);
    // Blanks ignored; an even, non-zero number of hexadecimal digits.
    static bool isHexStr(const QString &text);

    // ---- Serial command forms: escaped text, "AA BB" hex text, raw bytes -------------
    static QByteArray AsciiStrToByteArray(const QString &text);
    static QString ByteArrayToAsciiStr(const QByteArray &bytes);
    static QString ByteArrayToHexStr(const QByteArray &bytes);
    static QByteArray HexStrToByteArray(const QString &text);
    // Bytes of HexStrToByteArray combined big-endian; meant for up to eight digits.
    static int HexStrToInt(const QString &text);
    // Lower-case hex, cut to the rightmost width digits, zero-padded to width.
    static QString IntToHexStr(int value, int width);

    // ---- Text -------------------------------------------------------------------------
    // UTF-8 of text plus a zero byte into dst[0..size); a text that does not fit is cut
    // at a character boundary. Never writes past size bytes.
    static void stringToCharArray(char *dst, const QString &text, int size);
    // Longest prefix at most maxWidth wide; a CJK ideograph (U+4E00..U+9FA5) counts 2.
    static QString getTruncatedText(const QString &text, int maxWidth);
    // Distinct colour for item index of count.
    static QColor indexToColor(int index, int count);

    // ---- Files and folders --------------------------------------------------------------
    static bool FileExists(const QString &path);
    // Size in bytes of an existing regular file, otherwise -1.
    static qint64 getFileSize(const QString &path);
    // Removes every plain, not hidden file of the folder; sub-folders stay.
    static void ClearDirectory(const QString &path);

    // ---- Windows, style and language ------------------------------------------------------
    // Centres w in an area of the given size; (0, 0) means w's parent, or the desktop.
    static void MoveToCenter(QWidget *w, int areaWidth, int areaHeight);
    // Applies the style sheet file to widget, or to the whole application when null.
    static void SetSkin(const QString &qssPath, QWidget *widget = nullptr);
    // Installs the catalogues of the stored language choice; runs once at start.
    static void LanguageSwitch();
    // The stored language choice ("zh_CN" by default, or "en_US") in the user's native
    // settings of organisation "Velkora"; shared by LanguageSwitch and the set-up dialog.
    static QString readLanguageSetting();
    static bool writeLanguageSetting(const QString &language); // true when stored
    // Sets the process-wide codec for local 8-bit text; an unknown name changes nothing.
    static void SetCodecForLocale(const char *codecName);
    // IPv4 addresses of the interfaces that are up, running, broadcast and multicast
    // capable and not loopback, in the order the system lists them.
    static QStringList GetLocalIpList();

    // ---- File dialogs -----------------------------------------------------------------
    // Ask for an existing file to open, or a file name to save to; empty when cancelled.
    // The dialog lives on the heap as a child of parent: when parent goes while it is
    // open, the dialog goes with it (one on the stack would be freed twice) and the
    // answer is "cancelled". Callers check their own objects after the call.
    static QString AskOpenFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter);
    static QString AskSaveFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter);

    // ---- Table files (GB2312, every field followed by ",") ------------------------------
    // Writes the header and the visible rows of view; false when the file cannot be written.
    static bool WriteTableViewDataToCSV(const QString &path, QTableView *view);
    // Asks for a file name ("<name>-<date time>.csv" proposed), then writes as above;
    // false when cancelled or not written.
    static bool WriteToCSV(QWidget *parent, const QString &name, QTableView *view);
    // Data rows of a table file (header dropped); empty when it cannot be read.
    // With maxRows >= 0 at most that many data rows are read, each of at most
    // maxRowBytes bytes when that is >= 0: the reading stops there, the rest of the
    // file is not read (one warning).
    static QList<QStringList> ReadFromCSV(const QString &path, int maxRows = -1, qint64 maxRowBytes = -1);

    // ---- Archives of a folder tree ---------------------------------------------------------
    // Leaves a file out of an archive when true; called with the file's absolute path.
    using ZipFilter = std::function<bool(const QString &absolutePath)>;
    // Writes a zip of dirPath (entries relative to it) to zipPath, readable and writable
    // by its owner only (a backup of the settings holds the accounts' cipher texts).
    // Files for which leaveOut is true are not stored. Returns false, and leaves any
    // earlier zipPath as it was, when a file cannot be read or the archive cannot be written.
    static bool ZipDirectory(const QString &dirPath, const QString &zipPath, const ZipFilter &leaveOut = {});
    // Adds the files under dirPath, recursively, named relative to rootPath. A file that
    // cannot be read is left out and makes the result false.
    static bool addDirectoryToZip(QZipWriter &writer, const QString &dirPath, const QString &rootPath,
                                  const ZipFilter &leaveOut = {});
    // Extracts every file entry under destDir, creating folders as needed; files already
    // there and not in the archive stay. Entries that would land outside destDir, links and
    // entries whose data does not match what the archive declares are skipped; an archive
    // over ZipArchiveReader's limits extracts nothing.
    static void UnZipFile(const QString &zipPath, const QString &destDir);
    // Whether a file name is that of a lock file (QSettings guards a file with "<file>.lock").
    static bool IsLockFileName(const QString &fileName);
};

#endif // FHELPER_H
