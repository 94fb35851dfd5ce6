#pragma once
// The intro's own pixel font: one 5 × 8 pattern per character code 32 to 127. Rows 0-6 hold the
// capitals, lower case sits on rows 2-6 and descends into row 7.

#include <cstddef>
#include <cstdint>

namespace artgen {

constexpr int PatternColumns = 5;
constexpr int PatternRows = 8;
constexpr int CapitalRows = 7;
constexpr int FirstCode = 32;
constexpr int LastCode = 127;

struct GlyphPattern {
    uint8_t rows[PatternRows] = {}; // bit 4 is the leftmost column

    bool Ink(int column, int row) const { return (rows[row] >> (PatternColumns - 1 - column)) & 1; }
};

// Code 127 is drawn as a little ball; codes outside 32-127 come back empty.
const GlyphPattern& PatternFor(int code);

} // namespace artgen
