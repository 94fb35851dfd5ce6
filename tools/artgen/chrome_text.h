#pragma once
// Draws text from the intro's pixel font in its chrome look: a vertical metal gradient with a
// bright horizon line, lit top edges, a dark outline and an optional drop shadow.

#include "canvas.h"

#include <string_view>
#include <vector>

namespace artgen {

struct GradientStop {
    float at; // 0 at the top of the capitals, 1 at their foot
    Colour colour;
};

Colour SampleGradient(const std::vector<GradientStop>& stops, float at);

struct ChromeStyle {
    int smoothingPasses = 0; // each doubles the pattern's grid (see GlyphGrid)
    bool bold = false;       // strokes one grid cell thicker
    int columnWidth = 2;     // pixels per grid column
    int rowHeight = 2;       // pixels per grid row
    int letterGap = 2;       // pixels between the ink of neighbouring letters
    std::vector<GradientStop> face;
    Colour outline;
    Colour shadow;
    bool dropShadow = false;
};

// Width of the text's ink (no outline), letters packed by their own width.
int TextWidth(std::string_view text, const ChromeStyle& style);

// Draws the text with the ink of its first letter starting at x and the capitals' top row at y.
// Nothing is drawn outside clip.
void DrawChromeText(Canvas& canvas, int x, int y, std::string_view text, const ChromeStyle& style,
                    Rect clip);

} // namespace artgen
