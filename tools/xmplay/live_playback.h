// Plays a module through the audio device with a one-line position display.
#pragma once

#include "tools/xmplay/module_file.h"
#include "tools/xmplay/options.h"
#include "tools/xmplay/status_line.h"

#include <cstdint>
#include <optional>
#include <string>

namespace xmplay {

// Plays the module until stopFrame (never without one) or an interrupt, below the song's heading;
// returns the exit status.
int PlayLive(const ModuleBytes& module, const std::string& modulePath, const Options& options,
             const SongSummary& summary, std::optional<std::int64_t> stopFrame);

} // namespace xmplay
