// What the device is playing now, for hosts that let the player drive it: each block's song
// position, noted as the fill thread writes the block, is looked up by the device's position.
// A block is noted with the device block it will be heard in, so a fill thread that was late
// (the device played a pass of the buffer again meanwhile) never shifts what is read.
#pragma once

#include "player/song.h"

#include <cstdint>

namespace kavrin {

struct HeardPosition {
    std::int32_t order = 0;
    std::int32_t pattern = 0;
    std::int32_t row = 0;
    std::int32_t speed = 0;
    std::int32_t bpm = 0;
    std::int64_t frame = 0;     // frames the device has played since SongPlay
    std::int64_t songFrame = 0; // frames of song among them: silent and replayed blocks left out
    bool ended = false;         // the device plays the silence after the song's end
    // The device plays again what it played a buffer ago, the fill thread having been late: the
    // position is where the song stood at the end of the last block heard.
    bool replay = false;
};

// Where the Song stands as a block starts, kept until the block is written.
struct BlockStart {
    std::uint64_t row;    // order, pattern, row, speed and tempo, packed
    std::uint64_t frames; // the frames of song before the block, and the silent and ended bits
};

// Starts the count of blocks again: SongPlay is about to render the first one.
void RestartBlockPositions();

// Takes where the Song stands before a block is rendered, the frames of song rendered before it,
// and whether the block is silence instead of song (paused, or after the end).
BlockStart StartOfBlock(const Song& song, std::int64_t songFrame, bool silent, bool ended);
// Notes the block just written into buffer block `block` under the device block it will be heard
// in: the next pass of the device over it. Fill thread (and SongPlay); allocates nothing and takes
// no lock.
void NoteBlockWritten(const BlockStart& start, std::int32_t block);

// The fill thread's count of bytes the device has played, for the reader below.
void PublishBytesPlayed(std::uint64_t bytesPlayed);

// The position of the block the device plays now, as it stood when that block began; false
// when no song plays through the device. Main thread.
bool HeardPositionNow(HeardPosition& position);

} // namespace kavrin
