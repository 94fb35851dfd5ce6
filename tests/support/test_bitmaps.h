// Bitmaps for tests, built in memory: packed DIBs as bitmap resources hold them, and .bmp files.
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

// A 24-bit bottom-up packed DIB of width x height from 0x00RRGGBB pixels, top row first.
std::vector<std::uint8_t> PackedDib24(int width, int height,
                                      const std::vector<std::uint32_t>& pixels);

// The same with every pixel computed by colour(x, y).
template <typename Colour>
std::vector<std::uint8_t> PackedDib24(int width, int height, Colour colour) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(colour(x, y));
    return PackedDib24(width, height, pixels);
}

// A .bmp file of a packed DIB without a colour table: the 14-byte file header in front.
std::vector<std::uint8_t> BmpFile(const std::vector<std::uint8_t>& packedDib);

} // namespace testsupport
