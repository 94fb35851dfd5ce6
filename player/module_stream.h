// The loader's view of a module's bytes: a stream over the host's file callbacks, or over bytes
// in memory.
#pragma once

#include "player/player.h"

#include <cstdint>

namespace kavrin {

struct FileCallbacks {
    FileOpenCallback open;
    FileCloseCallback close;
    FileReadCallback read;
    FileSeekCallback seek;
    FileTellCallback tell;
};

// The registered callbacks; all null until SetFileCallbacks succeeds.
extern FileCallbacks fileCallbacks;

// True when all five callbacks are registered.
bool FileCallbacksComplete();

struct ModuleStream {
    FileCallbacks callbacks; // those it was opened with
    void* handle;            // owned by the open/close callbacks
};

// Null when no callbacks are registered, the open callback fails or memory runs out.
ModuleStream* ModuleStreamOpen(const char* name);
// A stream over size bytes at data, which must outlive it; the registered callbacks are not
// used. Null when memory runs out.
ModuleStream* ModuleStreamOpenMemory(const std::uint8_t* data, std::int32_t size);
void ModuleStreamClose(ModuleStream* stream);
// The read callback's result; 0 for a null stream.
std::int32_t ModuleStreamRead(void* destination, std::int32_t byteCount, ModuleStream* stream);
void ModuleStreamSeek(ModuleStream* stream, std::int32_t offset, std::uint8_t origin);
// The tell callback's result; 0 for a null stream.
std::int32_t ModuleStreamTell(ModuleStream* stream);

} // namespace kavrin
