// Plays a loaded Song without a device, as the audio output would: 44100 Hz unless told otherwise,
// with the standard volume ramp, starting from silent voices.
#pragma once

#include "player/song.h"

#include <cstdint>
#include <vector>

namespace testsupport {

constexpr std::int32_t PlaybackRate = 44100;

// Renders frameCount stereo frames at rate Hz from the start of the song; 2 values per frame.
std::vector<std::int16_t> RenderSongFrames(Song* song, std::int32_t frameCount,
                                           std::int32_t rate = PlaybackRate);

} // namespace testsupport
