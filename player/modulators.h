// Per-tick pitch and volume modulators of a channel: tone portamento, vibrato, tremolo, tremor
// and the instrument's auto-vibrato.
#pragma once

#include "music_channel.h"
#include "player/song.h"

#include <cstdint>

namespace kavrin {

// |sin| over half a cycle in 32 steps, peak 255; shared by vibrato and tremolo.
extern const std::uint8_t VibratoSine[32];

// Moves period towards portaTarget by 4 x portaSpeed without passing it; with ft2's glissando on,
// the pitch heard stays on whole semitones.
void TonePortamento(MusicChannel& channel, const Song& song);

// ft2's E31 in the linear table: a tone portamento sounds the semitone nearest to its period.
void ApplyGlissando(MusicChannel& channel, const Song& song);

// Sets periodOffset from the vibrato phase; the caller advances the phase. ft2 plays the waveform
// E4 chose.
void ApplyVibrato(MusicChannel& channel, const Song& song);
void AdvanceVibrato(MusicChannel& channel);

// Sets volumeOffset from the tremolo phase, keeping volume + offset within 0..64; the caller
// advances the phase. ft2 plays the waveform E7 chose.
void ApplyTremolo(MusicChannel& channel, const Song& song);
void AdvanceTremolo(MusicChannel& channel);

// One tremor step: silent for tremorOff ticks after tremorOn audible ones. In ft2 a silence holds
// after the tremor's ticks until the channel's next cell that does something else.
void ApplyTremor(MusicChannel& channel, const Song& song);

// Adds the instrument's auto-vibrato to periodOffset and advances its phase and sweep.
void ApplyAutoVibrato(MusicChannel& channel, const Instrument& instrument, const Song& song);

} // namespace kavrin
