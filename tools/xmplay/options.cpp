/*
 * Turns xmplay's argument list into Options or a UsageError. ParseOptions runs getopt_long over a
 * copy of the arguments and hands each flag and its value to Apply, which checks the value with
 * the strict parsers below and sets one field. Parsing stops at the first error. A later option
 * overrides an earlier one that sets the same field. Whatever getopt leaves after the options
 * becomes the module list, and the checks that span several fields run last.
 */
#include "options.h"

#include <charconv>
#include <string_view>
#include <vector>

#include <getopt.h>

namespace xmplay {

namespace {

// The rate bounds are repeated in Apply's message and in UsageText.
constexpr std::int32_t MinRate = 8000;
constexpr std::int32_t MaxRate = 192000;
// A day of sound; longer limits are surely typing mistakes.
constexpr double MaxSeconds = 86400.0;
// Beyond these the sound is gone, or nothing but clipping.
constexpr double MinGainDb = -60.0;
constexpr double MaxGainDb = 24.0;

// A number in [low, high], the whole text.
std::optional<double> ParseNumber(std::string_view text, double low, double high) {
    double value = 0.0;
    // from_chars skips no leading spaces and takes no leading '+', so " 5" and "+5" fail just as
    // "5x" does.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Written as !(value >= low) so that NaN, for which every comparison is false, is refused too;
    // "inf" fails the upper bound.
    if (error != std::errc{} || end != text.data() + text.size() || !(value >= low) ||
        !(value <= high))
        return std::nullopt;
    return value;
}

std::optional<double> ParseSeconds(std::string_view text) {
    std::optional<double> value = ParseNumber(text, 0.0, MaxSeconds);
    // Zero is inside ParseNumber's range but is refused here as a limit. A nullopt compares
    // unequal to 0.0 and is passed on unchanged.
    if (value == 0.0)
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> ParseRate(std::string_view text) {
    std::int32_t value = 0;
    // Integer parsing stops at a '.', so "44100.0" fails the end check; a value too large for 32
    // bits comes back as an error.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < MinRate ||
        value > MaxRate)
        return std::nullopt;
    return value;
}

// Order positions count from 0, as the position display shows them; 255 is the last there can be.
std::optional<std::int32_t> ParseOrder(std::string_view text) {
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0 || value > 255)
        return std::nullopt;
    return value;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The long options without a short one.
enum LongOnly {
    // Starting at 256 keeps these codes clear of every character a short option can be.
    LoopOption = 256,
    ShuffleOption,
    LoopAllOption,
    StereoOption,
    GainOption,
    MonoOption,
    ProfileOption
};

// The leading ':' makes getopt return ':' instead of '?' when a value is missing, so ParseOptions
// can report that case on its own. A letter followed by ':' takes a value.
constexpr char ShortOptions[] = ":fqihVt:o:r:s:";
// Each entry maps a name to the code getopt_long returns for it; the all-null entry ends the
// table.
constexpr option LongOptions[] = {
    {"shuffle", no_argument, nullptr, ShuffleOption},
    {"loop-all", no_argument, nullptr, LoopAllOption},
    {"start", required_argument, nullptr, 's'},
    {"loop", no_argument, nullptr, LoopOption},
    {"force", no_argument, nullptr, 'f'},
    {"quiet", no_argument, nullptr, 'q'},
    {"info", no_argument, nullptr, 'i'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"time", required_argument, nullptr, 't'},
    {"output", required_argument, nullptr, 'o'},
    {"rate", required_argument, nullptr, 'r'},
    {"stereo", required_argument, nullptr, StereoOption},
    {"gain", required_argument, nullptr, GainOption},
    {"mono", no_argument, nullptr, MonoOption},
    {"profile", required_argument, nullptr, ProfileOption},
    {nullptr, 0, nullptr, 0},
};

// The options that shape the mix: an error message when one is not valid.
std::optional<std::string> ApplyMixOption(Options& options, int flag, std::string_view value) {
    // --mono and --stereo write the same field, so whichever comes last wins: "--stereo 50 --mono"
    // gives 0, and "--mono --stereo 50" gives 50.
    if (flag == MonoOption) {
        options.stereoPercent = 0.0;
    } else if (flag == StereoOption) {
        auto percent = ParseNumber(value, 0.0, 100.0);
        if (!percent)
            return "bad stereo separation " + Quoted(value) + ": give a percentage from 0 to 100";
        options.stereoPercent = *percent;
    } else if (flag == GainOption) {
        auto decibels = ParseNumber(value, MinGainDb, MaxGainDb);
        if (!decibels)
            return "bad gain " + Quoted(value) + ": give decibels from -60 to 24";
        options.gainDb = *decibels;
    }
    return std::nullopt;
}

// Applies one option; an error message when it is not valid.
std::optional<std::string> Apply(Options& options, int flag, std::string_view value) {
    // A bad value returns its message at once, and ParseOptions then rejects the whole command
    // line.
    switch (flag) {
    case StereoOption:
    case GainOption:
    case MonoOption:
        return ApplyMixOption(options, flag, value);
    // Only the exact words ft2 and seed are accepted; case matters.
    case ProfileOption:
        if (value == "ft2")
            options.profile = KAVRIN_PROFILE_FT2;
        else if (value == "seed")
            options.profile = KAVRIN_PROFILE_SEED;
        else
            return "bad profile " + Quoted(value) + ": give ft2 or seed";
        break;
    case LoopOption:
        options.loop = true;
        break;
    case ShuffleOption:
        options.shuffle = true;
        break;
    case LoopAllOption:
        options.loopAll = true;
        break;
    case 's':
        if (auto order = ParseOrder(value))
            options.startOrder = *order;
        else
            return "bad start order " + Quoted(value) + ": give an order position from 0 to 255";
        break;
    case 'f':
        options.force = true;
        break;
    case 'q':
        options.quiet = true;
        break;
    case 'i':
        options.info = true;
        break;
    case 'h':
        options.help = true;
        break;
    case 'V':
        options.version = true;
        break;
    case 't':
        // The field takes the parse result directly, so a bad value leaves it empty when the error
        // is returned.
        options.seconds = ParseSeconds(value);
        if (!options.seconds)
            return "bad time " + Quoted(value) + ": give seconds above 0, at most 86400";
        break;
    case 'o':
        // An empty name is the only one refused here; "-" and names ending in "/" are stored as
        // given.
        if (value.empty())
            return "empty output file name";
        options.outputPath = value;
        break;
    case 'r':
        if (auto rate = ParseRate(value))
            options.rate = *rate;
        else
            return "bad rate " + Quoted(value) + ": give a whole number of Hz from 8000 to 192000";
        break;
    }
    return std::nullopt;
}

// The option getopt stopped at, as it was typed: the whole argument for a long one, "-x" for a
// short one (which may share its argument with others).
std::string Offending(const std::vector<char*>& arguments) {
    std::string_view last = arguments[static_cast<std::size_t>(optind - 1)];
    if (last.starts_with("--"))
        return std::string(last);
    // A short option is rebuilt from optopt, the letter getopt could not use, so "-qz" is reported
    // as "-z".
    return std::string("-") + static_cast<char>(optopt);
}

} // namespace

std::variant<Options, UsageError> ParseOptions(int argc, const char* const* argv) {
    // getopt moves the modules behind the options, so it works on a copy of the list.
    std::vector<std::string> copies(argv, argv + argc);
    // getopt_long needs mutable char pointers. These point into copies, which must stay alive and
    // unresized while they are used.
    std::vector<char*> arguments;
    for (std::string& argument : copies)
        arguments.push_back(argument.data());
    // A null after the last entry, as argv itself ends.
    arguments.push_back(nullptr);

    Options options;
    optind = 0; // a fresh scan, for every call
    opterr = 0; // its mistakes are told here, in xmplay's words
    for (;;) {
        // No index pointer is passed, because the returned code alone tells which option it was.
        int flag = getopt_long(argc, arguments.data(), ShortOptions, LongOptions, nullptr);
        if (flag == -1)
            break;
        // getopt returns '?' for an unknown option, short or long.
        if (flag == '?')
            return UsageError{"unknown option " + Quoted(Offending(arguments)) + " (see --help)"};
        // Reached only because ShortOptions starts with ':'. For example, "xmplay -t" is reported
        // as "option '-t' needs a value".
        if (flag == ':')
            return UsageError{"option " + Quoted(Offending(arguments)) + " needs a value"};
        // Options that take no value get an empty view in place of a null optarg.
        if (auto error = Apply(options, flag, optarg != nullptr ? optarg : ""))
            return UsageError{*error};
    }
    // getopt has moved the non-option arguments behind the options, so every argument from optind
    // on is a module path.
    for (int i = optind; i < argc; ++i)
        options.modulePaths.emplace_back(arguments[static_cast<std::size_t>(i)]);
    // Help and version need no module, so they return before the checks below.
    if (options.help || options.version)
        return options;
    if (options.modulePaths.empty())
        return UsageError{"no module given (see --help)"};
    // This is checked only after the whole line is read, so it does not matter whether --loop-all
    // comes before or after --info or --output.
    if (options.loopAll && (options.info || !options.outputPath.empty()))
        return UsageError{"--loop-all is for playing, not with --info or --output"};
    return options;
}

// The ranges quoted in this text repeat the limits above and the messages in Apply, and must
// change with them.
std::string UsageText() {
    return "Usage: xmplay [options] FILE.xm...\n"
           "Plays XM modules through the audio device, or renders them to files, each up\n"
           "to the song's end: the first row it would play a second time.\n"
           "\n"
           "  -o, --output FILE.wav  render to a 16-bit stereo WAV file instead, at full speed;\n"
           "                         with several modules, -o DIR/ writes DIR/NAME.wav for each;\n"
           "                         -o - streams the WAV to standard output; FILE.flac is\n"
           "                         a 16-bit stereo FLAC file (not in the Windows build);\n"
           "                         FILE.raw holds the samples alone (16-bit little-endian\n"
           "                         stereo)\n"
           "  -f, --force            write over an existing output file\n"
           "  -t, --time SECONDS     stop after at most this many seconds (exactly, with --loop)\n"
           "      --loop             play on past the song's end\n"
           "  -s, --start ORDER      start at this order position (counted from 0)\n"
           "      --shuffle          play the modules in a random order\n"
           "      --loop-all         play the list again after its last module\n"
           "  -r, --rate HZ          output rate, 8000 to 192000 (default 44100)\n"
           "      --stereo PERCENT   stereo separation, 0 (mono) to 100 (as mixed, the default)\n"
           "      --mono             both sides the same: --stereo 0\n"
           "      --gain DB          louder or softer by DB decibels, -60 to 24 (default 0);\n"
           "                         what goes beyond full scale is clipped\n"
           "      --profile ft2|seed how the module plays: ft2 (the default) as FastTracker 2\n"
           "                         plays it; seed as the intro's own player, bit for bit\n"
           "  -q, --quiet            no position display or progress\n"
           "  -i, --info             print what the module holds, its length, the tracker that\n"
           "                         wrote it, its instrument and sample names, then exit\n"
           "  -h, --help             this text\n"
           "  -V, --version          the program's version\n"
           "\n"
           "Several modules play one after the other; one that fails is reported and skipped.\n"
           "\n"
           "Keys while playing: q or Esc quit, space pause, left/right previous/next order,\n"
           "n/p next/previous module, 1-9 and 0 mute channels 1-10, ! unmute all, l looping,\n"
           "h or ? the key list.\n"
           "\n"
           "Exit status: 0 done, 1 a module, an output or the audio device failed (the others\n"
           "were still played), 2 bad command line, 130 stopped by Ctrl-C (a WAV file is still\n"
           "complete; the modules after it are not played). Quitting with q is done: 0, or 1\n"
           "when a module before it failed.\n";
}

} // namespace xmplay
