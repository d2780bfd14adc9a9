#ifndef LINKRESET_H
#define LINKRESET_H

// Deletes the link's singletons (the device link with its flags, traces and timers,
// the node registry); the next getInstance() of each builds a fresh one.
void resetLinkSingletons();

#endif // LINKRESET_H
