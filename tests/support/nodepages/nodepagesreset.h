#ifndef NODEPAGESRESET_H
#define NODEPAGESRESET_H

// Deletes the input and output node pages; the next getInstance() of each builds a
// fresh one.
void resetNodePagesSingletons();

#endif // NODEPAGESRESET_H
