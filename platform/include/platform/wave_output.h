// Where the wave mapper (waveOutOpen with WAVE_MAPPER) sends sound.
#pragma once

#include <string>

namespace platform {

enum class WaveOutput {
    // The audio device; where none can be opened, the silent device, with one line on standard
    // error. The default.
    AudioDeviceOrSilence,
    // The audio device or nothing: waveOutOpen fails where none can be opened.
    AudioDeviceOnly,
    // A device that plays nothing and only keeps time on the platform's clock.
    Silence,
    // Keeps time as Silence does and writes exactly what it plays to a WAV file at capturePath.
    Capture,
};

void SelectWaveOutput(WaveOutput output, const std::string& capturePath = {});

// Why the last waveOutOpen failed or fell back to silence, in one line; empty when it did not.
std::string WaveOutputProblem();

} // namespace platform
