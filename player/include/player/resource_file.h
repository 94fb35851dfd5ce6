// File callbacks that serve the module stored in the program's own resources (TRACK of type XM).
#pragma once

#include <cstdint>

namespace kavrin {

// The handle ResourceOpen returns: a read position over the locked resource bytes.
struct MemoryFile {
    std::int32_t size;
    std::int32_t position;    // 0 <= position <= size
    const std::uint8_t* data; // not owned
};

// Ignores the name: there is one module resource. A missing resource opens as an empty file.
void* ResourceOpen(const char* name);
void ResourceClose(void* handle);
std::int32_t ResourceRead(void* destination, std::int32_t byteCount, void* handle);
void ResourceSeek(void* handle, std::int32_t offset, std::uint8_t origin);
std::int32_t ResourceTell(void* handle);

} // namespace kavrin
