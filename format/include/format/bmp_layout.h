// The headers of a BMP file: a 14-byte file header ("BM", the file's size, two reserved words,
// where the pixels start), then a bitmap header whose first field is its own size. A bitmap
// resource and an icon's image are the same without the file header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace format::bmp {

constexpr std::uint8_t Magic[2] = {'B', 'M'};
constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t PixelOffsetField = 10; // in the file header
constexpr std::uint32_t CoreHeaderSize = 12; // the oldest (OS/2) bitmap header
constexpr std::uint32_t InfoHeaderSize = 40;

// Whether bytes start with a file header and room for the smallest bitmap header.
constexpr bool IsBmpFile(const std::uint8_t* bytes, std::size_t size) {
    return size >= FileHeaderSize + CoreHeaderSize && bytes[0] == Magic[0] && bytes[1] == Magic[1];
}

} // namespace format::bmp
