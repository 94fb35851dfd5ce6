// xmplay: plays an XM module through the audio device, or renders it to a WAV file.
#include "exit_status.h"
#include "flac_writer.h"
#include "interrupt.h"
#include "keyboard_input.h"
#include "live_playback.h"
#include "module_bytes.h"
#include "module_info.h"
#include "options.h"
#include "output_file.h"
#include "player/kavrin_player.h"
#include "render_to_wav.h"
#include "status_line.h"
#include "terminal_line.h"
#include "wav_writer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace xmplay;
using outputs::OutputFile;

// The longest a song is followed to find its end: a day.
constexpr double MaxSearchSeconds = 86400;

struct SongDeleter {
    void operator()(kavrin_song* song) const { kavrin_free(song); }
};
using SongPointer = std::unique_ptr<kavrin_song, SongDeleter>;

std::optional<std::int64_t> TimeLimit(const Options& options) {
    if (!options.seconds)
        return std::nullopt;
    return std::llround(*options.seconds * options.rate);
}

// The song's search for its end asks this: a caught signal ends it at once.
int SearchInterrupted(void*) {
    return Interrupted() ? 1 : 0;
}

// The frames before the song would repeat itself, when they can be found.
std::optional<std::int64_t> SongLength(kavrin_song* song, const Options& options,
                                       double maxSeconds) {
    std::int64_t frames = 0;
    if (kavrin_song_rows_stoppable(song, options.rate, maxSeconds, &frames, nullptr,
                                   SearchInterrupted, nullptr) != KAVRIN_OK)
        return std::nullopt;
    return frames;
}

// Where playback stops: the song's end (length, when found) unless it loops, cut to the time
// limit; nullopt: never. The song is measured from its beginning only.
std::optional<std::int64_t> StopFrame(const Options& options, std::optional<std::int64_t> length) {
    std::optional<std::int64_t> limit = TimeLimit(options);
    bool ends = length && !options.loop && options.startOrder == 0;
    if (ends && (!limit || *length < *limit))
        return length;
    return limit;
}

// The song's length where StopFrame needs it, looked for no further than the time limit.
std::optional<std::int64_t> LengthToStop(kavrin_song* song, const Options& options) {
    if (options.loop || options.startOrder > 0)
        return std::nullopt;
    return SongLength(song, options, options.seconds.value_or(MaxSearchSeconds));
}

// Where each row lies in the song, and its length when found.
SongMap MapSong(kavrin_song* song, const Options& options) {
    SongMap map{.rowFrames = std::vector<std::int64_t>(KAVRIN_ROW_SLOTS, -1), .length = {}};
    std::int64_t frames = 0;
    if (kavrin_song_rows_stoppable(song, options.rate, MaxSearchSeconds, &frames,
                                   map.rowFrames.data(), SearchInterrupted, nullptr) == KAVRIN_OK)
        map.length = frames;
    return map;
}

SongSummary Summarize(kavrin_song* song, const std::string& modulePath, const Options& options,
                      std::optional<std::int64_t> stopFrame) {
    std::string title = kavrin_title(song);
    if (title.find_first_not_of(' ') == std::string::npos)
        title = std::filesystem::path(modulePath).filename().string();
    return {.title = title,
            .channels = kavrin_channel_count(song),
            .lengthFrames = stopFrame,
            .rate = options.rate};
}

// The format a file's name asks for: .wav, .flac or .raw, in any case. Devices, pipes and standard
// output get a WAV stream.
std::optional<SampleFormat> OutputFormat(const std::string& outputPath, const OutputFile& output) {
    if (!output.Temporary())
        return SampleFormat::Wav;
    std::string extension = std::filesystem::path(outputPath).extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".wav")
        return SampleFormat::Wav;
    if (extension == ".raw")
        return SampleFormat::Raw;
    if (extension == ".flac")
        return SampleFormat::Flac;
    return std::nullopt;
}

