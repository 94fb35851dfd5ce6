// What the listener changes while a song plays, from any thread: the master volume, the stereo
// separation and the channels muted. The renderer applies them as it mixes.
#pragma once

#include <atomic>
#include <cstdint>

namespace kavrin {

extern std::atomic<float> masterVolume;          // 1 leaves the mix as it is
extern std::atomic<float> stereoSeparation;      // 1 leaves the mix as it is, 0 is mono
extern std::atomic<std::uint32_t> mutedChannels; // bit i silences channel i

// Holds the voices of muted channels at volume 0 and gives an unmuted channel's voice its
// volume back; the voices glide there as on any volume change. Call before each mix.
void ApplyChannelMutes();

// Narrows 2 x frameCount mixed values towards their middle by the stereo separation, unless it
// is 1.
void ApplyStereoSeparation(float* mix, std::int32_t frameCount);

// Scales 2 x frameCount mixed values by the master volume, unless it is 1.
void ApplyMasterVolume(float* mix, std::int32_t frameCount);

} // namespace kavrin
