/*
 * Builds the line editors of the table cells, chooses what may be typed by table kind and column,
 * and paints every cell centred. createEditor attaches the validators, and setEditorData and
 * setModelData carry text between model and editor. Both pass it through editedText, so a cell
 * gets the same clean-up on the way in and on the way out.
 */
#include "peripheraltableviewdelegate.h"

#include "peripheralformat.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

const char kIpPattern[] = "((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)";
// Hex pairs with one whitespace character after each, then up to two digits still being typed: "A1
// B2 C" passes, "A1B2" does not.
const char kIrPattern[] = "^([0-9A-Fa-f]{2}\\s)*[0-9A-Fa-f]{0,2}$";

} // namespace

PeripheralTableviewDelegate::PeripheralTableviewDelegate(int kind, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_nKind(kind)
{
}

bool PeripheralTableviewDelegate::isIrCodeColumn(const QModelIndex &index) const
{
    return m_nKind == 2 && index.column() == 2;
}

QWidget *PeripheralTableviewDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                   const QModelIndex &index) const
{
    // A null editor makes the first column read-only.
    if (index.column() == 0)
        return nullptr;
    auto *edit = new QLineEdit(parent);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    if (index.column() == 1) {
        // The validator is a child of the editor and is deleted with it.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kIpPattern)), edit));
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    } else if (m_nKind == 0 && index.column() == 3) {
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    } else if (isIrCodeColumn(index)) {
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QString::fromLatin1(kIrPattern), QRegularExpression::CaseInsensitiveOption), edit));
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    return edit;
}

QString PeripheralTableviewDelegate::editedText(const QString &text, const QModelIndex &index) const
{
    // The IR pattern lets a trailing blank through, so the text is trimmed before evenHexDigits
    // sees it.
    const QString trimmed = text.trimmed();
    return isIrCodeColumn(index) ? PeripheralFormat::evenHexDigits(trimmed) : trimmed;
}

void PeripheralTableviewDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        edit->setText(editedText(index.data(Qt::DisplayRole).toString(), index));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void PeripheralTableviewDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                               const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, editedText(edit->text(), index), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

void PeripheralTableviewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    opt.font.setPixelSize(13);
    // Bold marks the selected row, except in the first column. The base class applies the model's
    // own font and alignment roles later, so those win where the model supplies them.
    opt.font.setBold(index.column() != 0 && (option.state & QStyle::State_Selected));
    opt.displayAlignment = Qt::AlignCenter;
    QStyledItemDelegate::paint(painter, opt, index);
}
