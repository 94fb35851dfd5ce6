/*
 * Keeps the process-wide wave output choice under one mutex and turns it into an opened device at
 * each open. SelectWaveOutput sets the mode and capture path, and UseAudioDevice supplies the real
 * device. OpenMappedWaveDevice picks a device by mode, opens it and records why an open failed,
 * which WaveOutputProblem returns until the next open or selection.
 */
#include "wave_mapper.h"

#include "headless_wave_devices.h"
#include "platform/wave_output.h"

#include <cstdio>
#include <mutex>

namespace {

struct Mapper {
    platform::WaveOutput output = platform::WaveOutput::AudioDeviceOrSilence;
    std::string capturePath;
    const platform::WaveDevice* audioDevice = nullptr;
    std::string problem;
};

std::mutex mapperMutex;
Mapper mapper;

// Expects mapperMutex held, since it reads capturePath; a device whose Open returns null yields a
// null device, with why filled in.
platform::OpenWaveDevice Open(const platform::WaveDevice* device,
                              const platform::WaveFormat& format, std::string& why) {
    if (device == nullptr) {
        why = "no audio device: this program has no audio backend";
        return {nullptr, nullptr};
    }
    void* state = device->Open(format, mapper.capturePath, why);
    return {state != nullptr ? device : nullptr, state};
}

} // namespace

namespace platform {

void SelectWaveOutput(WaveOutput output, const std::string& capturePath) {
    std::lock_guard lock(mapperMutex);
    mapper.output = output;
    mapper.capturePath = capturePath;
    mapper.problem.clear();
}

std::string WaveOutputProblem() {
    std::lock_guard lock(mapperMutex);
    return mapper.problem;
}

void UseAudioDevice(const WaveDevice* device) {
    std::lock_guard lock(mapperMutex);
    mapper.audioDevice = device;
}

OpenWaveDevice OpenMappedWaveDevice(const WaveFormat& format) {
    std::lock_guard lock(mapperMutex);
    mapper.problem.clear();
    std::string why;
    OpenWaveDevice opened{};
    switch (mapper.output) {
    // Returns at once, so a failing null device leaves no problem recorded.
    case WaveOutput::Silence:
        return Open(&NullWaveDevice(), format, why);
    case WaveOutput::Capture:
        opened = Open(&CaptureWaveDevice(), format, why);
        break;
    case WaveOutput::AudioDeviceOnly:
        opened = Open(mapper.audioDevice, format, why);
        break;
    case WaveOutput::AudioDeviceOrSilence:
        opened = Open(mapper.audioDevice, format, why);
        if (opened.device == nullptr) {
            // The program still runs, silent; say so once per open.
            std::fprintf(stderr, "wave output: %s; playing silently\n", why.c_str());
            mapper.problem = why;
            // problem already holds the audio device's reason; the null device's outcome is
            // returned as it is.
            return Open(&NullWaveDevice(), format, why);
        }
        break;
    }
    // Capture and AudioDeviceOnly leave a failure to the caller, with its reason kept for
    // WaveOutputProblem.
    if (opened.device == nullptr)
        mapper.problem = why;
    return opened;
}

} // namespace platform
