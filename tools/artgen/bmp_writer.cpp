/*
 * Encodes an indexed image as an uncompressed 8-bit BMP: file header, info header, a 256-entry
 * colour table, then the pixel rows. Rows run bottom first, each padded with zeros to a multiple
 * of four bytes.
 */
#include "bmp_writer.h"

#include "format/bmp_layout.h"

#include <iterator>

namespace artgen {

namespace {

using format::bmp::FileHeaderSize;
using format::bmp::InfoHeaderSize;
constexpr uint32_t ColourTableSize = 256 * 4;
constexpr uint32_t PixelsPerMetre = 2835; // 72 dots per inch

} // namespace

Bytes EncodeBmp(const IndexedImage& image) {
    // Rounds the width up to a multiple of 4: a width of 30 gives a stride of 32, so two zero
    // bytes end each row.
    const uint32_t stride = (static_cast<uint32_t>(image.width) + 3) & ~3u;
    const uint32_t pixelOffset = FileHeaderSize + InfoHeaderSize + ColourTableSize;
    const uint32_t pixelBytes = stride * static_cast<uint32_t>(image.height);

    Bytes out;
    out.reserve(pixelOffset + pixelBytes);
    out.insert(out.end(), std::begin(format::bmp::Magic), std::end(format::bmp::Magic));
    AppendU32(out, pixelOffset + pixelBytes);
    AppendU32(out, 0); // reserved
    AppendU32(out, pixelOffset);

    AppendU32(out, InfoHeaderSize);
    AppendU32(out, static_cast<uint32_t>(image.width));
    AppendU32(out, static_cast<uint32_t>(image.height)); // positive: bottom row first
    AppendU16(out, 1);                                   // planes
    AppendU16(out, 8);                                   // bits per pixel
    AppendU32(out, 0);                                   // uncompressed
    AppendU32(out, pixelBytes);
    AppendU32(out, PixelsPerMetre);
    AppendU32(out, PixelsPerMetre);
    AppendU32(out, 256); // colours used
    AppendU32(out, 0);   // all important

    // Entries are stored blue, green, red, then a zero byte. The pixel offset counts 256 such
    // entries, so the palette must hold exactly 256.
    for (Rgb8 c : image.palette) {
        AppendU8(out, c.b);
        AppendU8(out, c.g);
        AppendU8(out, c.r);
        AppendU8(out, 0);
    }

    // Writing from the last row up matches the positive height in the header.
    for (int y = image.height - 1; y >= 0; --y) {
        auto row = image.indices.begin() + static_cast<ptrdiff_t>(y) * image.width;
        out.insert(out.end(), row, row + image.width);
        out.resize(out.size() + (stride - static_cast<uint32_t>(image.width)), 0);
    }
    return out;
}

} // namespace artgen
