// Plays a Song into PCM without a device or a thread: the play-state reset that starts playback
// and the rendering of frames with ticks placed at their exact output frames.
#pragma once

#include "player/song.h"

#include <cstdint>

namespace kavrin {

// Resets the Song's play state and tempo, and clears channels 0..channelCount-1, channel i
// driving voice i. The output rate must be set.
void SongResetPlayState(Song* song);

// Renders frameCount stereo frames: calls the Song's tickCallback whenever a tick is due, mixes
// the voices between ticks into mix (2 x frameCount floats, cleared first), with the listener's
// mutes, stereo separation and master volume, and converts the frames into pcm (2 x frameCount
// values).
void SongRender(Song* song, float* mix, std::int16_t* pcm, std::int32_t frameCount);

} // namespace kavrin
