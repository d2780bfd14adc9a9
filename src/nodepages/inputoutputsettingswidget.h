#ifndef INPUTOUTPUTSETTINGSWIDGET_H
#define INPUTOUTPUTSETTINGSWIDGET_H

#include <QList>
#include <QStringList>
#include <QWidget>

class InputOutputSetRightTableWidget;
#include "inputoutputsettingstablewidget.h"
class QPushButton;

// The settings page of a node configuration page: its node table, kept across
// restarts in "config/inputOutput_Config.dat", and its four parameter tables.
class InputOutputSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    // mode "inSetting" (input nodes) or "outSetting" (output nodes).
    explicit InputOutputSettingsWidget(const QString &mode, QWidget *parent = nullptr);

    QString mode() const { return m_mode; }
    InputOutputSettingsTableWidget *nodeTable() const { return m_pNodeTable; }
    // Pages 0 network, 1 video, 2 audio, 3 advanced.
    InputOutputSetRightTableWidget *parameterTable(int page) const { return m_tables.value(page); }
    // "全选" and "反选".
    QList<QPushButton *> selectionButtons() const { return m_selectionButtons; }

    void scanNodeInformation() {}
    void clearCurrentPageValues();
    void clearAllPageValues();

    // Rewrites the array arrayName ("InputTable" or "OutputTable") from the rows;
    // true when the file was written.
    bool writeTableConfig(const QString &arrayName);
    void readInputConfig();
    void readOutputConfig();

private:
    void readTableConfig(const QString &arrayName, int usbKind);

    QString m_mode;
    InputOutputSettingsTableWidget *m_pNodeTable = nullptr;
    QList<InputOutputSetRightTableWidget *> m_tables;
    QList<QPushButton *> m_selectionButtons;
};

#endif // INPUTOUTPUTSETTINGSWIDGET_H
