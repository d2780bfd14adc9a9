#ifndef CONSOLERESET_H
#define CONSOLERESET_H

// Deletes the home page; the next HomePageWidget::getInstance() builds a fresh one.
void resetConsoleSingletons();

#endif // CONSOLERESET_H
