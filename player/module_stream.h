// The loader's way to a module's bytes: a stream over the host's file callbacks.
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
void ModuleStreamClose(ModuleStream* stream);
// The read callback's result; 0 for a null stream.
std::int32_t ModuleStreamRead(void* destination, std::int32_t byteCount, ModuleStream* stream);
void ModuleStreamSeek(ModuleStream* stream, std::int32_t offset, std::uint8_t origin);
// The tell callback's result; 0 for a null stream.
std::int32_t ModuleStreamTell(ModuleStream* stream);
// Reads the whole stream, from its start, into memory allocated with malloc, and sets *size to
// the bytes it delivered. Null when the stream measures no bytes or memory runs out.
std::uint8_t* ModuleStreamReadAll(ModuleStream* stream, std::int32_t* size);

} // namespace kavrin
