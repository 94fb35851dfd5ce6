// Per-tick pitch and volume modulators of a channel: tone portamento, vibrato, tremolo, tremor
// and the instrument's auto-vibrato.
#pragma once

#include "music_channel.h"
#include "player/song.h"

#include <cstdint>

namespace kavrin {

// |sin| over half a cycle in 32 steps, peak 255; shared by vibrato and tremolo.
extern const std::uint8_t VibratoSine[32];

// Moves period towards portaTarget by 4 x portaSpeed without passing it.
void TonePortamento(MusicChannel& channel);

// Sets periodOffset from the vibrato phase; the caller advances the phase.
void ApplyVibrato(MusicChannel& channel);
void AdvanceVibrato(MusicChannel& channel);

// Sets volumeOffset from the tremolo phase, keeping volume + offset within 0..64, and advances it.
void ApplyTremolo(MusicChannel& channel);

// One tremor step: silent for tremorOff ticks after tremorOn audible ones.
void ApplyTremor(MusicChannel& channel);

// Adds the instrument's auto-vibrato to periodOffset and advances its phase and sweep.
void ApplyAutoVibrato(MusicChannel& channel, const Instrument& instrument);

} // namespace kavrin
