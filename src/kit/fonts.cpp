#include "fonts.h"

#include <QFont>

namespace KitFonts {

QStringList substitutedFamilies()
{
    return {
        QStringLiteral("思源黑体 Arial"), // the application font: one family string with both names
        QStringLiteral("思源黑体"),        QStringLiteral("Source Han Sans"),
        QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑"),
        QStringLiteral("Arial Black"), // wall subtitles, which are mostly Chinese
        QStringLiteral("SimSun"),          QStringLiteral("宋体"),
        QStringLiteral("SimHei"),          QStringLiteral("黑体"),
    };
}

void installSubstitutions()
{
    // Debian's fonts-wqy-microhei covers Chinese and Latin; DejaVu Sans keeps
    // Latin text readable should it be missing (Chinese then falls back per glyph).
    const QStringList substitutes{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("DejaVu Sans")};
    for (const QString &family : substitutedFamilies())
        QFont::insertSubstitutions(family, substitutes);
}

} // namespace KitFonts
