#ifndef PERIPHERALCONTROLWIDGET_H
#define PERIPHERALCONTROLWIDGET_H

#include "peripheraltablefile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPushButton;
class PeripheralTableView;

// One page of the peripheral dialog: a command table kept in its file under
// "config/", with import and export of other table files.
class PeripheralControlWidget : public QWidget
{
    Q_OBJECT
public:
    PeripheralTableView *tableView() const { return m_pTableView; }
    QString filePath() const { return m_filePath; }
    QString exportName() const { return m_exportName; }
    QPushButton *importButton() const { return m_pImportBut; }
    QPushButton *exportButton() const { return m_pExportBut; }
    QString lastImportPath() const { return m_lastImportPath; }

    // The table from its file; a missing file changes nothing.
    void loadTableData();
    // The table into its file; false (and logged) when it cannot be written.
    bool saveTableData();
    // Reads a table file into the open table and tells the operator how it went;
    // false when the file cannot be read (no cell changed then).
    bool importFile(const QString &path);

public slots:
    void onPushButtonclicked();

protected:
    PeripheralControlWidget(PeripheralTableView *view, PeripheralCommands::Kind kind, const QString &exportName,
                            QWidget *parent);

private:
    PeripheralTableView *m_pTableView = nullptr;
    QPushButton *m_pImportBut = nullptr;
    QPushButton *m_pExportBut = nullptr;
    PeripheralCommands::Kind m_kind;
    QString m_filePath;
    QString m_exportName;
    QString m_lastImportPath;
};

class Rs232ControlWidget : public PeripheralControlWidget
{
    Q_OBJECT
public:
    explicit Rs232ControlWidget(QWidget *parent = nullptr);
};

class IOControlWidget : public PeripheralControlWidget
{
    Q_OBJECT
public:
    explicit IOControlWidget(QWidget *parent = nullptr);
};

class IRControlWidget : public PeripheralControlWidget
{
    Q_OBJECT
public:
    explicit IRControlWidget(QWidget *parent = nullptr);
};

#endif // PERIPHERALCONTROLWIDGET_H
