// The --info text: what a module holds.
#pragma once

#include "player/song.h"

#include <cstdint>
#include <optional>
#include <string>

namespace xmplay {

// Title, channels, patterns, instruments, samples, orders and, when known, the playing time
// before the song repeats itself.
std::string FormatModuleInfo(const std::string& title, const Song& song,
                             std::optional<std::int64_t> lengthFrames, std::int32_t rate);

} // namespace xmplay
