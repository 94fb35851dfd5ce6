#pragma once
// A floating-point RGB picture the generators paint into, and the 8-bit colour it ends up as.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace artgen {

struct Colour {
    float r = 0, g = 0, b = 0;
};

Colour Mix(Colour from, Colour to, float amount);
Colour Scale(Colour colour, float factor);
Colour Add(Colour a, Colour b);

struct Rgb8 {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(Rgb8, Rgb8) = default;
};

// Rounded and clamped to 0..255 per channel.
Rgb8 ToRgb8(Colour colour);

// The display keys out everything that becomes 0 in RGB565: such colours are see-through.
bool ConvertsToKey(Rgb8 colour);

struct Rect {
    int left, top, right, bottom; // right and bottom excluded
};

class Canvas {
  public:
    Canvas(int width, int height);
    int Width() const { return width; }
    int Height() const { return height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Colour& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Colour& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

  private:
    int width;
    int height;
    std::vector<Colour> pixels;
};

} // namespace artgen
