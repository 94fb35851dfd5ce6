#pragma once
// A glyph's pattern as a grid of cells. Each smoothing pass doubles the grid with the scale2x rule,
// which rounds off the stair steps of diagonals for large letters; emboldening then thickens the
// thin strokes that leaves.

#include "tools/artgen/glyph_patterns.h"

#include <vector>

namespace artgen {

class GlyphGrid {
  public:
    GlyphGrid(const GlyphPattern& pattern, int smoothingPasses);

    // Thickens every stroke by one cell to the right.
    void Embolden();

    int Columns() const { return columns; }
    int Rows() const { return rows; }
    bool Ink(int column, int row) const;
    // Empty glyphs have no ink columns: FirstInkColumn() > LastInkColumn().
    int FirstInkColumn() const;
    int LastInkColumn() const;

  private:
    void Smooth();

    int columns;
    int rows;
    std::vector<bool> cells;
};

} // namespace artgen
