/*
 * Lets the operator pick one of four layout buttons, change its rows, columns and name, preview it
 * and store all four. While the dialog is open the buttons themselves hold the data: a button's
 * text is the layout's name and its kModeProperty the rows-by-columns text. The constructor
 * connects the buttons to one slot before it calls load(), because load() reaches that slot by
 * emitting a click. The slot tells the buttons apart by their index in the list, and edits stay in
 * the buttons until save() writes them out.
 */
#include "splitwindowmodedialog.h"

#include "fhelper.h"
#include "pagescreenmodeconfig.h"
#include "splitwindowmodewidget.h"
#include "titlebar.h"

#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const char *const kModeProperty = "LayoutMode";

} // namespace

SplitWindowModeDialog::SplitWindowModeDialog(QWidget *parent)
    : FBaseDialog(parent)
{
    m_size = FHelper::nLanguage == 1 ? QSize(1060, 600) : QSize(1000, 600);
    const QString title = tr("分窗模式");
    setWindowTitle(title);
    initTitleBar(40, 1, QStringLiteral("FBaseDialogTitle"), title, 16, false);

    nameEdit = new QLineEdit(this);
    nameEdit->setFixedSize(120, 30);
    preview = new SplitWindowModeWidget(this);

    // The order is fixed: the edit row below picks these labels by index, 0 to 3.
    for (const QString &text : {tr("行列设置:"), tr("行"), tr("列"), tr("名称:")}) {
        auto *label = new QLabel(text, this);
        label->setFixedHeight(30);
        label->setStyleSheet(QStringLiteral("QLabel{qproperty-alignment:'AlignRight | AlignVCenter';}"));
        labels << label;
    }
    for (int i = 0; i < 2; ++i) {
        auto *box = new QSpinBox(this);
        box->setFixedSize(50, 30);
        // setValue() clamps to this range, so a stored mode with a number above 8 shows as 8 here
        // while the preview still receives the stored text.
        box->setRange(0, 8);
        spinBoxes << box;
    }
    // Must stay in the order of the index enum in the header, which both this loop and the click
    // slot use to recognise a button.
    const QStringList texts{tr("设置"),   tr("修改"),   tr("布局一"),  tr("布局二"),
                            tr("布局三"), tr("布局四"), tr("保存配置")};
    const QStringList defaults{QStringLiteral("1x1"), QStringLiteral("2x2"), QStringLiteral("3x3"),
                               QStringLiteral("4x4")};
    for (int i = 0; i < texts.size(); ++i) {
        auto *button = new QPushButton(texts.at(i), this);
        if (i == SetBut || i == ModifyBut) {
            button->setFixedSize(FHelper::nLanguage == 1 ? 80 : 65, 30);
        } else if (i == SaveBut) {
            button->setFixedSize(FHelper::nLanguage == 1 ? QSize(110, 40) : QSize(80, 30));
        } else {
            button->setFixedSize(100, 40);
            button->setCheckable(true);
            // Among buttons of the same parent this leaves at most one checked, which
            // checkedLayoutButton() relies on when it returns the first it finds.
            button->setAutoExclusive(true);
            button->setProperty("Type", QStringLiteral("TopToolbarWidgetBut"));
            // Layout buttons start at index 2, so i = 2 takes "1x1" and i = 5 takes "4x4".
            button->setProperty(kModeProperty, defaults.at(i - FirstLayoutBut));
        }
        buttons << button;
    }

    auto *editRow = new QHBoxLayout;
    editRow->setContentsMargins(0, 10, 0, 0);
    editRow->setSpacing(5);
    editRow->addWidget(labels.at(0));
    editRow->addWidget(labels.at(1));
    editRow->addWidget(spinBoxes.at(0));
    editRow->addWidget(labels.at(2));
    editRow->addWidget(spinBoxes.at(1));
    editRow->addSpacing(5);
    editRow->addWidget(buttons.at(SetBut));
    editRow->addSpacing(5);
    editRow->addWidget(labels.at(3));
    editRow->addWidget(nameEdit);
    editRow->addSpacing(5);
    editRow->addWidget(buttons.at(ModifyBut));

    auto *layoutRow = new QHBoxLayout;
    layoutRow->setSpacing(1);
    for (int i = 0; i < LayoutButCount; ++i)
        layoutRow->addWidget(buttons.at(FirstLayoutBut + i));

    auto *topRow = new QHBoxLayout;
    topRow->setContentsMargins(20, 0, 6, 0);
    topRow->addLayout(editRow);
    topRow->addStretch();
    topRow->addLayout(layoutRow);

    auto *previewBox = new QVBoxLayout;
    previewBox->setContentsMargins(20, 15, 20, 15);
    previewBox->addWidget(preview);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 40, 0, 15);
    main->addLayout(topRow);
    main->addLayout(previewBox, 1);
    main->addWidget(buttons.at(SaveBut), 0, Qt::AlignHCenter);

    connect(m_titleBar, &TitleBar::send_close, this, &QDialog::close);
    for (QPushButton *button : qAsConst(buttons))
        connect(button, &QPushButton::clicked, this, &SplitWindowModeDialog::onPushButtonclicked);

    load();
}

// The widgets are children of the dialog, so Qt deletes them with it.
SplitWindowModeDialog::~SplitWindowModeDialog() = default;

