/*
 * Builds the subtitle form in code, keeps colours, font and text in subtitleConf and subtitleFont,
 * and turns them into command texts sent over UDP. The picker slots change that state and then
 * call updateSubtitleFields(), which redraws the font and colour fields; the texts of the colour
 * fields are also what a later command carries. A send copies the remaining fields into the record
 * and makes two passes over two address lists, while the switch makes a single pass. Nothing is
 * sent until setScreenConf() or setCScreenWidget() has supplied a screen.
 */
#include "msubtitledialog.h"

#include "cscreenwidget.h"
#include "fhelper.h"
#include "mscreengroupmanage.h"
#include "protocol/wallcommands.h"
#include "titlebar.h"
#include "udpcommunication.h"
#include "wallhost.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Width limit that textChanged() hands to FHelper::getTruncatedText(); it is applied when the text
// is edited, not at a send.
constexpr int kMaxTextWidth = 512;
// Upper end of the height field. It also bounds how far the Y range can shrink: on a 1080 high
// screen the range never gets smaller than 0..880.
constexpr int kMaxHeight = 200;

bool isUsableAddress(const QString &ip)
{
    // Just these two exact texts are rejected; the form of an address is not looked at.
    return !ip.isEmpty() && ip != QLatin1String("-1");
}

QStringList usable(const QStringList &list)
{
    // Order and duplicates are kept, so an address listed twice gets the datagram twice.
    QStringList out;
    for (const QString &ip : list) {
        if (isUsableAddress(ip))
            out << ip;
    }
    return out;
}

} // namespace

MSubTitleDialog::MSubTitleDialog(QWidget *parent)
    : FBaseDialog(parent)
{
    const bool english = FHelper::nLanguage == 1;
    m_size = english ? QSize(950, 500) : QSize(650, 400);
    m_sizeMode = FixedSize;
    initTitleBar(35, QStringLiteral("FBaseDialogTitle"), tr("字幕设置"), 16, false);
    buildForm();

    // The group is read once, here; if the current group changes while the dialog is open, the
    // record being edited stays the same.
    nGroupIndex = WallHost::instance()->curGroupIndex();
    setTitle(tr("字幕设置"));

    subtitleConf = MScreenGroupManage::getInstance()->getSubtitleConf(nGroupIndex);
    // QFont reports a point size of -1 when its size was set in pixels. Such a record gets a
    // default font, because the command carries the size in points.
    if (subtitleConf.font.pointSize() == -1)
        subtitleConf.font = QFont(tr("微软雅黑"), 255);

    contentEdit->setPlainText(subtitleConf.strText);
    // Each range is set before its value, since QSpinBox clamps a value to the range in force,
    // which is 0..99 at first. The totals are the header's defaults, 1920 and 1080, until
    // setScreenConf() replaces them.
    xSpin->setRange(0, nHTotalPixel);
    xSpin->setValue(subtitleConf.nX);
    ySpin->setRange(0, nVTotalPixel);
    ySpin->setValue(subtitleConf.nY);
    heightSpin->setRange(0, kMaxHeight);
    heightSpin->setValue(subtitleConf.nHeight);
    setRangeTip(heightSpin);
    horizontalSlider->setValue(subtitleConf.nScrollTime);
    subtitlecloseBtn->setChecked(subtitleConf.bVisible);
    comboBox->setCurrentIndex(subtitleConf.nScrollMode);
    // The font picker works on subtitleFont alone; subtitleConf.font follows at the next send.
    subtitleFont = subtitleConf.font;
    updateSubtitleFields();

    // Connected after the fields are filled, so that loading the stored values does not run the
    // slots, some of which write back into subtitleConf.
    connect(fontSelectBtn, &QPushButton::clicked, this, &MSubTitleDialog::onFontSelectClick);
    connect(textColorBtn, &QPushButton::clicked, this, &MSubTitleDialog::onTextColorClick);
    connect(backgroundColorBtn, &QPushButton::clicked, this, &MSubTitleDialog::onBackGroundClick);
    connect(sendSubTitleBtn, &QPushButton::clicked, this, &MSubTitleDialog::onSendSubTitle);
    connect(horizontalSlider, &QSlider::valueChanged, this, &MSubTitleDialog::onSpeedChanged);
    connect(transparencyBox, &QCheckBox::stateChanged, this, &MSubTitleDialog::changeBackGroundColor);
    connect(contentEdit, &QTextEdit::textChanged, this, &MSubTitleDialog::textChanged);
    connect(subtitlecloseBtn, &QPushButton::clicked, this, &MSubTitleDialog::onSubtitlecloseBtnclicked);
    connect(heightSpin, QOverload<int>::of(&QSpinBox::valueChanged), this, &MSubTitleDialog::onHeightSpinValueChanged);
    connect(cancleBtn, &QPushButton::clicked, this, &QDialog::close);
    connect(m_titleBar, &TitleBar::send_close, this, &QDialog::close);
}

