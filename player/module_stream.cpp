#include "player/module_stream.h"

#include <cstdlib>

FileCallbacks fileCallbacks;

void SetFileCallbacks(FileOpenCallback open, FileCloseCallback close, FileReadCallback read,
                      FileSeekCallback seek, FileTellCallback tell) {
    if (open && close && read && seek && tell)
        fileCallbacks = {open, close, read, seek, tell};
    else
        fileCallbacks = {};
}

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
    stream->handle = fileCallbacks.open(name);
    if (stream->handle == nullptr) {
        std::free(stream);
        return nullptr;
    }
    return stream;
}

void ModuleStreamClose(ModuleStream* stream) {
    if (stream == nullptr)
        return;
    fileCallbacks.close(stream->handle);
    std::free(stream);
}

std::int32_t ModuleStreamRead(void* destination, std::int32_t byteCount, ModuleStream* stream) {
    if (stream == nullptr)
        return 0;
    return fileCallbacks.read(destination, byteCount, stream->handle);
}

void ModuleStreamSeek(ModuleStream* stream, std::int32_t offset, std::uint8_t origin) {
    if (stream == nullptr)
        return;
    fileCallbacks.seek(stream->handle, offset, origin);
}

std::int32_t ModuleStreamTell(ModuleStream* stream) {
    if (stream == nullptr)
        return 0;
    return fileCallbacks.tell(stream->handle);
}
