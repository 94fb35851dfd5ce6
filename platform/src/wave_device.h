// What a wave-output device does for the waveOut functions. Each device is one file whose
// functions are internal and which hands the layer one table; its state stays behind one pointer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace platform {

struct WaveFormat {
    std::uint32_t rate;       // frames per second
    std::uint32_t frameBytes; // bytes per frame, all channels
    std::uint16_t channels;
};

// A buffer the device plays `loops` times over, from its first byte.
struct WaveLoop {
    const std::uint8_t* data;
    std::uint32_t length; // bytes, a whole number of frames
    std::uint32_t loops;  // at least 1
};

// Hands take(bytes, count) the bytes a device plays from byte `from` to byte `to` of the loop,
// both counted since Play across the loop's turns: one piece up to each turn.
template <typename Take>
void ReadLoop(const WaveLoop& loop, std::uint64_t from, std::uint64_t to, Take take) {
    while (from < to) {
        const std::uint64_t offset = from % loop.length;
        const std::uint64_t count = std::min<std::uint64_t>(loop.length - offset, to - from);
        take(loop.data + offset, count);
        from += count;
    }
}

struct WaveDevice {
    const char* name;
    // The device's state, or null with `why` in one line. Only a device that writes what it
    // plays reads capturePath.
    void* (*Open)(const WaveFormat& format, const std::string& capturePath, std::string& why);
    void (*Close)(void* device);
    // Starts playing the loop from its start; the count of played bytes starts again at 0.
    void (*Play)(void* device, const WaveLoop& loop);
    // Stops playing; the count of played bytes holds.
    void (*Stop)(void* device);
    // Bytes played since Play; stops growing at the loop's end, or when stopped.
    std::uint64_t (*PlayedBytes)(void* device);
};

} // namespace platform