MSubTitleDialog::~MSubTitleDialog() = default;

void MSubTitleDialog::buildForm()
{
    const bool english = FHelper::nLanguage == 1;
    // Style sheet selectors and findChild() go by object name, so renaming one can detach its
    // styling or lookup without a compile error.
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };

    // The order in which the widgets are created is also their Tab order, as setTabOrder() is not
    // called.
    contentEdit = new QTextEdit(this);
    named(contentEdit, "contentEdit");
    // Pasted formatting is dropped, which fits the command: it carries toPlainText() only.
    contentEdit->setAcceptRichText(false);
    fontEdit = new QLineEdit(this);
    named(fontEdit, "fontEdit");
    fontEdit->setReadOnly(true);
    fontSelectBtn = new QPushButton(tr("选择字体"), this);
    named(fontSelectBtn, "fontSelectBtn");
    // Filled by the pickers only: a typed colour text would go to the nodes unchecked.
    textColorEdit = new QLineEdit(this);
    named(textColorEdit, "textColorEdit");
    textColorEdit->setReadOnly(true);
    textColorBtn = new QPushButton(tr("选择颜色"), this);
    named(textColorBtn, "textColorBtn");
    backgroundColorEdit = new QLineEdit(this);
    named(backgroundColorEdit, "backgroundColorEdit");
    backgroundColorEdit->setReadOnly(true);
    backgroundColorBtn = new QPushButton(tr("选择颜色"), this);
    named(backgroundColorBtn, "backgroundColorBtn");
    transparencyBox = new QCheckBox(tr("透明"), this);
    named(transparencyBox, "transparencyBox");
    xSpin = new QSpinBox(this);
    named(xSpin, "xSpin");
    ySpin = new QSpinBox(this);
    named(ySpin, "ySpin");
    heightSpin = new QSpinBox(this);
    named(heightSpin, "heightSpin");
    comboBox = new QComboBox(this);
    named(comboBox, "comboBox");
    // With QStyledItemDelegate the popup list honours style sheet rules for its items.
    comboBox->setItemDelegate(new QStyledItemDelegate(comboBox));
    // The order of the two entries matters: buildSubtitleCommand() sends index 0 as "left" and any
    // other index as "right", and the stored nScrollMode is used as this index.
    comboBox->addItem(tr("左滚动"));
    comboBox->addItem(tr("右滚动"));
    horizontalSlider = new QSlider(Qt::Horizontal, this);
    named(horizontalSlider, "horizontalSlider");
    // In seconds, as the label shows. The range has to be in place before the constructor sets the
    // stored scroll time, because QSlider clamps to it.
    horizontalSlider->setRange(0, 30);
    horizontalSlider->setPageStep(1);
    // Page Up and the wheel turned up now move towards 0, so "up" means a shorter scroll time.
    horizontalSlider->setInvertedControls(true);
    speedValueLabel = new QLabel(QStringLiteral("0 s"), this);
    subtitlecloseBtn = new QPushButton(QString(), this);
    named(subtitlecloseBtn, "subtitlecloseBtn");
    // Without this the button could not hold the on/off state that onSubtitlecloseBtnclicked()
    // reads and onSendSubTitle() sets.
    subtitlecloseBtn->setCheckable(true);
    subtitlecloseBtn->setFixedSize(50, 24);
    sendSubTitleBtn = new QPushButton(tr("上传字幕"), this);
    named(sendSubTitleBtn, "sendSubTitleBtn");
    cancleBtn = new QPushButton(tr("取消"), this);
    named(cancleBtn, "cancleBtn");

    auto *fontLabel = new QLabel(tr("字体设置："), this);
    auto *textColorLabel = new QLabel(tr("文字颜色："), this);
    auto *backgroundLabel = new QLabel(tr("背景颜色："), this);
    // In English the labels and buttons of the three picker rows get one common width; otherwise
    // the layout sizes them by their texts.
    if (english) {
        for (QWidget *w : {static_cast<QWidget *>(fontLabel), static_cast<QWidget *>(textColorLabel),
                           static_cast<QWidget *>(backgroundLabel), static_cast<QWidget *>(fontSelectBtn),
                           static_cast<QWidget *>(textColorBtn), static_cast<QWidget *>(backgroundColorBtn)})
            w->setFixedWidth(120);
        sendSubTitleBtn->setFixedWidth(140);
    }

    auto *grid = new QGridLayout;
    grid->addWidget(fontLabel, 0, 0);
    grid->addWidget(fontEdit, 0, 1);
    grid->addWidget(fontSelectBtn, 0, 2);
    grid->addWidget(textColorLabel, 1, 0);
    grid->addWidget(textColorEdit, 1, 1);
    grid->addWidget(textColorBtn, 1, 2);
    grid->addWidget(backgroundLabel, 2, 0);
    grid->addWidget(backgroundColorEdit, 2, 1);
    grid->addWidget(backgroundColorBtn, 2, 2);
    grid->addWidget(transparencyBox, 2, 3);

    auto *position = new QHBoxLayout;
    position->addWidget(new QLabel(tr("显示位置和大小："), this));
    position->addWidget(new QLabel(tr("显示X："), this));
    position->addWidget(xSpin);
    position->addWidget(new QLabel(tr("显示Y："), this));
    position->addWidget(ySpin);
    position->addWidget(new QLabel(tr("高度："), this));
    position->addWidget(heightSpin);
    position->addStretch();

    auto *scroll = new QHBoxLayout;
    scroll->addWidget(new QLabel(tr("滚动模式:"), this));
    scroll->addWidget(comboBox);
    scroll->addSpacing(10);
    scroll->addWidget(new QLabel(tr("滚动时间："), this));
    scroll->addWidget(horizontalSlider, 1);
    scroll->addWidget(speedValueLabel);
    scroll->addSpacing(10);
    scroll->addWidget(new QLabel(tr("字幕开关："), this));
    scroll->addWidget(subtitlecloseBtn);

    auto *buttonsRow = new QHBoxLayout;
    buttonsRow->addStretch();
    buttonsRow->addWidget(sendSubTitleBtn);
    buttonsRow->addWidget(cancleBtn);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(9, 40, 9, 9);
    main->addWidget(contentEdit, 1);
    main->addLayout(grid);
    main->addLayout(position);
    main->addLayout(scroll);
    main->addLayout(buttonsRow);
}

