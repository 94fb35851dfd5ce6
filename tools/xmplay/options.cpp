#include "tools/xmplay/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace xmplay {

namespace {

constexpr std::int32_t MinRate = 8000;
constexpr std::int32_t MaxRate = 192000;
// A day of sound; longer limits are surely typing mistakes.
constexpr double MaxSeconds = 86400.0;

std::optional<double> ParseSeconds(std::string_view text) {
    double value = 0.0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) ||
        value <= 0.0 || value > MaxSeconds)
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> ParseRate(std::string_view text) {
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < MinRate ||
        value > MaxRate)
        return std::nullopt;
    return value;
}

// Walks the arguments; an option's value is the rest of its argument ("-t10", "--time=10") or
// the next argument.
class ArgumentReader {
  public:
    ArgumentReader(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

    bool Done() const { return index_ >= argc_; }
    std::string_view Next() { return argv_[index_++]; }
    std::optional<std::string_view> Value(std::optional<std::string_view> attached) {
        if (attached)
            return attached;
        if (Done())
            return std::nullopt;
        return Next();
    }

  private:
    int argc_;
    const char* const* argv_;
    int index_ = 1;
};

enum class Flag { Loop, Force, Quiet, Info, Help, Time, Output, Rate, Unknown };

struct FlagName {
    std::string_view shortName;
    std::string_view longName;
    Flag flag;
};

constexpr FlagName FlagNames[] = {
    {"", "--loop", Flag::Loop},   {"-q", "--quiet", Flag::Quiet}, {"-i", "--info", Flag::Info},
    {"-h", "--help", Flag::Help}, {"-t", "--time", Flag::Time},   {"-o", "--output", Flag::Output},
    {"-r", "--rate", Flag::Rate}, {"-f", "--force", Flag::Force},
};

// Splits "-t10" into (-t, "10") and "--time=10" into (--time, "10"); "-t" and "--time" have no
// attached value, "--time=" an empty one.
Flag Identify(std::string_view argument, std::optional<std::string_view>& attached) {
    for (const FlagName& name : FlagNames) {
        if (argument.starts_with("--") && !name.longName.empty() &&
            argument.starts_with(name.longName)) {
            std::string_view rest = argument.substr(name.longName.size());
            if (rest.empty())
                return name.flag;
            if (rest.front() == '=') {
                attached = rest.substr(1);
                return name.flag;
            }
        } else if (!argument.starts_with("--") && !name.shortName.empty() &&
                   argument.starts_with(name.shortName)) {
            if (argument.size() > name.shortName.size())
                attached = argument.substr(name.shortName.size());
            return name.flag;
        }
    }
    return Flag::Unknown;
}

bool TakesValue(Flag flag) {
    return flag == Flag::Time || flag == Flag::Output || flag == Flag::Rate;
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Applies one option; an error message when it is not valid.
std::optional<std::string> Apply(Options& options, Flag flag, std::string_view name,
                                 std::string_view value) {
    switch (flag) {
    case Flag::Loop:
        options.loop = true;
        break;
    case Flag::Force:
        options.force = true;
        break;
    case Flag::Quiet:
        options.quiet = true;
        break;
    case Flag::Info:
        options.info = true;
        break;
    case Flag::Help:
        options.help = true;
        break;
    case Flag::Time:
        options.seconds = ParseSeconds(value);
        if (!options.seconds)
            return "bad time " + Quoted(value) + ": give seconds above 0, at most 86400";
        break;
    case Flag::Output:
        if (value.empty())
            return "empty output file name";
        options.outputPath = value;
        break;
    case Flag::Rate:
        if (auto rate = ParseRate(value))
            options.rate = *rate;
        else
            return "bad rate " + Quoted(value) + ": give a whole number of Hz from 8000 to 192000";
        break;
    case Flag::Unknown:
        return "unknown option " + Quoted(name);
    }
    return std::nullopt;
}

} // namespace

std::variant<Options, UsageError> ParseOptions(int argc, const char* const* argv) {
    Options options;
    ArgumentReader reader(argc, argv);
    bool onlyFiles = false;
    while (!reader.Done()) {
        std::string_view argument = reader.Next();
        if (onlyFiles || !argument.starts_with("-")) {
            if (!options.modulePath.empty())
                return UsageError{"more than one module given: " + Quoted(argument)};
            options.modulePath = argument;
            continue;
        }
        if (argument == "--") {
            onlyFiles = true;
            continue;
        }
        std::optional<std::string_view> attached;
        Flag flag = Identify(argument, attached);
        std::string_view value;
        if (TakesValue(flag)) {
            std::optional<std::string_view> given = reader.Value(attached);
            if (!given)
                return UsageError{"option " + Quoted(argument) + " needs a value"};
            value = *given;
        } else if (attached) {
            flag = Flag::Unknown;
        }
        if (auto error = Apply(options, flag, argument, value))
            return UsageError{*error};
    }
    if (options.help)
        return options;
    if (options.modulePath.empty())
        return UsageError{"no module given (try 'xmplay --help')"};
    return options;
}

std::string UsageText() {
    return "Usage: xmplay [options] FILE.xm\n"
           "Plays an XM module through the audio device, or renders it to a WAV file, up to\n"
           "the song's end: the first row it would play a second time.\n"
           "\n"
           "  -o, --output FILE.wav  render to a 16-bit stereo WAV file instead, at full speed\n"
           "  -f, --force            write over an existing output file\n"
           "  -t, --time SECONDS     stop after at most this many seconds (exactly, with --loop)\n"
           "      --loop             play on past the song's end\n"
           "  -r, --rate HZ          output rate, 8000 to 192000 (default 44100)\n"
           "  -q, --quiet            no position display or progress\n"
           "  -i, --info             print the module's title and counts, then exit\n"
           "  -h, --help             this text\n"
           "\n"
           "Exit status: 0 done, 1 the module, the output or the audio device failed,\n"
           "2 bad command line, 130 stopped by Ctrl-C (a WAV file is still complete).\n";
}

} // namespace xmplay
