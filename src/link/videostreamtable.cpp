/*
 * Turns the rows of a database table into checked stream records. readRows() works on a connection
 * that is already open, fetches row by row and passes the columns of each to parseRow(), which
 * accepts or rejects them by position. Accepted rows go into the returned list, while rejected
 * ones are only counted, with the reason for the first kept for one closing warning.
 */
#include "videostreamtable.h"

#include <QDebug>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace VideoStreamTable {

bool parseRow(const QVariantList &columns, VideoStreamRow *row, QString *why)
{
    if (columns.size() < kColumns) {
        if (why)
            *why = QStringLiteral("%1 columns").arg(columns.size());
        return false;
    }
    const QString cardText = columns.at(6).toString().trimmed();
    // Only the digits 0 to 9 pass, so "+150", "1e2" and an empty or NULL column are refused, while
    // " 0150 " is trimmed and read as 150.
    bool ok = !cardText.isEmpty();
    for (const QChar c : cardText)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // toInt() clears ok again when the digits overflow an int, as with "99999999999".
    const int card = ok ? cardText.toInt(&ok) : -1;
    if (!ok || card < kFirstCard || card > kLastCard) {
        if (why)
            *why = QStringLiteral("card number \"%1\" outside %2..%3").arg(cardText).arg(kFirstCard).arg(kLastCard);
        return false;
    }
    // Written only after every check has passed, so a rejected row leaves the caller's record
    // untouched; a null row just validates.
    if (row) {
        row->id = columns.at(0).toString();
        row->inputGroupName = columns.at(1).toString();
        row->videoStreamName = columns.at(2).toString();
        row->videoStreamIpAddress = columns.at(3).toString();
        row->mainStream = columns.at(4).toString();
        row->subStream = columns.at(5).toString();
        row->videoStreamIndex = card;
    }
    return true;
}

QList<VideoStreamRow> readRows()
{
    QList<VideoStreamRow> rows;
    const QString connection = QLatin1String(QSqlDatabase::defaultConnection);
    if (!QSqlDatabase::contains(connection))
        return rows;
    // The false keeps this lookup from opening a closed connection.
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isOpen())
        return rows;
    // The table is optional (only installations with custom streams have it) and is
    // read at every refresh: its absence is said once per database.
    if (!db.tables().contains(QStringLiteral("VideoStream"), Qt::CaseInsensitive)) {
        static QSet<QString> told;
        if (!told.contains(db.databaseName())) {
            told.insert(db.databaseName());
            qInfo().noquote() << "VideoStreamTable::readRows---" << db.databaseName()
                              << "has no VideoStream table: no custom streams";
        }
        return rows;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select * from VideoStream"))) {
        qWarning() << "VideoStreamTable::readRows---" << query.lastError().text();
        return rows;
    }
    const int count = query.record().count();
    int number = 0;
    int skipped = 0;
    QString firstSkipped;
    bool more = false;
    while (query.next()) {
        // Counts skipped rows too, so the number in the warning is the 1-based position in the
        // query result.
        ++number;
        // Only the card numbers 100..200 exist: rows past that many mean nothing.
        if (rows.size() == kMaxRows) {
            // Rejected rows do not use up the limit, but rows sharing a card number each do.
            more = true;
            break;
        }
        QVariantList columns;
        columns.reserve(count);
        for (int i = 0; i < count; ++i)
            columns.append(query.value(i));
        VideoStreamRow row;
        QString why;
        if (parseRow(columns, &row, &why)) {
            rows.append(row);
        } else if (skipped++ == 0) {
            firstSkipped = QStringLiteral("row %1: %2").arg(number).arg(why);
        }
    }
    if (skipped || more)
        qWarning().noquote() << "VideoStreamTable::readRows---" << skipped << "rows skipped"
                             << (skipped ? QStringLiteral("(first %1)").arg(firstSkipped) : QString())
                             << (more ? QStringLiteral("; more than %1 usable rows, the rest not read").arg(kMaxRows)
                                      : QString());
    return rows;
}

} // namespace VideoStreamTable
