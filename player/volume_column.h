// The pattern cell's volume column: its action on a row's first tick and on the later ticks.
#pragma once

#include "music_channel.h"
#include "player/song.h"

#include <cstdint>

namespace kavrin {

// Tick-0 action of the volume column byte.
void ApplyVolumeColumn(MusicChannel& channel, std::uint8_t volumeColumn, const Song& song);

// Action of the volume column byte on the row's later ticks.
void ApplyVolumeColumnTick(MusicChannel& channel, std::uint8_t volumeColumn, const Song& song);

} // namespace kavrin
