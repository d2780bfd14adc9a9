#ifndef NODEPAGEBASE_H
#define NODEPAGEBASE_H

#include <QStringList>

class InputOutputSettingsWidget;
class QTableWidget;

// Node-table operations the input and output pages share.
namespace NodePageTable {

// Discovery line: name, IP, sync "true"/other, master/slave text, uuid, version.
// Updates the row of that uuid or appends one; a line of another length is ignored.
void refreshNodeInfo(InputOutputSettingsWidget *page, const QStringList &line, const QString &online,
                     const QString &synced, const QString &unsynced, bool outputRow);

// Column 2 red in every row whose address another row has too, white in the others.
void checkRepeatIp(QTableWidget *table);
// Runs checkRepeatIp(table) once the event loop turns, however often it is asked
// before: the link asks after every discovery line, and a burst of lines then costs
// one pass per turn instead of one per line.
void scheduleRepeatIpCheck(QTableWidget *table);

// Writes state into column 4 of rows whose column 2 is ip; firstOnly stops after one.
void setNodeState(QTableWidget *table, const QString &ip, const QString &state, bool firstOnly);

} // namespace NodePageTable

#endif // NODEPAGEBASE_H
