#ifndef PARAMETEREDITORS_H
#define PARAMETEREDITORS_H

#include "parameterrows.h"

#include <QList>
#include <QString>

class CustomizeVolumeSlider;
class InputOutputSetRightTableWidget;
class QComboBox;
class QLineEdit;
class QObject;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QWidget;

// Builds the rows of a parameter table and reaches the editors of its "修改值"
// column (column 2). Every finder looks inside the row's cell widget, so it does
// not matter how the editor is wrapped.
namespace ParameterEditors {

constexpr int kLabelColumn = 0;
constexpr int kCurrentColumn = 1;
constexpr int kEditorColumn = 2;

// Fills an empty table: every row with its label (and tick box), its initial
// current value, then the editors, then hides the rows marked hidden. Buttons and
// colour buttons get their clicked() connected to buttonSlot of receiver.
void build(InputOutputSetRightTableWidget *table, const QVector<ParameterRows::Row> &rows, QObject *receiver,
           const char *buttonSlot);

QWidget *editorCell(const QTableWidget *table, int row);
QComboBox *comboBox(const QTableWidget *table, int row);
QLineEdit *lineEdit(const QTableWidget *table, int row);
QSpinBox *spinBox(const QTableWidget *table, int row);
// All spin boxes of the cell in their order (address and rectangle editors).
QList<QSpinBox *> spinBoxes(const QTableWidget *table, int row);
QPushButton *button(const QTableWidget *table, int row);
CustomizeVolumeSlider *slider(const QTableWidget *table, int row);

// The editor's value as text: a combo's or line edit's text, trimmed; a spin box's
// value; an address editor as "a.b.c.d"; a rectangle editor as "x,y,w,h"; a
// slider's value label, trimmed. Empty when the row has no editor.
QString editorText(const QTableWidget *table, int row);

// Column 1 of the row; empty when the row or cell is missing.
QString currentValue(const QTableWidget *table, int row);
// Writes column 1 of an existing row (the item is made when missing).
void setCurrentValue(QTableWidget *table, int row, const QString &text);
// The node's code behind an empty current text (the page has no text for it), kept on
// the current cell; setCurrentValue drops it.
QString reportedCode(const QTableWidget *table, int row);
void setReportedCode(QTableWidget *table, int row, const QString &code);

} // namespace ParameterEditors

#endif // PARAMETEREDITORS_H
