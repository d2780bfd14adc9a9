#ifndef PERIPHERALFORMAT_H
#define PERIPHERALFORMAT_H

#include <QString>

// Text conversions of the peripheral command tables.
namespace PeripheralFormat {

// A serial command switched to "Ascii": hex text becomes the escaped text of its bytes
// with every "\x" prefix removed (bytes above 127 end up as bare hex digits); any
// other text is returned unchanged.
QString toAsciiText(const QString &command);

// A serial command switched to "HEX": escaped text becomes upper-case hex pairs
// separated by one blank; hex text is returned unchanged.
QString toHexText(const QString &command);

// An IR code keeps whole bytes only: with an odd number of hex digits (blanks not
// counted) the last character goes.
QString evenHexDigits(const QString &code);

} // namespace PeripheralFormat

#endif // PERIPHERALFORMAT_H
