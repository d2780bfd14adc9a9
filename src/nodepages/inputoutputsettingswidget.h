#ifndef INPUTOUTPUTSETTINGSWIDGET_H
#define INPUTOUTPUTSETTINGSWIDGET_H

#include <QStringList>
#include <QWidget>

class QTableWidget;

// The settings page of a node configuration page: its node table, kept across
// restarts in "config/inputOutput_Config.dat".
class InputOutputSettingsWidget : public QWidget
{
    Q_OBJECT
public:
    // mode "inSetting" (input nodes) or "outSetting" (output nodes).
    explicit InputOutputSettingsWidget(const QString &mode, QWidget *parent = nullptr);

    QString mode() const { return m_mode; }
    QTableWidget *nodeTable() const { return m_pNodeTable; }

    // Appends a node row: seven cell texts, the group and uuid kept on column 0.
    // Refused unless there are exactly seven texts.
    bool appendNodeRow(const QStringList &texts, int group, const QString &uuid);
    // Rewrites the array arrayName ("InputTable" or "OutputTable") from the rows;
    // true when the file was written.
    bool writeTableConfig(const QString &arrayName);
    void readInputConfig();
    void readOutputConfig();

private:
    void readTableConfig(const QString &arrayName);

    QString m_mode;
    QTableWidget *m_pNodeTable = nullptr;
};

#endif // INPUTOUTPUTSETTINGSWIDGET_H
