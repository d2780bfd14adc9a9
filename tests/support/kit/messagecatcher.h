#ifndef MESSAGECATCHER_H
#define MESSAGECATCHER_H

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QWidget;

// Catches what the operator would be told while it lives: every FHelper::HintMessage
// (text and kind, in call order, also those the one-notice-at-a-time rule drops) and
// every FHelper message box, which is answered at once instead of being shown.
// Catchers nest: the one made last catches until it goes, then the one before again.
class MessageCatcher
{
public:
    struct Notice
    {
        QString text;
        int kind = -1;
    };
    struct Box
    {
        int type = -1; // FMessageDialog's message type
        QString title;
        QString text;
    };

    explicit MessageCatcher(int boxAnswer = QDialog::Accepted);
    ~MessageCatcher();
    MessageCatcher(const MessageCatcher &) = delete;
    MessageCatcher &operator=(const MessageCatcher &) = delete;

    QList<Notice> notices;
    QList<Box> boxes;

    // The last notice's text and kind; empty and -1 when none came.
    QString lastNoticeText() const;
    int lastNoticeKind() const;
    QString lastBoxText() const;
    // The answer the next boxes get.
    void setBoxAnswer(int answer) { m_boxAnswer = answer; }
    void clear();

private:
    void install();
    int m_boxAnswer;
    MessageCatcher *m_outer = nullptr;
};

// Catches what the client logs while it lives: every line is counted (with its UTF-8
// bytes) and warnings are kept; info, critical and fatal lines still reach the handler
// that was installed before, debug lines and warnings do not. Catchers nest: the one
// made last catches until it goes.
class LogCatcher
{
public:
    LogCatcher();
    ~LogCatcher();
    LogCatcher(const LogCatcher &) = delete;
    LogCatcher &operator=(const LogCatcher &) = delete;

    QStringList warnings;
    int lines = 0;
    qint64 bytes = 0;

    int warningsWith(const QString &part) const { return warnings.filter(part).size(); }
    void clear();

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);
    QtMessageHandler m_previous = nullptr;
    LogCatcher *m_outer = nullptr;
};

// For modal dialogs that are not FHelper boxes: runs action on the next modal widget
// (QApplication::activeModalWidget) that shows up within timeoutMs, from a timer, so
// the test can answer a dialog that its own call is about to run. Call it before the
// call that opens the dialog.
void answerNextModal(std::function<void(QWidget *modal)> action, int timeoutMs = 30000);

#endif // MESSAGECATCHER_H
