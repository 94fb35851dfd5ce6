// Reads a module file through the player's careful reader, and serves the bytes to SongLoad
// through the player's file callbacks.
#pragma once

#include "player/kavrin_player.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace xmplay {

struct ModuleBytes {
    struct Release {
        void operator()(void* bytes) const { kavrin_free_bytes(bytes); }
    };
    std::unique_ptr<void, Release> data;
    std::size_t size = 0;
};

// The whole file, or one line saying why it cannot be played.
std::variant<ModuleBytes, std::string> ReadModuleFile(const std::string& path);

// Why loading failed, in one line about path.
std::string LoadProblem(const std::string& path, int result);

// Lets SongLoad open the bytes under any name. The bytes must outlive every load.
void ServeModuleBytes(const ModuleBytes& bytes);

} // namespace xmplay
