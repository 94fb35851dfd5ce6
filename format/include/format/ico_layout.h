// The directory of an icon file, which an icon group resource holds unchanged: a 6-byte header
// (reserved 0, type 1, the image count) and a 16-byte entry per image, then the images, each a
// bitmap header and pixels.
#pragma once

#include "format/little_endian.h"

#include <cstddef>
#include <cstdint>

namespace format::ico {

constexpr std::size_t DirectoryHeaderSize = 6;
constexpr std::size_t CountField = 4; // in the directory header
constexpr std::uint16_t IconType = 1;
constexpr std::size_t EntrySize = 16;
// Fields of an entry: the width in pixels (0 means 256), the image's size and offset in bytes.
constexpr std::size_t EntryWidthField = 0;
constexpr std::size_t EntryBytesField = 8;
constexpr std::size_t EntryOffsetField = 12;

constexpr std::uint16_t ImageCount(const std::uint8_t* directory) {
    return LoadU16(directory + CountField);
}

constexpr const std::uint8_t* Entry(const std::uint8_t* directory, int index) {
    return directory + DirectoryHeaderSize + EntrySize * index;
}

// Whether bytes hold an icon directory with at least one image and room for its entries.
constexpr bool IsIconDirectory(const std::uint8_t* bytes, std::size_t size) {
    return size >= DirectoryHeaderSize && LoadU16(bytes) == 0 && LoadU16(bytes + 2) == IconType &&
           ImageCount(bytes) > 0 && size >= DirectoryHeaderSize + EntrySize * ImageCount(bytes);
}

} // namespace format::ico
