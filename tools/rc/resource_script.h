// Compiles the subset of a Windows resource script the program uses into resource entries:
//   101 BITMAP "file.bmp"      a bitmap, kept as a packed DIB (the file without its 14-byte header)
//   108 ICON "file.ico"        an icon group, kept as the icon file
//   TRACK XM "file.xm"         a file under a type of the script's own
//   STRINGTABLE { 1 "text" }   one string entry per id (BEGIN/END may stand for the braces)
// Names and ids are numbers (decimal or 0x hex, up to 65535) or words. Files are found relative
// to the script. Faults throw ScriptError naming the script's file and line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rc {

// A resource type or name: a number, or a word when `word` is not empty.
struct ResourceId {
    std::uint16_t number = 0;
    std::string word;
};

struct Resource {
    ResourceId type;
    ResourceId name;
    std::vector<unsigned char> bytes;
};

struct CompiledScript {
    std::vector<Resource> resources;
    std::vector<std::filesystem::path> filesRead; // for the build's dependency list
};

// Reads a file the script names; empty when it cannot.
using FileReader =
    std::function<std::optional<std::vector<unsigned char>>(const std::filesystem::path&)>;

CompiledScript CompileScript(const std::string& source, const std::filesystem::path& scriptPath);
CompiledScript CompileScript(const std::string& source, const std::filesystem::path& scriptPath,
                             const FileReader& readFile);

} // namespace rc
