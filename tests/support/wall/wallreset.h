#ifndef WALLRESET_H
#define WALLRESET_H

// Deletes the wall layer's singletons (wall model, scene model); the next
// getInstance() of each builds a fresh one.
void resetWallSingletons();

#endif // WALLRESET_H
