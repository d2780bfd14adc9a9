#ifndef BROADCASTINGWINDOW_H
#define BROADCASTINGWINDOW_H

#include "fbasedialog.h"
#include "guard.h"
#include "wallrecords.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

class MSenceListWidget;
class QLabel;
class QPropertyAnimation;
class QPushButton;
class QSpinBox;
class QTableWidget;

// One dialog, three jobs chosen by setMode:
//   3  the scene tour of the current wall: which scenes its decoder calls in turn and
//      how long each stays; started and stopped on the decoder, kept in
//      the scene tour file (ScenePollFile);
//   5  yes/no confirmation;
//   7  yes/no confirmation whose message is only replaced by a non-empty text.
// The caller builds it on its stack without a parent, calls setMode (and setMessage),
// runs exec() and then reads bAccepted. The scene list opening the tour hands
// itself over first (setSceneList): the tour asks the wall for its scene names
// through it.
class BroadcastingWindow : public FBaseDialog
{
    Q_OBJECT
public:
    // The modes of setMode.
    enum Mode {
        SceneTour = 3,
        Confirm = 5,
        ConfirmKeepingText = 7, // an empty message keeps the label's text
    };

    explicit BroadcastingWindow(QWidget *parent = nullptr);
    ~BroadcastingWindow() override;

    // Before setMode(3): the list the tour is opened from; without one the tour is
    // filled from the scene model as it stands.
    void setSceneList(MSenceListWidget *list);
    void setMode(int mode, const QString &title);
    void setMessage(const QString &text);
    // Runs a yes/no box (mode 5 or 7) with title and message; true when confirmed.
    static bool ask(int mode, const QString &title, const QString &message);

    // Mode 3 table: the look of the table once the labels fit the column count; rows
    // whose text count fits; one cell.
    void setTableHeader(int rows, int columns, const QStringList &labels);
    void addTableRow(const QStringList &texts, bool checkable);
    void setTableItem(int row, int column, const QString &text, bool checkable);

    // The scene tour file's owner (ScenePollFile) packs and writes it.
    static QString packSenceData(const QList<SENCE_CONF> &scenes);
    static bool saveSencePollConfig();

    int m_nMode = -1;
    QString m_strTitle;
    // True after "确定"; false after "取消", the title bar's close, or before either.
    bool bAccepted = false;

    // Widgets of the mode built (null when the mode has none).
    QTableWidget *tableWidget() const { return m_pTable; }
    QSpinBox *intervalSpinBox() const { return m_pIntervalBox; }
    QLabel *messageLabel() const { return m_pMessageLabel; }
    QPushButton *okButton() const { return m_pOkBut; }
    QPushButton *cancelButton() const { return m_pCancelBut; }
    // Mode 3 buttons by object name ("moveUpBut", "startPollBut", ...).
    QPushButton *planButton(const QString &objectName) const;

public slots:
    void okButClicked();
    void cancelButClicked();
    void closeAnimation();
    void onPlanPollClick();

private:
    void initData();
    void initLayout();
    void initConnect();
    void fillPlanTable();
    void moveRow(bool up);
    // Copies row from into the (empty) row to and makes its first cell current.
    void copyRow(int from, int to);
    QList<int> checkedRows() const;
    void setPlan(int group);
    void startPlan(int group);
    void stopPlan(int group);

    QTableWidget *m_pTable = nullptr;
    QSpinBox *m_pIntervalBox = nullptr;
    QLabel *m_pIntervalLabel = nullptr;
    QLabel *m_pMessageLabel = nullptr;
    QPushButton *m_pOkBut = nullptr;
    QPushButton *m_pCancelBut = nullptr;
    QList<QPushButton *> m_planButtons;
    QPointer<QPropertyAnimation> m_fadeIn;
    // Guarded: the home page (and its list) may go during the filling's pause.
    QPointer<MSenceListWidget> m_sceneList;
    bool m_closing = false;
    // A mode-3 button handler is running (its notices and sends pump no events, but
    // the filling's pause does).
    Guard m_busy;
};

#endif // BROADCASTINGWINDOW_H