void MSubTitleDialog::setRangeTip(QSpinBox *box)
{
    // The text is a snapshot of the limits, so setRange() has to come before this call.
    box->setToolTip(tr("取值范围：") + QString::number(box->minimum()) + QString::fromUtf8("～")
                    + QString::number(box->maximum()));
}

void MSubTitleDialog::setScreenConf(const SCREEN_CONF &screen)
{
    screenConf = screen;
    // Unlocks sending. No method of the class sets it back to false.
    bHasScreen = true;
    nHTotalPixel = screen.nScreenConf.nSpliceWidth;
    nVTotalPixel = screen.nHeight;
    xSpin->setRange(0, nHTotalPixel);
    // Y leaves room for the subtitle's height: a screen 1080 high and a height of 100 give 0..980.
    // qMax keeps the range valid when the subtitle is taller than the screen.
    ySpin->setRange(0, qMax(0, nVTotalPixel - heightSpin->value()));
    setRangeTip(xSpin);
    setRangeTip(ySpin);
    qDebug() << "MSubTitleDialog::setScreenConf()---nHTotalPixel = " << nHTotalPixel
             << "nVTotalPixel = " << nVTotalPixel;
}

void MSubTitleDialog::setCScreenWidget(CScreenWidget *screen)
{
    // A null screen drops the live item but leaves the record copied earlier and bHasScreen as
    // they were, so a send still works with that record.
    screenWidget = screen;
    if (screen)
        setScreenConf(screen->getScreenConf());
}

