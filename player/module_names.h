// The names a module stores for its song, instruments, samples and the tracker that wrote it, and
// what the loader found missing: shown to people, never played.
#pragma once

#include "player/song.h"
#include "xm_reader.h"

#include <cstdint>
#include <memory>

namespace kavrin {

constexpr int NameLength = 22; // the longest name; the title has 20 bytes

// An instrument's name and those of its samples.
struct InstrumentNames {
    char name[NameLength + 1];
    char samples[MaxSamplesPerInstrument][NameLength + 1];
};

// Each name as stored up to its first zero, without trailing spaces, other bytes outside
// printable ASCII shown as '?', always zero-terminated.
struct ModuleNames {
    char title[NameLength + 1];
    char tracker[NameLength + 1];
    std::uint16_t formatVersion; // 0x0104: 1.04
    // The sample bytes the headers promise and the file does not hold: they play as silence.
    std::int64_t missingSampleBytes;
    // Where the file ends before its headers say it should: kind None when it is whole.
    FilePart cutInside;
    // One entry for each instrument the Song has: room for all 128 would be 50 KB, most of a
    // small module's memory.
    std::unique_ptr<InstrumentNames[]> instruments;
};

// Reads length bytes at offset into name and returns to where the reader was.
void ReadNameAt(XmReader& reader, std::int64_t offset, int length, char* name);

// What is wrong with the file, in one line for people; "" when nothing is.
void DescribeDamage(const ModuleNames& names, char* text, std::size_t size);

} // namespace kavrin
