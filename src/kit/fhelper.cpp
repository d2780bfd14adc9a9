#include "fhelper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

void FHelper::Sleep(int ms)
{
    if (ms <= 0)
        return;
    // Monotonic clock: a wait that spans midnight or a clock change lasts its full length.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 left = ms - timer.elapsed();
        if (left > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents, int(qMin<qint64>(left, 5)));
    }
}

bool FHelper::IsIpAddress(const QString &text)
{
    static const QRegularExpression re(QStringLiteral(
        "\\A((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\z"));
    return re.match(text).hasMatch();
}

bool FHelper::bFullScreenMode = false;
int FHelper::nLanguage = 0;
QString FHelper::inputIpComboBoxCurText;
QString FHelper::outputIpComboBoxCurText;
