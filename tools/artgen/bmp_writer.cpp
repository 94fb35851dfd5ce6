#include "tools/artgen/bmp_writer.h"

namespace artgen {

namespace {

constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t ColourTableSize = 256 * 4;
constexpr uint32_t PixelsPerMetre = 2835; // 72 dots per inch

} // namespace

Bytes EncodeBmp(const IndexedImage& image) {
    const uint32_t stride = (static_cast<uint32_t>(image.width) + 3) & ~3u;
    const uint32_t pixelOffset = FileHeaderSize + InfoHeaderSize + ColourTableSize;
    const uint32_t pixelBytes = stride * static_cast<uint32_t>(image.height);

    Bytes out;
    out.reserve(pixelOffset + pixelBytes);
    PutU8(out, 'B');
    PutU8(out, 'M');
    PutU32(out, pixelOffset + pixelBytes);
    PutU32(out, 0); // reserved
    PutU32(out, pixelOffset);

    PutU32(out, InfoHeaderSize);
    PutU32(out, static_cast<uint32_t>(image.width));
    PutU32(out, static_cast<uint32_t>(image.height)); // positive: bottom row first
    PutU16(out, 1);                                   // planes
    PutU16(out, 8);                                   // bits per pixel
    PutU32(out, 0);                                   // uncompressed
    PutU32(out, pixelBytes);
    PutU32(out, PixelsPerMetre);
    PutU32(out, PixelsPerMetre);
    PutU32(out, 256); // colours used
    PutU32(out, 0);   // all important

    for (Rgb8 c : image.palette) {
        PutU8(out, c.b);
        PutU8(out, c.g);
        PutU8(out, c.r);
        PutU8(out, 0);
    }

    for (int y = image.height - 1; y >= 0; --y) {
        auto row = image.indices.begin() + static_cast<ptrdiff_t>(y) * image.width;
        out.insert(out.end(), row, row + image.width);
        out.resize(out.size() + (stride - static_cast<uint32_t>(image.width)), 0);
    }
    return out;
}

} // namespace artgen
