// One XM instrument: its header with keymap and envelopes, its sample headers and sample data.
#pragma once

#include "player/song.h"
#include "xm_reader.h"

#include <cstdint>

namespace kavrin {

// Reads the instrument that starts at the reader's position into the Song's instrument
// instrumentIndex, its samples allocated in the Song. Returns 0 for an instrument with more than
// 16 samples and when memory runs out.
std::uint8_t ReadInstrument(XmReader& reader, Song* song, int instrumentIndex);

} // namespace kavrin
