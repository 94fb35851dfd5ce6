#pragma once
// Writes an 8-bit BMP file with its own 256-entry colour table.

#include "tools/artgen/byte_writer.h"
#include "tools/artgen/palette.h"

namespace artgen {

Bytes EncodeBmp(const IndexedImage& image);

} // namespace artgen
