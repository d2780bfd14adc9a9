#ifndef TITLEBAR_H
#define TITLEBAR_H

#include <QFrame>
#include <QRect>

class QLabel;
class QPushButton;

// Drawn title bar of the main window and of every dialog: icon, title, minimise,
// maximise and close buttons, dragging the controlled window and, when resizable,
// resizing it from the top, left and right bands of the bar.
class TitleBar : public QFrame
{
    Q_OBJECT
public:
    // Region codes under the pointer.
    enum Region { TopEdge = 0, LeftEdge = 1, RightEdge = 2, TopLeftCorner = 3, TopRightCorner = 4, NoRegion = 5 };

    TitleBar(QWidget *parent, int height);
    ~TitleBar() override;

    void setTitleIcon(const QString &path);
    void setTitleContent(const QString &text, int pixelSize, bool bold);
    void setBackgroundColor(int r, int g, int b);
    void hideTitleIcon();
    // 0 maximise, 1 minimise, 2 close, 3 minimise and maximise, 4 all three are removed.
    void setButtonType(int type);
    void setCloseButtonOnly();
    void enableDoubleClickMaximize();
    void setResizable(bool resizable);

    QPushButton *maximizeButton() const { return m_maxBtn; }
    QPushButton *minimizeButton() const { return m_minBtn; }
    QPushButton *closeButton() const { return m_closeBtn; }
    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    int region() const { return m_region; }

signals:
    void send_close();

public slots:
    void showMax();
    void showMin();
    void showClose();
    void ModifyTitleBarTip();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateRegion(const QPoint &pos);
    QRect availableArea() const;
    bool windowFillsAvailableArea() const;

    QPushButton *m_maxBtn = nullptr;
    QPushButton *m_minBtn = nullptr;
    QPushButton *m_closeBtn = nullptr;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QWidget *m_window = nullptr;
    QPoint m_dragOffset;
    int m_height = 0;
    bool m_doubleClickMaximize = false;
    QRect m_savedGeometry; // null until the first maximise
    bool m_resizable = false;
    bool m_maximized = false;
    bool m_pressed = false;
    int m_region = NoRegion;
};

#endif // TITLEBAR_H
