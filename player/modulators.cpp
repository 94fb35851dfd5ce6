#include "modulators.h"

#include "periods.h"
#include "playback_profile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kavrin {

const std::uint8_t VibratoSine[32] = {0,   25,  49,  74,  97,  120, 142, 162, 181, 197, 212,
                                      225, 236, 244, 251, 254, 255, 254, 251, 244, 236, 225,
                                      212, 197, 181, 162, 142, 120, 97,  74,  49,  25};

namespace {

// Magnitude for a phase of -32..31: each half of the cycle repeats the table.
std::int32_t SineMagnitude(std::int32_t phase) {
    return VibratoSine[phase & 31];
}

// FastTracker 2's sine for vibrato and tremolo: twice a 7-bit sine, so it peaks at 254, found by
// measuring the vibrato's pitch phase by phase.
constexpr std::uint8_t Ft2Sine[32] = {0,   24,  50,  74,  98,  120, 142, 162, 180, 196, 212,
                                      224, 234, 244, 250, 252, 254, 252, 250, 244, 234, 224,
                                      212, 196, 180, 162, 142, 120, 98,  74,  50,  24};

enum Waveform { SineWave = 0, RampWave = 1 };

// Magnitude of the waveform an E4 or E7 chose, at a phase of -32..31; the sign comes from the half.
// The ramp turns down in the second half of rampPhase's cycle.
std::int32_t WaveMagnitude(std::uint8_t waveform, std::int32_t phase, std::int32_t rampPhase) {
    switch (waveform & 3) {
    case SineWave:
        return Ft2Sine[phase & 31];
    case RampWave: {
        std::int32_t ramp = (phase & 31) * 8;
        return rampPhase < 0 ? 255 - ramp : ramp;
    }
    default:
        return 255;
    }
}

// The period offset that lowers the pitch by amount units: periods count the other way in the
// Amiga table.
std::int32_t LowerPitch(const Song& song, std::int32_t amount) {
    return UsesLinearFrequencies(song) ? -amount : amount;
}

// Phases run -32..31; the result wraps into that range.
std::int8_t AdvancePhase(std::int32_t phase, std::int32_t speed) {
    phase += speed;
    if (phase > 31)
        phase -= 64;
    return static_cast<std::int8_t>(phase);
}

enum AutoVibratoType { Sine = 0, Square = 1, RampDown = 2, RampUp = 3 };

using AutoVibratoTable = std::array<std::int8_t, 256>;

// The sine wave for the phases 0..255 that auto-vibrato runs through. The seed profile truncates
// 64 x the sine of a step just below pi/128, so its peaks are 63 and -63; ft2 rounds the sine of
// pi/128 steps, peaks 64 and -64.
AutoVibratoTable MakeAutoVibratoSine(bool rounded) {
    AutoVibratoTable values{};
    for (int phase = 0; phase < 256; ++phase) {
        values[phase] = static_cast<std::int8_t>(
            rounded ? std::lround(64 * std::sin(phase * std::numbers::pi / 128))
                    : static_cast<long>(64 * std::sin(phase * 0.024543688)));
    }
    return values;
}

// Worked out once: a sine costs more than the rest of a channel's tick.
const AutoVibratoTable& AutoVibratoSine(const Song& song) {
    static const AutoVibratoTable seed = MakeAutoVibratoSine(false);
    static const AutoVibratoTable ft2 = MakeAutoVibratoSine(true);
    return PlaysFt2(song) ? ft2 : seed;
}

// Waveform value -64..64 at phase 0..255; types without a waveform of their own play as sine.
std::int32_t AutoVibratoWave(const Song& song, std::int32_t type, std::int32_t phase) {
    switch (type) {
    case Square:
        return phase < 128 ? 64 : -64;
    case RampDown:
        return (128 - (phase + 128) % 256) >> 1;
    case RampUp:
        return (128 - (384 - phase) % 256) >> 1;
    default:
        return AutoVibratoSine(song)[phase];
    }
}

void AdvanceAutoVibrato(MusicChannel& channel, const Instrument& instrument) {
    if (channel.autoVibratoSweep < instrument.vibratoSweep)
        channel.autoVibratoSweep += 1;
    channel.autoVibratoPosition += instrument.vibratoRate;
    if (channel.autoVibratoPosition > 255)
        channel.autoVibratoPosition -= 256;
}

} // namespace

