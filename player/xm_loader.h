// The XM parser behind SongLoad: builds a Song, in an arena of its own, from a module's bytes.
//
// Beyond the signature and the 16 samples per instrument, the loader keeps every Song inside the
// limits the engine and the mixer rely on. It refuses a module only where nothing safe can be
// played, and otherwise clamps, so that a real tracker's file still plays:
// - no channels: refused. More than 32 channels: the first 32 are kept, the others are read
//   and dropped.
// - song length 0: plays the first order entry; above 256: the 256 entries of the order table.
//   A restart position beyond the song restarts at 0.
// - BPM 0: 125, the usual default tempo.
// - patterns: at most 256 (the order table cannot name more; later ones are read and dropped),
//   at most 256 rows each (later rows are read and dropped); a pattern with 0 rows becomes one
//   empty row. Unpacking stops at the end of the file; the cells not read stay empty.
// - instruments: at most 128 (no cell can name more); the rest of the file is then ignored.
// - envelopes: at most 12 points, values at most 64, positions never going back; a sustain or
//   loop whose point index is not among the points is off.
// - an instrument header size too small to hold the sample count is taken as just that large; a
//   size pointing past the end reaches the end. The sample header size is not used: every
//   sample header is 40 bytes.
// - samples: volume at most 64; data cut short by the end of the file shortens the sample to
//   what is there; a loop starting beyond the sample (also on a sample with no data) is
//   dropped, one running past it is shortened; the odd last byte of 16-bit data is skipped.
// So no allocation exceeds what the file holds, apart from the fixed-size records and the
// cells of at most 256 patterns of at most 256 rows.
#pragma once

#include "player/song.h"

#include <cstdint>

namespace kavrin {

struct ModuleNames;

enum class ParseFailure { Damaged, OutOfMemory };

// The Song the size bytes hold, to be released with SongFreeData; null when they hold no module
// it can play or memory runs out, and then *failure (when not null) says which. sampleLoader is
// SongLoad's. When names is not null, the module's names are noted in it as well.
Song* ParseXm(const std::uint8_t* bytes, std::int64_t size, SampleLoader sampleLoader,
              ModuleNames* names = nullptr, ParseFailure* failure = nullptr);

} // namespace kavrin
