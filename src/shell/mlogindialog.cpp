/*
 * Builds the login form, checks what the operator typed against the known accounts, and ends in
 * one of two ways. Construction creates the widgets, fills them from the saved settings, lays them
 * out and starts the fade-in. The OK button either leaves the dialog open with an error hint, or
 * records the operator, binds the UDP link, saves the choices and accepts. The exit button and the
 * title bar's close run a closing animation whose end leaves the event loop. A link problem does
 * not stop the login: its text is kept for showLinkNotice() to show over another window.
 */
#include "mlogindialog.h"

#include "cusermanage.h"
#include "fhelper.h"
#include "mscreengroupmanage.h"
#include "passwordcipher.h"
#include "appconfigfile.h"
#include "titlebar.h"
#include "udpcommunication.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

qint64 MLoginDialog::currentUserId = -1;

namespace {

// The qproperty entry sets QLabel's own alignment property from the style sheet, so makeLabel()
// needs no setAlignment() call.
const char LabelStyle[] =
    "QLabel{color: #FFFFFF; font: 18px; font-weight: bold; qproperty-alignment:'AlignRight | AlignVCenter';}";

// Gives the row labels one fixed size, so the edits beside them line up whatever the text's
// length.
QLabel *makeLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // The English texts are longer than the Chinese ones at this bold 18 px.
    label->setFixedSize(FHelper::nLanguage == 1 ? 125 : 100, 23);
    label->setStyleSheet(QString::fromLatin1(LabelStyle));
    return label;
}

} // namespace

// The order matters: loadLoginConfig() writes into widgets that initUi() creates, and initLayout()
// places those same widgets. The fade-in starts last, once the form is filled and connected.
MLoginDialog::MLoginDialog(QWidget *parent)
    : FBaseDialog(parent)
{
    m_sizeMode = FreeSize;
    m_size = QSize(450, 300);
    resize(m_size);
    setObjectName(QStringLiteral("MLoginDialog"));
    setWindowTitle(tr("登录客户端"));
    // Top-most only while it fades in; endTopMost() clears it again.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    initTitleBar(35, QStringLiteral("FBaseDialogTitle"), tr("登录客户端"), 16, true);

    initUi();
    loadLoginConfig();

    MScreenGroupManage::getInstance()->initializeDatabase();

    initLayout();

    // Both ways of leaving end in closeAnimation(): the title bar directly, the exit button
    // through LoginCancelBut_clicked().
    connect(m_titleBar, &TitleBar::send_close, this, &MLoginDialog::closeAnimation);
    connect(m_okButton, &QPushButton::clicked, this, &MLoginDialog::LoginOkBut_clicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &MLoginDialog::LoginCancelBut_clicked);

    showAnimation();
}

MLoginDialog::~MLoginDialog() = default;

