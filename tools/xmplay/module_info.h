// The --info text: what a module holds.
#pragma once

#include "player/kavrin_player.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace xmplay {

// "m:ss.mmm" of a frame count at a rate, to the nearest millisecond.
std::string FormatExactTime(std::int64_t frames, std::int32_t rate);

// Title, channels, patterns, instruments, samples, orders, the playing time before the song
// repeats itself (when known) to the millisecond, the tracker that wrote it, the file's size, and
// then every instrument's name with its samples' names beneath: where composers leave messages.
std::string FormatModuleInfo(const kavrin_song* song, std::optional<std::int64_t> lengthFrames,
                             std::int32_t rate, std::size_t fileBytes);

} // namespace xmplay
