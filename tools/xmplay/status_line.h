// The texts of the one-line displays: the live position and the rendering progress.
#pragma once

#include "player/kavrin_player.h"

#include <cstdint>
#include <optional>
#include <string>

namespace xmplay {

// "m:ss" of a frame count at a rate.
std::string FormatTime(std::int64_t frames, std::int32_t rate);

// "[#####-----]" with width cells between the brackets; fraction is clamped to 0..1.
std::string ProgressBar(double fraction, int width);

struct PlayStatus {
    std::int64_t frame;                      // being heard
    std::optional<std::int64_t> totalFrames; // where playback stops, if it does
    std::int32_t rate;
    kavrin_position row; // the row being heard
    std::int32_t songLength;
};

// "1:23 / 3:12  order 12/40  pattern 15  row 32  speed 6  bpm 125  [####------]" in at most
// width characters: the bar shrinks, then goes, then the fields least needed (bpm, speed,
// pattern, row, order), and what is left is cut. Without a stop frame the bar shows the order
// position within the song.
std::string FormatPlayStatus(const PlayStatus& status, int width);

// What is shown once when a song starts.
struct SongSummary {
    std::string title; // the file's name when the module has no title
    int channels;
    std::optional<std::int64_t> lengthFrames; // unknown: the song has no end that can be found
    std::int32_t rate;
};

// "title  (8 channels, 3:12)" in at most width characters.
std::string FormatSongHeading(const SongSummary& song, int width);

} // namespace xmplay
