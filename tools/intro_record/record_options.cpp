/*
 * Reads intro-record's command line into RecordOptions with getopt_long, then refuses combinations
 * that would write nothing or not what was asked. Numbers go through from_chars, so leading
 * spaces, a plus sign or trailing text fail. --seconds becomes a frame count at once, so
 * options.frames holds the length either way. Every failure leaves one line in `error` and returns
 * false, and --help or --version skip the combination checks.
 */
#include "record_options.h"

#include "shell/frame_pace.h"

#include <getopt.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>

const char* const RecordUsage =
    "Usage: intro-record [--frames N | --seconds S | --cycle] [--png DIR [--every K] [--from F]]\n"
    "                    [--y4m FILE] [--wav FILE] [--mp4 FILE | --webm FILE] [-f]\n"
    "\n"
    "Runs the intro without a window on a virtual clock and writes what it shows and plays.\n"
    "The same options give the same bytes on every run. Frame 0 is the black screen the intro\n"
    "shows before its first frame; frames 1 to N are the show, a frame every 26 ms.\n"
    "\n"
    "  --frames N   record N frames of the show after frame 0 (default 1500)\n"
    "  --seconds S  record S seconds of the show (S may have decimals)\n"
    "  --cycle      record exactly one whole cycle: the scroller and the four credit strips\n"
    "  --png DIR    write frames as DIR/frame-NNNNNN.png (the folder is made if missing)\n"
    "  --every K    with --png: write every K-th frame only (default 1)\n"
    "  --from F     with --png: start at frame F (default 0)\n"
    "  --y4m FILE   write all frames as a YUV4MPEG2 video stream ('-': standard output)\n"
    "  --wav FILE   write the music as it plays, in step with the frames (16-bit stereo,\n"
    "               44100 Hz; '-' or a pipe gets a header for a stream of unknown length)\n"
    "  --mp4 FILE   encode frames and music with ffmpeg into an MP4 video (H.264, AAC)\n"
    "  --webm FILE  the same as a WebM video (VP9, Opus)\n"
    "  -f, --force  write over files that already exist\n"
    "  -h, --help   show this text\n"
    "  --version    show the program's version\n"
    "\n"
    "An existing file is never written over without --force, and no two outputs may be one file.\n"
    "Each file is written under a temporary name beside it and takes its name when complete.\n"
    "On SIGINT, SIGTERM, SIGHUP or SIGQUIT the recording stops after the current frame and\n"
    "leaves complete files; then the signal ends the program. An output that cannot be written\n"
    "completely is removed.\n";

