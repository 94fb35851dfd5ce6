/*
 * Sets the mixer's global voices and ramp settings directly, so tests and benchmarks can drive the
 * mixer without opening audio output.
 */
#include "mixer_voices.h"

#include "output_settings.h"

#include <cmath>
#include <limits>

using namespace kavrin;

namespace testsupport {

void ResetVoices() {
    for (MixerVoice& voice : voices) {
        voice = {};
        voice.stepWhole = 1;
    }
}

void SetRampLength(std::int32_t frames) {
    rampLength = frames;
    // A length of 5 gives a step of 0.2 per frame.
    rampStep =
        frames > 0 ? 1.0f / static_cast<float>(frames) : std::numeric_limits<float>::infinity();
}

MixerVoice& PlayVoice(int index, Sample* sample, double step, std::uint8_t left,
                      std::uint8_t right) {
    MixerVoice& voice = voices[index];
    voice = {};
    voice.sample = sample;
    voice.direction = 1;
    voice.stepWhole = static_cast<std::int32_t>(std::floor(step));
    // The part below 1, scaled by 2^32: a step of 1.5 gives stepWhole 1 and stepFraction
    // 0x80000000.
    voice.stepFraction = static_cast<std::uint32_t>((step - std::floor(step)) * 4294967296.0);
    voice.leftVolume = voice.seenLeftVolume = voice.currentLeftVolume = left;
    voice.rightVolume = voice.seenRightVolume = voice.currentRightVolume = right;
    return voice;
}

} // namespace testsupport
