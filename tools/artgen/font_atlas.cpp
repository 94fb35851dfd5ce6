#include "font_atlas.h"

#include "glyph_patterns.h"
#include "house_style.h"

#include <string>

namespace artgen {

Canvas MakeFontAtlas() {
    Canvas atlas(kAtlasWidth, kAtlasHeight);
    const ChromeStyle style = LetterStyle();
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        const int k = code - kFirstCode;
        const int cellX = 1 + kCellPitch * (k % kAtlasColumns);
        const int cellY = 1 + kCellPitch * (k / kAtlasColumns);
        const std::string letter(1, static_cast<char>(code));
        const int x = cellX + (kVisibleGlyphSize - TextWidth(letter, style)) / 2;
        const Rect visible{cellX, cellY, cellX + kVisibleGlyphSize, cellY + kVisibleGlyphSize};
        DrawChromeText(atlas, x, cellY + 1, letter, style, visible);
    }
    return atlas;
}

} // namespace artgen
