// The --info text: what a module holds.
#pragma once

#include "player/kavrin_player.h"

#include <cstdint>
#include <optional>
#include <string>

namespace xmplay {

// Title, channels, patterns, instruments, samples, orders and, when known, the playing time
// before the song repeats itself.
std::string FormatModuleInfo(const kavrin_song* song, std::optional<std::int64_t> lengthFrames,
                             std::int32_t rate);

} // namespace xmplay
