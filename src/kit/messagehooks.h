#ifndef MESSAGEHOOKS_H
#define MESSAGEHOOKS_H

#include <QString>

#include <functional>

// Observers of what the operator is told, for tests: a notice hook sees every
// FHelper::HintMessage call (also those the one-notice-at-a-time rule drops), and a
// box hook, while set, answers the modal boxes of FHelper in place of the operator:
// the box is not shown and its nested event loop does not run. Not set in the program.
class MessageHooks
{
public:
    MessageHooks() = delete;

    using NoticeHook = std::function<void(const QString &text, int kind)>;
    // type: FMessageDialog's message type; returns the box's answer (a QDialog code).
    using BoxHook = std::function<int(int type, const QString &title, const QString &text)>;

    static void setNoticeHook(NoticeHook hook);
    static void setBoxHook(BoxHook hook);

    // Called by FHelper.
    static void notice(const QString &text, int kind);
    static bool hasBoxHook();
    static int box(int type, const QString &title, const QString &text);
};

#endif // MESSAGEHOOKS_H
