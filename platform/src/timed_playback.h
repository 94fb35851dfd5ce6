// Playback that only keeps time: the bytes a device would have played by now on the platform's
// clock, in whole frames. The silent and the capture device keep time with it.
#pragma once

#include "wave_device.h"

#include <cstdint>

namespace platform {

class TimedPlayback {
  public:
    explicit TimedPlayback(const WaveFormat& format) : format(format) {}

    void Play(const WaveLoop& loop);
    void Stop();
    std::uint64_t PlayedBytes() const;

  private:
    WaveFormat format;
    bool playing = false;
    std::uint64_t startTime = 0;  // clock milliseconds at Play
    std::uint64_t totalBytes = 0; // the loop's length times its count
    std::uint64_t stoppedAt = 0;  // bytes played when stopped
};

} // namespace platform
