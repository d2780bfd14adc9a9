/*
 * Builds one of three small dialogs in the same class and reports the operator's answer through
 * bAccepted. setType comes first: it stores mode and title, creates the widgets of that mode and
 * starts the fade-in; setMessage and setScanMode do nothing before it, because their widgets are
 * still null. The buttons lead to three slots that set the answer and then share fadeOutAndClose.
 * From there m_closing makes the slots ignore further signals. The static helpers confirm and
 * askName run this whole sequence on a local dialog.
 */
#include "scansetup.h"

#include "fhelper.h"
#include "titlebar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include "dialogfade.h"

#include <QPropertyAnimation>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
// Length in milliseconds of both the fade-in and the fade-out.
const int kFadeMs = 500;
} // namespace

scanSetup::scanSetup(QWidget *parent)
    : FBaseDialog(parent)
{
}

scanSetup::~scanSetup() = default;

int scanSetup::nameLimitForTitle(const QString &title)
{
    struct Limit
    {
        // UTF-8 text that serves both as the key for tr and as a title to compare with.
        const char *source;
        const char *english;
        int limit;
    };
    // Tried in this order; the first match wins. The English texts are matched too,
    // so a title translated by another catalogue still finds its limit.
    static const Limit limits[] = {
        {QT_TR_NOOP("添加输入分组"), "Add input group", 8},
        {QT_TR_NOOP("输入分组重命名"), "Input group rename", 8},
        {QT_TR_NOOP("场景重命名"), "Scene rename", 9},
        {QT_TR_NOOP("输出分组重命名"), "Output group rename", 6},
    };
    // tr runs at each call, so the comparison follows the catalogue installed now. "Scene rename"
    // matches the third entry by its English text and gives 9, whatever the language.
    for (const Limit &l : limits) {
        if (title == tr(l.source) || title == QLatin1String(l.english) || title == QString::fromUtf8(l.source))
            return l.limit;
    }
    // buildNameEntry sets a maximum length only for positive limits, so -1 leaves the field at
    // Qt's default.
    return -1;
}

// Call it once per dialog: each build method installs a layout on the dialog, and a widget that
// has a layout does not accept a second one.
void scanSetup::setType(int mode, const QString &title)
{
    // Stored before the build, since buildNameEntry reads both to choose its prompt and length
    // limit.
    m_nMode = mode;
    m_strTitle = title;

    setWindowTitle(title);
    initTitleBar(30, 0, QStringLiteral("FBaseDialogTitle"), title, 18, false);
    // Closing from the title bar counts as a cancel, so it clears the answer and fades out like
    // the cancel button.
    connect(m_titleBar, &TitleBar::send_close, this, &scanSetup::cancelButClicked);

    switch (mode) {
    case ScanSettings:
        buildScanSettings();
        break;
    case ConfirmDefaults:
    case ConfirmReboot:
    case ConfirmSettings:
        buildConfirmation();
        break;
    case AddGroupName:
    case Rename:
        buildNameEntry();
        break;
    // An unknown mode gets a title and a fade-in but no content, and the widget pointers stay
    // null.
    default:
        break;
    }

    // The animation is stopped by the fade-out, so the two never fight over the opacity.
    m_fadeIn = DialogFade::fadeIn(this, kFadeMs);
}

void scanSetup::buildScanSettings()
{
    m_size = QSize(413, 234);

    auto *ipLabel = new QLabel(tr("本地网络IP:"), this);
    ipLabel->setMinimumWidth(84);
    m_pIpComboBox = new QComboBox(this);
    m_pIpComboBox->setMinimumWidth(191);
    m_pIpComboBox->setObjectName(QStringLiteral("ipComboBox"));
    // A plain styled delegate lets the style sheet reach the drop-down items.
    m_pIpComboBox->setItemDelegate(new QStyledItemDelegate(m_pIpComboBox));
    m_pNormalScanBox = new QCheckBox(tr("正常扫描"), this);
    m_pCrossScanBox = new QCheckBox(tr("跨网络扫描"), this);
    m_pOkBut = new QPushButton(tr("设置"), this);

    // The group makes the two check boxes exclude each other like radio buttons. Neither is
    // checked until setScanMode or the operator does so.
    m_pScanGroup = new QButtonGroup(this);
    m_pScanGroup->setExclusive(true);
    m_pScanGroup->addButton(m_pNormalScanBox, 0);
    m_pScanGroup->addButton(m_pCrossScanBox, 1);

    auto *row1 = new QHBoxLayout;
    row1->setContentsMargins(0, 0, 0, 0);
    row1->addStretch();
    row1->addWidget(ipLabel);
    row1->addWidget(m_pIpComboBox);
    row1->addStretch();
    row1->setSpacing(10);
    auto *row2 = new QHBoxLayout;
    row2->setContentsMargins(0, 0, 0, 0);
    row2->addStretch();
    row2->addWidget(m_pNormalScanBox);
    row2->addWidget(m_pCrossScanBox);
    row2->addStretch();
    row2->setSpacing(20);
    auto *row3 = new QHBoxLayout;
    row3->setContentsMargins(0, 0, 0, 0);
    row3->addStretch();
    row3->addWidget(m_pOkBut);
    row3->addStretch();
    auto *column = new QVBoxLayout(this);
    column->addLayout(row1);
    column->addSpacing(20);
    column->addLayout(row2);
    column->addSpacing(30);
    column->addLayout(row3);
    column->setSpacing(0);
    column->setContentsMargins(0, 75, 0, 30);

    connect(m_pOkBut, &QPushButton::clicked, this, &scanSetup::okButClicked);

    // The first address added becomes the current one. With no address the current text is empty,
    // and okButClicked then keeps the address stored earlier.
    const QStringList addresses = FHelper::GetLocalIpList();
    for (const QString &ip : addresses)
        m_pIpComboBox->addItem(ip);
}

