/*
 * Builds a centred row of eight mutually exclusive buttons and turns a click on one into
 * signalModeChanged with its group number. The number travels in the button's curGroup property,
 * so changing a caption does not affect which group is announced.
 */
#include "outputgroupwidget.h"

#include "fhelper.h"

#include <QVariant>
#include <QHBoxLayout>
#include <QPushButton>

OutputGroupWidget::OutputGroupWidget(QWidget *parent)
    : QWidget(parent)
{
    const QSize size = FHelper::nLanguage == 1 ? QSize(125, 40) : QSize(100, 40);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    for (int group = 1; group <= 8; ++group) {
        auto *button = new QPushButton(tr("输出分组%1").arg(group), this);
        button->setFixedSize(size);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setProperty("curGroup", group);
        button->setProperty("Type", QStringLiteral("TopSetWidgetBut"));
        connect(button, &QPushButton::clicked, this, &OutputGroupWidget::onPushButtonClicked);
        layout->addWidget(button);
        butList.append(button);
    }
    layout->addStretch();
}

// Stops at the first match, so a second button with the same caption keeps it; without a match
// nothing changes.
void OutputGroupWidget::renameGroupButton(const QString &oldText, const QString &newText)
{
    for (QPushButton *button : qAsConst(butList)) {
        if (button->text() == oldText) {
            button->setText(newText);
            return;
        }
    }
}

void OutputGroupWidget::onPushButtonClicked()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    // A direct call has no sender and emits nothing. Clicking the button that is already checked
    // still announces its group.
    if (!button || !butList.contains(button))
        return;
    emit signalModeChanged(button->property("curGroup").toInt());
}
