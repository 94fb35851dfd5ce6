#pragma once
// Writes an icon file holding 32-bit images with alpha (and the AND mask older readers want).

#include "byte_writer.h"

#include <array>
#include <vector>

namespace artgen {

struct RgbaImage {
    int size = 0;                               // square: size × size
    std::vector<std::array<uint8_t, 4>> pixels; // r, g, b, a; top row first
};

Bytes EncodeIco(const std::vector<RgbaImage>& images);

} // namespace artgen
