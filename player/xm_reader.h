// Little-endian reads of a module's bytes in memory for the XM loader. The reader knows where the
// file ends: a read past the end yields zeros (a file cut short leaves its remaining fields zero),
// and no seek lands outside the file.
#pragma once

#include <cstdint>

namespace kavrin {

struct ModuleNames;

// A part of the file as the loader reads it, to say where a file cut short ends.
struct FilePart {
    enum Kind : std::uint8_t { None, Header, Pattern, Instrument, SampleData };
    Kind kind = None;
    std::int32_t index = 0; // the pattern's or the instrument's, from 0
};

struct XmReader {
    const std::uint8_t* bytes;
    std::int64_t fileSize;
    std::int64_t position = 0;
    ModuleNames* names = nullptr;    // where the loader notes the names, when it is asked to
    FilePart part{FilePart::Header}; // what the loader reads now
    bool damaged = false;            // set where the file holds what cannot be played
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

// Notes in the names, when the loader keeps them, that the file ends inside the part being read,
// unless it was found to end earlier. Reads and seeks past the end note it themselves.
void NoteCut(XmReader& reader);

} // namespace kavrin
