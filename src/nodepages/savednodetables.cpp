#include "savednodetables.h"

#include "iniarray.h"
#include "msubcardmanage.h"
#include "settingssave.h"

#include <QDebug>
#include <QSettings>

namespace SavedNodeTables {

namespace {
QString field(QString text)
{
    return text.replace(QLatin1Char(';'), QLatin1Char(' '));
}
} // namespace

QString encodeRow(const Row &row)
{
    QString text;
    for (const QString &cell : row.cells)
        text += field(cell) + QLatin1Char(';');
    text += field(row.uuid) + QLatin1Char(';');
    text += QString::number(row.group);
    return text;
}

bool decodeRow(const QString &text, Row *row)
{
    QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() < 2)
        return false;
    bool ok = false;
    const int group = parts.takeLast().toInt(&ok);
    row->group = ok ? group : 0;
    row->uuid = parts.takeLast();
    row->cells = parts;
    return true;
}

bool write(const QString &arrayName, const QList<Row> &rows)
{
    const QString path = QString::fromLatin1(kFile);
    SettingsSave::keepDamagedCopy(path);
    QSettings settings(path, QSettings::IniFormat);
    QStringList values;
    values.reserve(rows.size());
    for (const Row &row : rows)
        values.append(encodeRow(row));
    // Removes the array first, so no entry of a longer earlier table outlives the rewrite.
    IniArray::rewrite(settings, arrayName, QStringLiteral("RowData"), values);
    return SettingsSave::finish(settings, "InputOutputSettingsWidget::writeTableConfig");
}

QList<Row> read(const QString &arrayName)
{
    QSettings settings(QString::fromLatin1(kFile), QSettings::IniFormat);
    QList<Row> rows;
    // No table holds more nodes than the registry keeps.
    const int cap = arrayName == QLatin1String(kInputArray) ? MSubCardManage::kMaxInputNodes
                                                            : MSubCardManage::kMaxOutputNodes;
    bool more = false;
    const QStringList texts = IniArray::read(settings, arrayName, QStringLiteral("RowData"), cap, &more);
    if (more)
        qWarning() << "SavedNodeTables::read---" << arrayName << "holds more than" << cap
                   << "rows; the rest is not read";
    for (const QString &text : texts) {
        Row row;
        if (decodeRow(text, &row))
            rows.append(row);
    }
    return rows;
}

} // namespace SavedNodeTables
