// Plays a Song through the audio device with a one-line position display.
#pragma once

#include "player/song.h"
#include "tools/xmplay/options.h"

#include <cstdint>
#include <optional>

namespace xmplay {

// Plays until stopFrame (never without one) or an interrupt; returns the exit status. The Song
// is no longer played when it returns.
int PlayLive(Song* song, const Options& options, std::optional<std::int64_t> stopFrame);

} // namespace xmplay
