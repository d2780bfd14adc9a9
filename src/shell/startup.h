#ifndef STARTUP_H
#define STARTUP_H

#include <QString>

// Application-wide set-up, run once by main after the single-instance test:
// log level and handler, style sheet, font, language, name and icon, log
// settings, the deletion of old log folders and the preview library's own log
// switched off.
void initApplication();

// Removes the lock files ("<file>.lock") a killed save left in the settings folder,
// which would make the next save wait for them. Call only while holding the
// single-instance lock: then no other instance writes, so every lock is stale.
// Returns how many were removed.
int removeStaleSettingsLocks(const QString &configDir);

#endif // STARTUP_H
