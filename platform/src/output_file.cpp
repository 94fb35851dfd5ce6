/*
 * Writes output through a POSIX descriptor, taken either by Open or by Adopt. Write loops until
 * every byte is out, WriteAt writes at a given offset, and each failure becomes a message naming
 * the file and the errno text. Close reports a failed close; Discard closes silently and deletes
 * the file only when it was a seekable regular file.
 */
#include "platform/output_file.h"

#include "file_descriptors.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

OutputFile::~OutputFile() {
    if (descriptor >= 0)
        ::close(descriptor);
}

bool OutputFile::Open(const std::string& path, std::string& error) {
    name = path;
    descriptor = OpenForWriting(path);
    if (descriptor < 0)
        return Failed(error);
    struct stat status {};
    // Only a regular file not named "-" counts as seekable, and only such a file is deleted by
    // Discard.
    seekable = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && path != "-";
    return true;
}

// Marked not seekable, so Discard never deletes anything by this name; the destructor closes the
// descriptor.
void OutputFile::Adopt(int descriptor, const std::string& name) {
    this->descriptor = descriptor;
    this->name = name;
    seekable = false;
}

bool OutputFile::Write(const void* data, std::size_t bytes, std::string& error) {
    const auto* at = static_cast<const char*>(data);
    while (bytes > 0) {
        ssize_t written = ::write(descriptor, at, bytes);
        // A write cut short by a signal is retried; a result of 0 is treated as a failure so that
        // the loop cannot spin forever.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return Failed(error);
        at += written;
        bytes -= static_cast<std::size_t>(written);
    }
    return true;
}

void OutputFile::EnlargePipe(std::size_t bytes) {
    platform::EnlargePipe(descriptor, bytes);
}

bool OutputFile::WriteAt(std::uint64_t offset, const void* data, std::size_t bytes,
                         std::string& error) {
    ssize_t written = platform::WriteAt(descriptor, data, bytes, offset);
    if (written == static_cast<ssize_t>(bytes))
        return true;
    // A short write sets no errno, so ENOSPC gives the message a cause.
    if (written >= 0)
        errno = ENOSPC;
    return Failed(error);
}

bool OutputFile::Close(std::string& error) {
    if (descriptor < 0)
        return true;
    bool closed = ::close(descriptor) == 0;
    // Cleared even when close fails, so the destructor never closes the descriptor twice.
    descriptor = -1;
    return closed || Failed(error);
}

void OutputFile::Discard() {
    if (descriptor < 0)
        return;
    ::close(descriptor);
    descriptor = -1;
    if (seekable)
        ::unlink(name.c_str());
}

bool OutputFile::Failed(std::string& error) const {
    error = "cannot write " + name + ": " + std::strerror(errno);
    return false;
}

} // namespace platform
