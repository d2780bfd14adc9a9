/*
 * Lets the operator save the current group's open windows as a numbered, named scene. The
 * constructor builds the form and proposes the first unused number with a matching default name;
 * choosing another number rewrites that name. OK leads to onSaveSenceClick, which checks the
 * input, may ask before overwriting, sends the save command to the wall, takes the snapshot and
 * then updates the scene model and the tile list. Both m_saving and m_closing turn away further OK
 * clicks, the first during a save and the second once the fade-out has begun. The overwrite
 * question and the snapshot can run events, so the dialog's survival is checked after each.
 */
#include "msencesavedialog.h"

#include "broadcastingwindow.h"
#include "fhelper.h"
#include "linkpeers.h"
#include "mscreengroupmanage.h"
#include "mscreenviewwidget.h"
#include "msencelistwidget.h"
#include "msencemanage.h"
#include "protocol/protocolconstants.h"
#include "protocol/wallcommands.h"
#include "titlebar.h"
#include "udpcommunication.h"

#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include "dialogfade.h"

#include <QPropertyAnimation>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

const int kFadeMs = 500;
const int kMaxNameLength = 20;

// Falls back to group 1 when no console peer is registered.
int currentGroup()
{
    LinkConsolePeer *console = Peers<LinkConsolePeer>::get();
    return console ? console->currentGroupIndex() : 1;
}

} // namespace

