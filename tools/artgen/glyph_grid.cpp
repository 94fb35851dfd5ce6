/*
 * Builds a glyph's cell grid from its 5 × 8 pattern, then runs the requested smoothing passes;
 * each pass doubles both dimensions. Embolden widens the result by one column afterwards, and the
 * ink-column scans let callers trim blank columns on either side.
 */
#include "tools/artgen/glyph_grid.h"

namespace artgen {

GlyphGrid::GlyphGrid(const GlyphPattern& pattern, int smoothingPasses)
    : columns(PatternColumns), rows(PatternRows) {
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            cells.push_back(pattern.Ink(column, row));
    for (int pass = 0; pass < smoothingPasses; ++pass)
        Smooth();
}

// Out-of-range cells read as blank, so neighbour tests at the edges need no special case.
bool GlyphGrid::Ink(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns || row >= rows)
        return false;
    return cells[static_cast<size_t>(row) * columns + column];
}

int GlyphGrid::FirstInkColumn() const {
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
            if (Ink(column, row))
                return column;
    // With no ink this returns Columns(), while LastInkColumn returns -1.
    return columns;
}

int GlyphGrid::LastInkColumn() const {
    for (int column = columns - 1; column >= 0; --column)
        for (int row = 0; row < rows; ++row)
            if (Ink(column, row))
                return column;
    return -1;
}

void GlyphGrid::Embolden() {
    // An extra column lets the rightmost ink spread. Each cell is ink if it or its left neighbour
    // was, so a row 01000 becomes 011000.
    std::vector<bool> bold(static_cast<size_t>(columns + 1) * rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column <= columns; ++column)
            bold[static_cast<size_t>(row) * (columns + 1) + column] =
                Ink(column, row) || Ink(column - 1, row);
    cells = std::move(bold);
    ++columns;
}

void GlyphGrid::Smooth() {
    // Scale2x: each cell becomes a 2 × 2 block. A corner takes a neighbour's value only where its
    // two adjacent edge neighbours agree and differ from the opposite pair; otherwise it copies
    // the centre. This fills in or cuts back diagonal steps.
    std::vector<bool> doubled(cells.size() * 4);
    const int width = columns * 2;
    auto set = [&](int column, int row, bool ink) {
        doubled[static_cast<size_t>(row) * width + column] = ink;
    };
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const bool centre = Ink(column, row);
            const bool up = Ink(column, row - 1), down = Ink(column, row + 1);
            const bool left = Ink(column - 1, row), right = Ink(column + 1, row);
            set(2 * column, 2 * row, left == up && left != down && up != right ? up : centre);
            set(2 * column + 1, 2 * row,
                up == right && up != left && right != down ? right : centre);
            set(2 * column, 2 * row + 1,
                down == left && down != right && left != up ? left : centre);
            set(2 * column + 1, 2 * row + 1,
                right == down && right != up && down != left ? down : centre);
        }
    }
    // The dimensions change only after the loop because Ink reads the old ones while it runs.
    cells = std::move(doubled);
    columns *= 2;
    rows *= 2;
}

} // namespace artgen
