// Serves a module held in memory through the player's file callbacks, the way the intro serves
// its resource, so that tests and fuzz targets can load any bytes with SongLoad.
#pragma once

#include "player/player.h"
#include "song_builder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

// Registers file callbacks that open bytes[0, size) under any name. The bytes must outlive
// every load.
void ServeModuleFromMemory(const void* bytes, std::size_t size);

// Loads bytes[0, size) with SongLoad.
Song* LoadModuleFromMemory(const void* bytes, std::size_t size,
                           SampleLoader sampleLoader = nullptr);

// Loads module bytes with SongLoad into a Song that releases itself.
OwnedSong LoadXm(const std::vector<std::uint8_t>& bytes, SampleLoader sampleLoader = nullptr);

} // namespace testsupport
