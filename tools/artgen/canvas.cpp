/*
 * Colour arithmetic on unclamped floats for painting, with rounding and clamping to 8-bit channels
 * done only at the end; a Canvas stores one Colour per pixel, row by row.
 */
#include "tools/artgen/canvas.h"

#include <algorithm>
#include <cmath>

namespace artgen {

Colour Mix(Colour from, Colour to, float amount) {
    return {from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount,
            from.b + (to.b - from.b) * amount};
}

Colour Scale(Colour colour, float factor) {
    return {colour.r * factor, colour.g * factor, colour.b * factor};
}

Colour Add(Colour a, Colour b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}

static uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

Rgb8 ToRgb8(Colour colour) {
    return {ToByte(colour.r), ToByte(colour.g), ToByte(colour.b)};
}

// These thresholds follow RGB565 truncation. Red and blue keep five bits, so any value under 8
// becomes 0. Green keeps six bits, so any value under 4 becomes 0.
bool ConvertsToKey(Rgb8 colour) {
    return colour.r < 8 && colour.g < 4 && colour.b < 8;
}

Canvas::Canvas(int width, int height)
    : width(width), height(height), pixels(static_cast<size_t>(width) * height) {}

} // namespace artgen
