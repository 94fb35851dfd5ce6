// The silent wave device: plays nothing, and reports the position a real device would have on
// the platform's clock.
#include "headless_wave_devices.h"
#include "timed_playback.h"

namespace {

platform::TimedPlayback& Playback(void* device) {
    return *static_cast<platform::TimedPlayback*>(device);
}

void* Open(const platform::WaveFormat& format, const std::string&, std::string&) {
    return new platform::TimedPlayback(format);
}

void Close(void* device) {
    delete &Playback(device);
}

void Play(void* device, const platform::WaveLoop& loop) {
    Playback(device).Play(loop);
}

void Stop(void* device) {
    Playback(device).Stop();
}

std::uint64_t PlayedBytes(void* device) {
    return Playback(device).PlayedBytes();
}

const platform::WaveDevice nullDevice = {
    .name = "silence",
    .Open = Open,
    .Close = Close,
    .Play = Play,
    .Stop = Stop,
    .PlayedBytes = PlayedBytes,
};

} // namespace

namespace platform {

const WaveDevice& NullWaveDevice() {
    return nullDevice;
}

} // namespace platform
