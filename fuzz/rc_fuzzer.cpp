// libFuzzer target: any bytes as a resource script for rc. The bytes after the first NUL are the
// contents of every file the script names, so the bitmap and icon checks see hostile files too.
// A faulty script must end in a ScriptError; one that compiles must also write out as C++.
#include "cpp_writer.h"
#include "input_limit.h"
#include "resource_script.h"
#include "script_error.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    size = std::min(size, MaxFuzzInputBytes);
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t scriptEnd = std::min(input.find('\0'), size);
    std::string source(input.substr(0, scriptEnd));
    std::vector<unsigned char> file(data + std::min(scriptEnd + 1, size), data + size);
    auto readFile = [&file](const std::filesystem::path&) { return std::optional(file); };
    try {
        rc::CompiledScript script = rc::CompileScript(source, "fuzz.rc", readFile);
        std::ostringstream out;
        rc::WriteResourceSource(out, script, "fuzz.rc");
    } catch (const rc::ScriptError&) {
    }
    return 0;
}
