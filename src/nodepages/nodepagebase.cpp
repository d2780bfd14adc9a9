/*
 * Fills and refreshes the node table that the input and output pages share, and ties the parameter
 * tables beside it to one node. The free functions turn discovery lines into row texts, find rows,
 * colour repeated addresses and write node states, using the indexed node table where they get one
 * and scanning a plain table otherwise. In the class, a reply has to pass replyForCurrentNode()
 * before its values are written. Each value written through setCurrentValue() records the current
 * row's uuid, and checkShownNode() later compares against that uuid to decide whether the values
 * must be cleared.
 */
#include "nodepagebase.h"

#include "parametereditors.h"
#include "parameterrows.h"

#include "customizevolumeslider.h"
#include "inputoutputsetrighttablewidget.h"
#include "inputoutputsettingstablewidget.h"
#include "inputoutputsettingswidget.h"
#include "ipv4address.h"
#include "repeatedaddresses.h"
#include "udpcommunication.h"

#include <QVariant>
#include <QBrush>
#include <QColor>
#include <QDebug>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace NodePageTable {

QStringList discoveryRowTexts(const QStringList &line, const QString &idText, const QString &online,
                              const QString &roleFormat, const QString &synced, const QString &unsynced)
{
    // Anything but the exact text "true" counts as unsynced, including a missing field.
    const QString syncWord = line.value(2) == QLatin1String("true") ? synced : unsynced;
    // One pass: a master/slave text holding "%2" must not be filled again.
    QString role = roleFormat;
    const int first = role.indexOf(QLatin1String("%1"));
    const int second = role.indexOf(QLatin1String("%2"));
    // A format lacking either placeholder, or with %2 ahead of %1, is returned unfilled. With "%1
    // (%2)" first is 0 and second is 4, so the middle piece is the 2 characters " (" and the tail
    // starts at 6.
    if (first >= 0 && second > first) {
        role = role.left(first) + line.value(3) + role.mid(first + 2, second - first - 2) + syncWord
               + role.mid(second + 2);
    }
    // Column order differs from field order: the address is field 1 but goes to column 2. Column 4
    // starts empty because setNodeState() fills it later. The uuid, field 4, is not among the
    // texts, so the caller has to attach it to the row itself.
    return {line.value(0), idText, line.value(1), online, QString(), line.value(5), role};
}

int rowOfUuid(const QTableWidget *table, const QString &uuid)
{
    // The node table keeps an index: a discovery answer must not search every row.
    if (auto *nodeTable = qobject_cast<const InputOutputSettingsTableWidget *>(table))
        return nodeTable->rowOfUuid(uuid);
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *first = table->item(row, 0);
        if (first && first->data(Qt::UserRole + 1).toString() == uuid)
            return row;
    }
    return -1;
}

void checkRepeatIp(QTableWidget *table)
{
    if (auto *nodeTable = qobject_cast<InputOutputSettingsTableWidget *>(table)) {
        nodeTable->markRepeatedAddresses();
        return;
    }
    // The two lists grow in step, so index i means the same cell in both. It is not a row number,
    // since rows without an item in column 2 are skipped.
    QList<QTableWidgetItem *> items;
    QStringList addresses;
    for (int r = 0; r < table->rowCount(); ++r) {
        if (QTableWidgetItem *item = table->item(r, 2)) {
            items.append(item);
            addresses.append(item->text());
        }
    }
    const QVector<bool> repeated = repeatedAddresses(addresses);
    const QBrush red(QColor(255, 0, 0));
    const QBrush white(QColor(255, 255, 255));
    // An item left at its colour emits no change, so the view repaints only what changed.
    for (int i = 0; i < items.size(); ++i)
        items.at(i)->setForeground(repeated.at(i) ? red : white);
}

void scheduleRepeatIpCheck(QTableWidget *table)
{
    // The pending flag lives on the table as a dynamic property, so each table has its own and no
    // other state is needed.
    static const char kQueued[] = "repeatIpCheckQueued";
    if (table->property(kQueued).toBool())
        return;
    table->setProperty(kQueued, true);
    // Bound to the table: dropped if the table goes first.
    QTimer::singleShot(0, table, [table] {
        // Cleared before the check runs, so a request made during the check queues another pass
        // instead of being lost.
        table->setProperty(kQueued, false);
        checkRepeatIp(table);
    });
}

void setNodeState(QTableWidget *table, const QString &ip, const QString &state, bool firstOnly)
{
    if (auto *nodeTable = qobject_cast<InputOutputSettingsTableWidget *>(table)) {
        for (int r : nodeTable->rowsOfAddress(ip)) {
            if (QTableWidgetItem *cell = table->item(r, 4)) {
                cell->setText(state);
                // Reached only after a write: a matching row without a column 4 item doesn't use
                // up the single write, and the search goes on.
                if (firstOnly)
                    return;
            }
        }
        return;
    }
    for (int r = 0; r < table->rowCount(); ++r) {
        QTableWidgetItem *address = table->item(r, 2);
        QTableWidgetItem *cell = table->item(r, 4);
        if (!address || !cell || address->text() != ip)
            continue;
        cell->setText(state);
        if (firstOnly)
            return;
    }
}

} // namespace NodePageTable