// Only creates and configures the widgets, as children of m_centerWidget; they have no position
// until initLayout() runs.
void MLoginDialog::initUi()
{
    m_centerWidget = new QWidget(this);
    m_centerWidget->setObjectName(QStringLiteral("LoginDialogCenterWidget"));

    m_ipLabel = makeLabel(tr("IP: "), m_centerWidget);
    m_accountLabel = makeLabel(tr("用户名: "), m_centerWidget);
    m_passwordLabel = makeLabel(tr("密码: "), m_centerWidget);

    m_ipComboBox = new QComboBox(m_centerWidget);
    // Not editable, so currentText() is one of the listed local addresses, or empty when the list
    // is empty. linkNoticeText() has a text of its own for the empty case.
    m_ipComboBox->setEditable(false);
    m_ipComboBox->setFixedSize(300, 32);
    // QStyledItemDelegate lets the rows of the drop-down list follow the style sheet's item rules.
    m_ipComboBox->setItemDelegate(new QStyledItemDelegate(m_ipComboBox));
    m_ipComboBox->addItems(FHelper::GetLocalIpList());

    m_accountEdit = new QLineEdit(m_centerWidget);
    m_accountEdit->setPlaceholderText(tr("请输入账号"));
    m_accountEdit->setMinimumWidth(200);
    m_accountEdit->setFixedHeight(32);

    m_passwordEdit = new QLineEdit(m_centerWidget);
    m_passwordEdit->setPlaceholderText(tr("请输入密码"));
    m_passwordEdit->setMinimumWidth(200);
    m_passwordEdit->setFixedHeight(32);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    // The validator matches the whole text, so a space cannot be typed. That leaves a single space
    // free to stand for "no password" in LoginOkBut_clicked().
    m_passwordEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^ ]+$")), m_passwordEdit));
    // The style sheet's text colour would be the hints' too: keep them dimmer than
    // what the operator types (set after the sheet has polished the edits).
    for (QLineEdit *edit : {m_accountEdit, m_passwordEdit}) {
        edit->ensurePolished();
        QPalette palette = edit->palette();
        palette.setColor(QPalette::PlaceholderText, QColor(0x8F, 0xA3, 0xBF));
        edit->setPalette(palette);
    }

    m_okButton = new QPushButton(tr("确定"), m_centerWidget);
    m_okButton->setMinimumWidth(80);
    m_okButton->setFixedHeight(30);
    m_cancelButton = new QPushButton(tr("退出"), m_centerWidget);
    m_cancelButton->setMinimumWidth(80);
    m_cancelButton->setFixedHeight(30);

    m_rememberCheckBox = new QCheckBox(tr("记住用户名和密码"), m_centerWidget);
    m_rememberCheckBox->setObjectName(QStringLiteral("RememberCheckBox"));
    QFont font = m_rememberCheckBox->font();
    font.setWeight(75);
    font.setPixelSize(16);
    m_rememberCheckBox->setFont(font);
    m_rememberCheckBox->setFixedHeight(20);
}

void MLoginDialog::initLayout()
{
    // The grid and the two rows are created without a parent; centerLayout takes ownership of them
    // in addLayout().
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(30);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_ipLabel, 0, 0);
    grid->addWidget(m_ipComboBox, 0, 1);
    grid->addWidget(m_accountLabel, 1, 0);
    grid->addWidget(m_accountEdit, 1, 1);
    grid->addWidget(m_passwordLabel, 2, 0);
    grid->addWidget(m_passwordEdit, 2, 1);

    auto *rememberRow = new QHBoxLayout;
    rememberRow->setContentsMargins(0, 10, 0, 0);
    rememberRow->addStretch();
    rememberRow->addWidget(m_rememberCheckBox);
    rememberRow->addStretch();

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addStretch();
    buttonRow->addWidget(m_okButton);
    buttonRow->addSpacing(48);
    buttonRow->addWidget(m_cancelButton);
    buttonRow->addStretch();

    auto *centerLayout = new QVBoxLayout(m_centerWidget);
    centerLayout->setSpacing(20);
    centerLayout->setContentsMargins(0, 0, 0, 0);
    centerLayout->addLayout(grid);
    centerLayout->addLayout(rememberRow);
    centerLayout->addLayout(buttonRow);

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(20, 60, 30, 20);
    mainLayout->addWidget(m_centerWidget);
}

// Restores the address whether or not the box was ticked, but the account and password only when
// it was. It can run before any login because it uses the saved user id, not currentUserId.
void MLoginDialog::loadLoginConfig()
{
    const AppConfigFile::Login login = AppConfigFile::readLogin();
    const qint64 userId = login.userId;
    const bool remember = login.rememberPassword;
    const QString &localIp = login.localIp;

    // A saved address that this machine no longer has gives index -1, and the combo box then keeps
    // its current entry.
    const int index = m_ipComboBox->findText(localIp, Qt::MatchExactly);
    if (!localIp.isEmpty() && index >= 0)
        m_ipComboBox->setCurrentIndex(index);

    m_rememberCheckBox->setChecked(remember);
    if (!remember)
        return;

    const User_Info user = CUserManage::getInstance()->getUserById(userId);
    m_accountEdit->setText(QString::fromUtf8(user.sUserName));
    QString password;
    const QString stored = QString::fromLatin1(user.sPassWord);
    // The field stays empty when the account has no stored password or the key cannot be read; the
    // operator then has to type it.
    if (!stored.isEmpty()) {
        const QString key = AccountKey::read();
        if (!key.isEmpty()) {
            PasswordCipher cipher;
            cipher.reset();
            password = cipher.decrypt(stored, key).trimmed();
        }
    }
    m_passwordEdit->setText(password);
}

