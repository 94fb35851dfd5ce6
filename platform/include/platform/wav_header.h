// The header of a WAV file of 16-bit PCM: one writer for the capture device and the tools.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

constexpr std::uint32_t WavHeaderBytes = 44;
// The most data a WAV file holds: the whole file stays within 32-bit sizes.
constexpr std::uint64_t MaxWavDataBytes = 0xFFFFFFFFull - WavHeaderBytes;

// The RIFF header for dataBytes of 16-bit samples; more than MaxWavDataBytes is capped.
std::array<std::uint8_t, WavHeaderBytes> WavHeader(std::uint32_t rate, std::uint16_t channels,
                                                   std::uint64_t dataBytes);

// The header of a stream whose length is not known when it starts (written to a pipe): both
// sizes are 0xFFFFFFFF, which readers take as "up to the end of the stream".
std::array<std::uint8_t, WavHeaderBytes> StreamingWavHeader(std::uint32_t rate,
                                                            std::uint16_t channels);

} // namespace platform
