// The header of a WAV file of 16-bit PCM: one writer for the capture device and the tools.
#pragma once

#include "format/little_endian.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace format {

constexpr std::uint32_t WavHeaderBytes = 44;
// The most data a WAV file holds: the whole file stays within 32-bit sizes.
constexpr std::uint64_t MaxWavDataBytes = 0xFFFFFFFFull - WavHeaderBytes;

// The RIFF header for dataBytes of 16-bit samples; more than MaxWavDataBytes is capped.
inline std::array<std::uint8_t, WavHeaderBytes>
WavHeader(std::uint32_t rate, std::uint16_t channels, std::uint64_t dataBytes) {
    const std::uint32_t frameBytes = 2u * channels;
    const auto size = static_cast<std::uint32_t>(std::min(dataBytes, MaxWavDataBytes));
    std::array<std::uint8_t, WavHeaderBytes> header{};
    std::uint8_t* at = header.data();
    std::memcpy(at, "RIFF", 4);
    StoreU32(at + 4, WavHeaderBytes - 8 + size);
    std::memcpy(at + 8, "WAVEfmt ", 8);
    StoreU32(at + 16, 16); // fmt chunk size
    StoreU16(at + 20, 1);  // PCM
    StoreU16(at + 22, channels);
    StoreU32(at + 24, rate);
    StoreU32(at + 28, rate * frameBytes);
    StoreU16(at + 32, static_cast<std::uint16_t>(frameBytes));
    StoreU16(at + 34, 16); // bits per sample
    std::memcpy(at + 36, "data", 4);
    StoreU32(at + 40, size);
    return header;
}

// The header of a stream whose length is not known when it starts (written to a pipe): both
// sizes are 0xFFFFFFFF, which readers take as "up to the end of the stream".
inline std::array<std::uint8_t, WavHeaderBytes> StreamingWavHeader(std::uint32_t rate,
                                                                   std::uint16_t channels) {
    auto header = WavHeader(rate, channels, 0);
    StoreU32(header.data() + 4, UINT32_MAX);
    StoreU32(header.data() + 40, UINT32_MAX);
    return header;
}

} // namespace format
