/*
 * Serves one block of bytes to the player's loader as a file. ServeModuleFromMemory stores the
 * pointer and size and registers callbacks whose open hands out a MemoryFile over them for any
 * name. The load functions call it right before SongLoad, so each load reads the bytes given last.
 */
#include "memory_module.h"

#include "player/resource_file.h"

#include <cstdint>
#include <cstdlib>

using namespace kavrin;

namespace testsupport {

namespace {

const std::uint8_t* servedBytes;
std::int32_t servedSize;

void* MemoryOpen(const char*) {
    // calloc leaves the MemoryFile's other fields zero; if it fails, the open returns null.
    auto* file = static_cast<MemoryFile*>(std::calloc(1, sizeof(MemoryFile)));
    if (file != nullptr) {
        file->data = servedBytes;
        file->size = servedSize;
    }
    return file;
}

} // namespace

void ServeModuleFromMemory(const void* bytes, std::size_t size) {
    servedBytes = static_cast<const std::uint8_t*>(bytes);
    servedSize = static_cast<std::int32_t>(size);
    // A MemoryFile over the bytes reads, seeks and closes like the resource-backed one.
    SetFileCallbacks(MemoryOpen, ResourceClose, ResourceRead, ResourceSeek, ResourceTell);
}

Song* LoadModuleFromMemory(const void* bytes, std::size_t size, SampleLoader sampleLoader) {
    ServeModuleFromMemory(bytes, size);
    return SongLoad("memory.xm", sampleLoader);
}

OwnedSong LoadXm(const std::vector<std::uint8_t>& bytes, SampleLoader sampleLoader) {
    return OwnedSong(LoadModuleFromMemory(bytes.data(), bytes.size(), sampleLoader));
}

} // namespace testsupport
