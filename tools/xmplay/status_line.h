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

// "1:23 / 3:12  order 12/40  pattern 15  row 32  speed 6  bpm 125  [####------]". Without a
// stop frame the bar shows the order position within the song.
std::string FormatPlayStatus(const PlayStatus& status);

} // namespace xmplay
