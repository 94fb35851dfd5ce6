/*
 * Builds a RIFF/WAVE header for 16-bit PCM, writing every field little-endian with the data size
 * capped at MaxWavDataBytes; the streaming variant then puts UINT32_MAX in both size fields.
 */
#include "platform/wav_header.h"

#include <algorithm>
#include <cstring>

namespace {

// Writes the low `bytes` bytes of value, least significant first: 0x1234 with 2 bytes gives 34 12.
void PutLittleEndian(std::uint8_t* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

namespace platform {

std::array<std::uint8_t, WavHeaderBytes> WavHeader(std::uint32_t rate, std::uint16_t channels,
                                                   std::uint64_t dataBytes) {
    // Two bytes per sample, as bits per sample is fixed at 16: stereo gives 4.
    const std::uint32_t frameBytes = 2u * channels;
    const auto size = static_cast<std::uint32_t>(std::min(dataBytes, MaxWavDataBytes));
    std::array<std::uint8_t, WavHeaderBytes> header{};
    std::uint8_t* at = header.data();
    std::memcpy(at, "RIFF", 4);
    // The RIFF size counts everything after the RIFF tag and this field, hence the 8 subtracted.
    PutLittleEndian(at + 4, WavHeaderBytes - 8 + size, 4);
    std::memcpy(at + 8, "WAVEfmt ", 8);
    PutLittleEndian(at + 16, 16, 4); // fmt chunk size
    PutLittleEndian(at + 20, 1, 2);  // PCM
    PutLittleEndian(at + 22, channels, 2);
    PutLittleEndian(at + 24, rate, 4);
    // Byte rate: 44100 frames per second of stereo gives 176400.
    PutLittleEndian(at + 28, rate * frameBytes, 4);
    PutLittleEndian(at + 32, frameBytes, 2);
    PutLittleEndian(at + 34, 16, 2); // bits per sample
    std::memcpy(at + 36, "data", 4);
    PutLittleEndian(at + 40, size, 4);
    return header;
}

std::array<std::uint8_t, WavHeaderBytes> StreamingWavHeader(std::uint32_t rate,
                                                            std::uint16_t channels) {
    auto header = WavHeader(rate, channels, 0);
    PutLittleEndian(header.data() + 4, UINT32_MAX, 4);
    PutLittleEndian(header.data() + 40, UINT32_MAX, 4);
    return header;
}

} // namespace platform
