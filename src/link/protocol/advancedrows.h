#ifndef ADVANCEDROWS_H
#define ADVANCEDROWS_H

#include "nodereply.h"
#include "noderows.h"

#include <QList>
#include <QString>

// Which members of a NODE_PARAM_CONF a node page's advanced-settings table shows for
// each kind of parameter reply, and in which rows. The page interfaces keep the kind
// as an int; these enums name its values.
enum class InputAdvancedKind {
    Osd = 0,          // members 0-5
    Kvm = 1,          // 6-7
    Sync = 2,         // 8-11
    Crop = 3,         // 12-16
    Network = 4,      // 17-19
    Lcd = 5,          // 20-27
    HardwareName = 6, // 28
    Peripheral = 7,   // 53-60
};

enum class OutputAdvancedKind {
    System = 0,     // members 29-35
    Lcd = 1,        // 20-27
    BaseMap = 2,    // 36-46
    Colour = 3,     // 47-52
    Peripheral = 4, // 53-60
};

// One cell of column 1 ("当前值") of the advanced table: the text of one member, or,
// with memberCount 4, "X: %1 Y: %2 W: %3 H: %4" filled with four members in a row.
struct AdvancedRow
{
    int row; // an InputAdvancedRow or OutputAdvancedRow
    int firstMember;
    int memberCount;
};

namespace AdvancedRows {

constexpr int kParamMembers = 61;

// The rows a reply of that kind fills; empty for a kind the side does not know.
QList<AdvancedRow> inputRows(int kind);
QList<AdvancedRow> outputRows(int kind);

// Member i (0..60) of the record in declaration order; empty outside that range.
QString member(const NODE_PARAM_CONF &conf, int index);
// The text a row shows for the record.
QString cellText(const NODE_PARAM_CONF &conf, const AdvancedRow &row);

} // namespace AdvancedRows

#endif // ADVANCEDROWS_H
