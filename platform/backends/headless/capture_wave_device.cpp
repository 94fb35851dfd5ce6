// The capture wave device: keeps time as the silent device does and writes exactly the bytes it
// has played to a WAV file, up to the moment anyone asks it for its position, stops or closes it.
#include "headless_wave_devices.h"
#include "platform/wav_header.h"
#include "timed_playback.h"

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace {

struct Capture {
    explicit Capture(const platform::WaveFormat& format) : format(format), timing(format) {}

    platform::WaveFormat format;
    platform::TimedPlayback timing;
    platform::WaveLoop loop{};
    std::uint64_t written = 0; // bytes of the loop written since Play
    std::uint64_t dataBytes = 0;
    std::ofstream file;
};

Capture& Device(void* device) {
    return *static_cast<Capture*>(device);
}

// The header for what has been written so far.
void WriteHeader(Capture& capture) {
    auto header =
        platform::WavHeader(capture.format.rate, capture.format.channels, capture.dataBytes);
    capture.file.seekp(0);
    capture.file.write(reinterpret_cast<const char*>(header.data()), header.size());
    capture.file.seekp(0, std::ios::end);
}

// Appends what has been played since the last write.
void WritePlayed(Capture& capture) {
    std::uint64_t played = capture.timing.PlayedBytes();
    while (capture.written < played) {
        std::uint64_t offset = capture.written % capture.loop.length;
        std::uint64_t count = std::min(capture.loop.length - offset, played - capture.written);
        capture.file.write(reinterpret_cast<const char*>(capture.loop.data + offset),
                           static_cast<std::streamsize>(count));
        capture.written += count;
        capture.dataBytes += count;
    }
}

void* Open(const platform::WaveFormat& format, const std::string& capturePath, std::string& why) {
    auto* capture = new Capture(format);
    capture->file.open(capturePath, std::ios::binary | std::ios::trunc);
    if (!capture->file) {
        why = "cannot write the sound to " + capturePath;
        delete capture;
        return nullptr;
    }
    WriteHeader(*capture);
    return capture;
}

void Close(void* device) {
    Capture& capture = Device(device);
    WritePlayed(capture);
    WriteHeader(capture);
    delete &capture;
}

void Play(void* device, const platform::WaveLoop& loop) {
    Capture& capture = Device(device);
    WritePlayed(capture);
    capture.loop = loop;
    capture.written = 0;
    capture.timing.Play(loop);
}

void Stop(void* device) {
    Capture& capture = Device(device);
    WritePlayed(capture);
    capture.timing.Stop();
}

std::uint64_t PlayedBytes(void* device) {
    Capture& capture = Device(device);
    WritePlayed(capture);
    return capture.written;
}

const platform::WaveDevice captureDevice = {"capture", Open, Close, Play, Stop, PlayedBytes};

} // namespace

namespace platform {

const WaveDevice& CaptureWaveDevice() {
    return captureDevice;
}

} // namespace platform
