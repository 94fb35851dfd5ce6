#include "record_options.h"

#include <charconv>
#include <cstring>

const char* const RecordUsage =
    "usage: intro-record [--frames N] [--png DIR [--every K] [--from F]] [--y4m FILE] [--wav FILE]\n"
    "\n"
    "Runs the intro without a window on a virtual clock and writes what it shows.\n"
    "The same options give the same bytes on every run.\n"
    "\n"
    "  --frames N   run the intro for N frames (default 1500; a frame every 26 ms of intro time)\n"
    "  --png DIR    write frames as DIR/frame-NNNNNN.png (the folder is made if missing)\n"
    "  --every K    with --png: write every K-th frame only (default 1)\n"
    "  --from F     with --png: start at frame F, counting from 0 (default 0)\n"
    "  --y4m FILE   write all frames as a YUV4MPEG2 video stream (ffmpeg -i FILE out.mp4)\n"
    "  --wav FILE   write the music as it plays, in step with the frames (16-bit stereo, 44100 Hz)\n"
    "  -h, --help   show this text\n";

namespace {

bool ParseCount(const char* text, int minimum, int& value) {
    const char* end = text + std::strlen(text);
    auto [next, status] = std::from_chars(text, end, value);
    return status == std::errc() && next == end && value >= minimum;
}

} // namespace

bool ParseRecordOptions(int argc, char** argv, RecordOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "-h" || option == "--help") {
            options.help = true;
            continue;
        }
        struct Numeric {
            const char* name;
            int* value;
            int minimum;
        };
        const Numeric numerics[] = {
            {"--frames", &options.frames, 1},
            {"--every", &options.every, 1},
            {"--from", &options.from, 0},
        };
        bool takesPath = option == "--png" || option == "--y4m" || option == "--wav";
        const Numeric* numeric = nullptr;
        for (const Numeric& candidate : numerics)
            if (option == candidate.name)
                numeric = &candidate;
        if (!takesPath && numeric == nullptr) {
            error = "unknown option '" + option + "' (see --help)";
            return false;
        }
        if (i + 1 >= argc) {
            error = "option " + option + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        if (option == "--png")
            options.pngFolder = value;
        else if (option == "--y4m")
            options.y4mPath = value;
        else if (option == "--wav")
            options.wavPath = value;
        else if (!ParseCount(value, numeric->minimum, *numeric->value)) {
            error = "option " + option + " needs a whole number of at least " +
                    std::to_string(numeric->minimum) + ", not '" + value + "'";
            return false;
        }
    }
    return true;
}
