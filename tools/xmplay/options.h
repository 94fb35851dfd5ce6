// xmplay's command line.
#pragma once

#include "player/kavrin_player.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace xmplay {

struct Options {
    std::vector<std::string> modulePaths; // played or rendered in this order
    std::string outputPath;               // empty: play through the audio device
    std::optional<double> seconds;
    std::int32_t rate = 44100;
    std::int32_t startOrder = 0;  // the order position playback starts at
    double stereoPercent = 100.0; // the stereo separation; 0 is mono
    double gainDb = 0.0;
    int profile = KAVRIN_PROFILE_FT2; // how the modules play: KAVRIN_PROFILE_FT2 or _SEED
    bool loop = false;
    bool shuffle = false; // the modules in a random order
    bool loopAll = false; // the list again after its last module
    bool force = false;   // write over an existing output file
    bool quiet = false;
    bool info = false;
    bool help = false;
    bool version = false;
};

// One line saying what is wrong with the command line.
struct UsageError {
    std::string message;
};

std::variant<Options, UsageError> ParseOptions(int argc, const char* const* argv);

// The --help text.
std::string UsageText();

} // namespace xmplay
