// xmplay: plays an XM module through the audio device, or renders it to a WAV file.
#include "player/kavrin_player.h"
#include "tools/xmplay/exit_status.h"
#include "tools/xmplay/interrupt.h"
#include "tools/xmplay/live_playback.h"
#include "tools/xmplay/module_file.h"
#include "tools/xmplay/module_info.h"
#include "tools/xmplay/options.h"
#include "tools/xmplay/render_to_wav.h"
#include "tools/xmplay/status_line.h"
#include "tools/xmplay/terminal_line.h"
#include "tools/xmplay/wav_writer.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace xmplay;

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

// The frames before the song would repeat itself, when they can be found.
std::optional<std::int64_t> SongLength(kavrin_song* song, const Options& options,
                                       double maxSeconds) {
    std::int64_t frames = 0;
    if (kavrin_song_length(song, options.rate, maxSeconds, &frames) != KAVRIN_OK)
        return std::nullopt;
    return frames;
}

// Where live playback stops: the song's end unless it loops, cut to the time limit; nullopt:
// never.
std::optional<std::int64_t> LiveStopFrame(kavrin_song* song, const Options& options) {
    std::optional<std::int64_t> limit = TimeLimit(options);
    if (options.loop)
        return limit;
    double searchSeconds = options.seconds.value_or(MaxSearchSeconds);
    if (std::optional<std::int64_t> end = SongLength(song, options, searchSeconds))
        return end;
    if (!limit)
        std::fputs("xmplay: the song's end is unknown: it plays until stopped\n", stderr);
    return limit;
}

// Writes text to standard output; a failed write (a full disk, a closed pipe) fails the program.
int PrintOut(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
        return Fail(ExitFailed,
                    std::string("cannot write to standard output: ") + std::strerror(errno));
    return ExitDone;
}

int PrintInfo(kavrin_song* song, const Options& options) {
    std::optional<std::int64_t> length = SongLength(song, options, MaxSearchSeconds);
    return PrintOut(FormatModuleInfo(song, length, options.rate));
}

int Render(kavrin_song* song, const Options& options) {
    std::optional<std::int64_t> limit = TimeLimit(options);
    if (limit && *limit > WavWriter::MaxFrames)
        return Fail(ExitUsage,
                    "too long for a WAV file at " + std::to_string(options.rate) + " Hz: at most " +
                        std::to_string(WavWriter::MaxFrames / options.rate) + " seconds");
    // The song's end is found as it is rendered; a song that never repeats itself ends with the
    // file's room.
    RenderLength length{.frameLimit = limit.value_or(WavWriter::MaxFrames),
                        .stopAtSongEnd = !options.loop};
    TerminalLine line(!options.quiet, TerminalLine::Streams::ErrorOnly);
    auto shown = std::chrono::steady_clock::now();
    int orders = kavrin_order_count(song);
    auto progress = [&](std::int64_t written, const kavrin_position& position) {
        auto now = std::chrono::steady_clock::now();
        if (!line.Shown() || now - shown < std::chrono::milliseconds(100))
            return;
        shown = now;
        line.Show("rendering " + FormatPlayStatus({.frame = written,
                                                   .totalFrames = limit,
                                                   .rate = options.rate,
                                                   .row = position,
                                                   .songLength = orders}));
    };
    RenderResult result = RenderToWav(song, options.rate, length, options.outputPath, progress);
    line.Close();
    switch (result) {
    case RenderResult::Done:
        return ExitDone;
    case RenderResult::CutAtLimit:
        if (!limit)
            std::fprintf(stderr, "xmplay: the song is cut after %s: a WAV file holds no more\n",
                         FormatTime(length.frameLimit, options.rate).c_str());
        return ExitDone;
    case RenderResult::Interrupted:
        return InterruptedStatus();
    case RenderResult::CannotCreate:
        return Fail(ExitFailed, "cannot create " + options.outputPath);
    case RenderResult::Busy:
        return Fail(ExitFailed, kavrin_result_text(KAVRIN_BUSY));
    case RenderResult::WriteFailed:
        break;
    }
    return Fail(ExitFailed, "cannot write " + options.outputPath + ": " + std::strerror(errno));
}

int Run(const Options& options) {
    auto file = ReadModuleFile(options.modulePath);
    if (auto* error = std::get_if<std::string>(&file))
        return Fail(ExitFailed, *error);
    const ModuleBytes& bytes = std::get<ModuleBytes>(file);
    int result = KAVRIN_OK;
    SongPointer song(kavrin_load_memory(bytes.data.get(), bytes.size, &result));
    if (!song)
        return Fail(ExitFailed, LoadProblem(options.modulePath, result));

    if (options.info)
        return PrintInfo(song.get(), options);
    if (!options.outputPath.empty()) {
        CatchInterrupts();
        return Render(song.get(), options);
    }
    std::optional<std::int64_t> stopFrame = LiveStopFrame(song.get(), options);
    song.reset();
    CatchInterrupts();
    return PlayLive(bytes, options, stopFrame);
}

} // namespace

int main(int argc, char** argv) {
    auto parsed = ParseOptions(argc, argv);
    if (auto* error = std::get_if<UsageError>(&parsed))
        return Fail(ExitUsage, error->message);
    const Options& options = std::get<Options>(parsed);
    if (options.help)
        return PrintOut(UsageText());
    if (options.loop && !options.seconds && !options.outputPath.empty())
        return Fail(ExitUsage, "--loop with --output needs --time");
    return Run(options);
}
