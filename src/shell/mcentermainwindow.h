#ifndef MCENTERMAINWINDOW_H
#define MCENTERMAINWINDOW_H

#include <QWidget>

class QStackedWidget;

// The page host of the main window: home page 0, input configuration 1, output
// configuration 2 and screen-group management 3, one shown at a time; it also
// takes the scene snapshots of the live wall view.
class MCenterMainWindow : public QWidget
{
    Q_OBJECT
public:
    static MCenterMainWindow *getInstance();
    // Tests: deletes the instance; the next getInstance() builds a fresh one.
    static void resetInstance();
    ~MCenterMainWindow() override;

    QStackedWidget *stackedWidget() const { return m_pStackedWidget; }
    // Writes "data/snaps/<id>.jpg" of the wall view after a pause of delayMs handling
    // events; nothing while the host is hidden or its window minimised.
    void snap(int id, int delayMs);
    // Whether the preview players started and the home page's tiles were handed out.
    bool previewsStarted() const { return m_bPreviewsStarted; }

public slots:
    // Shows page index (when the logged-in account may open it); page 3 searches
    // for output nodes each time.
    void getChangeIndex(int index);

private:
    explicit MCenterMainWindow(QWidget *parent = nullptr);
    void startPreviews();

    static MCenterMainWindow *s_instance;
    QStackedWidget *m_pStackedWidget = nullptr;
    bool m_bPreviewsStarted = false;
};

#endif // MCENTERMAINWINDOW_H
