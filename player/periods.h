// Note periods in the two frequency tables and the frequency a period plays at.
#pragma once

#include "player/song.h"

#include <cstdint>

namespace kavrin {

// Slides keep periods within +-PeriodLimit: beyond it every period already plays at the lowest
// or highest frequency, and the bound keeps repeated slides from overflowing.
constexpr std::int32_t PeriodLimit = 1 << 18;

// Frequencies are kept between these bounds (Hz).
constexpr std::int32_t MinFrequency = 100;
constexpr std::int32_t MaxFrequency = 0x7fffffff;

// Amiga period of note n (C-0 = 0) moved by finetune/128 of a semitone step.
std::int32_t AmigaPeriod(std::int32_t note, std::int32_t finetune);

// Period of a sounding note in the Song's table: linear 64 units per semitone, or Amiga.
std::int32_t NotePeriod(const Song& song, std::int32_t realNote, std::int32_t finetune);

// Frequency in Hz of a period with its offset for this tick, kept within
// MinFrequency..MaxFrequency. The offset raises the pitch in the linear table and lowers it in the
// Amiga table.
std::int32_t PeriodFrequency(const Song& song, std::int32_t period, std::int32_t periodOffset);

// Keeps a slid period within +-PeriodLimit.
std::int32_t LimitPeriod(std::int64_t period);

inline bool UsesLinearFrequencies(const Song& song) {
    return (song.flags & LinearFrequencies) != 0;
}

} // namespace kavrin
