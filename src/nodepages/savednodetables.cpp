/*
 * Stores node-table rows as one text each and rebuilds them, leaving the file access to
 * NodeListFile. Saving runs from write through encodeRow to NodeListFile::writeRows; loading runs
 * from NodeListFile::readRows through decodeRow, and a text that cannot be decoded is counted
 * instead of returned. keepRejected copies the whole file, not just one array, so it has to run
 * before the next write, while the refused rows are still on disk.
 */
#include "savednodetables.h"

#include "msubcardmanage.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace SavedNodeTables {

namespace {
QString field(QString text)
{
    return text.replace(QLatin1Char(';'), QLatin1Char(' '));
}
} // namespace

QString encodeRow(const Row &row)
{
    // Cells {"A;1", "B"} with uuid "u" and group 2 become "A 1;B;u;2". The number of cells is not
    // stored, so decodeRow relies on uuid and group coming last.
    QString text;
    for (const QString &cell : row.cells)
        text += field(cell) + QLatin1Char(';');
    text += field(row.uuid) + QLatin1Char(';');
    text += QString::number(row.group);
    return text;
}

bool decodeRow(const QString &text, Row *row)
{
    // The split keeps empty parts, so an empty cell holds its column: "A;;u;2" gives cells {"A",
    // ""}, uuid "u" and group 2. Taking the fields from the end lets tables of any width share
    // this code.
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
    QStringList values;
    values.reserve(rows.size());
    for (const Row &row : rows)
        values.append(encodeRow(row));
    return NodeListFile::writeRows(arrayName, values, "InputOutputSettingsWidget::writeTableConfig");
}

QList<Row> read(const QString &arrayName, int *unreadable)
{
    if (unreadable)
        *unreadable = 0;
    QList<Row> rows;
    // No table holds more nodes than the registry keeps.
    const int cap = arrayName == QLatin1String(kInputArray) ? MSubCardManage::kMaxInputNodes
                                                            : MSubCardManage::kMaxOutputNodes;
    // Rows beyond the cap are only logged; they are not added to unreadable, so the caller cannot
    // learn of them from that count.
    int more = 0;
    const QStringList texts = NodeListFile::readRows(arrayName, cap, &more);
    if (more > 0)
        qWarning() << "SavedNodeTables::read---" << arrayName << "holds more than" << cap
                   << "rows; the rest is not read";
    for (const QString &text : texts) {
        Row row;
        if (decodeRow(text, &row))
            rows.append(row);
        else if (unreadable)
            ++*unreadable;
    }
    return rows;
}

QString keepRejected(const QString &arrayName, int refusedRows)
{
    if (refusedRows <= 0)
        return QString();
    const QString path = NodeListFile::path();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "SavedNodeTables::keepRejected---" << refusedRows << "rows of" << arrayName
                   << "refused, and the file cannot be read to keep them:" << path;
        return QString();
    }
    const QByteArray content = file.readAll();
    file.close();
    // Up to a hundred copies: each start with a table of another shape that was
    // then saved over keeps its own.
    for (int n = 0; n < 100; ++n) {
        const QString copy = path + QStringLiteral(".rejected") + (n ? QStringLiteral(".%1").arg(n) : QString());
        // A taken name is reused only if its content is the same, so repeated starts with an
        // unchanged file do not use up the names. An earlier copy that cannot be opened counts as
        // different and is left alone.
        if (QFileInfo::exists(copy)) {
            QFile earlier(copy);
            if (earlier.open(QIODevice::ReadOnly) && earlier.readAll() == content) {
                qWarning() << "SavedNodeTables::keepRejected---" << refusedRows << "rows of" << arrayName
                           << "refused; the file is already kept as" << copy;
                return copy;
            }
            continue;
        }
        // QSaveFile puts the copy in place only at commit, so a failed write leaves no partial
        // file holding the name. Failure ends the search instead of trying the next number.
        QSaveFile out(copy);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size() || !out.commit()) {
            qWarning() << "SavedNodeTables::keepRejected---" << refusedRows << "rows of" << arrayName
                       << "refused, and the copy cannot be written:" << copy;
            return QString();
        }
        qWarning() << "SavedNodeTables::keepRejected---" << refusedRows << "rows of" << arrayName
                   << "refused (not the shape of the node table); the file is kept as" << copy;
        return copy;
    }
    qWarning() << "SavedNodeTables::keepRejected---" << refusedRows << "rows of" << arrayName
               << "refused; no free name to keep the file beside" << path;
    return QString();
}

} // namespace SavedNodeTables
