// The header of a WAV file of 16-bit PCM: one writer for the capture device and the tools.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

constexpr std::uint32_t WavHeaderBytes = 44;

// The RIFF header for dataBytes of 16-bit samples; sizes beyond its 32-bit fields are capped.
std::array<std::uint8_t, WavHeaderBytes> WavHeader(std::uint32_t rate, std::uint16_t channels,
                                                   std::uint64_t dataBytes);

} // namespace platform