void scanSetup::buildConfirmation()
{
    m_size = QSize(300, 150);

    // Stays empty until setMessage is called, since the message is not known while the dialog is
    // being built.
    m_pMessageLabel = new QLabel(this);
    m_pMessageLabel->setMinimumSize(270, 30);
    m_pMessageLabel->setWordWrap(true);
    m_pOkBut = new QPushButton(tr("确定"), this);
    m_pCancelBut = new QPushButton(tr("取消"), this);

    auto *row1 = new QHBoxLayout;
    row1->setContentsMargins(0, 0, 0, 0);
    row1->addStretch();
    row1->addWidget(m_pMessageLabel);
    row1->addStretch();
    auto *row2 = new QHBoxLayout;
    row2->setContentsMargins(0, 0, 0, 0);
    row2->addStretch();
    row2->addWidget(m_pOkBut);
    row2->addWidget(m_pCancelBut);
    row2->addStretch();
    row2->setSpacing(30);
    auto *column = new QVBoxLayout(this);
    column->addLayout(row1);
    column->addSpacing(10);
    column->addLayout(row2);
    column->setSpacing(0);
    column->setContentsMargins(0, 40, 0, 10);

    connect(m_pOkBut, &QPushButton::clicked, this, &scanSetup::okButClicked);
    connect(m_pCancelBut, &QPushButton::clicked, this, &scanSetup::cancelButClicked);
}

void scanSetup::buildNameEntry()
{
    m_size = QSize(300, 130);

    m_pPromptLabel = new QLabel(m_nMode == AddGroupName ? tr("分组名称:") : tr("请输入名称:"), this);
    m_pPromptLabel->setMinimumWidth(70);
    QFont promptFont = font();
    promptFont.setPixelSize(14);
    m_pPromptLabel->setFont(promptFont);
    m_pNameEdit = new QLineEdit(this);
    m_pNameEdit->setMinimumWidth(163);
    m_pNameEdit->setFixedHeight(25);
    // The limit depends on the title, not on the mode: two dialogs in Rename mode can have
    // different limits, such as 9 for a scene and 6 for an output group.
    const int limit = nameLimitForTitle(m_strTitle);
    if (limit > 0)
        m_pNameEdit->setMaxLength(limit);
    m_pOkBut = new QPushButton(tr("确定"), this);
    m_pCancelBut = new QPushButton(tr("取消"), this);

    auto *row1 = new QHBoxLayout;
    row1->addWidget(m_pPromptLabel);
    row1->addWidget(m_pNameEdit);
    row1->setSpacing(10);
    row1->setContentsMargins(20, 0, 20, 0);
    auto *row2 = new QHBoxLayout;
    row2->addStretch();
    row2->addWidget(m_pOkBut);
    row2->addWidget(m_pCancelBut);
    row2->setSpacing(10);
    row2->setContentsMargins(0, 0, 20, 0);
    auto *column = new QVBoxLayout(this);
    column->addLayout(row1);
    column->addLayout(row2);
    column->setSpacing(10);
    column->setContentsMargins(0, 40, 0, 10);

    // OK goes to nextSteplButClicked rather than okButClicked, because a name must pass the empty
    // check before the dialog may close.
    connect(m_pOkBut, &QPushButton::clicked, this, &scanSetup::nextSteplButClicked);
    connect(m_pCancelBut, &QPushButton::clicked, this, &scanSetup::cancelButClicked);
}

