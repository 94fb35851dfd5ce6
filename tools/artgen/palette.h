#pragma once
// Turns a painted canvas into a 256-colour picture whose index 0 is the transparent black.

#include "canvas.h"

#include <array>
#include <cstdint>
#include <vector>

namespace artgen {

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::array<Rgb8, 256> palette{};
    std::vector<uint8_t> indices; // row-major, top row first
};

// Exact black stays exact black (index 0, transparent). Every other colour is kept visible: if it
// would be keyed out on a 16-bit surface it is lifted just above the key. Pictures with more than
// 255 other colours are reduced by median cut.
IndexedImage Quantize(const Canvas& canvas);

} // namespace artgen
