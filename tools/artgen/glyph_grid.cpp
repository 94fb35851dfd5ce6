#include "glyph_grid.h"

namespace artgen {

GlyphGrid::GlyphGrid(const GlyphPattern& pattern, int smoothingPasses)
    : columns_(kPatternColumns), rows_(kPatternRows) {
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column)
            cells_.push_back(pattern.Ink(column, row));
    for (int pass = 0; pass < smoothingPasses; ++pass)
        Smooth();
}

bool GlyphGrid::Ink(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return false;
    return cells_[static_cast<size_t>(row) * columns_ + column];
}

int GlyphGrid::FirstInkColumn() const {
    for (int column = 0; column < columns_; ++column)
        for (int row = 0; row < rows_; ++row)
            if (Ink(column, row))
                return column;
    return columns_;
}

int GlyphGrid::LastInkColumn() const {
    for (int column = columns_ - 1; column >= 0; --column)
        for (int row = 0; row < rows_; ++row)
            if (Ink(column, row))
                return column;
    return -1;
}

void GlyphGrid::Embolden() {
    std::vector<bool> bold(static_cast<size_t>(columns_ + 1) * rows_);
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column <= columns_; ++column)
            bold[static_cast<size_t>(row) * (columns_ + 1) + column] =
                Ink(column, row) || Ink(column - 1, row);
    cells_ = std::move(bold);
    ++columns_;
}

void GlyphGrid::Smooth() {
    std::vector<bool> doubled(cells_.size() * 4);
    const int width = columns_ * 2;
    auto set = [&](int column, int row, bool ink) {
        doubled[static_cast<size_t>(row) * width + column] = ink;
    };
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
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
    cells_ = std::move(doubled);
    columns_ *= 2;
    rows_ *= 2;
}

} // namespace artgen
