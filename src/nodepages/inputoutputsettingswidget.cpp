#include "inputoutputsettingswidget.h"

#include "iniarray.h"
#include "settingssave.h"

#include <QVariant>
#include <QDebug>
#include <QHeaderView>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const char kConfigFile[] = "config/inputOutput_Config.dat";
constexpr int kColumns = 8;
}

InputOutputSettingsWidget::InputOutputSettingsWidget(const QString &mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    const bool input = mode == "inSetting";
    m_pNodeTable = new QTableWidget(0, kColumns, this);
    m_pNodeTable->setHorizontalHeaderLabels({tr("输出名称"), "ID", "IP", tr("状态"),
                                             input ? tr("输入状态") : tr("输出状态"),
                                             tr("版本号"), tr("主从"), tr("USB接口")});
    m_pNodeTable->horizontalHeader()->setStyleSheet(
        "QHeaderView::section {background-color:#385B77;color: white;border:1px solid #114647;}");
    m_pNodeTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_pNodeTable->verticalHeader()->hide();
    m_pNodeTable->verticalHeader()->setDefaultSectionSize(40);
    m_pNodeTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pNodeTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pNodeTable->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pNodeTable);

    if (input)
        readInputConfig();
    else
        readOutputConfig();
}

bool InputOutputSettingsWidget::appendNodeRow(const QStringList &texts, int group, const QString &uuid)
{
    if (m_pNodeTable->columnCount() != kColumns || texts.size() != kColumns - 1)
        return false;
    const int row = m_pNodeTable->rowCount();
    m_pNodeTable->insertRow(row);
    for (int c = 0; c < texts.size(); ++c) {
        auto *item = new QTableWidgetItem(texts.at(c));
        item->setTextAlignment(c == 0 ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignCenter));
        if (c == 0) {
            item->setData(Qt::UserRole, group);
            item->setData(Qt::UserRole + 1, uuid);
            item->setToolTip(QString("uuid: %1 group: %2").arg(uuid, QString::number(group)));
        }
        m_pNodeTable->setItem(row, c, item);
    }
    return true;
}

bool InputOutputSettingsWidget::writeTableConfig(const QString &arrayName)
{
    SettingsSave::keepDamagedCopy(QString::fromLatin1(kConfigFile));
    QSettings settings(kConfigFile, QSettings::IniFormat);
    const int rows = m_pNodeTable->rowCount();
    // No stale rows may outlive a rewrite.
    settings.remove(arrayName);
    settings.beginWriteArray(arrayName, rows);
    const int cells = m_pNodeTable->columnCount() - 1;
    for (int r = 0; r < rows; ++r) {
        QString text;
        for (int c = 0; c < cells; ++c) {
            const QTableWidgetItem *item = m_pNodeTable->item(r, c);
            text += (item ? item->text() : QString()) + ";";
        }
        const QTableWidgetItem *first = m_pNodeTable->item(r, 0);
        text += (first ? first->data(Qt::UserRole + 1).toString() : QString()) + ";";
        text += QString::number(first ? first->data(Qt::UserRole).toInt() : 0);
        settings.setArrayIndex(r);
        settings.setValue("RowData", text);
    }
    settings.endArray();
    return SettingsSave::finish(settings, "InputOutputSettingsWidget::writeTableConfig");
}

void InputOutputSettingsWidget::readInputConfig()
{
    readTableConfig("InputTable");
}

void InputOutputSettingsWidget::readOutputConfig()
{
    readTableConfig("OutputTable");
}

void InputOutputSettingsWidget::readTableConfig(const QString &arrayName)
{
    m_pNodeTable->clearContents();
    m_pNodeTable->setRowCount(0);
    QSettings settings(kConfigFile, QSettings::IniFormat);
    for (const QString &row : IniArray::read(settings, arrayName, "RowData")) {
        QStringList parts = row.split(';');
        if (parts.size() < 2)
            continue;
        const int group = parts.takeLast().toInt();
        const QString uuid = parts.takeLast();
        appendNodeRow(parts, group, uuid);
    }
}
