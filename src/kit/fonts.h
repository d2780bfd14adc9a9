#ifndef FONTS_H
#define FONTS_H

#include <QStringList>

namespace KitFonts {

// The font families the windows ask for by name ("思源黑体 Arial", "Microsoft YaHei",
// "微软雅黑", "Arial Black", ...) are Windows fonts. Substitutes them with a font
// that has Chinese glyphs here, so Chinese texts render instead of boxes.
// Call once, after the application object exists and before widgets are built.
void installSubstitutions();

// The families installSubstitutions() maps.
QStringList substitutedFamilies();

} // namespace KitFonts

#endif // FONTS_H
