/*
 * Turns row descriptions into the label, current value and editor cells of a parameter table, and
 * later finds and reads those editors again. build() creates everything once; the other functions
 * take a table and a row number and search the cell widget, so no caller has to keep editor
 * pointers. The lookups depend on how makeEditor() nests its widgets, so the two must change
 * together. A reported value is the text of the current column, with an optional code under a data
 * role of the same item. Reads on a null table or a missing cell give null or an empty result.
 */
#include "parametereditors.h"

#include "customizevolumeslider.h"
#include "inputoutputsetrighttablewidget.h"
#include "mycombobox.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>
#include <QStyledItemDelegate>

namespace ParameterEditors {

namespace {

using ParameterRows::Editor;
using ParameterRows::Row;

constexpr int kEditorHeight = 25;
// Each part accepts 0 to 255: 249 matches the first branch, 255 the second, and 7, 99 or 007 the
// third, while 256 matches none. The validator tests the whole text, so the pattern needs no
// anchors.
const char kIpPattern[] = "((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)";

// The layout makes the editor a child of the new cell, so the cell widget is not the editor itself
// and the lookups have to search its children.
QWidget *wrap(QWidget *editor, int margins)
{
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(margins, margins, margins, margins);
    layout->addWidget(editor);
    return cell;
}

QSpinBox *makeSpin(int minimum, int maximum, int height)
{
    auto *s = new QSpinBox;
    s->setRange(minimum, maximum);
    // Starts at 0, or at the minimum when 0 is outside the range (QSpinBox clamps).
    s->setValue(0);
    s->setFixedHeight(height);
    return s;
}

// Returns a widget without a parent, which the table takes over in setCellWidget(), or null for a
// row without an editor. Buttons are connected only when both receiver and buttonSlot are given.
QWidget *makeEditor(const Row &row, QObject *receiver, const char *buttonSlot)
{
    switch (row.editor) {
    case Editor::None:
        return nullptr;
    case Editor::Combo: {
        auto *c = new QComboBox;
        c->setEditable(false);
        c->setFixedHeight(kEditorHeight);
        // A plain delegate lets the style sheet reach the drop-down rows.
        c->setItemDelegate(new QStyledItemDelegate(c));
        for (const ParameterRows::Choice &choice : row.choices) {
            // The code is stored as the item's user data. A choice without one is added by text
            // alone, so its currentData() is an invalid QVariant.
            const QString code = ParameterRows::choiceCode(choice);
            if (!code.isEmpty())
                c->addItem(ParameterRows::choiceText(choice), code);
            else
                c->addItem(ParameterRows::choiceText(choice));
        }
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        return wrap(c, 3);
    }
    case Editor::HistoryCombo: {
        auto *c = new MyComboBox;
        c->setFixedHeight(kEditorHeight);
        return wrap(c, 3);
    }
    case Editor::SpinBox:
        return wrap(makeSpin(row.minimum, row.maximum, kEditorHeight), 3);
    case Editor::LineEdit: {
        auto *e = new QLineEdit;
        e->setFixedHeight(kEditorHeight);
        e->setClearButtonEnabled(row.clearButton);
        if (row.inputMask)
            e->setInputMask(QString::fromLatin1(row.inputMask));
        if (row.ipValidator)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kIpPattern)), e));
        return wrap(e, 3);
    }
    case Editor::AddressEditor: {
        auto *cell = new QWidget;
        auto *layout = new QHBoxLayout(cell);
        layout->setSpacing(5);
        layout->setContentsMargins(3, 3, 3, 3);
        for (int i = 0; i < 4; ++i)
            layout->addWidget(makeSpin(0, 255, kEditorHeight));
        return cell;
    }
    case Editor::RectEditor: {
        auto *cell = new QWidget;
        auto *layout = new QHBoxLayout(cell);
        layout->setSpacing(2);
        layout->setContentsMargins(1, 1, 1, 1);
        // The labels are more than captions: editorText() recognises a rectangle by them. Without
        // them, four boxes holding 1, 2, 3 and 4 would be joined by dots, as for an address,
        // instead of commas.
        for (const char *name : {"X:", "Y:", "W:", "H:"}) {
            layout->addWidget(new QLabel(QString::fromLatin1(name)));
            layout->addWidget(makeSpin(0, 9999, kEditorHeight));
        }
        return cell;
    }
    case Editor::Button: {
        auto *b = new QPushButton(QCoreApplication::translate(ParameterRows::kContext, row.buttonText));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setProperty("Type", QStringLiteral("videoModuleTableBut"));
        // Click handlers tell the buttons apart by this name, as NodePageCommands does before it
        // creates the uploader, so renaming one changes what its click does.
        b->setObjectName(QString::fromLatin1(row.objectName));
        // This is the string form of connect, so buttonSlot must come from the SLOT() macro, and a
        // misspelt slot shows up only as a warning at run time.
        if (receiver && buttonSlot)
            QObject::connect(b, SIGNAL(clicked()), receiver, buttonSlot);
        auto *cell = new QWidget;
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(b);
        return cell;
    }
    case Editor::ColourButton: {
        auto *b = new QPushButton;
        b->setFixedSize(25, 25);
        b->setObjectName(QString::fromLatin1(row.objectName));
        if (receiver && buttonSlot)
            QObject::connect(b, SIGNAL(clicked()), receiver, buttonSlot);
        auto *cell = new QWidget;
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addSpacing(6);
        layout->addWidget(b);
        layout->addStretch();
        return cell;
    }
    // The slider goes into the cell without a wrapper, which is why first() tests the cell widget
    // itself before its children.
    case Editor::Slider:
        return new CustomizeVolumeSlider;
    }
    return nullptr;
}

