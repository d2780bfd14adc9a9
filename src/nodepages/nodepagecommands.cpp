/*
 * Connects one node settings page with its command executor. Page events come in through the
 * handler methods and are passed to the executor, which calls back through the host methods to
 * read a snapshot of the page's tables and to write results into them. The page argument of the
 * handler methods is ignored, because each object serves only the page it was constructed with.
 * Rows are exchanged by table row number, so the layout from ParameterRows and the tables on the
 * page must agree on row order. Upload state travels the other way, by a signal from the executor
 * that refreshes the page's copies.
 */
#include "nodepagecommands.h"

#include "basemapuploadsetup.h"
#include "customizevolumeslider.h"
#include "inputoutputsettingswidget.h"
#include "parametereditors.h"
#include "parameterrows.h"
#include "nodetexts.h"

#include <QComboBox>
#include <QPushButton>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidgetItem>

namespace {

// A row that has no status item yet counts as offline. The text is trimmed before the comparison,
// so padding in the cell does not matter.
bool isOnline(const QTableWidgetItem *status)
{
    if (!status)
        return false;
    return NodeTexts::isOnline(status->text().trimmed());
}

} // namespace

NodePageCommands::NodePageCommands(InputOutputSettingsWidget *page)
    : QObject(page)
    , m_page(page)
    , m_executor(new NodeCommandExecutor(this, this))
{
    // The page holds plain copies of the upload path and finished flag, so they are only as fresh
    // as the last uploadStateChanged. A new place that changes either value in the executor has to
    // emit that signal.
    connect(m_executor, &NodeCommandExecutor::uploadStateChanged, this, &NodePageCommands::syncUploadState);
}

NodePageCommands::~NodePageCommands() = default;

NodePageCommands *NodePageCommands::attach(InputOutputSettingsWidget *page)
{
    auto *commands = new NodePageCommands(page);
    page->setCommandHandler(commands);
    return commands;
}

void NodePageCommands::getRightTableWidgetModifyValue(InputOutputSettingsWidget *)
{
    m_executor->setParameters();
}

void NodePageCommands::restoreDefaults(InputOutputSettingsWidget *)
{
    m_executor->restoreDefaults();
}

void NodePageCommands::queryNode(InputOutputSettingsWidget *, int row, int column)
{
    m_executor->queryNodeRow(row, column);
}

void NodePageCommands::advancedButtonClicked(InputOutputSettingsWidget *, QPushButton *button)
{
    // The uploader holds a hundred transfer sockets: made when the picture buttons are
    // first used, then kept for the page's life.
    const QString name = button ? button->objectName() : QString();
    // The uploader has to be set before the click is passed on below, so that the executor already
    // has it while handling this first click. A null button gives an empty name and creates
    // nothing.
    if (!m_executor->uploader() && (name == QLatin1String("selectFileBut") || name == QLatin1String("uploadFileBut")))
        m_executor->setUploader(new BaseMapUploadSetUp(m_page));
    m_executor->onAdvancedButton(button);
}

Protocol::NodeSide NodePageCommands::nodeSide() const
{
    return m_page->side();
}

QWidget *NodePageCommands::hostWidget() const
{
    return m_page;
}

int NodePageCommands::shownParameterPage() const
{
    return m_page->currentPage();
}

NodeRows NodePageCommands::parameterRows(int page) const
{
    NodeRows rows;
    const InputOutputSetRightTableWidget *table = m_page->parameterTable(page);
    if (!table)
        return rows;
    // The layout differs between input and output pages, and its index r is also the table row,
    // because the tables are filled with one row per layout entry.
    const QVector<ParameterRows::Row> layout = ParameterRows::rows(page, m_page->isInputMode());
    for (int r = 0; r < layout.size() && r < table->rowCount(); ++r) {
        const ParameterRows::Row &row = layout.at(r);
        // Headers are left out, which leaves gaps in the keys: with a header at row 0 the first
        // key is 1. Callers must look rows up by number and not count entries.
        if (row.header)
            continue;
        NodeRowValue v;
        v.ticked = row.tick && m_page->isParameterRowChecked(page, r);
        // Hidden rows are still reported, marked as not shown, so that the executor can tell them
        // from rows that do not exist.
        v.shown = !table->isRowHidden(r);
        v.current = ParameterEditors::currentValue(table, r);
        v.reported = ParameterEditors::reportedCode(table, r);
        switch (row.editor) {
        case ParameterRows::Editor::Combo:
        case ParameterRows::Editor::HistoryCombo:
            // When the expected widget is not in the cell, v.editor keeps its default, and the row
            // goes out with only its tick, shown, current and reported values. The other editor
            // kinds below follow the same rule.
            if (const QComboBox *combo = ParameterEditors::comboBox(table, r)) {
                v.editor = NodeRowValue::Choice;
                v.text = combo->currentText();
                v.position = combo->currentIndex();
            }
            break;
        case ParameterRows::Editor::LineEdit:
            if (const QLineEdit *edit = ParameterEditors::lineEdit(table, r)) {
                v.editor = NodeRowValue::Line;
                v.text = edit->text();
            }
            break;
        case ParameterRows::Editor::SpinBox:
        case ParameterRows::Editor::AddressEditor:
        case ParameterRows::Editor::RectEditor:
            // A plain spin box yields one number, an address four from left to right, and a
            // rectangle four in the order X, Y, W, H. Consumers rely on these positions.
            for (const QSpinBox *spin : ParameterEditors::spinBoxes(table, r))
                v.numbers << spin->value();
            if (!v.numbers.isEmpty())
                v.editor = NodeRowValue::Spin;
            break;
        case ParameterRows::Editor::Slider:
            // The slider's value is taken as the text of its value label, not as the raw slider
            // position.
            if (ParameterEditors::slider(table, r)) {
                v.editor = NodeRowValue::Slider;
                v.text = ParameterEditors::editorText(table, r);
            }
            break;
        case ParameterRows::Editor::None:
        case ParameterRows::Editor::Button:
        case ParameterRows::Editor::ColourButton:
            break;
        }
        rows.insert(r, v);
    }
    return rows;
}

