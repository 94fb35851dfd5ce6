// The wave devices of the headless backend, which keep time on the platform's clock.
#pragma once

#include "wave_device.h"

namespace platform {

// Plays nothing.
const WaveDevice& NullWaveDevice();

// Writes what it plays to a 16-bit PCM WAV file.
const WaveDevice& CaptureWaveDevice();

} // namespace platform
