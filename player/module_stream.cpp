#include "player/module_stream.h"

#include "player/resource_file.h"

#include <cstdlib>

namespace kavrin {

FileCallbacks fileCallbacks;

} // namespace kavrin

using namespace kavrin;

void SetFileCallbacks(FileOpenCallback open, FileCloseCallback close, FileReadCallback read,
                      FileSeekCallback seek, FileTellCallback tell) {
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
    stream->callbacks = fileCallbacks;
    stream->handle = fileCallbacks.open(name);
    if (stream->handle == nullptr) {
        std::free(stream);
        return nullptr;
    }
    return stream;
}

ModuleStream* ModuleStreamOpenMemory(const std::uint8_t* data, std::int32_t size) {
    auto* stream = static_cast<ModuleStream*>(std::calloc(1, sizeof(ModuleStream)));
    auto* file = static_cast<MemoryFile*>(std::calloc(1, sizeof(MemoryFile)));
    if (stream == nullptr || file == nullptr) {
        std::free(stream);
        std::free(file);
        return nullptr;
    }
    file->data = data;
    file->size = size;
    // The memory file reads, seeks and closes like the one over the program's resources.
    stream->callbacks = {nullptr, ResourceClose, ResourceRead, ResourceSeek, ResourceTell};
    stream->handle = file;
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

} // namespace kavrin
