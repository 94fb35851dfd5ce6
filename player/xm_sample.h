// One XM sample: its 40-byte header and its data, turned into the 16-bit PCM with loop range and
// guard value that the mixer plays.
#pragma once

#include "player/song.h"
#include "xm_reader.h"

#include <cstdint>

namespace kavrin {

// Reads the header into sample and returns the length of its data in the file, in bytes.
std::uint32_t ReadSampleHeader(XmReader& reader, Sample* sample);

// Reads the sample's data of fileByteLength bytes into the Song's memory (or takes it from the
// Song's sampleLoader, skipping it in the file) and leaves the reader right behind it. Returns 0
// when memory runs out.
std::uint8_t ReadSampleData(XmReader& reader, Song* song, Sample* sample,
                            std::uint32_t fileByteLength, int instrumentIndex, int slotIndex);

} // namespace kavrin
