#ifndef SHELLRESET_H
#define SHELLRESET_H

// Deletes the page host (and with it the pages it holds); the next getInstance()
// builds a fresh one.
void resetShellSingletons();

#endif // SHELLRESET_H