// A list longer than the four buttons ends the load at that point: too many names leave every
// default in place, too many modes keep the names already set but check no button. A shorter list
// fills the first buttons and the others keep their defaults.
void SplitWindowModeDialog::load()
{
    const PageScreenModeConfig::Layouts layouts = PageScreenModeConfig::readLayouts();
    const QStringList &names = layouts.names;
    if (names.size() > LayoutButCount)
        return;
    for (int i = 0; i < names.size(); ++i)
        buttons.at(FirstLayoutBut + i)->setText(names.at(i));
    const QStringList &modes = layouts.modes;
    if (modes.size() > LayoutButCount)
        return;
    for (int i = 0; i < modes.size(); ++i)
        buttons.at(FirstLayoutBut + i)->setProperty(kModeProperty, modes.at(i));
    QPushButton *first = buttons.at(FirstLayoutBut);
    first->setChecked(true);
    // setChecked() does not emit clicked(), so the signal is sent by hand; the slot then sees this
    // button as its sender and fills the spin boxes.
    emit first->clicked(true);
    preview->setLayoutMode(first->property(kModeProperty).toString());
}

bool SplitWindowModeDialog::save()
{
    QStringList names;
    QStringList modes;
    // Collected in button order, because load() assigns names and modes back by position.
    for (int i = 0; i < LayoutButCount; ++i) {
        const QPushButton *button = buttons.at(FirstLayoutBut + i);
        if (!button->text().isEmpty())
            names << button->text();
        const QString mode = button->property(kModeProperty).toString();
        if (!mode.isEmpty())
            modes << mode;
    }
    return PageScreenModeConfig::writeLayouts(names, modes, "SplitWindowModeDialog::save");
}

// Null when no layout is checked, as after load() returned early and before the first click on a
// layout; callers must test for it.
QPushButton *SplitWindowModeDialog::checkedLayoutButton() const
{
    for (int i = 0; i < LayoutButCount; ++i) {
        if (buttons.at(FirstLayoutBut + i)->isChecked())
            return buttons.at(FirstLayoutBut + i);
    }
    return nullptr;
}

void SplitWindowModeDialog::onLayoutButtonClicked(QPushButton *button)
{
    const QString mode = button->property(kModeProperty).toString();
    // "2x3" fills in 2 and 3. value() gives an empty text for a missing part and toInt() gives 0
    // for an unreadable one, so a malformed mode shows zeros.
    const QStringList parts = mode.split(QLatin1Char('x'));
    spinBoxes.at(0)->setValue(parts.value(0).toInt());
    spinBoxes.at(1)->setValue(parts.value(1).toInt());
    preview->setLayoutMode(mode);
}

void SplitWindowModeDialog::onPushButtonclicked()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    const int index = buttons.indexOf(button);
    // A direct call has no sender, which makes the button null and the index -1.
    if (index < 0)
        return;

    if (index >= FirstLayoutBut && index < FirstLayoutBut + LayoutButCount) {
        onLayoutButtonClicked(button);
    } else if (index == SetBut) {
        // Rows 3 and columns 4 become "3x4" on the checked button. Only the button and the preview
        // change here; the file waits for the save button.
        const int rows = spinBoxes.at(0)->value();
        const int cols = spinBoxes.at(1)->value();
        qDebug() << "SplitWindowModeDialog::onPushButtonclicked()---row = " << rows << "col = " << cols;
        QPushButton *current = checkedLayoutButton();
        if (!current)
            return;
        const QString mode = QString::number(rows) + QLatin1Char('x') + QString::number(cols);
        current->setProperty(kModeProperty, mode);
        preview->setLayoutMode(mode);
    } else if (index == ModifyBut) {
        QPushButton *current = checkedLayoutButton();
        if (!current) {
            showNotice(tr("请选中要修改的布局!"), FHelper::ErrorNotice);
            return;
        }
        // Trimmed first, so a name of nothing but spaces is refused as empty.
        const QString name = nameEdit->text().trimmed();
        if (name.isEmpty()) {
            showNotice(tr("布局名称不能为空!"), FHelper::ErrorNotice);
            return;
        }
        const int textWidth = QFontMetrics(current->font()).horizontalAdvance(name);
        qDebug() << "SplitWindowModeDialog::onPushButtonclicked()---textWidth = " << textWidth
                 << "curSelectBut->width() = " << current->width();
        // Keeps a margin of 5 pixels: on a button 100 wide a name of 94 pixels is accepted and one
        // of 95 is refused.
        if (textWidth < current->width() - 5)
            current->setText(name);
        else
            showNotice(tr("名称超出显示长度!"), FHelper::ErrorNotice);
    } else if (index == SaveBut) {
        // On failure the edits remain in the buttons, so the operator can try again, and the tool
        // bar is not told to reload.
        if (!save()) {
            showNotice(tr("保存配置失败!"), FHelper::ErrorNotice);
            return;
        }
        qDebug() << "SplitWindowModeDialog::onPushButtonclicked()---保存配置成功!";
        // Comes after the write because the tool bar reloads from the file; without a registered
        // tool bar the step is skipped.
        if (SplitWindowModePeer *peer = Peers<SplitWindowModePeer>::get())
            peer->refreshLayoutNames();
        showSavedMessage(tr("保存配置成功!"));
    }
}

void SplitWindowModeDialog::showNotice(const QString &text, int kind)
{
    FHelper::HintMessage(this, text, kind);
}

void SplitWindowModeDialog::showSavedMessage(const QString &text)
{
    FHelper::ShowMessageBoxInfo(this, text);
}