template <typename T> T *first(const QTableWidget *table, int row)
{
    QWidget *cell = editorCell(table, row);
    if (!cell)
        return nullptr;
    if (auto *self = qobject_cast<T *>(cell))
        return self;
    return cell->findChild<T *>();
}

} // namespace

void build(InputOutputSetRightTableWidget *table, const QVector<Row> &rows, QObject *receiver, const char *buttonSlot)
{
    // The work is done in passes: the items must exist before the initial values are written into
    // them, and rows are hidden last. The table needs its four columns before this call, because
    // items are placed in columns 0 to 3.
    table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const Row &row = rows.at(r);
        table->setTableItem(r, kLabelColumn, ParameterRows::labelText(row), row.tick && !row.header);
        table->setTableItem(r, kCurrentColumn, QString(), false);
        table->setTableItem(r, kEditorColumn, QString(), false);
        table->setTableItem(r, 3, QString(), false);
        if (row.header) {
            // The header's label spans all columns, so the editor pass below skips such rows.
            table->setSpan(r, 0, 1, table->columnCount());
            table->item(r, kLabelColumn)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    for (int r = 0; r < rows.size(); ++r) {
        if (rows.at(r).initialValue)
            table->item(r, kCurrentColumn)->setText(QString::fromLatin1(rows.at(r).initialValue));
    }
    for (int r = 0; r < rows.size(); ++r) {
        if (rows.at(r).header)
            continue;
        if (QWidget *editor = makeEditor(rows.at(r), receiver, buttonSlot))
            table->setCellWidget(r, kEditorColumn, editor);
    }
    for (int r = 0; r < rows.size(); ++r) {
        if (rows.at(r).hidden)
            table->setRowHidden(r, true);
    }
}

QWidget *editorCell(const QTableWidget *table, int row)
{
    // The editor lookups all pass through this check, so a null table, a row outside the table or
    // a table without an editor column gives them null.
    if (!table || row < 0 || row >= table->rowCount() || table->columnCount() <= kEditorColumn)
        return nullptr;
    return table->cellWidget(row, kEditorColumn);
}

QComboBox *comboBox(const QTableWidget *table, int row)
{
    return first<QComboBox>(table, row);
}
QLineEdit *lineEdit(const QTableWidget *table, int row)
{
    QWidget *cell = editorCell(table, row);
    if (!cell)
        return nullptr;
    // Spin boxes and editable combo boxes carry line edits of their own; those are
    // not the row's line edit.
    for (QLineEdit *e : cell->findChildren<QLineEdit *>()) {
        QWidget *owner = e->parentWidget();
        if (!qobject_cast<QAbstractSpinBox *>(owner) && !qobject_cast<QComboBox *>(owner))
            return e;
    }
    return nullptr;
}
QSpinBox *spinBox(const QTableWidget *table, int row)
{
    // Returns a single box even when the row has several; spinBoxes() is the one to use for
    // addresses and rectangles.
    return first<QSpinBox>(table, row);
}
QPushButton *button(const QTableWidget *table, int row)
{
    // The slider's plus and minus buttons are not the row's button.
    if (slider(table, row))
        return nullptr;
    return first<QPushButton>(table, row);
}
CustomizeVolumeSlider *slider(const QTableWidget *table, int row)
{
    return first<CustomizeVolumeSlider>(table, row);
}

QList<QSpinBox *> spinBoxes(const QTableWidget *table, int row)
{
    QWidget *cell = editorCell(table, row);
    if (!cell)
        return {};
    // Layout order: findChildren would follow creation order too, but the layout is
    // what the operator sees.
    QList<QSpinBox *> boxes;
    if (QLayout *layout = cell->layout()) {
        // Only direct entries of the cell's layout are examined. A rectangle has eight, and the
        // cast drops the four labels; spacers have no widget and drop out too.
        for (int i = 0; i < layout->count(); ++i) {
            if (auto *s = qobject_cast<QSpinBox *>(layout->itemAt(i)->widget()))
                boxes.append(s);
        }
    }
    return boxes;
}

QString editorText(const QTableWidget *table, int row)
{
    // The slider is tested first because it is a compound widget with parts of its own, and its
    // value is read from its label. The order of the remaining tests decides the result for any
    // cell that holds more than one kind of widget.
    if (CustomizeVolumeSlider *s = slider(table, row))
        return s->valueLabel()->text().trimmed();
    if (QComboBox *c = comboBox(table, row))
        return c->currentText().trimmed();
    if (QLineEdit *e = lineEdit(table, row))
        return e->text().trimmed();
    const QList<QSpinBox *> boxes = spinBoxes(table, row);
    if (boxes.isEmpty())
        return QString();
    QStringList parts;
    for (const QSpinBox *s : boxes)
        parts.append(QString::number(s->value()));
    // Boxes holding 1, 2, 3 and 4 are joined by dots in an address row, but read 1,2,3,4 in a
    // rectangle row, where a label is found. A single box holding 7 gives just 7.
    if (boxes.size() == 4 && !first<QLabel>(table, row))
        return parts.join(QLatin1Char('.'));
    return parts.join(QLatin1Char(','));
}

namespace {
// The code has a role of its own, so the cell can show one text while the value the node reported
// is kept beside it.
const int kReportedCodeRole = Qt::UserRole + 2;
} // namespace

QString reportedCode(const QTableWidget *table, int row)
{
    const QTableWidgetItem *item = table ? table->item(row, kCurrentColumn) : nullptr;
    // A missing item and an item without a code both give an empty string, so callers cannot tell
    // them apart.
    return item ? item->data(kReportedCodeRole).toString() : QString();
}

void setReportedCode(QTableWidget *table, int row, const QString &code)
{
    // An empty code removes the stored one. Call this after setCurrentValue(), which clears the
    // code; the other way round it would be lost. Without an item in the cell nothing is stored.
    if (QTableWidgetItem *item = table ? table->item(row, kCurrentColumn) : nullptr)
        item->setData(kReportedCodeRole, code.isEmpty() ? QVariant() : QVariant(code));
}

QString currentValue(const QTableWidget *table, int row)
{
    const QTableWidgetItem *item = table ? table->item(row, kCurrentColumn) : nullptr;
    return item ? item->text() : QString();
}

void setCurrentValue(QTableWidget *table, int row, const QString &text)
{
    if (!table || row < 0 || row >= table->rowCount())
        return;
    if (QTableWidgetItem *item = table->item(row, kCurrentColumn)) {
        item->setText(text);
        // The old code belonged to the old text, so it is dropped with it; otherwise
        // reportedCode() would return a code that no longer matches what is shown.
        item->setData(kReportedCodeRole, QVariant());
        return;
    }
    // Reached only when the cell has no item yet. The table takes ownership of the new one, and it
    // carries no code, so there is nothing to clear.
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setItem(row, kCurrentColumn, item);
}

} // namespace ParameterEditors
