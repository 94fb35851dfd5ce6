// The wave mapper: which device waveOutOpen opens, as the program selected.
#pragma once

#include "wave_device.h"

namespace platform {

struct OpenWaveDevice {
    const WaveDevice* device; // null: none could be opened
    void* state;
};

OpenWaveDevice OpenMappedWaveDevice(const WaveFormat& format);

// The real audio device the mapper tries first; null: the program has none.
void UseAudioDevice(const WaveDevice* device);

} // namespace platform