SCREEN_CONF MSubTitleDialog::currentScreenConf() const
{
    // QPointer turns null when the item is destroyed; the copy made by the last setScreenConf()
    // then takes over.
    return screenWidget ? screenWidget->getScreenConf() : screenConf;
}

QString MSubTitleDialog::argbText(const QColor &color)
{
    return QLatin1Char('#') + QString::number(color.rgba(), 16);
}

void MSubTitleDialog::updateSubtitleFields()
{
    // The field is drawn in the chosen family but at a fixed 11 points, so a 255 point subtitle
    // font still fits the line.
    fontEdit->setText(subtitleFont.family() + QLatin1String(" | ") + QString::number(subtitleFont.pointSize()));
    fontEdit->setFont(QFont(subtitleFont.family(), 11));

    const QString background = argbText(subtitleConf.backgroundColor);
    // name() gives "#rrggbb" without alpha, while the background keeps its alpha through
    // argbText().
    const QString textColor = subtitleConf.textColor.name();
    textColorEdit->setText(textColor);
    textColorEdit->setStyleSheet(QStringLiteral("background-color: ") + background + QStringLiteral("; color: ")
                                 + textColor + QLatin1Char(';'));
    // Only the display changes here: backgroundColor keeps its value in the record, so unticking
    // the box brings the colour back.
    if (subtitleConf.bTransparent) {
        backgroundColorEdit->setText(tr("透明"));
        backgroundColorEdit->setStyleSheet(QString());
    } else {
        const QColor &c = subtitleConf.backgroundColor;
        backgroundColorEdit->setText(background);
        backgroundColorEdit->setStyleSheet(QStringLiteral("background-color: rgba(%1,%2,%3,%4); color: ")
                                               .arg(c.red())
                                               .arg(c.green())
                                               .arg(c.blue())
                                               .arg(c.alpha())
                                           + textColor + QLatin1Char(';'));
    }
    {
        // setChecked() emits stateChanged when the state differs, and changeBackGroundColor()
        // would then call this function again from within itself.
        const QSignalBlocker block(transparencyBox);
        transparencyBox->setChecked(subtitleConf.bTransparent);
    }
    // Restyling the editor is not an edit, so it must not reach textChanged() and its truncation.
    const QSignalBlocker blockText(contentEdit);
    // The preview uses half the real size: 255 points become 127. A size of 1 would give 0, which
    // QFont does not accept, hence the minimum of 1.
    contentEdit->setFont(QFont(subtitleFont.family(), qMax(1, subtitleFont.pointSize() / 2)));
    contentEdit->setStyleSheet(QStringLiteral("background-color: ")
                               + (subtitleConf.bTransparent ? QStringLiteral("transparent") : background)
                               + QStringLiteral(";color: ") + textColor + QLatin1Char(';'));
}

void MSubTitleDialog::onFontSelectClick()
{
    QFont font = subtitleFont;
    // A cancelled chooser leaves subtitleFont and the fields as they are.
    if (!chooseFont(&font))
        return;
    subtitleFont = font;
    updateSubtitleFields();
}

void MSubTitleDialog::onTextColorClick()
{
    const QColor color = chooseColor(subtitleConf.textColor, tr("选择字体颜色"), QColorDialog::ColorDialogOptions());
    // QColorDialog returns an invalid colour on cancel; storing it would lose the current one.
    if (!color.isValid())
        return;
    subtitleConf.textColor = color;
    updateSubtitleFields();
}

