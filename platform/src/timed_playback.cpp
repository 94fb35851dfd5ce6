/*
 * Counts played bytes from clock milliseconds since Play, capped at the loop's total; Stop freezes
 * the count.
 */
#include "timed_playback.h"

#include "clock.h"

#include <algorithm>

namespace platform {

void TimedPlayback::Play(const WaveLoop& loop) {
    playing = true;
    startTime = ClockNow();
    totalBytes = std::uint64_t{loop.length} * loop.loops;
    stoppedAt = 0;
}

void TimedPlayback::Stop() {
    stoppedAt = PlayedBytes();
    playing = false;
}

std::uint64_t TimedPlayback::PlayedBytes() const {
    if (!playing)
        return stoppedAt;
    // Truncates to whole frames first, so 10 ms at 44100 frames per second gives 441 frames.
    std::uint64_t frames = (ClockNow() - startTime) * format.rate / 1000;
    return std::min(frames * format.frameBytes, totalBytes);
}

} // namespace platform
