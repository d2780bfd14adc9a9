#ifndef MSUBTITLEDIALOG_H
#define MSUBTITLEDIALOG_H

#include "fbasedialog.h"
#include "wallrecords.h"

#include <QColor>
#include <QColorDialog>
#include <QFont>
#include <QPointer>
#include <QStringList>

class CScreenWidget;

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTextEdit;

// Edits the scrolling subtitle of a wall and sends it to the wall's output nodes
// as "SubtitleOsd" commands (port 41234); a switch turns it off and on again.
// Opened from a screen item's menu entry "上传字幕" on the stack of its handler:
//     MSubTitleDialog dialog(nullptr);
//     dialog.setCScreenWidget(this);
//     dialog.exec();
// The group's subtitle record is only read: the dialog works on its own copy.
class MSubTitleDialog : public FBaseDialog
{
    Q_OBJECT
public:
    explicit MSubTitleDialog(QWidget *parent = nullptr);
    ~MSubTitleDialog() override;

    // The screen the dialog was opened from; its wall receives the subtitle. Sets
    // the ranges of the position fields from the wall width and screen height.
    void setScreenConf(const SCREEN_CONF &screen);
    // The same from a screen item of the live wall view (not owned); a send takes
    // the item's record as it is at that moment.
    void setCScreenWidget(CScreenWidget *screen);
    bool hasScreen() const { return bHasScreen; }

    // The command text of both passes: %4 is height (0 switches the subtitle off).
    // Text fields cannot change the command's fields (see WallCommands::freeText).
    static QString buildSubtitleCommand(int wallId, int x, int y, int height, bool transparent,
                                        const QString &background, int scrollTime, int scrollMode, const QString &text,
                                        const QString &textColor, int fontSize);
    // Addresses of the second pass: the first C entries of allBindIpList, C being the
    // number after the first "x" of layout; the screen's own address when that list
    // is empty. Empty and "-1" entries are left out.
    static QStringList secondPassAddresses(const SCREEN_CONF &screen);
    // Addresses of the first pass and the switch: bindIpList without empty and "-1".
    static QStringList firstPassAddresses(const SCREEN_CONF &screen);
    // "#" and the ARGB value in lower-case hex: opaque blue is "#ff0000ff".
    static QString argbText(const QColor &color);

    QFont subtitleFont;
    SUBTITLE_CONF subtitleConf;
    int nGroupIndex = 1;
    int nHTotalPixel = 1920;
    int nVTotalPixel = 1080;

    // The form.
    QTextEdit *contentEdit = nullptr;
    QLineEdit *fontEdit = nullptr;
    QPushButton *fontSelectBtn = nullptr;
    QLineEdit *textColorEdit = nullptr;
    QPushButton *textColorBtn = nullptr;
    QLineEdit *backgroundColorEdit = nullptr;
    QPushButton *backgroundColorBtn = nullptr;
    QCheckBox *transparencyBox = nullptr;
    QSpinBox *xSpin = nullptr;
    QSpinBox *ySpin = nullptr;
    QSpinBox *heightSpin = nullptr;
    QComboBox *comboBox = nullptr;
    QSlider *horizontalSlider = nullptr;
    QLabel *speedValueLabel = nullptr;
    QPushButton *subtitlecloseBtn = nullptr;
    QPushButton *sendSubTitleBtn = nullptr;
    QPushButton *cancleBtn = nullptr;

public slots:
    void onFontSelectClick();
    void onTextColorClick();
    void onBackGroundClick();
    void onSendSubTitle();
    void onSpeedChanged(int value);
    void changeBackGroundColor();
    void textChanged();
    void onSubtitlecloseBtnclicked();
    void onHeightSpinValueChanged(int value);

protected:
    void closeEvent(QCloseEvent *event) override;
    // Choosers and notices behind small functions, so tests never meet a native dialog.
    virtual bool chooseFont(QFont *font);
    virtual QColor chooseColor(const QColor &initial, const QString &title, QColorDialog::ColorDialogOptions options);
    virtual void showNotice(const QString &text, int kind);

private:
    void buildForm();
    void updateSubtitleFields();
    void setRangeTip(QSpinBox *box);
    // Sends text to every address; returns how many datagrams left.
    static int sendTo(const QStringList &addresses, const QString &text);

    // The screen's record at this moment: the item's while it exists.
    SCREEN_CONF currentScreenConf() const;

    SCREEN_CONF screenConf;
    bool bHasScreen = false;
    QPointer<CScreenWidget> screenWidget;
};

#endif // MSUBTITLEDIALOG_H
