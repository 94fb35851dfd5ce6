// Plays a module through the audio device with a one-line position display, answering the keys.
#pragma once

#include "keyboard_input.h"
#include "module_bytes.h"
#include "options.h"
#include "status_line.h"

#include <cstdint>
#include <optional>
#include <string>

namespace xmplay {

// What the listener set with the keys; it holds from one module to the next.
struct ListenerSettings {
    bool paused = false;
    bool looping = false;
    std::uint32_t mutedChannels = 0; // bit i: channel i
};

enum class NextStep { NextModule, PreviousModule, Quit };

struct LiveResult {
    int status;
    NextStep step = NextStep::NextModule;
};

// Plays the module below the song's heading until its end (with looping, until the time limit or
// never), an interrupt or a key that leaves it.
LiveResult PlayLive(const ModuleBytes& module, const std::string& modulePath,
                    const Options& options, const SongSummary& summary, KeyboardInput& keys,
                    ListenerSettings& settings);

} // namespace xmplay
