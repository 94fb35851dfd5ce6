#include "module_file.h"

#include "backed_memory.h"
#include "format/xm_layout.h"
#include "player/kavrin_player.h"

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace kavrin {

namespace {

using format::xm::SignatureLength;
constexpr std::size_t FirstStreamChunk = 1 << 16;

#ifdef _WIN32
int OpenForReading(const char* path) {
    return _open(path, _O_RDONLY | _O_BINARY);
}
#else
// Without O_NONBLOCK, opening a FIFO that nobody writes to would wait for a writer for ever;
// once open, reads wait as usual, and find the end at once when there is no writer.
int OpenForReading(const char* path) {
    int file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file >= 0)
        fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
    return file;
}
#endif

// Reads until count bytes are in or the file ends; false on a read error.
bool ReadFully(int file, std::uint8_t* destination, std::size_t count, std::size_t& got) {
    got = 0;
    while (got < count) {
        auto n = read(file, destination + got,
                      static_cast<unsigned>(std::min<std::size_t>(count - got, 1u << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

class FileCloser {
  public:
    explicit FileCloser(int file) : file(file) {}
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
    ~FileCloser() {
        int saved = errno;
        close(file);
        errno = saved;
    }

  private:
    int file;
};

std::uint8_t* Fail(std::uint8_t* bytes, int* result, int why) {
    int saved = errno;
    std::free(bytes);
    errno = saved;
    *result = why;
    return nullptr;
}

// The rest of a file whose size is not known, after the first `have` bytes already in bytes.
std::uint8_t* ReadStream(int file, std::uint8_t* bytes, std::size_t have, std::size_t* size,
                         int* result) {
    std::size_t capacity = have;
    for (;;) {
        if (have == capacity) {
            capacity = std::min(std::max(capacity * 2, FirstStreamChunk), MaxModuleBytes + 1);
            auto* grown = static_cast<std::uint8_t*>(std::realloc(bytes, capacity));
            if (grown == nullptr)
                return Fail(bytes, result, KAVRIN_OUT_OF_MEMORY);
            bytes = grown;
        }
        // One byte beyond the largest module tells that the stream is too large.
        std::size_t room = std::min(capacity, MaxModuleBytes + 1) - have;
        std::size_t got = 0;
        if (!ReadFully(file, bytes + have, room, got))
            return Fail(bytes, result, KAVRIN_CANNOT_OPEN);
        have += got;
        if (have > MaxModuleBytes)
            return Fail(bytes, result, KAVRIN_TOO_LARGE);
        if (got < room)
            break;
    }
    *size = have;
    *result = KAVRIN_OK;
    return bytes;
}

} // namespace

std::uint8_t* ReadModuleFile(const char* path, std::size_t* size, int* result) {
    *size = 0;
    int file = OpenForReading(path);
    if (file < 0)
        return Fail(nullptr, result, KAVRIN_CANNOT_OPEN);
    FileCloser closer(file);
    struct stat status {};
    if (fstat(file, &status) != 0)
        return Fail(nullptr, result, KAVRIN_CANNOT_OPEN);
    if (S_ISDIR(status.st_mode)) {
        errno = EISDIR;
        return Fail(nullptr, result, KAVRIN_CANNOT_OPEN);
    }
    bool sized = S_ISREG(status.st_mode);
    if (sized && static_cast<std::uint64_t>(status.st_size) > MaxModuleBytes)
        return Fail(nullptr, result, KAVRIN_TOO_LARGE);

    std::size_t first =
        sized ? std::max<std::size_t>(status.st_size, SignatureLength) : SignatureLength;
    auto* bytes = static_cast<std::uint8_t*>(std::malloc(first));
    if (bytes == nullptr)
        return Fail(nullptr, result, KAVRIN_OUT_OF_MEMORY);
    std::size_t got = 0;
    if (!ReadFully(file, bytes, SignatureLength, got))
        return Fail(bytes, result, KAVRIN_CANNOT_OPEN);
    if (!format::xm::HasSignature(bytes, got))
        return Fail(bytes, result, KAVRIN_NOT_XM);
    if (!sized)
        return ReadStream(file, bytes, got, size, result);
    BackNow(bytes + got, first - got);
    std::size_t rest = 0;
    if (!ReadFully(file, bytes + got, first - got, rest))
        return Fail(bytes, result, KAVRIN_CANNOT_OPEN);
    // A file that shrank since it was measured is what is left of it.
    *size = got + rest;
    *result = KAVRIN_OK;
    return bytes;
}

} // namespace kavrin
