#include "fhelper.h"

#include <QDebug>

// Placeholder until the message box and notice widgets exist: the texts still reach the log.
void FHelper::ShowMessageBoxError(QWidget *, const QString &text)
{
    qWarning() << "FHelper::ShowMessageBoxError---" << text;
}

void FHelper::ShowMessageBoxInfo(QWidget *, const QString &text)
{
    qInfo() << "FHelper::ShowMessageBoxInfo---" << text;
}

void FHelper::HintMessage(QWidget *, const QString &text, int kind)
{
    qInfo() << "FHelper::HintMessage---" << kind << text;
}
