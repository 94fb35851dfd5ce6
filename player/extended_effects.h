// The E effect's commands, which only the ft2 profile plays: fine slides of pitch and volume,
// waveforms, glissando, fine-tune, pattern loop and delay, retrigger, note cut and note delay.
#pragma once

#include "music_channel.h"
#include "player/song.h"

#include <cstdint>

namespace kavrin {

// The command of an E effect's parameter and its value.
inline std::uint8_t ExtendedCommandOf(std::uint8_t parameter) {
    return parameter >> 4;
}

// Tick-0 action of Exy.
void ApplyExtendedRowEffect(Song& song, MusicChannel& channel, std::uint8_t parameter);

// Action of Exy on the row's later ticks.
void ApplyExtendedTickEffect(const Song& song, MusicChannel& channel, std::uint8_t parameter);

} // namespace kavrin
