#include "file_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

int OpenForWriting(const std::string& path) {
    if (path == "-")
        return ::dup(STDOUT_FILENO);
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

ssize_t WriteAt(int descriptor, const void* data, std::size_t bytes, std::uint64_t offset) {
    return ::pwrite(descriptor, data, bytes, static_cast<off_t>(offset));
}

void EnlargePipe(int descriptor, std::size_t bytes) {
#ifdef F_SETPIPE_SZ
    // Fails on anything but a pipe, and past the system's limit for a pipe: both are fine.
    ::fcntl(descriptor, F_SETPIPE_SZ, static_cast<int>(bytes));
#else
    (void)descriptor;
    (void)bytes;
#endif
}

} // namespace platform
