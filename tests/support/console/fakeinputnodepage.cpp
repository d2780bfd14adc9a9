/*
 * Stands in for the input node page behind InputNodePagePeer, registering itself while it lives.
 * Each call from the code under test is logged as text in calls, and group calls also update a
 * small model: chooser holds name and index pairs, shown the selected position, rows the group of
 * each card. Tests then read the log and the model back.
 */
#include "fakeinputnodepage.h"

#include "subcardconf.h"

FakeInputNodePage::FakeInputNodePage()
{
    // Entry 0 is the default group, which deletion never removes.
    chooser.append({QStringLiteral("默认分组"), 0});
    Peers<InputNodePagePeer>::set(this);
}

FakeInputNodePage::~FakeInputNodePage()
{
    Peers<InputNodePagePeer>::remove(this);
}

void FakeInputNodePage::addInputGroup(const QString &name, int index)
{
    calls << QStringLiteral("add %1 %2").arg(name).arg(index);
    // An empty name is logged but adds no group.
    if (name.isEmpty())
        return;
    chooser.append({name, index});
    shown = chooser.size() - 1;
}

void FakeInputNodePage::delInputGroup(int index)
{
    calls << QStringLiteral("del %1").arg(index);
    // Going backwards keeps the positions still to be visited valid after a removal; stopping
    // above 0 spares the default group.
    for (int i = chooser.size() - 1; i > 0; --i) {
        if (chooser.at(i).second == index)
            chooser.removeAt(i);
    }
    shown = chooser.size() - 1;
}

void FakeInputNodePage::setInputHeaderViewGroupName(const QString &name, int index)
{
    calls << QStringLiteral("rename %1 %2").arg(name).arg(index);
    for (auto &entry : chooser) {
        if (entry.second == index) {
            entry.first = name;
            break;
        }
    }
}

void FakeInputNodePage::setInputHeaderViewComboBoxCurruntGroupIndex(const QString &name)
{
    calls << QStringLiteral("show %1").arg(name);
    for (int i = 0; i < chooser.size(); ++i) {
        if (chooser.at(i).first == name) {
            shown = i;
            break;
        }
    }
}

void FakeInputNodePage::setInputTableWidgetGroup(const SUB_CARD_CONF &card, int group)
{
    calls << QStringLiteral("row %1 %2").arg(card.uuid).arg(group);
    rows.insert(card.uuid, group);
}

void FakeInputNodePage::delInputTableWidgetGroup(const SUB_CARD_CONF &card)
{
    calls << QStringLiteral("leave %1").arg(card.uuid);
    // A card that leaves its group falls back to group 0 and keeps its row.
    rows.insert(card.uuid, 0);
}

void FakeInputNodePage::scanNodeInformation()
{
    calls << QStringLiteral("scan");
}

bool FakeInputNodePage::writeNodeTable()
{
    calls << QStringLiteral("write");
    return writeSucceeds;
}

QStringList FakeInputNodePage::chooserNames() const
{
    QStringList names;
    for (const auto &entry : chooser)
        names << entry.first;
    return names;
}

QString FakeInputNodePage::shownGroup() const
{
    // value() gives an empty name if the position is out of range.
    return chooser.value(shown).first;
}

int FakeInputNodePage::count(const QString &prefix) const
{
    int n = 0;
    for (const QString &c : calls)
        n += c.startsWith(prefix) ? 1 : 0;
    return n;
}
