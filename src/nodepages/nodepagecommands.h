#ifndef NODEPAGECOMMANDS_H
#define NODEPAGECOMMANDS_H

#include "nodecommandexecutor.h"
#include "nodecommandhandler.h"

#include <QObject>

class InputOutputSettingsWidget;

// The commands of one node settings page: reads the page's tables for the executor
// and writes its results back. Made with the page as parent and set as its command
// handler (attach).
class NodePageCommands : public QObject, public NodeCommandHandler, public NodeCommandHost
{
    Q_OBJECT
public:
    explicit NodePageCommands(InputOutputSettingsWidget *page);
    ~NodePageCommands() override;

    // Makes the commands of page and sets them as its handler; they go with the page.
    static NodePageCommands *attach(InputOutputSettingsWidget *page);

    NodeCommandExecutor *executor() const { return m_executor; }

    // NodeCommandHandler
    void getRightTableWidgetModifyValue(InputOutputSettingsWidget *page) override;
    void restoreDefaults(InputOutputSettingsWidget *page) override;
    void queryNode(InputOutputSettingsWidget *page, int row, int column) override;
    void advancedButtonClicked(InputOutputSettingsWidget *page, QPushButton *button) override;

    // NodeCommandHost
    Protocol::NodeSide nodeSide() const override;
    QWidget *hostWidget() const override;
    int shownParameterPage() const override;
    NodeRows parameterRows(int page) const override;
    void clearParameterPages() override;
    QList<NodeTableRow> nodeTableRows() const override;
    int currentNodeRow() const override;
    int selectedNodeRow() const override;
    void setSelectedNodeRow(int row) override;
    QStringList checkedNodeIpList() const override;
    void setNodeName(const NodeTableRow &node, const QString &name) override;
    QColor chosenColour() const override;
    void setChosenColour(const QColor &colour) override;
    void showChosenFile(const QString &path) override;
    void resetColourSliders() override;

private:
    // The page's copies of the upload state (strBaseMapPath, bUploadFinished).
    void syncUploadState();

    InputOutputSettingsWidget *m_page;
    NodeCommandExecutor *m_executor;
};

#endif // NODEPAGECOMMANDS_H
