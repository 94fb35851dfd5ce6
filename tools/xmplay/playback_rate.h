// The player's output settings for a rate, as opening the audio device sets them, for rendering
// without a device.
#pragma once

#include <cstdint>

namespace xmplay {

// Frames per block of the device's looping buffer: 20 ms rounded up to a multiple of 4.
std::int32_t BlockFramesForRate(std::int32_t rate);

// Sets the output rate and volume ramp and silences every voice, as opening the device does.
void UsePlaybackRate(std::int32_t rate);

} // namespace xmplay
