#ifndef VIDEOSTREAMTABLE_H
#define VIDEOSTREAMTABLE_H

#include <QList>
#include <QString>
#include <QVariantList>

// The custom RTSP streams of the "VideoStream" table of the application's database
// ("log.db", the default connection). The client only reads the table; its rows are
// whatever the file holds, so each row is checked before it becomes an input.
struct VideoStreamRow
{
    QString id;
    QString inputGroupName;
    QString videoStreamName;
    QString videoStreamIpAddress;
    QString mainStream;
    QString subStream;
    int videoStreamIndex = -1; // card number, 100..200
};

namespace VideoStreamTable {

constexpr int kFirstCard = 100;
constexpr int kLastCard = 200;
constexpr int kColumns = 7;
// One row per card number at most can be used.
constexpr int kMaxRows = kLastCard - kFirstCard + 1;

// One row as the query gives it, columns by position. False (and why) for a row
// with fewer than seven columns or whose card number is not a decimal number in
// 100..200: a stream numbered like an input node would take over that node's record.
bool parseRow(const QVariantList &columns, VideoStreamRow *row, QString *why = nullptr);

// "select * from VideoStream" on the default connection, in the table's order; rows
// that do not parse are skipped (one warning for all of them), and the reading
// stops after kMaxRows usable rows. No database, no table or a failing query give
// no rows.
QList<VideoStreamRow> readRows();

} // namespace VideoStreamTable

#endif // VIDEOSTREAMTABLE_H
