#include "output_file.h"

#include <fcntl.h>
#include <unistd.h>
#ifndef _WIN32
#include <csignal>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace outputs {

namespace fs = std::filesystem;

namespace {

// ".NAME." before the process id and "-N.part" after it.
std::string TemporaryPrefix(const fs::path& target) {
    return "." + target.filename().string() + ".";
}

// A file of its own in the target's folder, created so that no other file is ever reused:
// ".NAME.PID-N.part". Empty when none can be created; errno says why.
std::string CreateTemporaryBeside(const fs::path& target) {
    std::string stem = TemporaryPrefix(target) + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = target.parent_path() / (stem + std::to_string(attempt) + ".part");
        int descriptor = open(candidate.string().c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (descriptor >= 0) {
            close(descriptor);
            return candidate.string();
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

#ifndef _WIN32
// The process id in a temporary file's name for target, or 0 when it is no such name.
long WriterOf(const std::string& name, const std::string& prefix) {
    if (name.rfind(prefix, 0) != 0 || !name.ends_with(".part"))
        return 0;
    std::size_t dash = name.find('-', prefix.size());
    if (dash == std::string::npos || dash == prefix.size())
        return 0;
    long pid = 0;
    for (std::size_t i = prefix.size(); i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9' || pid > 1 << 30)
            return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}
#endif

// Removes the temporary files for target whose writer has ended (killed before it could clean
// up). Windows keeps them: no process can be asked after there as here.
void RemoveStaleTemporaries(const fs::path& target) {
#ifndef _WIN32
    std::string prefix = TemporaryPrefix(target);
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        long pid = WriterOf(entry.path().filename().string(), prefix);
        if (pid > 0 && pid != getpid() && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            fs::remove(entry.path(), error);
    }
#else
    (void)target;
#endif
}

// Gives `from` the name `to` unless `to` names anything, even a dangling symbolic link; errno says
// why not.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
#ifdef _WIN32
    return std::rename(from.c_str(), to.c_str()) == 0; // the C runtime's rename never replaces
#else
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system that cannot rename so: a new link fails as well on any existing name.
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    unlink(from.c_str());
    return true;
#endif
}

// Whether path names a descriptor the program was handed (/dev/stdout, /dev/fd/3): the file
// behind it was opened for this output by whoever gave it.
bool NamesADescriptor(const std::string& path) {
    for (const char* prefix : {"/dev/fd/", "/proc/self/fd/", "/dev/stdout", "/dev/stderr"}) {
        if (path.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

} // namespace

std::variant<OutputFile, std::string>
OutputFile::Prepare(const std::string& finalPath, const std::string& inputPath, bool force) {
    if (finalPath == StandardOutput)
        return OutputFile(finalPath, finalPath, force);
    std::error_code error;
    fs::file_status status = fs::status(finalPath, error);
    if (!fs::exists(status))
        status = fs::file_status(fs::file_type::not_found);
    else if (!inputPath.empty() && fs::equivalent(finalPath, inputPath, error))
        return "refusing to write " + finalPath + ": it is the module being read";
    // A device, a pipe or a descriptor handed over: written as it is.
    if (fs::exists(status) && (!fs::is_regular_file(status) || NamesADescriptor(finalPath)))
        return OutputFile(finalPath, finalPath, force);
    if (fs::exists(fs::symlink_status(finalPath, error)) && !force)
        return finalPath + " already exists (--force writes over it)";
    RemoveStaleTemporaries(finalPath);
    std::string temporary = CreateTemporaryBeside(finalPath);
    if (temporary.empty())
        return "cannot create " + finalPath + ": " + std::strerror(errno);
    return OutputFile(finalPath, temporary, force);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : finalPath(std::move(other.finalPath)), writePath(std::move(other.writePath)),
      force(other.force) {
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
    if (force)
        fs::rename(writePath, finalPath, error);
    else if (!RenameWithoutReplacing(writePath, finalPath))
        error = std::error_code(errno, std::generic_category());
    if (error == std::errc::file_exists)
        return finalPath + " was created while it was written: it is kept as it is (--force " +
               "writes over it)";
    if (error)
        return "cannot write " + finalPath + ": " + error.message();
    writePath = finalPath;
    return {};
}

} // namespace outputs
