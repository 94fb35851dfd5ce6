// Puts the mixer's voices and settings into a known state for tests and benchmarks.
#pragma once

#include "mixer.h"

#include <cstdint>

namespace testsupport {

using namespace kavrin;

// Clears all voices as opening the audio output does: no sample, every step 1.0.
void ResetVoices();

// Sets rampLength and rampStep as opening the audio output does; a length of 0 leaves an
// infinite step, as 1 / 0 gives.
void SetRampLength(std::int32_t frames);

// Starts voice index at frame 0 of sample, moving forward by step (converted to 32.32) at the
// given volumes, with the volumes already reached so that no ramp is pending.
MixerVoice& PlayVoice(int index, Sample* sample, double step, std::uint8_t left,
                      std::uint8_t right);

} // namespace testsupport
