// Reads a module file into memory and serves it to the player through its file callbacks.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace xmplay {

using ModuleBytes = std::vector<std::uint8_t>;

// The whole file, or one line saying why it cannot be read.
std::variant<ModuleBytes, std::string> ReadModuleFile(const std::string& path);

// Registers file callbacks that open bytes under any name. The bytes must outlive every load.
void ServeModuleBytes(const ModuleBytes& bytes);

} // namespace xmplay
