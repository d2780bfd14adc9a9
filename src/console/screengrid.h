#ifndef SCREENGRID_H
#define SCREENGRID_H

#include "wallrecords.h"

#include <QList>
#include <QString>

// The default screens of an output group: a grid of equal screens built from the
// group's layout text ("rows x columns") and its wall record.
namespace ScreenGrid {

// Rows are the number before the first "x" (the whole text without one); columns
// the number in at most three characters after it (the first three characters
// without one). A part that is not a number gives 0.
void parseLayout(const QString &text, int *rows, int *cols);

// The screens of a rows x cols grid, row by row, numbered from firstIndex; each
// screen is one wall screen in size (the record's nWidth x nHeight) and carries a
// copy of the record. Rows or columns below 1 give none. A layout text from a
// damaged file may ask for a million screens: the grid holds at most as many as a
// wall can, and numbering stops at the last screen number the model keeps.
QList<SCREEN_CONF> build(int group, int firstIndex, int rows, int cols, const SCREEN_MAP_CONF &wall);

} // namespace ScreenGrid

#endif // SCREENGRID_H
