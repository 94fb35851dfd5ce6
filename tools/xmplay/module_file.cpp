/*
 * Reads a whole module file into a byte vector, capped at what a 32-bit stream count can hold, and
 * registers player file callbacks whose open call hands out a MemoryFile over those bytes.
 * ServeModuleBytes must run before the player opens anything, because the open callback reads the
 * pointer it stores. Reading, seeking and closing go to the resource callbacks.
 */
#include "tools/xmplay/module_file.h"

#include "player/player.h"
#include "player/resource_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace xmplay {

namespace {

// The player's streams count bytes in 32 bits.
constexpr std::size_t MaxModuleBytes = std::numeric_limits<std::int32_t>::max();

// Set by ServeModuleBytes and dereferenced by OpenServedBytes, so it must point at live bytes
// before any open.
const ModuleBytes* servedBytes;

void* OpenServedBytes(const char*) {
    // calloc leaves every other MemoryFile field zero; if allocation fails, the null goes back to
    // the player as the open result.
    auto* file = static_cast<MemoryFile*>(std::calloc(1, sizeof(MemoryFile)));
    if (file != nullptr) {
        file->data = servedBytes->data();
        // The cast stays in range because ReadModuleFile refuses anything above MaxModuleBytes.
        file->size = static_cast<std::int32_t>(servedBytes->size());
    }
    return file;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string CannotRead(const std::string& path, int error) {
    return "cannot read " + path + ": " + std::strerror(error);
}

} // namespace

std::variant<ModuleBytes, std::string> ReadModuleFile(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return CannotRead(path, errno);
    ModuleBytes bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        std::size_t count = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.insert(bytes.end(), chunk, chunk + count);
        // Checked after each piece, so a file just over the cap is refused once its last piece is
        // appended.
        if (bytes.size() > MaxModuleBytes)
            return path + " is too large for a module";
        // A short read means end of file or an error. A file of exactly 65536 bytes takes one full
        // read, then a read of 0 that ends the loop.
        if (count < sizeof chunk)
            break;
    }
    // Reading a directory opens fine and fails here.
    if (std::ferror(file.get()))
        return CannotRead(path, errno);
    return bytes;
}

void ServeModuleBytes(const ModuleBytes& bytes) {
    servedBytes = &bytes;
    // A MemoryFile over the bytes reads, seeks and closes like the resource-backed one.
    SetFileCallbacks(OpenServedBytes, ResourceClose, ResourceRead, ResourceSeek, ResourceTell);
}

} // namespace xmplay
