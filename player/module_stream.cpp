/*
 * Holds the process-wide table of host file callbacks and wraps each opened file in a ModuleStream
 * that keeps its own copy of the table. Registering other callbacks later therefore does not
 * change how an already open stream is read or closed. Every stream function accepts a null
 * stream, doing nothing or returning 0.
 */
#include "module_stream.h"

#include <algorithm>
#include <cstdlib>

namespace kavrin {

FileCallbacks fileCallbacks;

namespace {

// Origins as FileSeekCallback numbers them; 1, from the current position, is not used here.
enum : std::uint8_t { SeekStart = 0, SeekEnd = 2 };

} // namespace

} // namespace kavrin

using namespace kavrin;

void SetFileCallbacks(FileOpenCallback open, FileCloseCallback close, FileReadCallback read,
                      FileSeekCallback seek, FileTellCallback tell) {
    // All or nothing, so a partly filled table is never called through.
    if (open && close && read && seek && tell)
        fileCallbacks = {open, close, read, seek, tell};
    else
        fileCallbacks = {};
}

namespace kavrin {

bool FileCallbacksComplete() {
    return fileCallbacks.open && fileCallbacks.close && fileCallbacks.read && fileCallbacks.seek &&
           fileCallbacks.tell;
}

ModuleStream* ModuleStreamOpen(const char* name) {
    // Opening needs the close callback too, so only a complete table will do.
    if (!FileCallbacksComplete())
        return nullptr;
    auto* stream = static_cast<ModuleStream*>(std::calloc(1, sizeof(ModuleStream)));
    if (stream == nullptr)
        return nullptr;
    // The copy is taken before opening, so the handle is later closed by the same table that
    // opened it.
    stream->callbacks = fileCallbacks;
    stream->handle = fileCallbacks.open(name);
    if (stream->handle == nullptr) {
        // The open failed, so there is no handle to close; only the allocation is freed.
        std::free(stream);
        return nullptr;
    }
    return stream;
}

void ModuleStreamClose(ModuleStream* stream) {
    if (stream == nullptr)
        return;
    stream->callbacks.close(stream->handle);
    std::free(stream);
}

std::int32_t ModuleStreamRead(void* destination, std::int32_t byteCount, ModuleStream* stream) {
    if (stream == nullptr)
        return 0;
    return stream->callbacks.read(destination, byteCount, stream->handle);
}

void ModuleStreamSeek(ModuleStream* stream, std::int32_t offset, std::uint8_t origin) {
    if (stream == nullptr)
        return;
    stream->callbacks.seek(stream->handle, offset, origin);
}

std::int32_t ModuleStreamTell(ModuleStream* stream) {
    if (stream == nullptr)
        return 0;
    return stream->callbacks.tell(stream->handle);
}

std::uint8_t* ModuleStreamReadAll(ModuleStream* stream, std::int32_t* size) {
    *size = 0;
    // The length is measured by seeking to the end and asking the position, then the stream is
    // rewound so the read starts at byte 0.
    ModuleStreamSeek(stream, 0, SeekEnd);
    std::int32_t length = ModuleStreamTell(stream);
    ModuleStreamSeek(stream, 0, SeekStart);
    // A null stream or an empty or failing tell measures 0 or less, and nothing is allocated.
    if (length <= 0)
        return nullptr;
    auto* bytes = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(length)));
    if (bytes == nullptr)
        return nullptr;
    // A stream that delivers less than it measured ends where its bytes end.
    *size = std::clamp(ModuleStreamRead(bytes, length, stream), 0, length);
    return bytes;
}

} // namespace kavrin
