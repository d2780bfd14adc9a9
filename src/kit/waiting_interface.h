#ifndef WAITING_INTERFACE_H
#define WAITING_INTERFACE_H

#include <QDialog>

class QLabel;
class QMovie;
class QVBoxLayout;

// Path of the busy animation: the file beside the program when present, else the built-in copy.
QString busyAnimationPath();

// Borderless semi-transparent busy overlay with an animated picture; the owner
// places, shows, closes and deletes it.
class Waiting_Interface : public QDialog
{
    Q_OBJECT
public:
    explicit Waiting_Interface(QWidget *parent = nullptr);
    ~Waiting_Interface() override;

    QMovie *movie() const { return m_movie; }
    QLabel *label() const { return label_wait; }

private:
    // The form.
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *label_wait = nullptr;

    QMovie *m_movie = nullptr;
};

// The same busy picture as a dialog the owner starts and stops.
class WaitingInterfaceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit WaitingInterfaceDialog(QWidget *parent = nullptr);
    ~WaitingInterfaceDialog() override;

    void start();
    void stop();

    QMovie *movie() const { return m_movie; }

private:
    QMovie *m_movie = nullptr;
    QLabel *m_label = nullptr;
};

#endif // WAITING_INTERFACE_H
