#include "startup.h"

#include "logcleanup.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

void initApplication()
{
    // TO CONNECT (message log): set the log's level to 3 and install its
    // message handler, keeping the previous handler.

    // TO CONNECT (static helpers): FHelper::SetSkin("style/qss/Velkora.qss", nullptr).

    QFont font;
    font.setFamily(QStringLiteral("思源黑体 Arial"));
    font.setPixelSize(12);
    QApplication::setFont(font);

    // TO CONNECT (static helpers): FHelper::LanguageSwitch().

    QApplication::setApplicationName(QStringLiteral("Velkora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral("style/icons/trayicon.png")));

    const LOG_SETTINGS_CONF logSettings = readLogSettings();
    // TO CONNECT (message log): set the log's level to logSettings.nLogLevel.
    Q_UNUSED(logSettings.nLogLevel);
    clearLogs(logSettings.nLogKeepDays);

    // TO CONNECT (preview players): switch the preview library's own logging off.
}
