#include "player/resource_file.h"

#include "platform/win32.h"

#include <cstdlib>
#include <cstring>

namespace kavrin {

void* ResourceOpen(const char*) {
    auto* file = static_cast<MemoryFile*>(std::calloc(1, sizeof(MemoryFile)));
    if (file == nullptr)
        return nullptr;
    HRSRC resource = FindResourceA(nullptr, "TRACK", "XM");
    if (resource != nullptr) {
        file->data =
            static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, resource)));
        if (file->data != nullptr)
            file->size = static_cast<std::int32_t>(SizeofResource(nullptr, resource));
    }
    return file;
}

void ResourceClose(void* handle) {
    std::free(handle);
}

std::int32_t ResourceRead(void* destination, std::int32_t byteCount, void* handle) {
    auto* file = static_cast<MemoryFile*>(handle);
    std::int32_t left = file->size - file->position;
    std::int32_t count = byteCount < left ? byteCount : left;
    // A negative count copies nothing rather than reading before the data.
    if (count <= 0)
        return 0;
    std::memcpy(destination, file->data + file->position, static_cast<std::size_t>(count));
    file->position += count;
    return count;
}

void ResourceSeek(void* handle, std::int32_t offset, std::uint8_t origin) {
    auto* file = static_cast<MemoryFile*>(handle);
    std::int64_t position = file->position;
    if (origin == 0)
        position = offset;
    else if (origin == 1)
        position += offset;
    else if (origin == 2)
        position = file->size; // the offset is ignored: seeking to the end lands on the end
    // No read may start before the data or past its end.
    if (position < 0)
        position = 0;
    if (position > file->size)
        position = file->size;
    file->position = static_cast<std::int32_t>(position);
}

std::int32_t ResourceTell(void* handle) {
    return static_cast<MemoryFile*>(handle)->position;
}

} // namespace kavrin
