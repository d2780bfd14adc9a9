/*
 * Builds a centred row of buttons and labels the four layout buttons from the stored
 * configuration. butList is indexed by the button constants throughout, so it must be filled
 * before refreshLayoutNames runs. The object registers itself as a SplitWindowModePeer for its
 * lifetime.
 */
#include "toptoolbarwidget.h"

#include "fhelper.h"
#include "pagescreenmodeconfig.h"

#include <QVariant>
#include <QDebug>
#include <QHBoxLayout>
#include <QPushButton>

TopToolbarWidget::TopToolbarWidget(QWidget *parent)
    : QWidget(parent)
{
    // A text's position is its index in butList, so this order must match the button constants.
    const QStringList texts = {tr("切换所有"), tr("矩阵模式"), tr("全屏"), tr("布局一"), tr("布局二"),
                               tr("布局三"),   tr("布局四"),   tr("刷新"), tr("清屏")};
    const QSize size = FHelper::nLanguage == 1 ? QSize(110, 40) : QSize(100, 40);

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    for (int i = 0; i < texts.size(); ++i) {
        auto *button = new QPushButton(texts.at(i), this);
        button->setFixedSize(size);
        button->setProperty("Type", QStringLiteral("TopToolbarWidgetBut"));
        if (i >= MatrixMode && i <= Layout4)
            button->setCheckable(true);
        // Only the layout buttons exclude one another; the matrix and full-screen buttons toggle
        // independently.
        if (i >= Layout1 && i <= Layout4)
            button->setAutoExclusive(true);
        layout->addWidget(button);
        butList.append(button);
    }
    layout->addStretch();
    butList.at(SwitchAll)->setEnabled(false);

    refreshLayoutNames();
    // Registered last, when the buttons exist for any peer call.
    Peers<SplitWindowModePeer>::set(this);
}

TopToolbarWidget::~TopToolbarWidget()
{
    Peers<SplitWindowModePeer>::remove(this);
}

void TopToolbarWidget::refreshLayoutNames()
{
    const PageScreenModeConfig::Layouts layouts = PageScreenModeConfig::readLayouts();
    const QStringList &names = layouts.names;
    // More than four names would run past Layout4 and relabel the buttons after it. Fewer leave
    // the remaining labels unchanged.
    if (names.size() > 4) {
        qDebug() << "TopToolbarWidget::refreshLayoutNames---too many layout names:" << names.size();
        return;
    }
    for (int i = 0; i < names.size(); ++i)
        butList.at(Layout1 + i)->setText(names.at(i));

    const QStringList &modes = layouts.modes;
    if (modes.size() > 4) {
        qDebug() << "TopToolbarWidget::refreshLayoutNames---too many layouts:" << modes.size();
        return;
    }
    for (int i = 0; i < modes.size(); ++i) {
        butList.at(Layout1 + i)->setProperty("LayoutMode", modes.at(i));
        butList.at(Layout1 + i)->setToolTip(modes.at(i));
    }

    for (int i = Layout1; i <= Layout4; ++i) {
        if (butList.at(i)->isChecked()) {
            // Emitting the signal runs its listeners for the active layout again without changing
            // the check state. During construction no button is checked, so nothing is emitted.
            emit butList.at(i)->clicked(false);
            break;
        }
    }
}
