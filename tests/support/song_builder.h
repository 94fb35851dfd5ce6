// Builds Songs and Samples in memory for tests, allocated as the XM loader allocates them (in the
// Song's arena), so SongFreeData releases them and leak checkers see any slip.
//
//   Song* song = NewSong({.channelCount = 4, .patternCount = 1, .rows = 64, .instrumentCount = 1});
//   AddSample(song, song->instruments[0], {.frames = {0, 100, -100}, .loopMode = ForwardLoop,
//                                          .loopStart = 1, .loopLength = 2});
//   CellAt(*song, 0, 0, 0) = {49, 1, 0, 0, 0};
//   ...
//   SongFreeData(song);  // or hold it in an OwnedSong
#pragma once

#include "player/song.h"
#include "song_memory.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace testsupport {

using namespace kavrin;

struct SampleSetup {
    std::vector<std::int16_t> frames{};
    std::uint8_t loopMode = NoLoop;
    std::uint32_t loopStart = 0;  // ignored without a loop
    std::uint32_t loopLength = 0; // ignored without a loop
    std::uint8_t volume = 64;
    std::int32_t panning = 128;
    std::int8_t finetune = 0;
    std::int8_t relativeNote = 0;
};

// A loaded Sample not owned by any Song (release it with an OwnedSample): data holds the frames,
// then the guard value the loader writes at the loop end (the loop's first frame for a forward
// loop, its last for ping-pong, 0 without loop) and zeros, 8 values in all. Without a loop the
// loop range is the whole sample. No frames: data is null.
Sample* NewSample(const SampleSetup& setup);

struct SongSetup {
    std::uint16_t channelCount = 4;
    std::int32_t patternCount = 1;
    std::int32_t rows = 64; // rows of every pattern
    std::uint16_t instrumentCount = 1;
};

// A zero-filled Song with zeroed patterns and instruments whose 16 sample slots all point to
// EmptySample; songLength 1, order 0, speed 6, 125 BPM, global volume 64.
Song* NewSong(const SongSetup& setup);

// Builds a Sample as NewSample does, in the Song's memory, and puts it into the instrument's next
// slot. The keymap starts all-zero, so every note plays slot 0 until a test changes it.
Sample* AddSample(Song* song, Instrument& instrument, const SampleSetup& setup);

NoteCell& CellAt(Song& song, int pattern, int row, int channel);

struct SongDeleter {
    void operator()(Song* song) const { SongFreeData(song); }
};
using OwnedSong = std::unique_ptr<Song, SongDeleter>;

struct SampleDeleter {
    void operator()(Sample* sample) const;
};
// A Sample not owned by any Song.
using OwnedSample = std::unique_ptr<Sample, SampleDeleter>;

} // namespace testsupport
