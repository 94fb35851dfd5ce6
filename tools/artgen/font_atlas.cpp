/*
 * Renders every code from FirstCode to LastCode into a 16-column grid of cells. Each letter is
 * centred horizontally in its visible 17 × 17 area and clipped to it, so outlines never spill into
 * neighbouring cells.
 */
#include "tools/artgen/font_atlas.h"

#include "tools/artgen/glyph_patterns.h"
#include "tools/artgen/house_style.h"

#include <string>

namespace artgen {

Canvas MakeFontAtlas() {
    Canvas atlas(AtlasWidth, AtlasHeight);
    const ChromeStyle style = LetterStyle();
    for (int code = FirstCode; code <= LastCode; ++code) {
        const int k = code - FirstCode;
        // For example, code 65 is cell 33, at column 1 and row 2, so its cell starts at (20, 39).
        const int cellX = 1 + CellPitch * (k % AtlasColumns);
        const int cellY = 1 + CellPitch * (k / AtlasColumns);
        const std::string letter(1, static_cast<char>(code));
        const int x = cellX + (VisibleGlyphSize - TextWidth(letter, style)) / 2;
        const Rect visible{cellX, cellY, cellX + VisibleGlyphSize, cellY + VisibleGlyphSize};
        DrawChromeText(atlas, x, cellY + 1, letter, style, visible);
    }
    return atlas;
}

} // namespace artgen