void TonePortamento(MusicChannel& channel, const Song& song) {
    std::int32_t speed = 4 * channel.portaSpeed;
    if (channel.period < channel.portaTarget)
        channel.period = std::min(channel.period + speed, channel.portaTarget);
    else if (channel.period > channel.portaTarget)
        channel.period = std::max(channel.period - speed, channel.portaTarget);
    ApplyGlissando(channel, song);
    channel.updateFlags |= FrequencyChanged;
}

void ApplyGlissando(MusicChannel& channel, const Song& song) {
    if (!PlaysFt2(song) || !channel.glissando || !UsesLinearFrequencies(song))
        return;
    std::int32_t fromTarget = channel.period - channel.portaTarget;
    std::int32_t semitones = (fromTarget + (fromTarget < 0 ? -32 : 32)) / 64;
    channel.periodOffset += fromTarget - 64 * semitones;
    channel.updateFlags |= FrequencyChanged;
}

void ApplyVibrato(MusicChannel& channel, const Song& song) {
    if (PlaysFt2(song)) {
        // Not rounded to whole steps, and the pitch goes down first in both tables.
        std::int32_t depth =
            (WaveMagnitude(channel.vibWaveform, channel.vibPosition, channel.vibPosition) *
             channel.vibDepth) >>
            5;
        channel.periodOffset = LowerPitch(song, channel.vibPosition >= 0 ? depth : -depth);
    } else {
        std::int32_t depth = ((SineMagnitude(channel.vibPosition) * channel.vibDepth) >> 5) & ~3;
        channel.periodOffset = channel.vibPosition >= 0 ? -depth : depth;
    }
    channel.updateFlags |= FrequencyChanged;
}

void AdvanceVibrato(MusicChannel& channel) {
    channel.vibPosition = AdvancePhase(channel.vibPosition, channel.vibSpeed);
}

void ApplyTremolo(MusicChannel& channel, const Song& song) {
    // FastTracker 2 turns the tremolo's ramp by the vibrato's phase, not the tremolo's.
    std::int32_t magnitude =
        PlaysFt2(song)
            ? WaveMagnitude(channel.tremWaveform, channel.tremPosition, channel.vibPosition)
            : SineMagnitude(channel.tremPosition);
    std::int32_t amount = (magnitude * channel.tremDepth) >> 6;
    if (channel.tremPosition >= 0)
        channel.volumeOffset = std::min(amount, 64 - channel.volume);
    else
        channel.volumeOffset = -std::min(amount, channel.volume);
    channel.updateFlags |= VolumeChanged;
}

void AdvanceTremolo(MusicChannel& channel) {
    channel.tremPosition = AdvancePhase(channel.tremPosition, channel.tremSpeed);
}

void ApplyTremor(MusicChannel& channel, const Song& song) {
    bool silent = channel.tremorCounter >= channel.tremorOn;
    if (PlaysFt2(song))
        channel.tremorSilenced = silent;
    else if (silent)
        channel.volumeOffset = -channel.volume;
    channel.tremorCounter += 1;
    if (channel.tremorCounter >= channel.tremorOn + channel.tremorOff)
        channel.tremorCounter = 0;
    channel.updateFlags |= VolumeChanged;
}

void ApplyAutoVibrato(MusicChannel& channel, const Instrument& instrument, const Song& song) {
    // ft2 moves the phase on before it plays it, the seed profile after.
    bool advanceFirst = PlaysFt2(song);
    if (advanceFirst)
        AdvanceAutoVibrato(channel, instrument);
    std::int32_t depth =
        AutoVibratoWave(song, instrument.vibratoType, channel.autoVibratoPosition) *
        instrument.vibratoDepth;
    if (instrument.vibratoSweep != 0)
        depth = channel.autoVibratoSweep * depth / instrument.vibratoSweep;
    // The seed profile raises the pitch with the wave in the linear table and lowers it in the
    // Amiga table, by 64ths rounded down; ft2 raises it in both, by 64ths rounded towards zero.
    if (PlaysFt2(song))
        channel.periodOffset -= LowerPitch(song, depth / 64);
    else
        channel.periodOffset += depth >> 6;
    if (!advanceFirst)
        AdvanceAutoVibrato(channel, instrument);
    // Also without depth: every channel's step is recomputed on every tick.
    channel.updateFlags |= FrequencyChanged;
}

} // namespace kavrin
