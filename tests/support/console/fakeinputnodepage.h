#ifndef FAKEINPUTNODEPAGE_H
#define FAKEINPUTNODEPAGE_H

#include "pagepeers.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Stands in for the input node page while it lives (registered as its page peer):
// keeps a group chooser and the group of each node by uuid as the page would, and
// records every call as one text ("add A 1", "row uuid-3 2", "scan", ...).
class FakeInputNodePage : public InputNodePagePeer
{
public:
    FakeInputNodePage();
    ~FakeInputNodePage() override;

    void addInputGroup(const QString &name, int index) override;
    void delInputGroup(int index) override;
    void setInputHeaderViewGroupName(const QString &name, int index) override;
    void setInputHeaderViewComboBoxCurruntGroupIndex(const QString &name) override;
    void setInputTableWidgetGroup(const SUB_CARD_CONF &card, int group) override;
    void delInputTableWidgetGroup(const SUB_CARD_CONF &card) override;
    void scanNodeInformation() override;
    bool writeNodeTable() override;

    // Chooser texts in order, "默认分组" first, and the shown one.
    QStringList chooserNames() const;
    QString shownGroup() const;
    // Group of the row with this uuid; -1 for a row never set.
    int rowGroup(const QString &uuid) const { return rows.value(uuid, -1); }
    int count(const QString &prefix) const;

    QStringList calls;
    // What writeNodeTable() reports.
    bool writeSucceeds = true;
    QList<QPair<QString, int>> chooser; // name, index
    int shown = 0;                      // position in chooser
    QMap<QString, int> rows;            // uuid -> group
};

#endif // FAKEINPUTNODEPAGE_H
