// What a cell's effect byte and volume byte mean: the effect numbers (the letter a tracker shows
// is the number in base 36: A is 10) and the volume column's commands.
#pragma once

#include <cstdint>

namespace format::xm {

enum Effect : std::uint8_t {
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
    EffectExtended = 14, // E: the parameter's high nibble is the command, below
    EffectSetSpeed = 15, // below 32 the speed, else the BPM
    EffectSetGlobalVolume = 16,
    EffectGlobalVolumeSlide = 17,
    EffectKeyOff = 20,
    EffectEnvelopePosition = 21,
    EffectPanningSlide = 25,
    EffectMultiRetrig = 27,
    EffectTremor = 29,
    EffectExtraFinePortamento = 33,
};

// The commands of effect E, by the parameter's high nibble.
enum ExtendedCommand : std::uint8_t {
    ExtendedFinePortamentoUp = 0x1,
    ExtendedFinePortamentoDown = 0x2,
    ExtendedGlissando = 0x3,
    ExtendedVibratoWaveform = 0x4,
    ExtendedFinetune = 0x5,
    ExtendedPatternLoop = 0x6,
    ExtendedTremoloWaveform = 0x7,
    ExtendedRetrigger = 0x9,
    ExtendedFineVolumeUp = 0xA,
    ExtendedFineVolumeDown = 0xB,
    ExtendedNoteCut = 0xC,
    ExtendedNoteDelay = 0xD,
    ExtendedPatternDelay = 0xE,
};

// Volume column bytes: 0x10 + 0..64 sets the volume; the commands carry 0..15 in the low nibble.
constexpr std::uint8_t VolumeColumnSetVolume = 0x10;
enum VolumeCommand : std::uint8_t {
    VolumeSlideDown = 0x60,
    VolumeSlideUp = 0x70,
    VolumeVibratoSpeed = 0xA0,
    VolumeVibratoDepth = 0xB0,
    VolumeSetPanning = 0xC0,
    VolumeTonePortamento = 0xF0,
};

} // namespace format::xm
