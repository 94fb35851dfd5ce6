// A captured frame converted to 8-bit RGB, the form the image writer takes.
#pragma once

#include <cstdint>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 3 bytes, row after row, R G B
};

// Red, green and blue of one pixel, or of several side by side in the lanes of vectors.
template <typename Value>
struct Rgb {
    Value r, g, b;
};

// RGB565 at 8 bits per channel, the high bits replicated into the low ones so that white stays
// white. `Pixels` is an unsigned integer or a vector of them.
template <typename Pixels>
Rgb<Pixels> ExpandRgb565(Pixels pixels) {
    const Pixels r = pixels >> 11, g = pixels >> 5 & 0x3F, b = pixels & 0x1F;
    return {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
}

// Expands RGB565 pixels (rows `pitch` pixels apart) to 8 bits per channel.
RgbImage RgbFromRgb565(const std::uint16_t* pixels, int width, int height, int pitch);