namespace {

// Each id is what getopt_long returns for its long option. The letters need only differ from one
// another and from ':' and '?'. Only f and h are short options too, through the string given to
// getopt_long.
enum OptionId {
    Frames = 'n',
    Seconds = 's',
    Cycle = 'c',
    Png = 'p',
    Every = 'e',
    From = 'r',
    Y4m = 'y',
    Wav = 'w',
    Mp4 = 'm',
    Webm = 'b',
    Force = 'f', // also -f
    Help = 'h',
    Version = 'V'
};

// An all-zero entry ends the table, and a null flag makes getopt_long return the id.
const option longOptions[] = {
    {"frames", required_argument, nullptr, Frames},
    {"seconds", required_argument, nullptr, Seconds},
    {"cycle", no_argument, nullptr, Cycle},
    {"png", required_argument, nullptr, Png},
    {"every", required_argument, nullptr, Every},
    {"from", required_argument, nullptr, From},
    {"y4m", required_argument, nullptr, Y4m},
    {"wav", required_argument, nullptr, Wav},
    {"mp4", required_argument, nullptr, Mp4},
    {"webm", required_argument, nullptr, Webm},
    {"force", no_argument, nullptr, Force},
    {"help", no_argument, nullptr, Help},
    {"version", no_argument, nullptr, Version},
    {nullptr, 0, nullptr, 0},
};

// The whole text must be the number: '12x' stops short of the end, a value past int range fails in
// from_chars, and '-3' parses but falls below the minimum.
bool ParseCount(const char* name, const char* text, int minimum, int& value, std::string& error) {
    const char* end = text + std::strlen(text);
    auto [next, status] = std::from_chars(text, end, value);
    if (status == std::errc() && next == end && value >= minimum)
        return true;
    error = std::string("option --") + name + " needs a whole number of at least " +
            std::to_string(minimum) + ", not '" + text + "'";
    return false;
}

// The number of show frames in `seconds` of intro time (a frame every FrameInterval ms, the last
// one begun).
int FramesInSeconds(double seconds) {
    // Milliseconds are rounded first, so a product a hair above a whole number does not add a
    // frame. With the 26 ms of the usage text, 1.3 s is 1300 ms, exactly 50 frames; 1.31 s is 1310
    // ms, 50.4 frames, so 51.
    return static_cast<int>(std::ceil(std::round(seconds * 1000) / FrameInterval));
}

bool ParseSeconds(const char* text, int& frames, std::string& error) {
    const char* end = text + std::strlen(text);
    double seconds = 0;
    auto [next, status] = std::from_chars(text, end, seconds);
    // The range also turns away 'nan' and 'inf', which from_chars accepts. Capping it at a day
    // keeps the frame count far inside int.
    if (status == std::errc() && next == end && seconds > 0 && seconds <= 24 * 3600) {
        frames = FramesInSeconds(seconds);
        return true;
    }
    error = std::string("option --seconds needs a number of seconds above 0, not '") + text + "'";
    return false;
}

// The option getopt_long stopped at, as it was typed: the whole argument for a long one, "-x" for
// a short one.
std::string Offending(char** argv) {
    std::string given = argv[optind - 1];
    // A long option is reported whole, with any '=value'; a short one is rebuilt from optopt,
    // since its argument may hold several letters.
    if (given.rfind("--", 0) == 0)
        return given;
    return std::string("-") + static_cast<char>(optopt);
}

// Whether two outputs would be one file: by name, as two names of one file, or as standard output
// under its own name.
bool SameFile(const std::string& first, const std::string& second) {
    // An empty path is no output, so it matches nothing.
    if (first.empty() || second.empty())
        return false;
    auto named = [](const std::string& path) {
        // '-' is taken as /dev/stdout, so '-' and /dev/stdout compare as one file.
        return std::filesystem::path(path == "-" ? "/dev/stdout" : path);
    };
    std::error_code error;
    // equivalent reports an error when the files are not there. The names are then compared after
    // weakly_canonical resolves '.', '..' and the parts that exist, so 'out/a' and 'out/../out/a'
    // match.
    bool same = std::filesystem::equivalent(named(first), named(second), error);
    if (!error)
        return same;
    // Neither is there yet.
    return std::filesystem::weakly_canonical(named(first), error) ==
           std::filesystem::weakly_canonical(named(second), error);
}

// The mistakes that would run the intro and write nothing, or not what was asked.
bool CheckCombination(const RecordOptions& options, int lengths, bool pngOnlyOptions,
                      std::string& error) {
    bool encodes = !options.videoPath.empty();
    // The checks run in this order, and only the first that matches sets `error`. `lengths` counts
    // every length option given, so '--frames 10 --frames 20' fails here as well. --from is
    // measured against frames only without --cycle, whose length is known only once the run ends.
    if (lengths > 1)
        error = "give only one of --frames, --seconds and --cycle";
    else if (options.pngFolder.empty() && options.y4mPath.empty() && options.wavPath.empty() &&
             !encodes)
        error = "nothing to write: give --png, --y4m, --wav, --mp4 or --webm (see --help)";
    else if (pngOnlyOptions && options.pngFolder.empty())
        error = "--every and --from apply to --png frames only";
    else if (!options.cycle && options.from > options.frames)
        error = "--from " + std::to_string(options.from) + " is past the last frame, " +
                std::to_string(options.frames);
    else if (encodes && (!options.y4mPath.empty() || !options.wavPath.empty()))
        error = "--" + options.container + " sends the frames and the music to ffmpeg itself; " +
                "it cannot be combined with --y4m or --wav";
    else if (encodes && options.videoPath == "-")
        error = "--" + options.container +
                " writes a file that is finished at its start last: it " +
                "cannot go to standard output (--y4m - and --wav - can)";
    else if (options.y4mPath == "-" && options.wavPath == "-")
        error = "only one of --y4m and --wav can write to standard output";
    else if (SameFile(options.y4mPath, options.wavPath))
        error = "--y4m and --wav name the same file, " + options.wavPath;
    return error.empty();
}

} // namespace

bool ParseRecordOptions(int argc, char** argv, RecordOptions& options, std::string& error) {
    int lengths = 0;
    bool pngOnlyOptions = false;
    optind = 0; // a fresh scan, for every call
    opterr = 0; // its mistakes are told here, in one line
    int id;
    // The leading ':' makes a missing value come back as ':' rather than '?', so it gets its own
    // message. Unknown options still come back as '?' and reach default.
    while ((id = getopt_long(argc, argv, ":fh", longOptions, nullptr)) != -1) {
        bool parsed = true;
        switch (id) {
        case Frames:
            ++lengths;
            parsed = ParseCount("frames", optarg, 1, options.frames, error);
            break;
        case Seconds:
            ++lengths;
            parsed = ParseSeconds(optarg, options.frames, error);
            break;
        case Cycle:
            ++lengths;
            options.cycle = true;
            break;
        case Every:
            // This is set whenever --every or --from is given, even as '--every 1', so either is
            // refused without --png.
            pngOnlyOptions = true;
            parsed = ParseCount("every", optarg, 1, options.every, error);
            break;
        case From:
            pngOnlyOptions = true;
            parsed = ParseCount("from", optarg, 0, options.from, error);
            break;
        case Png:
            options.pngFolder = optarg;
            break;
        case Y4m:
            options.y4mPath = optarg;
            break;
        case Wav:
            options.wavPath = optarg;
            break;
        case Mp4:
        case Webm:
            // A second --mp4 or --webm fails here at once, including the same option twice.
            if (!options.videoPath.empty()) {
                error = "give only one of --mp4 and --webm";
                return false;
            }
            options.videoPath = optarg;
            options.container = id == Mp4 ? "mp4" : "webm";
            break;
        case Force:
            options.force = true;
            break;
        case Help:
            options.help = true;
            break;
        case Version:
            options.version = true;
            break;
        case ':':
            error = "option '" + Offending(argv) + "' needs a value";
            return false;
        default:
            error = "unknown option '" + Offending(argv) + "' (see --help)";
            return false;
        }
        if (!parsed)
            return false;
    }
    // Anything left after the options is an operand, and the program takes none.
    if (optind < argc) {
        error = std::string("unexpected argument '") + argv[optind] + "' (see --help)";
        return false;
    }
    // --help and --version win over a bad combination, though not over a bad option.
    return options.help || options.version ||
           CheckCombination(options, lengths, pngOnlyOptions, error);
}
