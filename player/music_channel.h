// The playing state of one pattern channel between two ticks.
#pragma once

#include "mixer.h"
#include "player/song.h"

#include <cstdint>

namespace kavrin {

// updateFlags bits: what UpdateVoice pushes into the channel's voice at the end of a tick.
enum : std::uint8_t {
    FrequencyChanged = 1,
    VolumeChanged = 2,
    PanningChanged = 4,
    StartSample = 8,
    StopVoice = 32,
};

struct MusicChannel {
    std::uint8_t keyIndex;
    std::uint8_t updateFlags;
    MixerVoice* voice;
    std::int32_t period;
    std::int32_t volume;
    std::int32_t panning;
    std::int32_t volumeOffset;
    std::int32_t periodOffset;
    std::int32_t volEnvTick;
    std::int32_t volEnvPoint;
    std::int32_t volEnvValue;
    std::int32_t volEnvOutput;
    std::int32_t volEnvStep;
    std::uint8_t volEnvDone;
    std::int32_t panEnvTick;
    std::int32_t panEnvPoint;
    std::int32_t panEnvValue;
    std::int32_t panEnvOutput;
    std::int32_t panEnvStep;
    std::uint8_t panEnvDone;
    std::int32_t fadeoutVolume;
    std::int32_t autoVibratoPosition;
    std::int32_t autoVibratoSweep;
    std::uint8_t keyOff;
    std::uint8_t instrumentIndex;
    std::uint8_t realNote;
    std::int32_t notePeriod;
    std::uint8_t lastEffect;
    std::int32_t sampleOffset;
    std::uint8_t portaDownSpeed;
    std::uint8_t portaUpSpeed;
    std::uint8_t extraFineDown;
    std::uint8_t extraFineUp;
    std::uint8_t volumeSlide;
    std::uint8_t panningSlide;
    std::uint8_t retrigAction;
    std::uint8_t retrigInterval;
    std::int32_t portaTarget;
    std::uint8_t portaSpeed;
    std::int8_t vibPosition;
    std::uint8_t vibSpeed;
    std::uint8_t vibDepth;
    std::int8_t tremPosition;
    std::uint8_t tremSpeed;
    std::uint8_t tremDepth;
    std::uint8_t tremorCounter;
    std::uint8_t tremorOn;
    std::uint8_t tremorOff;
    // Only the ft2 profile uses what follows.
    std::uint8_t finePortaUp;    // memory of E1
    std::uint8_t finePortaDown;  // memory of E2
    std::uint8_t fineVolumeUp;   // memory of EA
    std::uint8_t fineVolumeDown; // memory of EB
    std::uint8_t globalSlide;    // memory of H, one per channel
    std::uint8_t vibWaveform;    // E4: 0 sine, 1 ramp, 2 and 3 square; +4 keeps the phase on a note
    std::uint8_t tremWaveform;   // E7, likewise
    std::uint8_t glissando;      // E3: tone portamento moves by semitones
    std::uint8_t loopRow;        // E60: where the pattern loop starts
    std::uint8_t loopCount;      // E6x: loops still to play
    std::uint8_t retrigCounter;  // R: ticks since the last retrigger, across rows
    std::uint8_t tremorSilenced; // T: silent until the tremor sounds or another cell comes
};

constexpr int MaxChannels = 32;

extern MusicChannel channels[MaxChannels];

// All-zero instrument: stands for any instrument number beyond the Song's instruments.
extern Instrument EmptyInstrument;

// Starts a note's modulators from the sample: volume, panning, envelopes at their first point,
// full fade-out level, auto-vibrato and tremor phases at 0, and in the seed profile the vibrato
// and tremolo phases.
void ResetInstrumentState(MusicChannel& channel, const Sample& sample, const Song& song);

} // namespace kavrin