void MSubTitleDialog::onBackGroundClick()
{
    // Alpha is offered for the background only. The choice does not touch bTransparent: with the
    // box ticked the new colour is stored but stays hidden until the box is unticked.
    const QColor color = chooseColor(subtitleConf.backgroundColor, tr("选择背景颜色"), QColorDialog::ShowAlphaChannel);
    if (!color.isValid())
        return;
    subtitleConf.backgroundColor = color;
    updateSubtitleFields();
}

void MSubTitleDialog::changeBackGroundColor()
{
    subtitleConf.bTransparent = transparencyBox->isChecked();
    updateSubtitleFields();
}

void MSubTitleDialog::onSpeedChanged(int value)
{
    subtitleConf.nScrollTime = value;
    speedValueLabel->setText(QString::number(value) + QStringLiteral(" s"));
}

void MSubTitleDialog::onHeightSpinValueChanged(int value)
{
    const int maxY = qMax(0, nVTotalPixel - value);
    qDebug() << "MSubTitleDialog::onHeightSpinValueChanged()---nVTotalPixel = " << nVTotalPixel << "value = " << value
             << "maxY = " << maxY;
    // Narrowing the range also moves the current value. With a screen 1080 high and Y at 1000,
    // raising the height to 200 gives 0..880 and Y becomes 880.
    ySpin->setRange(0, maxY);
}

void MSubTitleDialog::textChanged()
{
    const QString text = contentEdit->toPlainText();
    const QString cut = FHelper::getTruncatedText(text, kMaxTextWidth);
    // Nothing was cut. Returning here keeps the cursor and the undo history, both of which
    // setPlainText() would reset on each keystroke.
    if (cut.size() >= text.size())
        return;
    // setPlainText() would otherwise emit textChanged and enter this slot again.
    const QSignalBlocker block(contentEdit);
    contentEdit->setPlainText(cut);
    // setPlainText() puts the cursor at the start, so typing would continue in front of the text.
    contentEdit->moveCursor(QTextCursor::End);
}

QString MSubTitleDialog::buildSubtitleCommand(int wallId, int x, int y, int height, bool transparent,
                                              const QString &background, int scrollTime, int scrollMode,
                                              const QString &text, const QString &textColor, int fontSize)
{
    WallCommands::SubtitleOsd osd;
    osd.wallId = wallId;
    osd.x = x;
    osd.y = y;
    osd.height = height;
    osd.transparent = transparent;
    osd.backgroundColour = background;
    osd.scrollTime = scrollTime;
    osd.direction = scrollMode == 0 ? QStringLiteral("left") : QStringLiteral("right");
    osd.text = text;
    osd.textColour = textColor;
    osd.fontSize = fontSize;
    return WallCommands::subtitleOsd(osd);
}

QStringList MSubTitleDialog::firstPassAddresses(const SCREEN_CONF &screen)
{
    return usable(screen.nScreenConf.bindIpList);
}

QStringList MSubTitleDialog::secondPassAddresses(const SCREEN_CONF &screen)
{
    const SCREEN_MAP_CONF &wall = screen.nScreenConf;
    if (wall.allBindIpList.isEmpty())
        return usable(QStringList{screen.nOutPutIp});
    // For the layout "2x3" the text after the "x" is "3", so three columns. A layout without "x",
    // or with something other than a number after it, gives 0 and therefore no addresses.
    const int x = wall.layout.indexOf(QLatin1Char('x'));
    const int columns = x < 0 ? 0 : wall.layout.mid(x + 1).toInt();
    // The list is cut before it is filtered, so an unusable entry uses up its place: with three
    // columns, A, "-1", B, C yields A and B. qMax matters because mid() takes a negative length as
    // "all the rest".
    return usable(wall.allBindIpList.mid(0, qMax(0, columns)));
}

int MSubTitleDialog::sendTo(const QStringList &addresses, const QString &text)
{
    int sent = 0;
    UdpCommunication *link = UdpCommunication::getInstance();
    for (const QString &ip : addresses) {
        // A failed send is just not counted; the remaining addresses are still tried.
        if (link->send(ip, Protocol::kWallPort, text))
            ++sent;
    }
    return sent;
}

