// Reads a module file into memory without trusting it: the first bytes must be an XM signature
// before anything else is read, a regular file's size is checked before it is read, and a pipe or
// device, which cannot be sized, is read only up to the largest module the loader reads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kavrin {

// The player's streams count bytes in 32 bits.
constexpr std::size_t MaxModuleBytes = 0x7FFFFFFF;

// The file's bytes, allocated with malloc, and their count; null with *result set to one of the
// host API's results when it cannot be read (errno then says why), holds no XM signature, is
// too large, or memory runs out.
std::uint8_t* ReadModuleFile(const char* path, std::size_t* size, int* result);

} // namespace kavrin
