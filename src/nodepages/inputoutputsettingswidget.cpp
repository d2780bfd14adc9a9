#include "inputoutputsettingswidget.h"

#include "iniarray.h"
#include "inputoutputsetrighttablewidget.h"
#include "inputoutputsettingstablewidget.h"
#include "settingssave.h"

#include <QVariant>
#include <QDebug>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const char kConfigFile[] = "config/inputOutput_Config.dat";
}

InputOutputSettingsWidget::InputOutputSettingsWidget(const QString &mode, QWidget *parent)
    : QWidget(parent)
    , m_mode(mode)
{
    m_pNodeTable = new InputOutputSettingsTableWidget(this);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pNodeTable);
    for (int i = 0; i < 4; ++i) {
        m_tables.append(new InputOutputSetRightTableWidget(this));
        layout->addWidget(m_tables.last());
    }
    m_selectionButtons = {new QPushButton(tr("全选"), this), new QPushButton(tr("反选"), this)};
}

void InputOutputSettingsWidget::clearCurrentPageValues()
{
}

void InputOutputSettingsWidget::clearAllPageValues()
{
    for (InputOutputSetRightTableWidget *t : m_tables)
        for (int r = 0; r < t->rowCount(); ++r)
            if (QTableWidgetItem *item = t->item(r, 1))
                item->setText(QString());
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
    readTableConfig("InputTable", 1);
}

void InputOutputSettingsWidget::readOutputConfig()
{
    readTableConfig("OutputTable", 2);
}

void InputOutputSettingsWidget::readTableConfig(const QString &arrayName, int usbKind)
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
        m_pNodeTable->appendNodeRow(parts, usbKind, group, uuid);
    }
}
