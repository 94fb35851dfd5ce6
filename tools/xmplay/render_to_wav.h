// Renders a song into a WAV file, or another sample format, as fast as the machine allows,
// through the player's host API: the same frames the player plays through the device.
#pragma once

#include "player/kavrin_player.h"
#include "sample_writer.h"

#include <cstdint>
#include <functional>
#include <string>

namespace xmplay {

// CutAtLimit: the frame limit came before the song's end. WriteFailed: the file is removed when
// it is a file of its own (a device or a pipe stays); errno says why the write failed.
enum class RenderResult { Done, CutAtLimit, Interrupted, CannotCreate, WriteFailed, Busy };

// The song is rendered and written this many frames at a time: a write of a few KB costs the
// system more than mixing them. Progress is reported, and an interrupt seen, after each chunk.
constexpr std::int64_t RenderChunkFrames = 16384;

// Called after each chunk with the frames written so far and where the last one stands.
using RenderProgress =
    std::function<void(std::int64_t framesWritten, const kavrin_position& position)>;

struct RenderLength {
    std::int64_t frameLimit;     // the most frames written
    bool stopAtSongEnd;          // stop earlier, where the song would repeat itself
    std::int32_t startOrder = 0; // the order position the render starts at, within the song
};

// Writes the song at rate Hz to path from its start order. Stops early when interrupted; the file
// is complete either way, or removed.
RenderResult RenderToWav(kavrin_song* song, std::int32_t rate, RenderLength length,
                         const std::string& path, const RenderProgress& progress,
                         SampleFormat format = SampleFormat::Wav);

} // namespace xmplay
