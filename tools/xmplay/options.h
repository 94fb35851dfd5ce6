// xmplay's command line.
#pragma once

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
    double stereoPercent = 100.0; // the stereo separation; 0 is mono
    double gainDb = 0.0;
    bool loop = false;
    bool force = false; // write over an existing output file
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
