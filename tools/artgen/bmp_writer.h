#pragma once
// Writes an 8-bit BMP file with its own 256-entry colour table.

#include "byte_writer.h"
#include "palette.h"

namespace artgen {

Bytes EncodeBmp(const IndexedImage& image);

} // namespace artgen