void NodePageCommands::clearParameterPages()
{
    // What the node clicked before reported must not stay beside the new node's, on
    // any page; what the operator typed on the pages not shown stays for the next send.
    const int shown = m_page->currentPage();
    for (int page = 0; page < NodePage::Count; ++page) {
        if (page == shown)
            m_page->clearPageValues(page);
        else
            m_page->clearPageCurrentValues(page);
    }
}

QList<NodeTableRow> NodePageCommands::nodeTableRows() const
{
    QList<NodeTableRow> rows;
    const InputOutputSettingsTableWidget *table = m_page->nodeTable();
    // Every table row adds exactly one entry, even without an address item, so that an index into
    // the list is also the table row.
    for (int r = 0; r < table->rowCount(); ++r) {
        NodeTableRow row;
        const QTableWidgetItem *ip = table->item(r, 2);
        row.address = ip ? ip->text() : QString();
        row.online = isOnline(table->item(r, 3));
        row.ticked = table->isRowChecked(r);
        row.uuid = m_page->uuidOfRow(r);
        rows << row;
    }
    return rows;
}

int NodePageCommands::currentNodeRow() const
{
    return m_page->nodeTable()->currentRow();
}

int NodePageCommands::selectedNodeRow() const
{
    return m_page->clickedRow();
}

void NodePageCommands::setSelectedNodeRow(int row)
{
    // Setting the row that is already clicked is skipped, so whatever setClickedRow() does on a
    // change is not repeated.
    if (m_page->clickedRow() != row)
        m_page->setClickedRow(row);
}

QStringList NodePageCommands::checkedNodeIpList() const
{
    return m_page->getCheckedNodeIpList();
}

void NodePageCommands::setNodeName(const NodeTableRow &node, const QString &name)
{
    // The node is a copy taken earlier, and the table may have been sorted or shortened since. The
    // row is therefore looked up again from uuid and address, and a node that has left the table
    // is ignored.
    const int row = m_page->rowOfNode(node.uuid, node.address);
    if (row < 0)
        return;
    if (QTableWidgetItem *item = m_page->nodeTable()->item(row, 0))
        item->setText(name);
}

QColor NodePageCommands::chosenColour() const
{
    return m_page->inOuttputColorTemp;
}

void NodePageCommands::setChosenColour(const QColor &colour)
{
    m_page->inOuttputColorTemp = colour;
}

void NodePageCommands::showChosenFile(const QString &path)
{
    m_page->setCurrentValue(NodePage::Advanced, OutputAdvancedRow::SelectFile, path);
}

void NodePageCommands::resetColourSliders()
{
    const InputOutputSetRightTableWidget *table = m_page->advancedTable();
    // A row that has no slider, or that lies beyond the end of the table, gives null and is passed
    // over.
    for (int r : {int(OutputAdvancedRow::Luma), int(OutputAdvancedRow::Contrast), int(OutputAdvancedRow::Hue),
                  int(OutputAdvancedRow::Saturation)}) {
        if (CustomizeVolumeSlider *slider = ParameterEditors::slider(table, r))
            slider->slider()->setValue(50);
    }
}

void NodePageCommands::syncUploadState()
{
    m_page->strBaseMapPath = m_executor->baseMapPath();
    m_page->bUploadFinished = m_executor->uploadFinished();
}