MSenceSaveDialog::MSenceSaveDialog(QWidget *parent)
    : FBaseDialog(parent)
{
    setObjectName(QStringLiteral("MSenceSaveDialog"));
    setWindowTitle(tr("场景保存"));

    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(6);
    column->setContentsMargins(20, 35, 20, 9);

    auto *row1 = new QHBoxLayout;
    row1->setObjectName(QStringLiteral("horizontalLayout_2"));
    row1->setSpacing(6);
    m_pNameLabel = new QLabel(tr("场景名称："), this);
    m_pNameLabel->setObjectName(QStringLiteral("label"));
    m_pNameEdit = new QLineEdit(this);
    m_pNameEdit->setObjectName(QStringLiteral("nameEdit"));
    row1->addWidget(m_pNameLabel);
    row1->addWidget(m_pNameEdit);

    auto *row2 = new QHBoxLayout;
    row2->setObjectName(QStringLiteral("horizontalLayout_3"));
    row2->setSpacing(6);
    m_pIndexLabel = new QLabel(tr("场景编号："), this);
    m_pIndexLabel->setObjectName(QStringLiteral("label_2"));
    m_pIndexBox = new QComboBox(this);
    m_pIndexBox->setObjectName(QStringLiteral("indexBox"));
    row2->addWidget(m_pIndexLabel);
    row2->addWidget(m_pIndexBox);

    auto *row3 = new QHBoxLayout;
    row3->setObjectName(QStringLiteral("horizontalLayout"));
    row3->setSpacing(6);
    m_pOkBtn = new QPushButton(tr("确定"), this);
    m_pOkBtn->setObjectName(QStringLiteral("okBtn"));
    m_pCancelBtn = new QPushButton(tr("取消"), this);
    m_pCancelBtn->setObjectName(QStringLiteral("cancleBtn"));
    row3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row3->addWidget(m_pOkBtn);
    row3->addItem(new QSpacerItem(15, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row3->addWidget(m_pCancelBtn);

    column->addLayout(row1);
    column->addLayout(row2);
    column->addLayout(row3);

    // Runs before the connects below: the first entry added to the empty box becomes current at
    // once, and that change would otherwise already reach onIdChanged.
    init();

    connect(m_pOkBtn, &QPushButton::clicked, this, &MSenceSaveDialog::onSaveSenceClick);
    connect(m_pCancelBtn, &QPushButton::clicked, this, &MSenceSaveDialog::closeAnimation);
    if (m_titleBar)
        connect(m_titleBar, &TitleBar::send_close, this, &MSenceSaveDialog::closeAnimation);
    connect(m_pIndexBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &MSenceSaveDialog::onIdChanged);

    const int first = firstFreeSceneNumber();
    m_pIndexBox->setCurrentIndex(m_pIndexBox->findText(QString::number(first)));
    // Needed when the first free number is 1: row 0 is already current, so setCurrentIndex emits
    // nothing and onIdChanged never fills the name. For any other number this sets the same text
    // again.
    m_pNameEdit->setText(tr("场景") + QString::number(first));

    m_fadeIn = DialogFade::fadeIn(this, kFadeMs);
}

MSenceSaveDialog::~MSenceSaveDialog() = default;

// Without a list, or once it has been destroyed and the QPointer has cleared itself,
// onSaveSenceClick finds no wall view and refuses to save.
void MSenceSaveDialog::setSceneList(MSenceListWidget *list)
{
    m_sceneList = list;
}

void MSenceSaveDialog::init()
{
    for (QLabel *label : {m_pNameLabel, m_pIndexLabel}) {
        label->setMinimumHeight(30);
        label->setMaximumWidth(100);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_pNameEdit->setMinimumSize(150, 30);
    m_pNameEdit->setMaximumHeight(25);
    m_pNameEdit->setClearButtonEnabled(true);
    m_pNameEdit->setPlaceholderText(tr("最多输入8个字符"));
    m_pNameEdit->setMaxLength(kMaxNameLength);

    m_pIndexBox->setMinimumSize(150, 30);
    m_pIndexBox->setMaximumHeight(25);
    m_pIndexBox->setMaxVisibleItems(5);
    m_pIndexBox->setDuplicatesEnabled(false);
    // Rows follow the numbers without gaps, so scene 1 sits in row 0 and scene 128 in row 127.
    // onIdChanged relies on this when it turns a row into a number.
    for (int n = MSenceManage::MinScene; n <= MSenceManage::MaxScene; ++n)
        m_pIndexBox->addItem(QString::number(n));
    // A plain styled delegate lets the style sheet reach the drop-down items.
    m_pIndexBox->setItemDelegate(new QStyledItemDelegate(m_pIndexBox));

    m_pOkBtn->setMinimumSize(75, 30);
    m_pCancelBtn->setMinimumSize(75, 30);

    m_size = QSize(380, 190);
    initTitleBar(30, 0, QStringLiteral("FBaseDialogTitle"), tr("场景保存"), 18, false);
}

// Walks upwards and returns the first gap: with 1, 2 and 4 in use it gives 3. When no number is
// free it returns the lowest one, so the dialog still opens with a valid choice.
int MSenceSaveDialog::firstFreeSceneNumber()
{
    const QList<int> used = MSenceManage::getInstance()->getUsedSceneIds();
    for (int n = MSenceManage::MinScene; n <= MSenceManage::MaxScene; ++n) {
        if (!used.contains(n))
            return n;
    }
    return MSenceManage::MinScene;
}

// Row 4 gives the default name for scene 5. A name the operator has already typed is replaced
// whenever the number changes.
void MSenceSaveDialog::onIdChanged(int index)
{
    m_pNameEdit->setText(tr("场景") + QString::number(index + 1));
}

// The checks come first and leave the dialog open for a correction; nothing is sent or recorded
// until they have passed and any overwrite question has been accepted.
void MSenceSaveDialog::onSaveSenceClick()
{
    if (m_closing || m_saving.isLocked())
        return;
    const int group = currentGroup();
    qDebug() << "MSenceSaveDialog::onSaveSenceClick---"
             << "当前保存的场景属于的分组: " << group;

    bool ok = false;
    // An empty box text fails the conversion, so ok covers the case of no current entry as well as
    // the range test beside it.
    const int n = m_pIndexBox->currentText().toInt(&ok);
    const QString typed = m_pNameEdit->text();
    if (!ok || n < MSenceManage::MinScene || n > MSenceManage::MaxScene) {
        FHelper::ShowMessageBoxError(nullptr, tr("场景超出最大数量！"));
        return;
    }
    if (typed.isEmpty()) {
        FHelper::ShowMessageBoxError(nullptr, tr("场景名称不能为空！"));
        return;
    }
    if (typed.size() > kMaxNameLength) {
        FHelper::ShowMessageBoxError(nullptr, tr("场景名称超出最大长度！"));
        return;
    }
    if (MSenceListWidget::nameHasSeparator(typed)) {
        FHelper::HintMessage(this, MSenceListWidget::separatorNotice(), FHelper::ErrorNotice);
        return;
    }
    // A missing list, a missing view and a view without open windows all end in the same refusal,
    // since there would be nothing to save.
    MScreenViewWidget *view = m_sceneList ? m_sceneList->wallView() : nullptr;
    if (!view || view->listOpenWindowWidget.isEmpty()) {
        FHelper::ShowMessageBoxError(nullptr, tr("本组无窗口,保存失败！"));
        return;
    }
    MSenceManage *scenes = MSenceManage::getInstance();
    const int sceneGroup = scenes->getSceneGroup(n);
    // A scene number belongs to one group at a time. While saving for group 2, a scene owned by
    // group 3 is refused; owner 0 counts as unassigned and passes, as does group 2 itself.
    if (sceneGroup != 0 && sceneGroup != group) {
        qDebug() << "MSenceSaveDialog::onSaveSenceClick---"
                 << "curSceneGroupIndex = " << sceneGroup << "groupIndex = " << group;
        FHelper::ShowMessageBoxError(nullptr, tr("该场景已在分组使用,请使用其他场景编号！"));
        return;
    }

    // Held from here until release() or an early return, so an OK click that arrives while events
    // are being processed is dropped by the test at the top.
    GuardLocker saving(m_saving, this);
    if (m_sceneList && m_sceneList->listWidget()) {
        const QListWidget *tiles = m_sceneList->listWidget();
        bool shown = false;
        // The question depends on the tiles, which carry their scene number in Qt::UserRole, and
        // not on the scene model.
        for (int row = 0; row < tiles->count(); ++row)
            shown = shown || tiles->item(row)->data(Qt::UserRole).toInt() == n;
        if (shown) {
            const bool accepted = BroadcastingWindow::ask(BroadcastingWindow::ConfirmKeepingText, tr("场景保存"),
                                                          tr("确认覆盖已有场景?"));
            // The dialog may have been destroyed while the question was open, so its members must
            // not be touched before this test.
            if (!saving.ownerAlive() || !accepted)
                return;
        }
    }

    const QString name = m_pNameEdit->text();
    MScreenGroupManage *walls = MScreenGroupManage::getInstance();
    const SCREEN_MAP_CONF wall = walls->getSpliceWallConf(group);
    // A wall without a bound address gets no command, but the scene is still recorded locally
    // below.
    if (!wall.nBindIp.isEmpty())
        UdpCommunication::getInstance()->send(wall.nBindIp, Protocol::kWallPort,
                                              WallCommands::saveScene(wall.nSpliceUuid, n, name));

    // Starts from the stored plan scene, so fields not assigned below keep their earlier values
    // when a scene is overwritten.
    SENCE_CONF record = scenes->getPlanScene(n);
    record.id = n;
    record.nIndexScreenGroup = group;
    record.strName = name;
    const TIMING_CONF timing = walls->getTimingConf(group);
    const WALL_FORMAT_CONF format = walls->getGroupConf(group).wallFormat;
    record.nActiveWidth = timing.nHActive;
    record.nActiveHeight = timing.nVActive;
    record.nFormatValue1 = format.nValue1;
    record.nFormatValue2 = format.nValue2;
    record.nFormatValue5 = format.nValue5;
    record.nFormatValue6 = format.nValue6;
    record.previewList = walls->getPreviewList(group);

    // Comes before the model is changed: if the dialog goes away during the snapshot, the function
    // returns without recording the scene or adding a tile.
    MSenceListWidget::takeSnapshot(n, 100);
    if (!saving.ownerAlive())
        return;

    scenes->setScene(group, record);
    scenes->setPlanScene(group, record);
    scenes->setPreviewScene(group, record);
    if (m_sceneList)
        m_sceneList->addSceneItem(n, name);
    // Written last, after setPreviewScene has handed over the new record.
    scenes->savePreviewSceneConfig();
    // closeAnimation sets m_closing straight afterwards, which takes over from the lock in
    // refusing clicks.
    saving.release();
    closeAnimation();
}

// Reached from Cancel, the title bar and a finished save; the first call starts the fade-out and
// later ones return at once.
void MSenceSaveDialog::closeAnimation()
{
    if (m_closing)
        return;
    // OK is off during the fade: a second click would save the scene twice.
    m_closing = true;
    m_pOkBtn->setEnabled(false);
    m_pCancelBtn->setEnabled(false);
    DialogFade::fadeOutAndClose(this, m_fadeIn, kFadeMs);
}
