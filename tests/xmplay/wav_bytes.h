// Reading back the WAV files the tests write.
#pragma once

#include "format/little_endian.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace testsupport {

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The 32-bit value at offset.
inline std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return format::LoadU32(&bytes.at(offset));
}

} // namespace testsupport
