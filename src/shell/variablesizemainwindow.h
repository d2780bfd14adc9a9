#ifndef VARIABLESIZEMAINWINDOW_H
#define VARIABLESIZEMAINWINDOW_H

#include <QMainWindow>

// Frameless main window that the operator resizes by its left (3 px), right and
// bottom (10 px) edges, and that minimises itself while the computer sleeps.
class VariableSizeMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    enum Region {
        BottomEdge = 0,
        LeftEdge = 1,
        RightEdge = 2,
        BottomLeftCorner = 3,
        BottomRightCorner = 4,
        NoRegion = 5
    };

    explicit VariableSizeMainWindow(QWidget *parent = nullptr);
    ~VariableSizeMainWindow() override;

    // Region code of a point in window coordinates.
    int regionAt(const QPoint &pos) const;
    int region() const { return m_region; }

public slots:
    // logind's PrepareForSleep: true before sleeping (minimise), false on resume (show normally).
    void onPrepareForSleep(bool sleeping);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void updateRegion(const QPoint &pos);
    QRect availableArea() const;

    double m_borderWidth = 10.0;
    bool m_pressed = false;
    int m_region = NoRegion;
};

#endif // VARIABLESIZEMAINWINDOW_H