// Takes the user from currentUserId, so it must run after a login has set it. The id is written
// even with the box unticked; loadLoginConfig() then ignores it because the remember flag is
// false.
void MLoginDialog::saveLoginConfig()
{
    const User_Info user = CUserManage::getInstance()->getUserById(currentUserId);
    AppConfigFile::Login login;
    login.userId = user.nUserId;
    login.localIp = m_ipComboBox->currentText();
    login.rememberPassword = m_rememberCheckBox->isChecked();
    AppConfigFile::writeLogin(login);
}

// Checks the account name, the key and then the password; each failure shows a hint and returns
// with the dialog still open. Nothing shared is changed until all three have passed.
void MLoginDialog::LoginOkBut_clicked()
{
    qDebug() << "MLoginDialog::LoginOkBut_clicked---" << QStringLiteral("确定");

    const QString account = m_accountEdit->text().trimmed();
    if (account.isEmpty()) {
        FHelper::HintMessage(this, tr("帐号不能为空！"), FHelper::ErrorNotice);
        m_accountEdit->setFocus();
        return;
    }
    m_accountEdit->clearFocus();
    m_passwordEdit->clearFocus();

    // Surrounding spaces are dropped first, so both an empty field and one holding only spaces
    // become the single space that is enciphered below.
    QString password = m_passwordEdit->text().trimmed();
    if (password.isEmpty())
        password = QStringLiteral(" ");

    // Without the installation's key no stored password can match; refuse rather
    // than compare against a cipher made with an empty key.
    const QString key = AccountKey::read();
    if (key.isEmpty()) {
        password.fill(QLatin1Char(' '));
        qWarning() << "MLoginDialog::LoginOkBut_clicked---the account key is missing or unreadable:"
                   << AccountKey::filePath();
        m_passwordEdit->setFocus();
        // Not a wrong password: no password can be checked on this installation.
        FHelper::HintMessage(this, tr("本机账号密钥缺失，无法登录！"), FHelper::ErrorNotice);
        return;
    }
    QString enciphered;
    {
        PasswordCipher cipher;
        cipher.reset();
        enciphered = cipher.encrypt(password, key);
    }
    password.fill(QLatin1Char(' '));

    const User_Info user = CUserManage::getInstance()->findUserByName(account);
    const QString stored = QString::fromLatin1(user.sPassWord);
    // The stored password is not deciphered: the typed one is enciphered with the same key and the
    // two texts are compared, so equal input has to give equal cipher text. The isEmpty() test is
    // needed because an empty result would otherwise equal the empty stored password of an account
    // that has none. An unknown account and a wrong password get the same hint.
    if (enciphered.isEmpty() || user.nUserId == -1 || enciphered != stored) {
        qDebug() << "MLoginDialog::LoginOkBut_clicked---login refused for" << account;
        m_passwordEdit->setFocus();
        FHelper::HintMessage(this, tr("账号或者密码错误！"), FHelper::ErrorNotice);
        return;
    }

    // Has to come before saveLoginConfig(), which looks the user up by this id.
    currentUserId = user.nUserId;
    CUserManage::getInstance()->setLoggedInUser(user);
    const QString localIp = m_ipComboBox->currentText();
    FHelper::inputIpComboBoxCurText = localIp;
    FHelper::outputIpComboBoxCurText = localIp;
    UdpCommunication *link = UdpCommunication::getInstance();
    link->udpBind(localIp);
    // Read right after udpBind(), so it describes this attempt. A failed bind only leaves a text
    // here, and the login goes on.
    m_linkNotice = linkNoticeText(localIp, link->bindState());
    saveLoginConfig();
    qDebug() << "MLoginDialog::LoginOkBut_clicked---logged in:" << account << "id" << currentUserId << "local address"
             << localIp;
    // Comes last, so the link, the notice and the saved settings are in place when the caller sees
    // the dialog accepted.
    accept();
}

