// Plays a module through the audio device with a one-line position display.
#pragma once

#include "tools/xmplay/module_file.h"
#include "tools/xmplay/options.h"

#include <cstdint>
#include <optional>

namespace xmplay {

// Plays the module until stopFrame (never without one) or an interrupt; returns the exit status.
int PlayLive(const ModuleBytes& module, const Options& options,
             std::optional<std::int64_t> stopFrame);

} // namespace xmplay
