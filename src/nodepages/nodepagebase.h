#ifndef NODEPAGEBASE_H
#define NODEPAGEBASE_H

#include <QMap>
#include <QStringList>
#include <QWidget>

class InputOutputSetRightTableWidget;
class InputOutputSettingsTableWidget;
class InputOutputSettingsWidget;
class QTableWidget;

// Node-table operations the input and output pages share.
namespace NodePageTable {

// The seven cell texts (columns 0 to 6) of a discovery line: name, IP, sync
// "true"/other, master/slave text, uuid, version. roleFormat is the master/slave
// cell with %1 the master/slave text and %2 the sync word; missing texts read as
// empty.
QStringList discoveryRowTexts(const QStringList &line, const QString &idText, const QString &online,
                              const QString &roleFormat, const QString &synced, const QString &unsynced);

// The first row whose column-0 item carries uuid; -1 when none does.
int rowOfUuid(const QTableWidget *table, const QString &uuid);

// Column 2 red in every row whose address another row has too, white in the others.
void checkRepeatIp(QTableWidget *table);
// Runs checkRepeatIp(table) once the event loop turns, however often it is asked
// before: the link asks after every discovery line, and a burst of lines then costs
// one pass per turn instead of one per line.
void scheduleRepeatIpCheck(QTableWidget *table);

// Writes state into column 4 of rows whose column 2 is ip; firstOnly stops after one.
void setNodeState(QTableWidget *table, const QString &ip, const QString &state, bool firstOnly);

} // namespace NodePageTable

// What the input and output node pages have in common: the embedded settings page
// with its node table and parameter tables, the header sort, and the rule that the
// parameter tables only ever show the node of the visible current row.
class NodePageBase : public QWidget
{
    Q_OBJECT
public:
    InputOutputSettingsWidget *settingsWidget() const { return m_pSettingsWidget; }
    InputOutputSettingsTableWidget *nodeTable() const;
    InputOutputSetRightTableWidget *parameterTable(int page) const;

    // Column -> whether the next click on it sorts ascending.
    QMap<int, bool> sortUpDownMap;

public slots:
    void sortTableByCol(int col);

protected:
    // mode "inSetting" or "outSetting".
    NodePageBase(const QString &mode, QWidget *parent);
    ~NodePageBase() override;

    // Whether a reply may be written into the parameter tables now: it comes from the
    // node the link queries, and that node is the visible current row of this page.
    bool replyForCurrentNode() const;
    // The address the running query is for (only meaningful when the above holds).
    QString queriedAddress() const;

    // Column 1 ("当前值") of row on the page; the table grows no rows for it.
    void setCurrentValue(int page, int row, const QString &text);
    // The same for a text the node's code was turned into; when the page has no text
    // for the code (text empty), the code is kept beside it for the commands.
    void setCurrentCode(int page, int row, const QString &text, const QString &code);
    // Editors in column 2 of a row.
    void setAddressEditor(int page, int row, const QString &text);
    void setLineEditor(int page, int row, const QString &text);
    void setSliderEditor(int page, int row, const QString &text);
    void setEditorEnabled(int page, int row, bool enabled);
    // The network reply (name, address, mask, gateway, MAC) into the network page.
    void writeAddressInfo(const QStringList &net);

    // Clears the parameter tables when the node they show is no longer the visible
    // current row (hidden by a filter, or its row gone).
    void checkShownNode();
    // Run after sorting (the input page filters its rows again there).
    virtual void afterSort() { }

private:
    void clearParameterPages();

    InputOutputSettingsWidget *m_pSettingsWidget = nullptr;
    // uuid of the node the parameter tables hold values of; empty when they hold none.
    QString m_shownUuid;
};

#endif // NODEPAGEBASE_H
