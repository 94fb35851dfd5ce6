// What the device is playing now, for hosts that let the player drive it: each block's song
// position, noted as the fill thread renders the block, is looked up by the device's position.
#pragma once

#include "player/song.h"

#include <cstdint>

namespace kavrin {

struct HeardPosition {
    std::int32_t order;
    std::int32_t pattern;
    std::int32_t row;
    std::int32_t speed;
    std::int32_t bpm;
    std::int64_t frame;     // frames the device has played since SongPlay
    std::int64_t songFrame; // frames of song among them: silent blocks left out
    bool ended;             // the device plays the silence after the song's end
};

// Starts the count of blocks again: SongPlay is about to render the first one.
void RestartBlockPositions();
// Notes where the Song stands as the next block starts, the frames of song rendered before it,
// and whether the block is silence instead of song (paused, or after the end). Fill thread (and
// SongPlay); allocates nothing and takes no lock.
void NoteBlockPosition(const Song& song, std::int64_t songFrame, bool silent, bool ended);

// The fill thread's count of bytes the device has played, for the reader below.
void PublishBytesPlayed(std::uint64_t bytesPlayed);

// The position of the block the device plays now, as it stood when that block began; false
// when no song plays through the device. Main thread.
bool HeardPositionNow(HeardPosition& position);

} // namespace kavrin