// Static and free of side effects: the text depends only on the two arguments. The address fills
// %1 and the port %2.
QString MLoginDialog::linkNoticeText(const QString &localIp, int bindState)
{
    switch (bindState) {
    case UdpCommunication::BindFailed:
        if (localIp.isEmpty())
            return tr("没有可用的本机IP地址，无法与设备通信！");
        return tr("本机地址 %1 绑定UDP端口 %2 失败，无法与设备通信！").arg(localIp).arg(Protocol::kLinkPort);
    case UdpCommunication::PortShared:
        return tr("本机地址 %1 的UDP端口 %2 已被其他程序占用，设备的回复可能发给它！")
            .arg(localIp)
            .arg(Protocol::kLinkPort);
    // An empty string means there is nothing to report, and showLinkNotice() tests for exactly
    // that.
    default:
        return QString();
    }
}

void MLoginDialog::showLinkNotice(QWidget *window, int delayMs) const
{
    if (m_linkNotice.isEmpty() || !window)
        return;
    const QString text = m_linkNotice;
    // The text is captured by value, so the dialog may be destroyed before the delay ends. With
    // window as the timer's context object, the call is dropped if window is destroyed first.
    QTimer::singleShot(delayMs, window, [window, text] { FHelper::HintMessage(window, text, FHelper::ErrorNotice); });
}

void MLoginDialog::LoginCancelBut_clicked()
{
    qDebug() << "MLoginDialog::LoginCancelBut_clicked---" << QStringLiteral("取消");
    closeAnimation();
}

// Runs when the closing animation has finished. It leaves the event loop without calling accept(),
// so the dialog's result does not become Accepted.
void MLoginDialog::CloseMLoginDialog()
{
    QCoreApplication::exit(0);
}

void MLoginDialog::showAnimation()
{
    qDebug() << "MLoginDialog::showAnimation---login shown";
    auto *group = new QParallelAnimationGroup(this);
    // closeAnimation() finds a running fade-in by this name among the direct children, so the two
    // strings must stay equal. The group deletes itself when it stops, after which the search
    // finds nothing.
    group->setObjectName(QStringLiteral("LoginShowAnimation"));
    auto *fade = new QPropertyAnimation(this, "windowOpacity", group);
    fade->setDuration(800);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::OutQuart);
    group->addAnimation(fade);
    connect(group, &QParallelAnimationGroup::finished, this, &MLoginDialog::endTopMost);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void MLoginDialog::endTopMost()
{
    // Changed on the native window only: QWidget::setWindowFlags would hide the
    // dialog, and hiding a dialog ends its modal run.
    overrideWindowFlags(windowFlags() & ~Qt::WindowStaysOnTopHint);
    // overrideWindowFlags() only updates the flags QWidget keeps; this changes the window on
    // screen. The handle is null while no native window exists.
    if (QWindow *window = windowHandle())
        window->setFlags(window->flags() & ~Qt::WindowStaysOnTopHint);
}

void MLoginDialog::closeAnimation()
{
    // A second request during the 400 ms animation is ignored, so only one animation runs and the
    // exit is asked for once.
    if (m_closing)
        return;
    m_closing = true;
    // A close during the fade-in: the fade-in must not fight the fade-out.
    if (auto *showing = findChild<QParallelAnimationGroup *>(QStringLiteral("LoginShowAnimation"),
                                                             Qt::FindDirectChildrenOnly))
        showing->stop();

    auto *group = new QParallelAnimationGroup(this);
    const QRect from = geometry();
    auto *fold = new QPropertyAnimation(this, "geometry", group);
    fold->setDuration(400);
    fold->setStartValue(from);
    // The end rectangle is a line at the middle of the window: with y 200 and height 300 it has y
    // 350 and height 0, so top and bottom edges move towards each other.
    fold->setEndValue(QRect(from.x(), from.y() + from.height() / 2, from.width(), 0));
    fold->setEasingCurve(QEasingCurve::Linear);
    auto *fade = new QPropertyAnimation(this, "windowOpacity", group);
    fade->setDuration(400);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setEasingCurve(QEasingCurve::Linear);
    group->addAnimation(fold);
    group->addAnimation(fade);
    // The program is left only when fold and fade have both ended, otherwise the animation would
    // be cut off.
    connect(group, &QParallelAnimationGroup::finished, this, &MLoginDialog::CloseMLoginDialog);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}
