/*
 * Pixel work behind the DirectDraw surfaces, on 8- or 16-bit PixelBuffers of tightly packed rows.
 * FillRect and CopyRect take rectangles that their callers have already clipped. CopyRect picks
 * the pixel type from the target's depth. For each row, CopyPixels then chooses a plain move when
 * unscaled and unkeyed, the vector keyed copy when unscaled with a single key, or otherwise a
 * per-pixel copy that uses nearest-pixel sampling and accepts a key range.
 */
#include "ddraw_blitter.h"

#include "nearest_pixel.h"

#include <algorithm>
#include <cstring>

namespace platform::ddraw {

namespace {

// Copies one row, leaving destination pixels where the source holds the key. Sixteen bytes at a
// time: this is the loop every sprite and the background go through each frame.
template <typename Pixel>
void CopyRowKeyed(Pixel* dest, const Pixel* source, int count, Pixel key) {
    // A 16-byte vector holds 16 8-bit pixels or 8 16-bit pixels. Copying 21 16-bit pixels takes 2
    // vector steps and leaves 5 pixels for the scalar loop.
    typedef Pixel Lanes __attribute__((vector_size(16)));
    constexpr int PixelsPerLanes = 16 / sizeof(Pixel);
    // Adding key to a zero vector broadcasts the key into every lane.
    const Lanes keys = Lanes{} + key;
    int i = 0;
    for (; i + PixelsPerLanes <= count; i += PixelsPerLanes) {
        Lanes from, to;
        // memcpy in and out allows rows at any alignment.
        std::memcpy(&from, source + i, sizeof from);
        std::memcpy(&to, dest + i, sizeof to);
        // The comparison sets every bit of a lane where the source is not the key. The blend then
        // keeps source bits in those lanes and destination bits elsewhere.
        const Lanes opaque = reinterpret_cast<Lanes>(from != keys);
        to = (from & opaque) | (to & ~opaque);
        std::memcpy(dest + i, &to, sizeof to);
    }
    for (; i < count; ++i)
        if (source[i] != key)
            dest[i] = source[i];
}

template <typename Pixel>
void CopyPixels(PixelBuffer& target, const RECT& destRect, const RECT& visible,
                const PixelBuffer& source, const RECT& sourceRect, const ColourKeyRange* key) {
    const std::int64_t destWidth = destRect.right - destRect.left;
    const std::int64_t destHeight = destRect.bottom - destRect.top;
    const std::int64_t sourceWidth = sourceRect.right - sourceRect.left;
    const std::int64_t sourceHeight = sourceRect.bottom - sourceRect.top;
    // Equal extents mean each source pixel maps to one destination pixel, so whole rows can be
    // copied.
    const bool unscaled = destWidth == sourceWidth && destHeight == sourceHeight;
    const int count = visible.right - visible.left;
    for (int y = visible.top; y < visible.bottom; ++y) {
        const int sourceY =
            sourceRect.top +
            static_cast<int>(NearestSourcePixel(y - destRect.top, sourceHeight, destHeight));
        auto* dest = reinterpret_cast<Pixel*>(target.Row(y)) + visible.left;
        const auto* sourceRow = reinterpret_cast<const Pixel*>(source.Row(sourceY));
        if (unscaled && key == nullptr) {
            // The source column is offset by how far visible starts into destRect. With
            // destRect.left 10, visible.left 14 and sourceRect.left 0, copying starts at source
            // pixel 4.
            std::memmove(dest, sourceRow + sourceRect.left + (visible.left - destRect.left),
                         count * sizeof(Pixel));
        } else if (unscaled && key->low == key->high) {
            CopyRowKeyed<Pixel>(dest, sourceRow + sourceRect.left + (visible.left - destRect.left),
                                count, static_cast<Pixel>(key->low));
        } else {
            for (int i = 0; i < count; ++i) {
                const std::int64_t offset = visible.left + i - destRect.left;
                const Pixel pixel =
                    sourceRow[sourceRect.left + NearestSourcePixel(offset, sourceWidth, destWidth)];
                // The key range is inclusive: pixels from low to high are left unwritten.
                if (key == nullptr || pixel < key->low || pixel > key->high)
                    dest[i] = pixel;
            }
        }
    }
}

} // namespace

PixelBuffer::PixelBuffer(int width, int height, int bitsPerPixel)
    : width(width), height(height), bitsPerPixel(bitsPerPixel), pitch(width * (bitsPerPixel / 8)),
      bytes(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height)) {}

bool IsEmpty(const RECT& rect) {
    return rect.left >= rect.right || rect.top >= rect.bottom;
}

RECT Intersect(const RECT& a, const RECT& b) {
    // Rectangles that do not overlap give an inverted result, which IsEmpty reports.
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Fills the first row pixel by pixel and copies it to the others: the compiler does not widen a
// 16-bit fill, and a copy of a row is the fastest fill there is (the intro clears every frame).
void FillRect(PixelBuffer& target, const RECT& area, DWORD colour) {
    const int count = area.right - area.left;
    // A byte offset: 8-bit fills use the colour's low byte, and 16-bit fills use its low 16 bits.
    const std::size_t offset = static_cast<std::size_t>(area.left) * (target.bitsPerPixel / 8);
    std::uint8_t* first = target.Row(area.top) + offset;
    if (target.bitsPerPixel == 8)
        std::memset(first, static_cast<int>(colour & 0xFF), count);
    else
        std::fill_n(reinterpret_cast<std::uint16_t*>(first), count,
                    static_cast<std::uint16_t>(colour));
    const std::size_t rowBytes = static_cast<std::size_t>(count) * (target.bitsPerPixel / 8);
    for (int y = area.top + 1; y < area.bottom; ++y)
        std::memcpy(target.Row(y) + offset, first, rowBytes);
}

void CopyRect(PixelBuffer& target, const RECT& destRect, const RECT& visible,
              const PixelBuffer& source, const RECT& sourceRect, const ColourKeyRange* key) {
    // The source is read with the target's pixel type.
    if (target.bitsPerPixel == 8)
        CopyPixels<std::uint8_t>(target, destRect, visible, source, sourceRect, key);
    else
        CopyPixels<std::uint16_t>(target, destRect, visible, source, sourceRect, key);
}

} // namespace platform::ddraw
