// Plays a module through the audio device with a one-line position display, answering the keys.
#pragma once

#include "keyboard_input.h"
#include "module_bytes.h"
#include "options.h"
#include "status_line.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xmplay {

// What the listener set with the keys; it holds from one module to the next.
struct ListenerSettings {
    bool paused = false;
    bool looping = false;
    std::uint32_t mutedChannels = 0; // bit i: channel i
};

// Where each row lies in the song (kavrin_song_rows), for the display; the song's length when
// found.
struct SongMap {
    std::vector<std::int64_t> rowFrames;
    std::optional<std::int64_t> length;
};

enum class NextStep { NextModule, PreviousModule, Quit };

struct LiveResult {
    int status;
    NextStep step = NextStep::NextModule;
};

// Plays the module below the song's heading until its end (with looping, until the time limit or
// never), an interrupt or a key that leaves it. The display shows where in the song the row heard
// lies, and the song's length.
LiveResult PlayLive(const ModuleBytes& module, const std::string& modulePath,
                    const Options& options, const SongSummary& summary, const SongMap& map,
                    KeyboardInput& keys, ListenerSettings& settings);

} // namespace xmplay
