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

} // namespace platform
