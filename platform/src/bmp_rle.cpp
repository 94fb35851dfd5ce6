/*
 * Decodes RLE8 data as two-byte pairs. A nonzero count repeats the next byte. A zero count makes
 * the next byte an escape: end of line, end of bitmap, a move by the two bytes that follow, or a
 * literal run. IndexCanvas keeps the write position with rows counted from the bottom, and writes
 * into the vector with the top row first.
 */
#include "bmp_rle.h"

namespace platform::bmp {

namespace {

constexpr std::uint8_t EndOfLine = 0;
constexpr std::uint8_t EndOfBitmap = 1;
constexpr std::uint8_t Delta = 2;

// Rows are stored from the bottom; pixels past the picture's edges are dropped.
class IndexCanvas {
  public:
    IndexCanvas(int width, int height, std::vector<std::uint8_t>& indices)
        : width(width), height(height), indices(indices) {
        indices.assign(static_cast<std::size_t>(width) * height, 0);
    }

    void Put(std::uint8_t index) {
        // Dropped pixels still advance x, so the rest of an over-long run is dropped too.
        if (x < width && y < height)
            indices[static_cast<std::size_t>(height - 1 - y) * width + x] = index;
        ++x;
    }
    void NextLine() {
        x = 0;
        ++y;
    }
    void Move(int dx, int dy) {
        x += dx;
        y += dy;
    }

  private:
    int width;
    int height;
    long x = 0;
    long y = 0;
    std::vector<std::uint8_t>& indices;
};

} // namespace

bool DecodeRle8(const std::uint8_t* data, std::size_t size, int width, int height,
                std::vector<std::uint8_t>& indices) {
    IndexCanvas canvas(width, height, indices);
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::uint8_t count = data[at];
        const std::uint8_t value = data[at + 1];
        at += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                canvas.Put(value);
        } else if (value == EndOfLine) {
            canvas.NextLine();
        } else if (value == EndOfBitmap) {
            return true;
        } else if (value == Delta) {
            if (at + 2 > size)
                return false;
            canvas.Move(data[at], data[at + 1]);
            at += 2;
        } else {
            // Literal pixels, padded to an even number of bytes.
            const std::size_t literal = value + (value & 1u);
            if (literal > size - at)
                return false;
            for (int i = 0; i < value; ++i)
                canvas.Put(data[at + i]);
            at += literal;
        }
    }
    // Data that runs out before the end mark counts as failure, even though indices keeps what was
    // decoded.
    return false;
}

} // namespace platform::bmp
