#ifndef WALLEDITORRESET_H
#define WALLEDITORRESET_H

// Deletes the wall editor page; the next getInstance() builds a fresh one.
void resetWallEditorSingletons();

#endif // WALLEDITORRESET_H
