#ifndef STARTUP_H
#define STARTUP_H

// Application-wide set-up, run once by main after the single-instance test:
// log level and handler, style sheet, font, language, name and icon, log
// settings, the deletion of old log folders and the preview library's own log
// switched off.
void initApplication();

#endif // STARTUP_H
