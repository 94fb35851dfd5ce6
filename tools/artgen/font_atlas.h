#pragma once
// The scroller's font atlas: 16 × 6 cells of 18 × 18 on a 19-pixel grid from (1, 1), codes 32-127.

#include "tools/artgen/canvas.h"

namespace artgen {

constexpr int AtlasWidth = 320;
constexpr int AtlasHeight = 200;
constexpr int AtlasColumns = 16;
constexpr int CellPitch = 19;
constexpr int VisibleGlyphSize = 17; // the scroller copies only this much of each cell

Canvas MakeFontAtlas();

} // namespace artgen
