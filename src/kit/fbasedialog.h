#ifndef FBASEDIALOG_H
#define FBASEDIALOG_H

#include <QDialog>
#include <QSize>

class TitleBar;

// Path of the application icon, relative to the working directory.
const char *getAppIconPath();

// Base of every dialog: frameless, with the application's title bar, centred on
// the primary screen's available area at every show.
class FBaseDialog : public QDialog
{
    Q_OBJECT
public:
    // Size modes of m_sizeMode.
    enum SizeMode { FixedSize = 0, FreeSize = 1, MinimumSize = 2 };

    explicit FBaseDialog(QWidget *parent = nullptr);
    ~FBaseDialog() override;

    void initTitleBar(int height, const QString &objectName, const QString &title, int titlePixelSize, bool titleBold);
    // The same; the second number is not used (kept for callers that pass one).
    void initTitleBar(int height, int unused, const QString &objectName, const QString &title, int titlePixelSize,
                      bool titleBold);
    void setTitle(const QString &title);

    TitleBar *m_titleBar = nullptr;
    QSize m_size;
    int m_sizeMode = FixedSize;
    QSize m_minimumSize;

protected:
    void showEvent(QShowEvent *event) override;
};

#endif // FBASEDIALOG_H
