#pragma once
// The bytes of a file the generator makes, and the little-endian fields it writes into them.

#include "format/little_endian.h"

#include <cstdint>
#include <vector>

namespace artgen {

using Bytes = std::vector<uint8_t>;
using format::AppendU16;
using format::AppendU32;
using format::AppendU8;

} // namespace artgen
