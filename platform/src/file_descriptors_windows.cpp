#include "file_descriptors.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// Binary mode everywhere: the C runtime would otherwise turn every byte 10 into 13 10.
int OpenForWriting(const std::string& path) {
    if (path == "-") {
        int descriptor = ::_dup(STDOUT_FILENO);
        if (descriptor >= 0)
            ::_setmode(descriptor, _O_BINARY);
        return descriptor;
    }
    return ::_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                   _S_IREAD | _S_IWRITE);
}

// The runtime has no positioned write: seek there, write, and seek back.
ssize_t WriteAt(int descriptor, const void* data, std::size_t bytes, std::uint64_t offset) {
    __int64 position = ::_lseeki64(descriptor, 0, SEEK_CUR);
    if (position < 0 || ::_lseeki64(descriptor, static_cast<__int64>(offset), SEEK_SET) < 0)
        return -1;
    int written = ::_write(descriptor, data, static_cast<unsigned>(bytes));
    if (::_lseeki64(descriptor, position, SEEK_SET) < 0)
        return -1;
    return written;
}

// The runtime's pipes get their size when they are made.
void EnlargePipe(int, std::size_t) {}

} // namespace platform
