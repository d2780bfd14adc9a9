#ifndef STARTUP_H
#define STARTUP_H

// Application-wide set-up, run once by main after the single-instance test:
// log level and handler, style sheet, font, language, name and icon, log
// settings and the deletion of old log folders.
void initApplication();

#endif // STARTUP_H
