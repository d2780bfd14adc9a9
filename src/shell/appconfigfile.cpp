/*
 * Reads and writes the login group and reads the log group of one INI file, opening a new
 * QSettings in each call so no values are cached here. Input that does not parse falls back to a
 * default instead of failing.
 */
#include "appconfigfile.h"

#include "settingssave.h"

#include <QSettings>

namespace AppConfigFile {

QString path()
{
    // A relative path, so it depends on the current working directory.
    return QStringLiteral("config/App_Config.dat");
}

Login readLogin()
{
    QSettings settings(path(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Login"));
    Login login;
    bool isNumber = false;
    login.userId = settings.value(QStringLiteral("type"), QString()).toString().trimmed().toLongLong(&isNumber);
    if (!isNumber)
        login.userId = 0;
    // writeLogin uses this same spelling; changing it on one side only would make a stored choice
    // read as false.
    login.rememberPassword = settings.value(QStringLiteral("RemeberPassword"), false).toBool();
    login.localIp = settings.value(QStringLiteral("LocaleIP"), QString()).toString();
    settings.endGroup();
    return login;
}

bool writeLogin(const Login &login)
{
    SettingsSave::keepDamagedCopy(path());
    QSettings settings(path(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Login"));
    settings.setValue(QStringLiteral("type"), login.userId);
    settings.setValue(QStringLiteral("LocaleIP"), login.localIp);
    settings.setValue(QStringLiteral("RemeberPassword"), login.rememberPassword);
    settings.endGroup();
    return SettingsSave::finish(settings, "MLoginDialog::saveLoginConfig");
}

} // namespace AppConfigFile

LOG_SETTINGS_CONF readLogSettings(const QString &path)
{
    LOG_SETTINGS_CONF conf;
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Log_note"));

    // A mistyped or negative value must not mean 0, which would delete every log.
    bool ok = false;
    const int days =
        settings.value(QStringLiteral("LogKeepDays"), QStringLiteral("20")).toString().trimmed().toInt(&ok);
    conf.nLogKeepDays = (ok && days >= 0) ? days : 20;

    const char *const keys[] = {"LOG_FAT", "LOG_ERR", "LOG_WAR", "LOG_NOR"};
    // Missing keys read as true, so LOG_NOR must be present and false to get below 3: with LOG_NOR
    // false and LOG_WAR missing the level is 2. If all four are false, nLogLevel keeps its initial
    // 3.
    for (int level = 0; level < 4; ++level) {
        if (settings.value(QLatin1String(keys[level]), true).toBool())
            conf.nLogLevel = level;
    }
    settings.endGroup();
    return conf;
}