void scanSetup::setMessage(const QString &text)
{
    // The label exists only after setType has built a confirmation; in other modes the call has no
    // effect.
    if (!m_pMessageLabel)
        return;
    if (m_nMode == ConfirmDefaults || m_nMode == ConfirmReboot || (m_nMode == ConfirmSettings && !text.isEmpty()))
        m_pMessageLabel->setText(text);
}

bool scanSetup::confirm(int mode, const QString &title, const QString &message)
{
    scanSetup dialog;
    dialog.setType(mode, title);
    dialog.setMessage(message);
    dialog.exec();
    // The answer is bAccepted, not the result of exec. It starts as false, so a dialog that ends
    // without a confirmation counts as refused.
    return dialog.bAccepted;
}

bool scanSetup::askName(int mode, const QString &title, const QString &preset, QString *name)
{
    scanSetup dialog;
    dialog.setType(mode, title);
    // A mode without a name field returns here without showing the dialog, and *name is left
    // untouched.
    if (!dialog.m_pNameEdit)
        return false;
    // The length limit is already set and applies to the preset too: ten characters under a limit
    // of 8 keep the first eight.
    dialog.m_pNameEdit->setText(preset);
    dialog.exec();
    // Written after a cancel as well, so callers must check the return value before using the
    // name. A null pointer is accepted.
    if (name)
        *name = dialog.m_pNameEdit->text().trimmed();
    return dialog.bAccepted;
}

void scanSetup::setScanMode(int scanMode)
{
    if (!m_pScanGroup)
        return;
    if (scanMode == 1) {
        m_pNormalScanBox->setChecked(true);
    } else if (scanMode == 2) {
        m_pCrossScanBox->setChecked(true);
    } else {
        // An exclusive group refuses to uncheck its checked box; lift that for a moment.
        m_pScanGroup->setExclusive(false);
        // Exclusivity must be off for both calls and comes back right after, or the operator could
        // check both boxes.
        m_pNormalScanBox->setChecked(false);
        m_pCrossScanBox->setChecked(false);
        m_pScanGroup->setExclusive(true);
    }
}

// Serves the scan settings and the confirmations; only the scan settings store values. The side
// comes from m_strSettingMode, and a text other than the two tested stores nothing, though the
// dialog still closes as accepted.
void scanSetup::okButClicked()
{
    if (m_closing)
        return;
    qInfo() << "确定";
    bAccepted = true;
    if (m_nMode == ScanSettings && m_pIpComboBox) {
        const QString ip = m_pIpComboBox->currentText().trimmed();
        // Anything but a checked normal box counts as 2, including the state with neither box
        // checked.
        const int scanMode = m_pNormalScanBox->isChecked() ? 1 : 2;
        if (m_strSettingMode == QLatin1String("inSetting")) {
            // An empty address keeps the stored one, while the scan mode is written in either
            // case.
            if (!ip.isEmpty())
                FHelper::inputIpComboBoxCurText = ip;
            FHelper::inputScanMode = scanMode;
        } else if (m_strSettingMode == QLatin1String("outSetting")) {
            if (!ip.isEmpty())
                FHelper::outputIpComboBoxCurText = ip;
            FHelper::outputScanMode = scanMode;
        }
    }
    fadeOutAndClose();
}

void scanSetup::cancelButClicked()
{
    if (m_closing)
        return;
    qInfo() << "取消";
    bAccepted = false;
    fadeOutAndClose();
}

void scanSetup::nextSteplButClicked()
{
    if (m_closing || !m_pNameEdit)
        return;
    qInfo() << "下一步";
    // Trimming serves this test only, so a name of blanks is refused while the field keeps its
    // text as typed; askName trims again when it reads it.
    if (m_pNameEdit->text().trimmed().isEmpty()) {
        // Refused: the flag stays as it was, so closing afterwards does not report a name.
        FHelper::ShowMessageBoxError(this, tr("名称不能为空!"));
        return;
    }
    bAccepted = true;
    fadeOutAndClose();
}

void scanSetup::fadeOutAndClose()
{
    // Buttons are off during the fade: a second click would store or answer twice.
    m_closing = true;
    const QList<QPushButton *> buttons = findChildren<QPushButton *>();
    for (QPushButton *b : buttons)
        b->setEnabled(false);
    // m_fadeIn is a QPointer, so it reads as null, not dangling, if the fade-in animation has been
    // deleted by now.
    DialogFade::fadeOutAndClose(this, m_fadeIn, kFadeMs);
}
