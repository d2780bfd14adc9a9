#ifndef KITRESET_H
#define KITRESET_H

// Deletes the kit's singletons (the operator accounts); the next getInstance() of
// each builds a fresh one.
void resetKitSingletons();

#endif // KITRESET_H
