/*
 * Lays out and renders chrome text. Each character's pattern becomes a GlyphGrid, smoothed and
 * optionally emboldened, and glyphs are packed by their ink width. They are stamped into a
 * clip-sized ink mask, and then every clip pixel is painted as face, outline or shadow from that
 * mask. TextWidth and DrawChromeText share AdvanceOf, so a measured width matches what is drawn.
 */
#include "tools/artgen/chrome_text.h"

#include "tools/artgen/glyph_grid.h"

#include <algorithm>

namespace artgen {

namespace {

constexpr int SpaceColumns = 3; // in pattern columns

GlyphGrid GridOf(char c, const ChromeStyle& style) {
    GlyphGrid grid(PatternFor(static_cast<unsigned char>(c)), style.smoothingPasses);
    if (style.bold)
        grid.Embolden();
    return grid;
}

int AdvanceOf(const GlyphGrid& grid, const ChromeStyle& style) {
    const int inkColumns = grid.LastInkColumn() - grid.FirstInkColumn() + 1;
    // A glyph with no ink, such as space, has FirstInkColumn past LastInkColumn, so inkColumns is
    // not positive. It advances by three pattern columns scaled by the smoothing doubling: with
    // one pass, 3 << 1 = 6 grid columns.
    const int columns = inkColumns > 0 ? inkColumns : SpaceColumns << style.smoothingPasses;
    return columns * style.columnWidth + style.letterGap;
}

// Which pixels of the clip rectangle are ink, outline and shadow.
class Layers {
  public:
    // The mask covers only the clip, so ink stamped outside it is dropped and adds no outline
    // either.
    explicit Layers(Rect clip)
        : clip(clip), width(clip.right - clip.left),
          ink(static_cast<size_t>(width) * (clip.bottom - clip.top), 0) {}

    void SetInk(int x, int y) {
        if (Inside(x, y))
            ink[Index(x, y)] = 1;
    }
    bool Ink(int x, int y) const { return Inside(x, y) && ink[Index(x, y)]; }
    // The outline is every non-ink pixel with ink among its eight neighbours, a one-pixel ring
    // that includes diagonals.
    bool Outline(int x, int y) const {
        if (Ink(x, y))
            return false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Ink(x + dx, y + dy))
                    return true;
        return false;
    }

  private:
    bool Inside(int x, int y) const {
        return x >= clip.left && y >= clip.top && x < clip.right && y < clip.bottom;
    }
    size_t Index(int x, int y) const {
        return static_cast<size_t>(y - clip.top) * width + (x - clip.left);
    }

    Rect clip;
    int width;
    std::vector<uint8_t> ink;
};

// Columns before the first ink column are skipped so the ink starts exactly at x. Each grid cell
// becomes a columnWidth × rowHeight block.
void StampGlyph(Layers& layers, int x, int y, const GlyphGrid& grid, const ChromeStyle& style) {
    const int firstColumn = grid.FirstInkColumn();
    for (int row = 0; row < grid.Rows(); ++row)
        for (int column = firstColumn; column < grid.Columns(); ++column)
            if (grid.Ink(column, row))
                for (int py = 0; py < style.rowHeight; ++py)
                    for (int px = 0; px < style.columnWidth; ++px)
                        layers.SetInk(x + (column - firstColumn) * style.columnWidth + px,
                                      y + row * style.rowHeight + py);
}

Colour FaceColour(const Layers& layers, int x, int y, int top, const ChromeStyle& style) {
    // Capital height in pixels: with no smoothing and rowHeight 2 it is 7 × 2 = 14. The gradient
    // position runs 0..1 down the capitals, is sampled at pixel centres, and goes past 1 in
    // descenders.
    const float capitalHeight =
        static_cast<float>((CapitalRows << style.smoothingPasses) * style.rowHeight);
    Colour face = SampleGradient(style.face, (static_cast<float>(y - top) + 0.5f) / capitalHeight);
    // A top edge is lifted 40% toward white, otherwise a left edge 20%. A bottom edge drops to
    // 65%, otherwise a right edge to 82%. One pixel can get one of each.
    if (!layers.Ink(x, y - 1))
        face = Mix(face, Colour{255, 255, 255}, 0.4f); // light falls from above
    else if (!layers.Ink(x - 1, y))
        face = Mix(face, Colour{255, 255, 255}, 0.2f);
    if (!layers.Ink(x, y + 1))
        face = Scale(face, 0.65f);
    else if (!layers.Ink(x + 1, y))
        face = Scale(face, 0.82f);
    return face;
}

} // namespace

Colour SampleGradient(const std::vector<GradientStop>& stops, float at) {
    // Stops must be non-empty and sorted by at. Positions before the first stop or past the last
    // take the end colours. With stops {0, A} and {0.5, B}, at 0.25 gives Mix(A, B, 0.5).
    if (at <= stops.front().at)
        return stops.front().colour;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (at <= stops[i].at) {
            float span = stops[i].at - stops[i - 1].at;
            return Mix(stops[i - 1].colour, stops[i].colour, (at - stops[i - 1].at) / span);
        }
    }
    return stops.back().colour;
}

int TextWidth(std::string_view text, const ChromeStyle& style) {
    int width = 0;
    for (char c : text)
        width += AdvanceOf(GridOf(c, style), style);
    // Every advance carries a trailing gap, so the last letter's gap is taken off and the width
    // ends at its ink.
    return text.empty() ? 0 : width - style.letterGap;
}

void DrawChromeText(Canvas& canvas, int x, int y, std::string_view text, const ChromeStyle& style,
                    Rect clip) {
    // Narrowing the clip to the canvas keeps every later At call in bounds.
    clip = {std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, canvas.Width()),
            std::min(clip.bottom, canvas.Height())};
    Layers layers(clip);
    int penX = x;
    for (char c : text) {
        const GlyphGrid grid = GridOf(c, style);
        StampGlyph(layers, penX, y, grid, style);
        penX += AdvanceOf(grid, style);
    }
    // Ink wins, then outline, then shadow. The shadow is the ink-plus-outline shape shifted one
    // pixel down and right. All other pixels keep what the canvas held.
    for (int py = clip.top; py < clip.bottom; ++py) {
        for (int px = clip.left; px < clip.right; ++px) {
            if (layers.Ink(px, py))
                canvas.At(px, py) = FaceColour(layers, px, py, y, style);
            else if (layers.Outline(px, py))
                canvas.At(px, py) = style.outline;
            else if (style.dropShadow &&
                     (layers.Ink(px - 1, py - 1) || layers.Outline(px - 1, py - 1)))
                canvas.At(px, py) = style.shadow;
        }
    }
}

} // namespace artgen
