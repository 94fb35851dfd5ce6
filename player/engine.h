// The pattern playback engine: plays a Song's order table and patterns row by row and tick by
// tick, driving the 32 music channels and, through them, the mixer's voices.
#pragma once

#include "music_channel.h"
#include "player/song.h"

#include <cstdint>

namespace kavrin {

// One tick of play: a new row on tick 0, the continuing effects on the later ticks. The Song's
// tickCallback. Allocates nothing.
void SongTick(Song* song);

// Sets the Song's bpm (at least 1) and the output frames per tick (at least 1).
void SetTempo(Song* song, std::int32_t bpm);

// Tick 0 of the current row, and the later ticks.
void ProcessRow(Song* song);
void ProcessTickEffects(Song* song);

struct ChannelInstrument {
    const Instrument* instrument;
    Sample* sample;
};

// The instrument and sample a channel plays: EmptyInstrument for numbers beyond the Song's
// instruments, EmptySample where the keymap names no sample.
ChannelInstrument ResolveInstrument(const Song* song, const MusicChannel& channel);

} // namespace kavrin
