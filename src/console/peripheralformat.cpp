/*
 * Converts command text between hex pairs and escaped text, and trims IR codes to whole bytes.
 */
#include "peripheralformat.h"

#include "fhelper.h"

namespace PeripheralFormat {

QString toAsciiText(const QString &command)
{
    if (!FHelper::isHexStr(command))
        return command;
    QString text = FHelper::ByteArrayToAsciiStr(FHelper::HexStrToByteArray(command));
    text.remove(QStringLiteral("\\x"));
    return text;
}

QString toHexText(const QString &command)
{
    if (FHelper::isHexStr(command))
        return command;
    return FHelper::ByteArrayToHexStr(FHelper::AsciiStrToByteArray(command));
}

QString evenHexDigits(const QString &code)
{
    // "1A 2B 3" has five digits, so its last character goes and "1A 2B " remains, blank included;
    // an empty code counts as even.
    QString digits = code;
    digits.remove(QLatin1Char(' '));
    if (digits.size() % 2 == 0)
        return code;
    return code.left(code.size() - 1);
}

} // namespace PeripheralFormat
