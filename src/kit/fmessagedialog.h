#ifndef FMESSAGEDIALOG_H
#define FMESSAGEDIALOG_H

#include "fbasedialog.h"

class QLabel;
class QPushButton;

// Modal message box with an icon per message type; fades in when built and out
// when a button closes it.
class FMessageDialog : public FBaseDialog
{
    Q_OBJECT
public:
    enum MsgType { Success = 0, Error = 1, Information = 2, Warning = 3, Question = 4 };

    explicit FMessageDialog(QWidget *parent = nullptr);
    ~FMessageDialog() override;

    void setMessage(int type, const QString &title, const QString &text);

    QPushButton *okButton() const { return m_okBtn; }
    QPushButton *cancelButton() const { return m_cancelBtn; }
    QLabel *messageLabel() const { return m_messageLabel; }
    QLabel *iconLabel() const { return m_iconLabel; }

public slots:
    void on_Ok();
    void closeAnimation();

private:
    QPushButton *m_okBtn = nullptr;
    QPushButton *m_cancelBtn = nullptr;
    QLabel *m_messageLabel = nullptr;
    QLabel *m_iconLabel = nullptr;
    bool m_closing = false;
};

#endif // FMESSAGEDIALOG_H
