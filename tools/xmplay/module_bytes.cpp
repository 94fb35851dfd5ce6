/*
 * Reads a module through the player library's own reader into a buffer that the library frees,
 * turns the library's failure codes into one-line messages, and points the library's in-memory
 * serving at that buffer.
 */
#include "module_bytes.h"

#include <cerrno>
#include <cstring>

namespace xmplay {

std::string LoadProblem(const std::string& path, int result) {
    switch (result) {
    case KAVRIN_CANNOT_OPEN:
        // strerror reads errno, so nothing that could change errno may run between the failed read
        // and this call.
        return "cannot read " + path + ": " + std::strerror(errno);
    case KAVRIN_NOT_XM:
        return path + " is not an XM module";
    case KAVRIN_TOO_LARGE:
        return path + " is too large for a module";
    case KAVRIN_DAMAGED:
        return path + " is a damaged XM module";
    default:
        return path + ": " + kavrin_result_text(result);
    }
}

std::variant<ModuleBytes, std::string> ReadModuleFile(const std::string& path) {
    int result = KAVRIN_OK;
    ModuleBytes bytes;
    // A null return means the read failed, with the reason left in result; on success the Release
    // deleter hands the buffer back to kavrin_free_bytes.
    bytes.data.reset(kavrin_read_file(path.c_str(), &bytes.size, &result));
    if (!bytes.data)
        return LoadProblem(path, result);
    return bytes;
}

void ServeModuleBytes(const ModuleBytes& bytes) {
    kavrin_serve_memory(bytes.data.get(), bytes.size);
}

} // namespace xmplay
