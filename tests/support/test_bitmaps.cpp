/*
 * Builds BMP images for tests. PackedDib24 writes an info header followed by 24-bit pixels as a
 * packed DIB, and BmpFile puts the file header in front of one.
 */
#include "test_bitmaps.h"

#include "format/bmp_layout.h"
#include "format/little_endian.h"

#include <iterator>

namespace testsupport {

using format::AppendU16;
using format::AppendU32;
using format::bmp::FileHeaderSize;
using format::bmp::InfoHeaderSize;

std::vector<std::uint8_t> PackedDib24(int width, int height,
                                      const std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint8_t> bytes;
    AppendU32(bytes, InfoHeaderSize);
    AppendU32(bytes, static_cast<std::uint32_t>(width));
    AppendU32(bytes, static_cast<std::uint32_t>(height));
    // One plane at 24 bits per pixel. The six zeros after it leave compression, image size, both
    // resolutions and both palette counts at 0.
    AppendU16(bytes, 1);
    AppendU16(bytes, 24);
    for (int i = 0; i < 6; ++i)
        AppendU32(bytes, 0);
    // Rows pad to a multiple of 4 bytes: width 5 needs 15 bytes and is padded to 16.
    const int stride = (width * 3 + 3) / 4 * 4;
    // Rows are written bottom-up, as a positive height means, while pixels holds the top row
    // first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = pixels[static_cast<std::size_t>(y) * width + x];
            // The colour's low byte goes first, where BMP expects blue, then green, then red.
            bytes.push_back(static_cast<std::uint8_t>(colour));
            bytes.push_back(static_cast<std::uint8_t>(colour >> 8));
            bytes.push_back(static_cast<std::uint8_t>(colour >> 16));
        }
        bytes.insert(bytes.end(), stride - width * 3, 0);
    }
    return bytes;
}

std::vector<std::uint8_t> BmpFile(const std::vector<std::uint8_t>& packedDib) {
    std::vector<std::uint8_t> file(std::begin(format::bmp::Magic), std::end(format::bmp::Magic));
    AppendU32(file, static_cast<std::uint32_t>(FileHeaderSize + packedDib.size()));
    AppendU32(file, 0);
    // The pixels start right after both headers, since a 24-bit DIB has no palette.
    AppendU32(file, FileHeaderSize + InfoHeaderSize);
    file.insert(file.end(), packedDib.begin(), packedDib.end());
    return file;
}

} // namespace testsupport
