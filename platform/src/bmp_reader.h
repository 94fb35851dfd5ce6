// Reads device-independent bitmaps: 1-, 4- and 8-bit with a colour table (8-bit also run-length
// encoded), 16-bit (555, or any bit fields), 24-bit and 32-bit (plain or bit fields), bottom-up or
// top-down, with the core, info, V4 or V5 header. Anything malformed or cut short yields nothing;
// every read is checked against the size given.
#pragma once

#include "gdi_objects.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform::bmp {

// A packed DIB: the header, the colour table, then the bits (a bitmap resource).
std::optional<gdi::Image> ReadPackedDib(const std::uint8_t* bytes, std::size_t size);

// A .bmp file: the 14-byte file header, then the header and colour table, and the bits where the
// file header says.
std::optional<gdi::Image> ReadBmpFile(const std::uint8_t* bytes, std::size_t size);

} // namespace platform::bmp
