// Run-length encoded 8-bit bitmaps (BI_RLE8), as image tools write palettised BMPs by default.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::bmp {

// Decodes `size` bytes of RLE8 data into width x height palette indices, top row first. Pixels
// the data skips stay 0. False when the data ends before its end-of-bitmap mark.
bool DecodeRle8(const std::uint8_t* data, std::size_t size, int width, int height,
                std::vector<std::uint8_t>& indices);

} // namespace platform::bmp
