// Little-endian fields, the byte order of every file format the programs read and write.
#pragma once

#include <cstdint>
#include <vector>

namespace format {

constexpr std::uint16_t LoadU16(const std::uint8_t* at) {
    // Low byte first, with at[1] promoted to int before the shift: bytes {0x34, 0x12} give 0x1234.
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

constexpr std::uint32_t LoadU32(const std::uint8_t* at) {
    // The lower address holds the low half: bytes {0x78, 0x56, 0x34, 0x12} give 0x12345678.
    return LoadU16(at) | static_cast<std::uint32_t>(LoadU16(at + 2)) << 16;
}

constexpr void StoreU16(std::uint8_t* at, std::uint16_t value) {
    // The cast keeps only the low byte, so the next line stores bits 8..15.
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr void StoreU32(std::uint8_t* at, std::uint32_t value) {
    StoreU16(at, static_cast<std::uint16_t>(value));
    StoreU16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

inline void AppendU8(std::vector<std::uint8_t>& out, std::uint8_t value) {
    out.push_back(value);
}

inline void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    AppendU8(out, static_cast<std::uint8_t>(value));
    AppendU8(out, static_cast<std::uint8_t>(value >> 8));
}

// Appends four bytes, low to high, in the order LoadU32 reads them; the vector grows by exactly 4.
inline void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    AppendU16(out, static_cast<std::uint16_t>(value));
    AppendU16(out, static_cast<std::uint16_t>(value >> 16));
}

} // namespace format
