#ifndef APPCONFIGFILE_H
#define APPCONFIGFILE_H

#include <QString>

// "config/App_Config.dat", the one place that knows the file: group "Login" (the
// operator last admitted, the local address chosen, whether the password is
// remembered) and group "Log_note" (how long logs are kept, which levels are
// written). INI through short-lived QSettings.
namespace AppConfigFile {

QString path();

struct Login
{
    qint64 userId = 0; // 0 when the stored value is not a number
    QString localIp;
    bool rememberPassword = false;
};
Login readLogin();
// Writes group "Login"; the rest of the file stays. False when not written (logged).
bool writeLogin(const Login &login);

} // namespace AppConfigFile

// Log settings of group "Log_note".
struct LOG_SETTINGS_CONF
{
    int nLogKeepDays = 20; // day folders older than this are deleted at start
    int nLogLevel = 3;     // 0 fatal only ... 3 everything
};

// Reads the group "Log_note" of the INI file at path (missing file or keys: the
// defaults). The last level key that reads true decides the level: "LOG_FAT" 0,
// "LOG_ERR" 1, "LOG_WAR" 2, "LOG_NOR" 3. A "LogKeepDays" that is not a whole
// number of zero or more days keeps the default 20 days.
LOG_SETTINGS_CONF readLogSettings(const QString &path = AppConfigFile::path());

#endif // APPCONFIGFILE_H
