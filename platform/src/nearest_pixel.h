// Nearest-pixel scaling, as the blitter, StretchBlt and LoadImageA's resizing all do it: the
// pixel a target pixel shows is the source pixel its left (or top) edge falls on.
#pragma once

#include <cstdint>

namespace platform {

// The source pixel under the target pixel `targetOffset` pixels from the start of a target span
// of targetLength pixels that shows sourceLength source pixels; both offsets count from the
// start of their span.
constexpr std::int64_t NearestSourcePixel(std::int64_t targetOffset, std::int64_t sourceLength,
                                          std::int64_t targetLength) {
    return targetOffset * sourceLength / targetLength;
}

} // namespace platform
