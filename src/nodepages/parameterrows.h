#ifndef PARAMETERROWS_H
#define PARAMETERROWS_H

#include <QString>
#include <QVector>

#include <vector>

#include "protocol/noderows.h"

class ValueTable;

// The row table of the four parameter tables of a node settings page, for both sides,
// in the order of the row enums of protocol/noderows.h.

namespace ParameterRows {

// Translation context of every label and of the translated choices of their own.
constexpr char kContext[] = "InputOutputSettingsWidget";

enum class Editor {
    None,
    Combo,        // fixed choices
    HistoryCombo, // MyComboBox, no preset items
    SpinBox,
    LineEdit,
    AddressEditor, // four spin boxes 0..255
    RectEditor,    // X, Y, W, H spin boxes 0..9999
    Button,
    ColourButton,
    Slider // CustomizeVolumeSlider
};

// One item of a fixed choice list: an entry of a value table, shown in that table's
// words, or a text of the list's own.
struct Choice
{
    const char *text = nullptr;        // own text
    bool translated = false;           // own text shown through the catalogue
    const ValueTable *table = nullptr; // else entry `entry` of this table
    int entry = -1;
    bool withCode = false; // the entry's device value as Qt::UserRole data
};

struct Row
{
    const char *label = "";
    bool header = false;
    bool tick = false;
    bool hidden = false;
    Editor editor = Editor::None;
    std::vector<Choice> choices;
    int minimum = 0;
    int maximum = 0;
    bool clearButton = false; // line edit
    bool ipValidator = false; // line edit
    const char *inputMask = nullptr;
    const char *objectName = nullptr;   // buttons
    const char *buttonText = nullptr;   // translated
    const char *initialValue = nullptr; // column 1 before any answer
};

// The rows of a page for a side, in table order.
QVector<Row> rows(int page, bool input);

// A row's label or a choice in the active language.
QString labelText(const Row &row);
QString choiceText(const Choice &choice);
// The device value a choice carries as item data; empty for none.
QString choiceCode(const Choice &choice);

} // namespace ParameterRows

#endif // PARAMETERROWS_H