// Writes text to standard output; a failed write (a full disk, a closed pipe) fails the program.
int PrintOut(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
        return Fail(ExitFailed,
                    std::string("cannot write to standard output: ") + std::strerror(errno));
    return ExitDone;
}

int PrintInfo(kavrin_song* song, const Options& options, std::size_t fileBytes) {
    std::optional<std::int64_t> length = SongLength(song, options, MaxSearchSeconds);
    return PrintOut(FormatModuleInfo(song, length, options.rate, fileBytes));
}

// A module cut short plays as far as it goes: where it ends is said once.
void WarnOfDamage(const kavrin_song* song, const std::string& modulePath) {
    const char* warning = kavrin_load_warning(song);
    if (*warning != 0)
        std::fprintf(stderr, "xmplay: %s: %s\n", modulePath.c_str(), warning);
}

// The stereo separation and gain of everything played or rendered.
void ShapeTheMix(const Options& options) {
    kavrin_set_stereo_separation(static_cast<float>(options.stereoPercent / 100.0));
    kavrin_set_master_volume(static_cast<float>(std::pow(10.0, options.gainDb / 20.0)));
}

// Renders into output, which takes its final name when the render is complete, or was stopped by
// a signal: what was rendered until then is a whole WAV file.
int Render(kavrin_song* song, const Options& options, const SongSummary& summary,
           const std::string& outputPath, OutputFile& output) {
    std::optional<SampleFormat> format = OutputFormat(outputPath, output);
    if (!format)
        return Fail(ExitUsage, "unknown output format '" + outputPath +
                                   "': name it .wav, .flac, .raw or - (a WAV stream)");
    if (*format == SampleFormat::Flac && !FlacSupported())
        return Fail(ExitUsage, "FLAC output is not supported in this build: name it .wav or .raw");
    std::optional<std::int64_t> limit = TimeLimit(options);
    const std::int64_t room = MostFrames(*format);
    if (limit && *limit > room)
        return Fail(ExitUsage, std::string("too long for a ") + FormatName(*format) + " file at " +
                                   std::to_string(options.rate) + " Hz: at most " +
                                   std::to_string(room / options.rate) + " seconds");
    // The song's end is found as it is rendered; a song that never repeats itself ends with the
    // file's room, or after a day of sound.
    const auto day = static_cast<std::int64_t>(MaxSearchSeconds) * options.rate;
    RenderLength length{.frameLimit = limit.value_or(std::min(room, day)),
                        .stopAtSongEnd = !options.loop,
                        .startOrder = options.startOrder};
    TerminalLine line(!options.quiet, TerminalLine::Streams::ErrorOnly);
    line.Print(FormatSongHeading(summary, line.Width()));
    auto shown = std::chrono::steady_clock::now();
    int orders = kavrin_order_count(song);
    std::int64_t written = 0;
    kavrin_position position{};
    auto status = [&] {
        const std::string label = "rendering ";
        return label + FormatPlayStatus({.frame = written,
                                         .totalFrames = summary.lengthFrames,
                                         .rate = options.rate,
                                         .row = position,
                                         .songLength = orders},
                                        line.Width() - static_cast<int>(label.size()));
    };
    auto progress = [&](std::int64_t framesWritten, const kavrin_position& rendered) {
        written = framesWritten;
        position = rendered;
        auto now = std::chrono::steady_clock::now();
        if (!line.Shown() || now - shown < std::chrono::milliseconds(100))
            return;
        shown = now;
        line.Show(status());
    };
    RenderResult result =
        RenderToWav(song, options.rate, length, output.WritePath(), progress, *format);
    line.Finish(status());
    int error = errno;
    bool complete = result == RenderResult::Done || result == RenderResult::CutAtLimit ||
                    result == RenderResult::Interrupted;
    if (complete) {
        if (std::string problem = output.Commit(); !problem.empty())
            return Fail(ExitFailed, problem);
    }
    switch (result) {
    case RenderResult::Done:
        return ExitDone;
    case RenderResult::CutAtLimit:
        if (!limit) {
            std::string why = room < day
                                  ? std::string("a ") + FormatName(*format) + " file holds no more"
                                  : "it has not ended after a day";
            std::fprintf(stderr, "xmplay: the song is cut after %s: %s\n",
                         FormatTime(length.frameLimit, options.rate).c_str(), why.c_str());
        }
        return ExitDone;
    case RenderResult::Interrupted:
        return InterruptedStatus();
    case RenderResult::CannotCreate:
        return Fail(ExitFailed, "cannot create " + outputPath + ": " + std::strerror(error));
    case RenderResult::Busy:
        return Fail(ExitFailed, kavrin_result_text(KAVRIN_BUSY));
    case RenderResult::WriteFailed:
        break;
    }
    return Fail(ExitFailed, "cannot write " + outputPath + ": " + std::strerror(error));
}

