#ifndef MSENCESAVEDIALOG_H
#define MSENCESAVEDIALOG_H

#include "fbasedialog.h"
#include "guard.h"

#include <QPointer>

class MSenceListWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPropertyAnimation;
class QPushButton;

// Saves the current wall's windows as a scene on its decoder: the operator picks a
// number 1..128 and a name; the scene is recorded in the scene model, photographed
// and shown as a tile of the home page's scene list. Built by the scene list's save
// button without a parent, handed the list (setSceneList) and run modally.
class MSenceSaveDialog : public FBaseDialog
{
    Q_OBJECT
public:
    explicit MSenceSaveDialog(QWidget *parent = nullptr);
    ~MSenceSaveDialog() override;

    // The scene list the dialog saves into, and whose wall view's windows it saves.
    void setSceneList(MSenceListWidget *list);

    // Smallest scene number the scene model does not use; 1 when all are used.
    static int firstFreeSceneNumber();

    QLineEdit *nameEdit() const { return m_pNameEdit; }
    QComboBox *indexBox() const { return m_pIndexBox; }
    QPushButton *okButton() const { return m_pOkBtn; }
    QPushButton *cancelButton() const { return m_pCancelBtn; }

public slots:
    void onSaveSenceClick();
    void onIdChanged(int index);
    void closeAnimation();

private:
    void init();

    QLabel *m_pNameLabel = nullptr;
    QLabel *m_pIndexLabel = nullptr;
    QLineEdit *m_pNameEdit = nullptr;
    QComboBox *m_pIndexBox = nullptr;
    QPushButton *m_pOkBtn = nullptr;
    QPushButton *m_pCancelBtn = nullptr;
    QPointer<QPropertyAnimation> m_fadeIn;
    // Guarded: the home page (and its list) may go during the save's pauses.
    QPointer<MSenceListWidget> m_sceneList;
    bool m_closing = false;
    // A save is running (its overwrite question and snapshot pump events).
    Guard m_saving;
};

#endif // MSENCESAVEDIALOG_H
