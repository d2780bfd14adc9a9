/*
 * Holds two optional callbacks in function-local statics, which are built on first use and so are
 * ready even during static initialisation. Setting an empty function removes a hook.
 */
#include "messagehooks.h"

namespace {
MessageHooks::NoticeHook &noticeHook()
{
    static MessageHooks::NoticeHook hook;
    return hook;
}

MessageHooks::BoxHook &boxHook()
{
    static MessageHooks::BoxHook hook;
    return hook;
}
} // namespace

void MessageHooks::setNoticeHook(NoticeHook hook)
{
    noticeHook() = std::move(hook);
}

void MessageHooks::setBoxHook(BoxHook hook)
{
    boxHook() = std::move(hook);
}

void MessageHooks::notice(const QString &text, int kind)
{
    if (noticeHook())
        noticeHook()(text, kind);
}

bool MessageHooks::hasBoxHook()
{
    return bool(boxHook());
}

int MessageHooks::box(int type, const QString &title, const QString &text)
{
    // A copy: the hook may replace itself while it runs.
    const BoxHook hook = boxHook();
    // 0 also stands for no hook, so hasBoxHook() is what tells the cases apart.
    return hook ? hook(type, title, text) : 0;
}