// Whether -o names a folder to render each module into: "DIR/" or an existing folder.
bool NamesAFolder(const std::string& outputPath) {
    std::error_code ignored;
    return !outputPath.empty() &&
           (outputPath.back() == '/' || std::filesystem::is_directory(outputPath, ignored));
}

// DIR/NAME.wav for the module DIR/../NAME.xm.
std::string OutputInFolder(const std::string& folder, const std::string& modulePath) {
    std::filesystem::path name = std::filesystem::path(modulePath).stem();
    return (std::filesystem::path(folder) / name).string() + ".wav";
}

struct LoadedModule {
    ModuleBytes bytes;
    SongPointer song;
};

// The module read and loaded, or the exit status after saying why it cannot be played.
std::variant<LoadedModule, int> Load(const std::string& modulePath, const Options& options) {
    auto file = ReadModuleFile(modulePath);
    if (auto* error = std::get_if<std::string>(&file))
        return Fail(ExitFailed, *error);
    ModuleBytes& bytes = std::get<ModuleBytes>(file);
    int result = KAVRIN_OK;
    SongPointer song(kavrin_load_memory(bytes.data.get(), bytes.size, &result));
    if (!song)
        return Fail(ExitFailed, LoadProblem(modulePath, result));
    kavrin_set_profile(song.get(), options.profile);
    WarnOfDamage(song.get(), modulePath);
    if (int orders = kavrin_order_count(song.get()); options.startOrder >= orders)
        return Fail(ExitFailed, modulePath + " has no order position " +
                                    std::to_string(options.startOrder) + ": it has " +
                                    std::to_string(orders));
    return LoadedModule{std::move(bytes), std::move(song)};
}

// Renders or describes one module; returns its exit status.
int Run(const Options& options, const std::string& modulePath, const std::string& outputPath) {
    auto loaded = Load(modulePath, options);
    if (auto* status = std::get_if<int>(&loaded))
        return *status;
    LoadedModule& module = std::get<LoadedModule>(loaded);
    SongPointer& song = module.song;

    if (options.info)
        return PrintInfo(song.get(), options, module.bytes.size);
    // Before any file is made: a signal then removes it.
    CatchInterrupts();
    auto output = OutputFile::Prepare(outputPath, modulePath, options.force);
    if (auto* problem = std::get_if<std::string>(&output))
        return Fail(ExitFailed, *problem);
    // The song is followed to its end for the heading only when it is shown.
    SongSummary summary = Summarize(
        song.get(), modulePath, options,
        options.quiet ? TimeLimit(options) : StopFrame(options, LengthToStop(song.get(), options)));
    if (Interrupted())
        return InterruptedStatus();
    return Render(song.get(), options, summary, outputPath, std::get<OutputFile>(output));
}

