// What the host changes in playback through the device while it runs: pause, a jump to another
// order, and whether the song ends or plays on. The host asks from the main thread; the fill
// thread applies each request as it starts a block.
#pragma once

#include "player/song.h"

#include <atomic>
#include <cstdint>

namespace kavrin {

extern std::atomic<bool> devicePaused;
extern std::atomic<bool> deviceLooping; // true: the song plays on past its end, as the module says
extern std::atomic<std::int32_t> requestedOrder; // -1: none

// Follows the song's rows from its start, so that its end is known, around the Song's own tick.
// SongPlay.
void StartDeviceTracking(Song& song);
// Gives the Song back its own tick. SongStop.
void StopDeviceTracking(Song& song);

// Applies the host's requests before a block of song is rendered; whether the block is silence
// instead (paused, or past the song's end when it does not loop), with the song standing still.
// Fill thread.
bool PrepareDeviceBlock(Song& song);
// Counts a block of song as played. Fill thread.
void CountSongBlock(std::int32_t frames);
// The frames of song rendered since SongPlay, pauses left out.
std::int64_t SongFramesRendered();
// Whether the song reached its end, when it does not loop.
bool DeviceSongEnded();

} // namespace kavrin
