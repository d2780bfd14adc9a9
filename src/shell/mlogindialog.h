#ifndef MLOGINDIALOG_H
#define MLOGINDIALOG_H

#include "fbasedialog.h"

#include <QtGlobal>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Admits an operator before the main window exists: the operator picks the local
// IPv4 address the client talks to the devices through, enters an account and
// password, and may have them filled in at the next start. A successful login
// binds the UDP link to that address and accepts the dialog; ending the dialog
// any other way ends the program (exit code 0).
//
// Building the dialog opens the wall model's database. Only the account id, never
// a password, goes into the settings of AppConfigFile; a remembered password is read
// back from the account file.
class MLoginDialog : public FBaseDialog
{
    Q_OBJECT
public:
    explicit MLoginDialog(QWidget *parent = nullptr);
    ~MLoginDialog() override;

    // Id of the operator admitted at login; -1 until a login succeeds.
    static qint64 currentUserId;

    void loadLoginConfig();
    void saveLoginConfig();

    // What the operator is told after a login whose link could not be bound, or is
    // bound while another program holds its port on the chosen address; empty when
    // the link stands alone.
    QString linkNotice() const { return m_linkNotice; }
    static QString linkNoticeText(const QString &localIp, int bindState);
    // Shows that notice (red) over window after delayMs; nothing when there is none.
    // The login itself is too narrow for it and is gone once accepted.
    void showLinkNotice(QWidget *window, int delayMs) const;

    // Fade-in (top-most while it runs) and fold-and-fade close.
    void showAnimation();
    void closeAnimation();

    QComboBox *ipComboBox() const { return m_ipComboBox; }
    QLineEdit *accountEdit() const { return m_accountEdit; }
    QLineEdit *passwordEdit() const { return m_passwordEdit; }
    QCheckBox *rememberCheckBox() const { return m_rememberCheckBox; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

public slots:
    void LoginOkBut_clicked();
    void LoginCancelBut_clicked();
    void CloseMLoginDialog();

private:
    void initUi();
    void initLayout();
    void endTopMost();

    QWidget *m_centerWidget = nullptr;
    QLabel *m_ipLabel = nullptr;
    QLabel *m_accountLabel = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QComboBox *m_ipComboBox = nullptr;
    QLineEdit *m_accountEdit = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QCheckBox *m_rememberCheckBox = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_closing = false;
    QString m_linkNotice;
};

#endif // MLOGINDIALOG_H
