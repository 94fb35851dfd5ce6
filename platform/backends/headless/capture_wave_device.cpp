// The capture wave device: keeps time as the silent device does and writes exactly the bytes it
// has played to a WAV file, up to the moment anyone asks it for its position, stops or closes it.
// A file that cannot be rewritten (a pipe, standard output) gets a header for a stream of unknown
// length. When a write fails the device goes on keeping time, writes nothing more, removes the
// file at its close and says why through CaptureWaveProblem.
#include "format/wav_header.h"
#include "headless_wave_devices.h"
#include "platform/headless.h"
#include "platform/output_file.h"
#include "timed_playback.h"

#include <cstdint>
#include <mutex>

namespace {

struct Capture {
    explicit Capture(const platform::WaveFormat& format) : format(format), timing(format) {}

    platform::WaveFormat format;
    platform::TimedPlayback timing;
    platform::WaveLoop loop{};
    std::uint64_t written = 0; // bytes of the loop written since Play
    std::uint64_t dataBytes = 0;
    platform::OutputFile file;
    bool failed = false;
};

std::mutex problemMutex;
std::string problem; // of the last capture that failed to write

void Fail(Capture& capture, const std::string& why) {
    capture.failed = true;
    std::lock_guard lock(problemMutex);
    problem = why;
}

Capture& Device(void* device) {
    return *static_cast<Capture*>(device);
}

// The header for what has been written so far, in place of the one written at the open.
void FinishHeader(Capture& capture) {
    if (capture.failed || !capture.file.Seekable())
        return;
    auto header =
        format::WavHeader(capture.format.rate, capture.format.channels, capture.dataBytes);
    std::string why;
    if (!capture.file.WriteAt(0, header.data(), header.size(), why))
        Fail(capture, why);
}

// Appends what has been played since the last write.
void WritePlayed(Capture& capture) {
    std::uint64_t played = capture.timing.PlayedBytes();
    platform::ReadLoop(capture.loop, capture.written, played,
                       [&capture](const std::uint8_t* bytes, std::uint64_t count) {
                           std::string why;
                           if (!capture.failed && !capture.file.Write(bytes, count, why))
                               Fail(capture, why);
                           capture.written += count;
                           capture.dataBytes += count;
                       });
}

void* Open(const platform::WaveFormat& format, const std::string& capturePath, std::string& why) {
    auto* capture = new Capture(format);
    {
        std::lock_guard lock(problemMutex);
        problem.clear();
    }
    if (capture->file.Open(capturePath, why)) {
        auto header = capture->file.Seekable()
                          ? format::WavHeader(format.rate, format.channels, 0)
                          : format::StreamingWavHeader(format.rate, format.channels);
        if (capture->file.Write(header.data(), header.size(), why))
            return capture;
        capture->file.Discard();
    }
    Fail(*capture, why);
    delete capture;
    return nullptr;
}

void Close(void* device) {
    Capture& capture = Device(device);
    WritePlayed(capture);
    FinishHeader(capture);
    std::string why;
    if (!capture.failed && !capture.file.Close(why))
        Fail(capture, why);
    if (capture.failed)
        capture.file.Discard();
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

const platform::WaveDevice captureDevice = {
    .name = "capture",
    .Open = Open,
    .Close = Close,
    .Play = Play,
    .Stop = Stop,
    .PlayedBytes = PlayedBytes,
};

} // namespace

namespace platform {

const WaveDevice& CaptureWaveDevice() {
    return captureDevice;
}

std::string CaptureWaveProblem() {
    std::lock_guard lock(problemMutex);
    return problem;
}

} // namespace platform