// Plays one module through the audio device.
LiveResult Play(const Options& options, const std::string& modulePath, KeyboardInput& keys,
                ListenerSettings& settings) {
    auto loaded = Load(modulePath, options);
    if (auto* status = std::get_if<int>(&loaded))
        return {*status};
    SongPointer& song = std::get<LoadedModule>(loaded).song;
    SongMap map = MapSong(song.get(), options);
    if (Interrupted())
        return {InterruptedStatus()}; // during the search for the song's end
    std::optional<std::int64_t> stopFrame = StopFrame(options, map.length);
    if (!stopFrame && !options.loop && options.startOrder == 0)
        std::fputs("xmplay: the song's end is unknown: it plays until stopped\n", stderr);
    SongSummary summary = Summarize(song.get(), modulePath, options, stopFrame);
    song.reset();
    return PlayLive(std::get<LoadedModule>(loaded).bytes, modulePath, options, summary, map, keys,
                    settings);
}

// A new random order for the next round, which does not start with the module that ended the
// last.
void ShuffleNextRound(std::vector<std::string>& modules, std::mt19937& random) {
    std::string last = modules.back();
    std::shuffle(modules.begin(), modules.end(), random);
    if (modules.front() == last)
        std::swap(modules.front(), modules.back());
}

// Plays the modules in turn, or in a random order, as the keys move through the list; with
// --loop-all from the first again after the last, as long as a round plays one, each round in a
// new random order.
int PlayList(const Options& options) {
    std::vector<std::string> modules = options.modulePaths;
    std::mt19937 random(std::random_device{}());
    if (options.shuffle)
        std::shuffle(modules.begin(), modules.end(), random);
    // Caught before the terminal reads keys, so that these signals give it back as it was.
    CatchInterrupts();
    KeyboardInput keys;
    ListenerSettings settings{.looping = options.loop};
    int status = ExitDone;
    bool playedOne = false; // in this round
    for (std::size_t i = 0; i < modules.size();) {
        if (Interrupted())
            return InterruptedStatus(); // while a module was loaded
        LiveResult result = Play(options, modules[i], keys, settings);
        if (result.status == ExitFailed)
            status = ExitFailed;
        else if (result.status != ExitDone)
            return result.status; // a signal
        else
            playedOne = true;
        if (result.step == NextStep::Quit)
            return status;
        if (result.step == NextStep::PreviousModule) {
            i = i > 0 ? i - 1 : 0;
            continue;
        }
        i += 1;
        if (i == modules.size() && options.loopAll && playedOne) {
            i = 0;
            playedOne = false;
            if (options.shuffle)
                ShuffleNextRound(modules, random);
        }
    }
    return status;
}

int RunProgram(int argc, char** argv) {
    auto parsed = ParseOptions(argc, argv);
    if (auto* error = std::get_if<UsageError>(&parsed))
        return Fail(ExitUsage, error->message);
    const Options& options = std::get<Options>(parsed);
    if (options.help)
        return PrintOut(UsageText());
    if (options.version)
        return PrintOut("xmplay " XMPLAY_VERSION "\n");
    if (options.loop && !options.seconds && !options.outputPath.empty())
        return Fail(ExitUsage, "--loop with --output needs --time");
    bool intoFolder = NamesAFolder(options.outputPath);
    if (options.modulePaths.size() > 1 && !options.outputPath.empty() && !intoFolder)
        return Fail(ExitUsage, "several modules need a folder to render into: -o DIR/");
    ShapeTheMix(options);
    if (!options.info && options.outputPath.empty())
        return PlayList(options);
    int status = ExitDone;
    for (std::size_t i = 0; i < options.modulePaths.size(); ++i) {
        const std::string& module = options.modulePaths[i];
        if (options.info && i > 0 && PrintOut("\n") != ExitDone)
            return ExitFailed;
        int result =
            Run(options, module,
                intoFolder ? OutputInFolder(options.outputPath, module) : options.outputPath);
        // A bad command line is bad for every module; after a signal no more are played.
        if (result != ExitDone && result != ExitFailed)
            return result;
        if (result == ExitFailed)
            status = ExitFailed;
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    int status = RunProgram(argc, argv);
    // Files finished and the terminal given back: now the signal may end the program.
    EndByInterrupt();
    return status;
}
