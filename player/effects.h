// The pattern effects: what each effect number does on a row's first tick and on its later ticks.
#pragma once

#include "music_channel.h"
#include "player/song.h"

#include <cstdint>

namespace kavrin {

enum : std::uint8_t {
    EffectArpeggio = 0,
    EffectPortamentoUp = 1,
    EffectPortamentoDown = 2,
    EffectTonePortamento = 3,
    EffectVibrato = 4,
    EffectTonePortamentoVolumeSlide = 5,
    EffectVibratoVolumeSlide = 6,
    EffectTremolo = 7,
    EffectSetPanning = 8,
    EffectSampleOffset = 9,
    EffectVolumeSlide = 10,
    EffectPositionJump = 11,
    EffectSetVolume = 12,
    EffectPatternBreak = 13,
    EffectSetSpeed = 15,
    EffectSetGlobalVolume = 16,
    EffectGlobalVolumeSlide = 17,
    EffectKeyOff = 20,
    EffectEnvelopePosition = 21,
    EffectPanningSlide = 25,
    EffectMultiRetrig = 27,
    EffectTremor = 29,
    EffectExtraFinePortamento = 33,
};

// Tick-0 action of the cell's effect. positionJumped is set by a position jump and tells a
// pattern break later in the same row to keep the jump's order position.
void ApplyRowEffect(Song& song, MusicChannel& channel, const NoteCell& cell,
                    const Instrument& instrument, const Sample& sample, bool& positionJumped);

// Action of the cell's effect on the row's later ticks.
void ApplyTickEffect(Song& song, MusicChannel& channel, const NoteCell& cell, const Sample& sample);

} // namespace kavrin
