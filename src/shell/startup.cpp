/*
 * Sets up application-wide state and clears leftover lock files from a settings folder. The set-up
 * runs in order: logging comes first so that the later steps can already report, then appearance
 * and language, and last the log level and retention time read from the settings. The lock
 * clean-up is independent of it and shares no state with it.
 */
#include "startup.h"

#include "fhelper.h"
#include "fonts.h"
#include "logcleanup.h"
#include "messagelog.h"
#include "preview/previewsource.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QIcon>

void initApplication()
{
    // A fixed level holds until the user's settings are read further down.
    STMsgLogger::logger().setLogLevel(3);
    STMsgLogger::installMessageHandler();

    FHelper::SetSkin(QStringLiteral("style/qss/Velkora.qss"), nullptr);

    QFont font;
    font.setFamily(QStringLiteral("思源黑体 Arial"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    // The family names above are Windows fonts: map them to one with Chinese glyphs.
    KitFonts::installSubstitutions();

    FHelper::LanguageSwitch();

    QApplication::setApplicationName(QStringLiteral("Velkora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral("style/icons/trayicon.png")));

    const LOG_SETTINGS_CONF logSettings = readLogSettings();
    STMsgLogger::logger().setLogLevel(logSettings.nLogLevel);
    clearLogs(logSettings.nLogKeepDays);

    // Each failed preview retry would otherwise print the library's own messages.
    setPreviewLibraryLogOff();
}

int removeStaleSettingsLocks(const QString &configDir)
{
    // The listing is complete before the first deletion, so removing files cannot disturb the
    // loop. A missing folder gives an empty list and the result 0.
    int removed = 0;
    const QFileInfoList files = QDir(configDir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &info : files) {
        if (!FHelper::IsLockFileName(info.fileName()))
            continue;
        if (QFile::remove(info.filePath())) {
            ++removed;
            qDebug() << "removeStaleSettingsLocks---removed" << info.filePath();
        } else {
            qWarning() << "removeStaleSettingsLocks---cannot remove" << info.filePath();
        }
    }
    return removed;
}
