#pragma once
// The intro's own pixel font: one 5 × 8 pattern per character code 32 to 127. Rows 0-6 hold the
// capitals, lower case sits on rows 2-6 and descends into row 7.

#include <cstddef>
#include <cstdint>

namespace artgen {

constexpr int kPatternColumns = 5;
constexpr int kPatternRows = 8;
constexpr int kCapitalRows = 7;
constexpr int kFirstCode = 32;
constexpr int kLastCode = 127;

struct GlyphPattern {
    uint8_t rows[kPatternRows] = {}; // bit 4 is the leftmost column

    bool Ink(int column, int row) const {
        return (rows[row] >> (kPatternColumns - 1 - column)) & 1;
    }
};

// Code 127 is drawn as a little ball; codes outside 32-127 come back empty.
const GlyphPattern& PatternFor(int code);

} // namespace artgen
