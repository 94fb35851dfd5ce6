/*
 * Decides where a render is written before any byte goes out. Prepare refuses the module being
 * read, and without force refuses an existing regular file; it then reserves a fresh temporary
 * file in the target's folder. The OutputFile it returns is written through WritePath, and Commit
 * renames the temporary file onto the final name. The destructor removes the temporary file when
 * Commit never succeeded. Standard output and existing non-regular files get writePath equal to
 * finalPath, so they are written in place.
 */
#include "tools/xmplay/output_file.h"

#include "tools/xmplay/wav_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace xmplay {

namespace fs = std::filesystem;

namespace {

// A file of its own in the target's folder, created so that no other file is ever reused:
// ".NAME.PID-N.part". Empty when none can be created; errno says why.
std::string CreateTemporaryBeside(const fs::path& target) {
    fs::path folder = target.parent_path();
    // The process id keeps runs in one folder apart, and the attempt number keeps names apart
    // within a run, e.g. ".song.wav.1234-0.part".
    std::string stem = "." + target.filename().string() + "." + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = folder / (stem + std::to_string(attempt) + ".part");
        // O_EXCL makes creation fail when the name already exists, so an existing file is never
        // opened. The descriptor is closed at once, since only the name is kept.
        int descriptor = open(candidate.string().c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (descriptor >= 0) {
            close(descriptor);
            return candidate.string();
        }
        // Only a name clash moves on to the next number; any other error stops at once and leaves
        // errno for the caller's message.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace

std::variant<OutputFile, std::string>
OutputFile::Prepare(const std::string& finalPath, const std::string& inputPath, bool force) {
    if (finalPath == WavWriter::StandardOutput)
        return OutputFile(finalPath, finalPath);
    std::error_code error;
    fs::file_status status = fs::status(finalPath, error);
    // A status that could not be read counts as no file, so only an existing target is compared
    // with the input.
    if (!fs::exists(status))
        status = fs::file_status(fs::file_type::not_found);
    else if (fs::equivalent(finalPath, inputPath, error))
        return "refusing to write " + finalPath + ": it is the module being read";
    if (fs::exists(status) && !fs::is_regular_file(status))
        return OutputFile(finalPath, finalPath); // a device or a pipe: written as it is
    if (fs::exists(status) && !force)
        return finalPath + " already exists (--force writes over it)";
    std::string temporary = CreateTemporaryBeside(finalPath);
    if (temporary.empty())
        return "cannot create " + finalPath + ": " + std::strerror(errno);
    return OutputFile(finalPath, temporary);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : finalPath(std::move(other.finalPath)), writePath(std::move(other.writePath)) {
    // Both paths of the moved-from object end up empty, so its Temporary is false and its
    // destructor removes nothing.
    other.writePath = other.finalPath = {};
}

OutputFile::~OutputFile() {
    if (Temporary()) {
        std::error_code ignored;
        fs::remove(writePath, ignored);
    }
}

std::string OutputFile::Commit() {
    if (!Temporary())
        return {};
    std::error_code error;
    fs::rename(writePath, finalPath, error);
    if (error)
        return "cannot write " + finalPath + ": " + error.message();
    // After the rename both paths match, so the destructor leaves the final file alone. A failed
    // rename keeps the temporary file for the destructor to remove.
    writePath = finalPath;
    return {};
}

} // namespace xmplay
