// The software blitter: colour fills and (stretching, colour-keyed) copies between pixel
// buffers of one format. Callers pass rectangles already checked and clipped.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <vector>

namespace platform::ddraw {

// 8 bits per pixel: palette indices; 16 bits per pixel: RGB565.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 16;
    int pitch = 0; // bytes from one row to the next
    std::vector<std::uint8_t> bytes;

    PixelBuffer() = default;
    PixelBuffer(int width, int height, int bitsPerPixel);
    std::uint8_t* Row(int y) { return bytes.data() + static_cast<std::size_t>(y) * pitch; }
    const std::uint8_t* Row(int y) const {
        return bytes.data() + static_cast<std::size_t>(y) * pitch;
    }
    RECT Bounds() const { return {0, 0, width, height}; }
};

struct ColourKeyRange {
    DWORD low;
    DWORD high;
};

bool IsEmpty(const RECT& rect);
RECT Intersect(const RECT& a, const RECT& b);
bool Contains(const RECT& outer, const RECT& inner);

void FillRect(PixelBuffer& target, const RECT& area, DWORD colour);

// Copies sourceRect of source scaled onto destRect of target (nearest pixel), writing only the
// part `visible` of destRect. With a key, source pixels within its range are not written.
void CopyRect(PixelBuffer& target, const RECT& destRect, const RECT& visible,
              const PixelBuffer& source, const RECT& sourceRect, const ColourKeyRange* key);

} // namespace platform::ddraw
