// The module player's public API. The host registers its file callbacks first; the player reads
// every module through them.
#pragma once

#include "player/song.h"

#include <cstdint>

// Opens the named file; null on failure. The handle is handed back to the other four callbacks.
using FileOpenCallback = void* (*)(const char* name);
using FileCloseCallback = void (*)(void* handle);
// Copies up to byteCount bytes into destination; returns the number copied.
using FileReadCallback = std::int32_t (*)(void* destination, std::int32_t byteCount, void* handle);
// origin: 0 from the start, 1 from the current position, 2 to the end.
using FileSeekCallback = void (*)(void* handle, std::int32_t offset, std::uint8_t origin);
using FileTellCallback = std::int32_t (*)(void* handle);

// Stores the five callbacks; if any of them is null, clears all five.
void SetFileCallbacks(FileOpenCallback open, FileCloseCallback close, FileReadCallback read,
                      FileSeekCallback seek, FileTellCallback tell);

// Reads the named XM module through the file callbacks into a new Song; null when the file
// cannot be opened or is no module that can be played. sampleLoader, when not null, supplies
// the sample data in place of the file.
Song* SongLoad(const char* name, SampleLoader sampleLoader);
