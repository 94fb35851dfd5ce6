// Renders a Song into a WAV file as fast as the machine allows: no device and no thread, block
// after block from the Song's first frame, each block as the audio output renders it.
#pragma once

#include "player/song.h"
#include "tools/xmplay/song_tracker.h"

#include <cstdint>
#include <functional>
#include <string>

namespace xmplay {

enum class RenderResult { Done, Interrupted, CannotCreate, WriteFailed };

// Called after each block with the frames written so far and the row rendered last.
using RenderProgress = std::function<void(std::int64_t framesWritten, const RowPosition& row)>;

struct RenderLength {
    std::int64_t frameLimit; // the most frames written
    bool stopAtSongEnd;      // stop earlier, where the song would repeat itself
};

// Writes the Song at rate Hz to path, restarting the Song's play state, channels and voices
// first. Stops early when interrupted; the file is complete either way.
RenderResult RenderToWav(Song* song, std::int32_t rate, RenderLength length,
                         const std::string& path, const RenderProgress& progress);

} // namespace xmplay
