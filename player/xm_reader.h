// Little-endian reads of a module's bytes in memory for the XM loader. The reader knows where the
// file ends: a read past the end yields zeros (a file cut short leaves its remaining fields zero),
// and no seek lands outside the file.
#pragma once

#include <cstdint>

namespace kavrin {

struct ModuleNames;

struct XmReader {
    const std::uint8_t* bytes;
    std::int64_t fileSize;
    std::int64_t position = 0;
    ModuleNames* names = nullptr; // where the loader notes the names, when it is asked to
    bool damaged = false;         // set where the file holds what cannot be played
};

std::uint8_t ReadU8(XmReader& reader);
std::uint16_t ReadU16(XmReader& reader);
std::uint32_t ReadU32(XmReader& reader);
// Reads up to count bytes; what the file does not hold is left as it was.
void ReadBytes(XmReader& reader, void* destination, std::int64_t count);

std::int64_t Position(XmReader& reader);
std::int64_t BytesLeft(XmReader& reader);

// Moves to target, kept inside the file.
void SeekTo(XmReader& reader, std::int64_t target);

} // namespace kavrin
