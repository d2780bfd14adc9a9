/*
 * Builds a frameless message box and fills it for one message at a time. The constructor lays out
 * icon, text and two buttons and starts the fade-in; setMessage() then sets the texts, the icon
 * and whether the second button shows. Both buttons end in closeAnimation(), which closes the
 * dialog only once the fade-out is over.
 */
#include "fmessagedialog.h"

#include "dialogfade.h"
#include "titlebar.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

FMessageDialog::FMessageDialog(QWidget *parent)
    : FBaseDialog(parent)
{
    m_size = QSize(303, 143);

    m_okBtn = new QPushButton(tr("确定"), this);
    m_cancelBtn = new QPushButton(tr("返回"), this);
    m_messageLabel = new QLabel(this);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setStyleSheet(QStringLiteral("QLabel{qproperty-alignment:'AlignLeft | AlignVCenter';}"));
    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(35, 35);

    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    initTitleBar(30, QStringLiteral("FBaseDialogTitle"), QString(), 12, false);
    // The title bar closes the box at once, without the fade that the buttons go through.
    connect(m_titleBar, &TitleBar::send_close, this, &QDialog::close);

    auto *upper = new QHBoxLayout;
    upper->addWidget(m_iconLabel);
    upper->addWidget(m_messageLabel);
    upper->setSpacing(15);
    upper->setContentsMargins(10, 0, 10, 0);

    auto *lower = new QHBoxLayout;
    lower->addStretch();
    lower->addWidget(m_okBtn);
    lower->addWidget(m_cancelBtn);
    lower->setSpacing(10);
    lower->setContentsMargins(0, 0, 10, 0);

    auto *outer = new QVBoxLayout(this);
    outer->addSpacing(10);
    outer->addLayout(upper);
    outer->addStretch();
    outer->addLayout(lower);
    outer->addSpacing(10);
    outer->setContentsMargins(0, 35, 0, 0);

    connect(m_okBtn, &QPushButton::clicked, this, &FMessageDialog::on_Ok);
    connect(m_cancelBtn, &QPushButton::clicked, this, &FMessageDialog::closeAnimation);

    DialogFade::fadeIn(this, 500);
}

FMessageDialog::~FMessageDialog() = default;

void FMessageDialog::setMessage(int type, const QString &title, const QString &text)
{
    setTitle(title);
    setWindowTitle(title);
    m_messageLabel->setText(text);
    // Hidden first, so a box that asked a question before drops its second button when reused for
    // a plain message.
    m_cancelBtn->hide();

    // Indexed by MsgType, so the order must follow the enum: Error is 1 and picks error.png. A new
    // type needs an entry here and a wider range check below.
    static const char *const icons[] = {
        "border-image: url(style/icons/ok.png);",          "border-image: url(style/icons/error.png);",
        "border-image: url(style/icons/information.png);", "border-image: url(style/icons/warning.png);",
        "border-image: url(style/icons/question.png);",
    };
    // An unknown type shows no icon, also on a box that showed one before.
    m_iconLabel->setStyleSheet(type >= Success && type <= Question ? QString::fromLatin1(icons[type]) : QString());
    if (type == Question)
        m_cancelBtn->show();
}

void FMessageDialog::on_Ok()
{
    closeAnimation();
}

void FMessageDialog::closeAnimation()
{
    // A second click during the fade would start a second fade from full opacity.
    if (m_closing)
        return;
    // Stays set until the fade's callback runs, so clicks in between return above.
    m_closing = true;
    DialogFade::fadeOut(this, nullptr, 500, [this] {
        m_closing = false; // the box may be run again
        close();
    });
}