void MSubTitleDialog::onSendSubTitle()
{
    // Checked before anything is stored, so without a screen the record stays unchanged too.
    if (!bHasScreen) {
        qWarning() << "MSubTitleDialog::onSendSubTitle()---no screen, nothing sent";
        return;
    }
    qDebug() << "MSubTitleDialog::onSendSubTitle()---开始上传字幕";
    subtitleConf.bVisible = true;
    subtitleConf.font = subtitleFont;
    subtitleConf.strText = contentEdit->toPlainText();
    subtitleConf.nScrollTime = horizontalSlider->value();
    subtitleConf.nX = xSpin->value();
    subtitleConf.nY = ySpin->value();
    subtitleConf.nHeight = heightSpin->value();
    subtitleConf.bTransparent = transparencyBox->isChecked();

    // Taken once, so both passes use the same wall number and address lists even if the live item
    // changes.
    const SCREEN_CONF screen = currentScreenConf();
    auto command = [&](int height) {
        return buildSubtitleCommand(screen.nScreenConf.nSpliceUuid, subtitleConf.nX, subtitleConf.nY, height,
                                    subtitleConf.bTransparent, backgroundColorEdit->text(), horizontalSlider->value(),
                                    comboBox->currentIndex(), subtitleConf.strText, textColorEdit->text(),
                                    subtitleFont.pointSize());
    };
    // The bound nodes are switched off first, then the second pass sends the real height. The
    // order matters for an address in both lists: reversed, the height 0 would come last and leave
    // it off.
    int sent = sendTo(firstPassAddresses(screen), command(0));
    sent += sendTo(secondPassAddresses(screen), command(subtitleConf.nHeight));

    {
        const QSignalBlocker block(subtitlecloseBtn);
        // A height of 0 is the off state, so the switch shows what the second pass has just sent.
        subtitlecloseBtn->setChecked(subtitleConf.nHeight != 0);
    }
    qDebug() << "MSubTitleDialog::onSendSubTitle()---上传字幕结束, datagrams sent:" << sent;
    // One datagram handed over is enough for the notice; UDP gives no word on whether a node
    // received it.
    if (sent > 0)
        showNotice(tr("字幕设置成功!"), FHelper::InfoNotice);
}

void MSubTitleDialog::onSubtitlecloseBtnclicked()
{
    const bool on = subtitlecloseBtn->isChecked();
    subtitleConf.bVisible = on;
    // Off is expressed as height 0; switching on again takes the height from the field, so the
    // earlier value need not be remembered. The record is updated even when no screen is set.
    subtitleConf.nHeight = on ? heightSpin->value() : 0;
    if (!bHasScreen)
        return;
    const SCREEN_CONF screen = currentScreenConf();
    // Position and text come from the record, that is from the last send or the stored subtitle,
    // while scroll time, direction, colours and font size come from the form as it is now.
    const QString text = buildSubtitleCommand(
        screen.nScreenConf.nSpliceUuid, subtitleConf.nX, subtitleConf.nY, subtitleConf.nHeight,
        subtitleConf.bTransparent, backgroundColorEdit->text(), horizontalSlider->value(), comboBox->currentIndex(),
        subtitleConf.strText, textColorEdit->text(), subtitleFont.pointSize());
    sendTo(firstPassAddresses(screen), text);
}

void MSubTitleDialog::closeEvent(QCloseEvent *event)
{
    FBaseDialog::closeEvent(event);
}

bool MSubTitleDialog::chooseFont(QFont *font)
{
    bool ok = false;
    // On cancel getFont() returns the initial font, so only the flag tells a cancel from choosing
    // the same font again.
    const QFont chosen = QFontDialog::getFont(&ok, *font, this);
    if (ok)
        *font = chosen;
    return ok;
}

QColor MSubTitleDialog::chooseColor(const QColor &initial, const QString &title,
                                    QColorDialog::ColorDialogOptions options)
{
    return QColorDialog::getColor(initial, this, title, options);
}

void MSubTitleDialog::showNotice(const QString &text, int kind)
{
    FHelper::HintMessage(this, text, kind);
}