NodePageBase::NodePageBase(const QString &mode, QWidget *parent)
    : QWidget(parent)
{
    // A plain QWidget subclass needs this attribute to paint a style sheet background.
    setAttribute(Qt::WA_StyledBackground);
    setProperty("Type", "InputOutputConfigurationWidget");
    m_pSettingsWidget = new InputOutputSettingsWidget(mode, this);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pSettingsWidget);

    // A reload of the saved table removes every row the parameter tables may show.
    QAbstractItemModel *model = nodeTable()->model();
    connect(model, &QAbstractItemModel::rowsRemoved, this, &NodePageBase::checkShownNode);
    connect(model, &QAbstractItemModel::modelReset, this, &NodePageBase::checkShownNode);
    connect(m_pSettingsWidget, &InputOutputSettingsWidget::nodeTableReloaded, this, &NodePageBase::checkShownNode);
}

NodePageBase::~NodePageBase()
{
    // The table empties its model while it is deleted, after this part is gone.
    disconnect(nodeTable()->model(), nullptr, this, nullptr);
}

InputOutputSettingsTableWidget *NodePageBase::nodeTable() const
{
    return m_pSettingsWidget->nodeTable();
}

InputOutputSetRightTableWidget *NodePageBase::parameterTable(int page) const
{
    return m_pSettingsWidget->parameterTable(page);
}

void NodePageBase::sortTableByCol(int col)
{
    // A column not clicked before reads as false, so its first sort is descending. The flipped
    // value stored below makes the next one ascending.
    const bool ascending = sortUpDownMap.value(col);
    qDebug() << metaObject()->className() << "::sortTableByCol---col =" << col << "ascending =" << ascending;
    nodeTable()->sortItems(col, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    sortUpDownMap.insert(col, !ascending);
    afterSort();
}

// Requires both that the link accepts the sender and that the current row, if visible, holds the
// queried address. Call it before writing, since setCurrentValue() credits whatever it writes to
// the current row.
bool NodePageBase::replyForCurrentNode() const
{
    const UdpCommunication *link = UdpCommunication::getInstance();
    if (!link->isQueriedSender())
        return false;
    const InputOutputSettingsTableWidget *table = nodeTable();
    const int row = table->currentRow();
    if (row < 0 || table->isRowHidden(row))
        return false;
    const QTableWidgetItem *address = table->item(row, 2);
    if (!address)
        return false;
    const QString ip = address->text().trimmed();
    return ip == link->queryNodeIp || Ipv4Address::same(ip, link->queryNodeIp);
}

QString NodePageBase::queriedAddress() const
{
    return UdpCommunication::getInstance()->queryNodeIp;
}

void NodePageBase::setCurrentValue(int page, int row, const QString &text)
{
    m_pSettingsWidget->setCurrentValue(page, row, text);
    // Remembering the node here is what arms checkShownNode(); until a value is written, that
    // check returns at once.
    m_shownUuid = m_pSettingsWidget->currentRowUuid();
}

void NodePageBase::setCurrentCode(int page, int row, const QString &text, const QString &code)
{
    setCurrentValue(page, row, text);
    if (text.isEmpty())
        ParameterEditors::setReportedCode(parameterTable(page), row, code.trimmed());
}

void NodePageBase::setAddressEditor(int page, int row, const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return;
    const QList<QSpinBox *> boxes = ParameterEditors::spinBoxes(parameterTable(page), row);
    for (int i = 0; i < 4 && i < boxes.size(); ++i)
        boxes.at(i)->setValue(parts.at(i).toInt());
}

void NodePageBase::setLineEditor(int page, int row, const QString &text)
{
    if (QLineEdit *edit = ParameterEditors::lineEdit(parameterTable(page), row))
        edit->setText(text);
}

void NodePageBase::setSliderEditor(int page, int row, const QString &text)
{
    // Not a number: 0.
    if (CustomizeVolumeSlider *slider = ParameterEditors::slider(parameterTable(page), row))
        slider->slider()->setValue(text.trimmed().toInt());
}

void NodePageBase::setEditorEnabled(int page, int row, bool enabled)
{
    if (QWidget *cell = ParameterEditors::editorCell(parameterTable(page), row))
        cell->setEnabled(enabled);
}

// Compares uuids rather than row numbers, because sorting or removing rows can put a different
// node at the same row.
void NodePageBase::checkShownNode()
{
    if (m_shownUuid.isEmpty())
        return;
    const InputOutputSettingsTableWidget *table = nodeTable();
    const int row = table->currentRow();
    const QTableWidgetItem *first = row >= 0 ? table->item(row, 0) : nullptr;
    if (first && !table->isRowHidden(row) && first->data(Qt::UserRole + 1).toString() == m_shownUuid)
        return;
    qDebug() << metaObject()->className() << "::checkShownNode---node no longer shown, values cleared";
    clearParameterPages();
}

void NodePageBase::clearParameterPages()
{
    // Forgotten before the pages are cleared, so a checkShownNode() arriving meanwhile finds
    // nothing to do.
    m_shownUuid.clear();
    for (int page = 0; page < NodePage::Count; ++page)
        m_pSettingsWidget->clearPageValues(page);
}

void NodePageBase::writeAddressInfo(const QStringList &net)
{
    if (!replyForCurrentNode())
        return;
    // The order must match the reply's fields, as index i selects both. Fields 1 to 3 are dotted
    // addresses and also go to spin boxes. A short reply blanks the missing current values but
    // leaves those boxes as they were.
    const int rows[] = {NetworkRow::Name, NetworkRow::Ip, NetworkRow::SubnetMask, NetworkRow::Gateway, NetworkRow::Mac};
    for (int i = 0; i < 5; ++i)
        setCurrentValue(NodePage::Network, rows[i], net.value(i));
    for (int i = 1; i <= 3; ++i)
        setAddressEditor(NodePage::Network, rows[i], net.value(i));
    setLineEditor(NodePage::Network, NetworkRow::Mac, net.value(4));
}
