// xmplay: plays an XM module through the audio device, or renders it to a WAV file.
#include "player/audio_output.h"
#include "player/player.h"
#include "tools/xmplay/exit_status.h"
#include "tools/xmplay/interrupt.h"
#include "tools/xmplay/live_playback.h"
#include "tools/xmplay/module_file.h"
#include "tools/xmplay/module_header.h"
#include "tools/xmplay/module_info.h"
#include "tools/xmplay/options.h"
#include "tools/xmplay/render_to_wav.h"
#include "tools/xmplay/song_tracker.h"
#include "tools/xmplay/status_line.h"
#include "tools/xmplay/terminal_line.h"
#include "tools/xmplay/wav_writer.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace xmplay;

// The longest a song is followed to find its end: a day.
constexpr std::int64_t MaxSearchSeconds = 86400;

struct SongDeleter {
    void operator()(Song* song) const { SongFreeData(song); }
};
using SongPointer = std::unique_ptr<Song, SongDeleter>;

std::optional<std::int64_t> TimeLimit(const Options& options) {
    if (!options.seconds)
        return std::nullopt;
    return std::llround(*options.seconds * options.rate);
}

// Where live playback stops: the song's end unless it loops, cut to the time limit; nullopt:
// never.
std::optional<std::int64_t> LiveStopFrame(Song* song, const Options& options) {
    std::optional<std::int64_t> limit = TimeLimit(options);
    if (options.loop)
        return limit;
    std::int64_t searchFrames = limit.value_or(MaxSearchSeconds * options.rate);
    return MeasureSong(song, searchFrames).value_or(searchFrames);
}

int PrintInfo(const ModuleBytes& bytes, Song* song, const Options& options) {
    std::optional<std::int64_t> length = MeasureSong(song, MaxSearchSeconds * options.rate);
    std::fputs(FormatModuleInfo(ModuleTitle(bytes), *song, length, options.rate).c_str(), stdout);
    return ExitDone;
}

int Render(Song* song, const Options& options) {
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
    auto progress = [&](std::int64_t written, const RowPosition& row) {
        auto now = std::chrono::steady_clock::now();
        if (!line.Shown() || now - shown < std::chrono::milliseconds(100))
            return;
        shown = now;
        line.Show("rendering " + FormatPlayStatus({.frame = written,
                                                   .totalFrames = limit,
                                                   .rate = options.rate,
                                                   .row = row,
                                                   .songLength = song->songLength}));
    };
    switch (RenderToWav(song, options.rate, length, options.outputPath, progress)) {
    case RenderResult::Done:
        return ExitDone;
    case RenderResult::Interrupted:
        return ExitInterrupted;
    case RenderResult::CannotCreate:
        return Fail(ExitFailed, "cannot create " + options.outputPath);
    case RenderResult::WriteFailed:
        break;
    }
    return Fail(ExitFailed, "cannot write " + options.outputPath);
}

int Run(const Options& options) {
    auto file = ReadModuleFile(options.modulePath);
    if (auto* error = std::get_if<std::string>(&file))
        return Fail(ExitFailed, *error);
    const ModuleBytes& bytes = std::get<ModuleBytes>(file);
    if (!HasXmSignature(bytes))
        return Fail(ExitFailed, options.modulePath + " is not an XM module");
    ServeModuleBytes(bytes);
    SongPointer song(SongLoad(options.modulePath.c_str(), nullptr));
    if (!song)
        return Fail(ExitFailed, options.modulePath + " is a damaged XM module");

    // Following the song needs the tick length at this rate.
    SetOutputFormat(options.rate);
    if (options.info)
        return PrintInfo(bytes, song.get(), options);
    CatchInterrupts();
    if (!options.outputPath.empty())
        return Render(song.get(), options);
    return PlayLive(song.get(), options, LiveStopFrame(song.get(), options));
}

} // namespace

int main(int argc, char** argv) {
    auto parsed = ParseOptions(argc, argv);
    if (auto* error = std::get_if<UsageError>(&parsed))
        return Fail(ExitUsage, error->message);
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return ExitDone;
    }
    if (options.loop && !options.seconds && !options.outputPath.empty())
        return Fail(ExitUsage, "--loop with --output needs --time");
    return Run(options);
}
