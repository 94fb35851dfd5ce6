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

// Opens the wave device for 16-bit stereo at rate Hz and sizes the buffers; 0 when a file callback
// is missing or the device cannot be opened. The second argument has no effect.
std::uint8_t SoundInit(std::int32_t rate, std::int32_t unused);
// Stops any Song still playing, then resets and closes the device.
void SoundClose();

// Renders the first two seconds of the Song, starts the device looping over them and the thread
// that keeps rendering ahead. 0 for a null Song, before a successful SoundInit, or when memory or
// the thread cannot be had.
std::uint8_t SongPlay(Song* song);
// Ends playback, whichever Song plays; the device repeats the last buffer until SoundClose.
// 0 for a null Song.
std::uint8_t SongStop(Song* song);
// Stops playback and releases the Song. 0 for a null Song.
std::uint8_t SongFree(Song* song);
