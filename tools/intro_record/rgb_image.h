// A captured frame converted to 8-bit RGB, the form the image writer takes.
#pragma once

#include <cstdint>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 3 bytes, row after row, R G B
};

struct Rgb {
    int r, g, b;
};

// One RGB565 pixel at 8 bits per channel, the high bits replicated into the low ones so that
// white stays white.
inline Rgb ExpandRgb565(std::uint16_t pixel) {
    unsigned r = pixel >> 11, g = pixel >> 5 & 0x3F, b = pixel & 0x1F;
    return {static_cast<int>(r << 3 | r >> 2), static_cast<int>(g << 2 | g >> 4),
            static_cast<int>(b << 3 | b >> 2)};
}

// Expands RGB565 pixels (rows `pitch` pixels apart) to 8 bits per channel.
RgbImage RgbFromRgb565(const std::uint16_t* pixels, int width, int height, int pitch);
