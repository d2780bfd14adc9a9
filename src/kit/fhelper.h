#ifndef FHELPER_H
#define FHELPER_H

#include <QString>

class QWidget;

// Static services shared by every page, dialog and device service.
class FHelper
{
public:
    FHelper() = delete;

    // Modal error box titled "错误" with only the OK button.
    static void ShowMessageBoxError(QWidget *parent, const QString &text);
    // Modal information box titled "提示".
    static void ShowMessageBoxInfo(QWidget *parent, const QString &text);
    // Sliding notice at the lower right of parent: kind 0 information (blue), 1 error (red);
    // one notice at a time in the whole process.
    static void HintMessage(QWidget *parent, const QString &text, int kind);

    // Returns after ms milliseconds, handling events meanwhile.
    static void Sleep(int ms);
    // Whole-text dotted IPv4 check; leading zeros allowed, no blanks.
    static bool IsIpAddress(const QString &text);
};

#endif // FHELPER_H
