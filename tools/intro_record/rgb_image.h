// A captured frame converted to 8-bit RGB, the form the image and video writers take.
#pragma once

#include <cstdint>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 3 bytes, row after row, R G B
};

// Expands RGB565 pixels (rows `pitch` pixels apart) to 8 bits per channel, replicating the high
// bits into the low ones so that white stays white.
RgbImage RgbFromRgb565(const std::uint16_t* pixels, int width, int height, int pitch);
