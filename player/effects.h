// The pattern effects: what each effect number does on a row's first tick and on its later ticks.
#pragma once

#include "format/xm_effects.h"
#include "music_channel.h"
#include "player/song.h"

#include <cstdint>

namespace kavrin {

// Effects go by the numbers the file stores.
using enum format::xm::Effect;

// Tick-0 action of the cell's effect. positionJumped is set by a position jump and tells a
// pattern break later in the same row to keep the jump's order position.
void ApplyRowEffect(Song& song, MusicChannel& channel, const NoteCell& cell,
                    const Instrument& instrument, const Sample& sample, bool& positionJumped);

// Action of the cell's effect on the row's later ticks.
void ApplyTickEffect(Song& song, MusicChannel& channel, const NoteCell& cell,
                     const Instrument& instrument, const Sample& sample);

} // namespace kavrin
