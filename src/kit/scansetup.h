#ifndef SCANSETUP_H
#define SCANSETUP_H

#include "fbasedialog.h"

#include <QPointer>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPropertyAnimation;
class QPushButton;

// Small modal dialog with three jobs chosen by its mode:
//   0        scan settings of a node page side (local address and scan mode);
//   1, 2, 7  yes/no confirmation with a message;
//   3, 4     entry of a name (add, rename), its length limited by the title.
// The caller builds it without a parent, calls setType, sets it up, runs exec and then
// reads bAccepted (and the name field). Mode 0 writes the side's values of FHelper itself.
class scanSetup : public FBaseDialog
{
    Q_OBJECT
public:
    // The modes of setType, by the job the callers give them.
    enum Mode {
        ScanSettings = 0,
        ConfirmDefaults = 1,
        ConfirmReboot = 2,
        AddGroupName = 3,    // prompt "分组名称:"
        Rename = 4,          // prompt "请输入名称:"
        ConfirmSettings = 7, // an empty message keeps the label's text
    };

    explicit scanSetup(QWidget *parent = nullptr);
    ~scanSetup() override;

    void setType(int mode, const QString &title);
    // Modes 1 and 2 show text; mode 7 too, but an empty text leaves the label as it is.
    void setMessage(const QString &text);
    // 1 checks "正常扫描", 2 "跨网络扫描", anything else neither (mode 0 only).
    void setScanMode(int scanMode);

    // Runs a confirmation (mode 1, 2 or 7) with title and message; true when confirmed.
    static bool confirm(int mode, const QString &title, const QString &message);
    // Runs a name entry (mode 3 or 4) pre-filled with preset; true when the operator
    // confirmed, with the trimmed name in *name.
    static bool askName(int mode, const QString &title, const QString &preset, QString *name);

    // Name length limit the dialog sets for a title; -1 for titles without one.
    static int nameLimitForTitle(const QString &title);

    int mode() const { return m_nMode; }
    QString title() const { return m_strTitle; }

    // True once the operator confirmed (or, in modes 3 and 4, gave a name that was taken).
    bool bAccepted = false;
    // Mode 0: "inSetting" or "outSetting", the side whose values the dialog stores.
    QString m_strSettingMode;
    // Modes 3 and 4: the name field; the caller pre-fills it and reads it after the run.
    QLineEdit *m_pNameEdit = nullptr;

    // Widgets of the mode built (null when the mode has none).
    QComboBox *ipComboBox() const { return m_pIpComboBox; }
    QCheckBox *normalScanBox() const { return m_pNormalScanBox; }
    QCheckBox *crossScanBox() const { return m_pCrossScanBox; }
    QLabel *messageLabel() const { return m_pMessageLabel; }
    QLabel *promptLabel() const { return m_pPromptLabel; }
    QPushButton *okButton() const { return m_pOkBut; }
    QPushButton *cancelButton() const { return m_pCancelBut; }

public slots:
    void okButClicked();
    void cancelButClicked();
    void nextSteplButClicked();

private:
    void buildScanSettings();
    void buildConfirmation();
    void buildNameEntry();
    void fadeOutAndClose();

    int m_nMode = -1;
    QString m_strTitle;
    QComboBox *m_pIpComboBox = nullptr;
    QCheckBox *m_pNormalScanBox = nullptr;
    QCheckBox *m_pCrossScanBox = nullptr;
    QButtonGroup *m_pScanGroup = nullptr;
    QLabel *m_pMessageLabel = nullptr;
    QLabel *m_pPromptLabel = nullptr;
    QPushButton *m_pOkBut = nullptr;
    QPushButton *m_pCancelBut = nullptr;
    QPointer<QPropertyAnimation> m_fadeIn;
    bool m_closing = false;
};

#endif // SCANSETUP_H
