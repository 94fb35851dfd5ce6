// The software mixer: resamples the first 32 voices into a float stereo buffer and converts it
// to 16-bit PCM.
#pragma once

#include "player/song.h"

#include <cstdint>

namespace kavrin {

struct MixerVoice {
    std::int32_t finalVolume;  // 0..127
    std::int32_t finalPanning; // 0..255
    std::int32_t startOffset;  // frame at which the next start begins
    Sample* sample;            // null: silent, skipped
    std::uint8_t leftVolume;   // ramp targets, 0..255
    std::uint8_t rightVolume;
    std::int32_t positionWhole;
    std::uint32_t positionFraction;
    std::uint32_t stepFraction;
    std::int32_t stepWhole;
    std::int32_t direction; // 1 forward, anything else backward
    std::uint8_t seenLeftVolume;
    std::uint8_t seenRightVolume;
    std::uint8_t currentLeftVolume;
    std::uint8_t currentRightVolume;
    float rampLeftIncrement;
    float rampRightIncrement;
    std::int32_t rampFramesLeft;
};

constexpr int VoiceCount = 256;
constexpr int MixedVoiceCount = 32;

extern MixerVoice voices[VoiceCount];

// Adds voices 0..31 for frameCount stereo frames into mix and advances them.
void MixVoices(float* mix, std::int32_t frameCount);

// The ways the mixing loops and the conversion to 16 bits can run; all give the same bits. Wide
// needs AVX2.
enum class MixerPath { Reference, Wide };

// Makes the mixer use path where this CPU has it (the reference path otherwise) and returns the
// path now in use. Without a call the widest available path is used. Not while mixing.
MixerPath UseMixerPath(MixerPath path);

// Converts 2 x frameCount floats into 16-bit values, rounding to nearest even and clamping.
void ClipToPcm16(std::int16_t* pcm, const float* mix, std::int32_t frameCount);

} // namespace kavrin
