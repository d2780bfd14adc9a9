/*
 * Builds the row of tool buttons and turns clicks into page changes or modal dialogs. The position
 * of a button in butList is its Button value, and that number drives creation, access rights and
 * the click switch alike. Clicks on the page buttons emit changeIndex() to the main window; the
 * tool buttons check the account again and then run their dialog. The constructor applies the
 * logged-in user's rights last, when every button exists.
 */
#include "topsetwidget.h"

#include "accessrights.h"
#include "clientsetupdialog.h"
#include "cusermanage.h"
#include "fhelper.h"
#include "mcentermainwindow.h"
#include "peripheralcontroldialog.h"
#include "splitwindowmodedialog.h"

#include <QVariant>
#include <QDebug>
#include <QHBoxLayout>
#include <QPushButton>

TopSetWidget::TopSetWidget(QWidget *parent)
    : QWidget(parent)
{
    // The order must follow the Button enumeration, since the n-th text becomes the button with
    // value n.
    const QStringList texts = {tr("主页"),     tr("输入设置"), tr("输出设置"),  tr("输出映射"),
                               tr("外设控制"), tr("分窗模式"), tr("客户端设置")};
    const QSize size = FHelper::nLanguage == 1 ? QSize(120, 40) : QSize(100, 40);
    for (int i = 0; i < texts.size(); ++i) {
        auto *button = new QPushButton(texts.at(i), this);
        button->setFixedSize(size);
        button->setProperty("Type", QStringLiteral("TopSetWidgetBut"));
        // Only the four page buttons stay checked, one at a time; the others open dialogs and keep
        // no state.
        if (i <= OutputMapping) {
            button->setCheckable(true);
            button->setAutoExclusive(true);
        }
        butList.append(button);
    }
    butList.at(HomePage)->setChecked(true);

    m_pClientSetupDialog = new ClientSetupDialog(this);
    m_pPeripheralDialog = new PeripheralControlDialog(this);
    m_pPeripheralDialog->hide();

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    // Equal stretches before and after the buttons keep the row centred.
    layout->addStretch();
    for (QPushButton *button : qAsConst(butList))
        layout->addWidget(button);
    layout->addStretch();

    for (QPushButton *button : qAsConst(butList))
        connect(button, &QPushButton::clicked, this, &TopSetWidget::onPushButtonClicked);
    connect(this, &TopSetWidget::changeIndex, MCenterMainWindow::getInstance(), &MCenterMainWindow::getChangeIndex);

    applyAccessRights(CUserManage::getInstance()->loggedInUser());
}

// Can be called again for another account: each button is enabled or disabled anew, so nothing
// carries over from the previous user.
void TopSetWidget::applyAccessRights(const User_Info &user)
{
    for (int page = HomePage; page <= OutputMapping; ++page)
        butList.at(page)->setEnabled(AccessRights::mayOpenPage(user, page));
    butList.at(Peripheral)->setEnabled(AccessRights::mayUseAdministratorTools(user));
    butList.at(SplitWindow)->setEnabled(AccessRights::mayUseAdministratorTools(user));
    butList.at(ClientSet)->setEnabled(AccessRights::mayOpenClientSetup(user));

    // A negative value means that no page is allowed. setChecked() does not emit clicked, so
    // moving the check mark here emits no changeIndex().
    const int first = AccessRights::firstAllowedPage(user);
    if (first >= 0) {
        butList.at(first)->setChecked(true);
    } else {
        // Auto-exclusive buttons cannot all be off without lifting the exclusivity.
        for (int page = HomePage; page <= OutputMapping; ++page) {
            butList.at(page)->setAutoExclusive(false);
            butList.at(page)->setChecked(false);
            butList.at(page)->setAutoExclusive(true);
        }
    }
}

void TopSetWidget::onPushButtonClicked()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    // All buttons share this slot, so the sender's position tells them apart. A call that comes
    // from no button gives -1 and ends in the default branch.
    const int index = butList.indexOf(button);
    // The user is read at each click, so the checks below use the rights of whoever is logged in
    // now.
    const User_Info &user = CUserManage::getInstance()->loggedInUser();
    switch (index) {
    case HomePage:
    case InputSet:
    case OutputSet:
    case OutputMapping:
        emit changeIndex(index);
        break;
    case Peripheral:
        if (!AccessRights::mayUseAdministratorTools(user))
            return;
        m_pPeripheralDialog->setFixedSize(1000, 600);
        m_pPeripheralDialog->exec();
        break;
    case SplitWindow:
        if (!AccessRights::mayUseAdministratorTools(user))
            return;
        openSplitWindowModeDialog();
        break;
    case ClientSet:
        if (!AccessRights::mayOpenClientSetup(user))
            return;
        openClientSetupDialog();
        break;
    default:
        break;
    }
}

void TopSetWidget::openClientSetupDialog()
{
    m_pClientSetupDialog->exec();
}

void TopSetWidget::openSplitWindowModeDialog()
{
    SplitWindowModeDialog dialog;
    dialog.exec();
}
