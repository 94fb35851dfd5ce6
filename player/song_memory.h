// Who owns a Song's memory: each Song has one arena, which holds the Song itself, its arrays, its
// Samples and their data, all zero-filled; SongFreeData releases the arena and so all of them.
// The arena takes its memory from malloc in few large blocks and zeroes each piece as it hands it
// out: a Song loads with few allocations, and room it does not use is never touched.
#pragma once

#include "player/song.h"

#include <cstddef>

namespace kavrin {

// The all-zero sample with no frames: fills unused instrument slots, never freed.
extern Sample EmptySample;

// A zero-filled Song in an arena of its own, with room for about expectedBytes more of it; the
// arena grows past that when it must. Null when memory runs out.
Song* SongCreate(std::size_t expectedBytes);

// count zero-filled objects of size bytes each from the Song's arena, aligned for any type; null
// when memory runs out.
void* SongAllocate(Song* song, std::size_t count, std::size_t size);

template <typename T> T* SongAllocate(Song* song, std::size_t count) {
    return static_cast<T*>(SongAllocate(song, count, sizeof(T)));
}

// Releases the Song's arena with everything in it. Accepts a partly loaded Song and null.
void SongFreeData(Song* song);

} // namespace kavrin
