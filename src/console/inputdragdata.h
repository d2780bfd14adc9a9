#ifndef INPUTDRAGDATA_H
#define INPUTDRAGDATA_H

#include <QByteArray>

class QMimeData;

// The drag payload of an input: its card number as decimal ASCII text under the
// input-list format (WallMime::InputListMime), -1 for a group row. The format's name
// is also that of Qt's own binary item-view stream, so readers accept nothing but
// the decimal text.
namespace InputDragData {

// An input dragged from the input tree.
QMimeData *treeMimeData(int card);
// An input dragged from a preview tile: the same entry plus "userdata/type" = "Preview".
QMimeData *tileMimeData(int card);

// Strict decimal: an optional "-" and 1..10 digits that fit an int; nothing else
// (no blanks, no sign "+", no other bytes). False for anything that is not.
bool parseCard(const QByteArray &payload, int *card);
// The card of mime's input-list entry; false without that entry or when it does not parse.
bool cardFromMime(const QMimeData *mime, int *card);

} // namespace InputDragData

#endif // INPUTDRAGDATA_H
