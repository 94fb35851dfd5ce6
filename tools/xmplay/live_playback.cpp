#include "tools/xmplay/live_playback.h"

#include "player/kavrin_player.h"
#include "player/player.h"
#include "tools/xmplay/audio_device.h"
#include "tools/xmplay/exit_status.h"
#include "tools/xmplay/interrupt.h"
#include "tools/xmplay/status_line.h"
#include "tools/xmplay/terminal_line.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

namespace xmplay {

namespace {

constexpr std::int64_t DisplayMs = 50;

// Ends playback in silence and gives the device and the Song back, however the run ends.
struct Playback {
    Playback() = default;
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;
    ~Playback() {
        kavrin_stop_now();
        SongFree(song);
        SoundClose();
    }
    Song* song = nullptr;
};

} // namespace

int PlayLive(const ModuleBytes& module, const Options& options,
             std::optional<std::int64_t> stopFrame) {
    ServeModuleBytes(module);
    if (auto problem = OpenAudioDevice(options.rate))
        return Fail(ExitFailed, *problem);
    Playback playback;
    playback.song = SongLoad(options.modulePath.c_str(), nullptr);
    if (playback.song == nullptr)
        return Fail(ExitFailed, options.modulePath + " is a damaged XM module");
    if (!SongPlay(playback.song))
        return Fail(ExitFailed, "cannot start playing: out of memory or threads");

    TerminalLine line(!options.quiet, TerminalLine::Streams::ErrorOrOutput);
    for (;;) {
        kavrin_position heard{};
        kavrin_audible_position(&heard);
        auto frame = static_cast<std::int64_t>(std::llround(heard.seconds * options.rate));
        if (stopFrame && frame >= *stopFrame)
            return ExitDone;
        if (Interrupted())
            return InterruptedStatus();
        line.Show(FormatPlayStatus({.frame = frame,
                                    .totalFrames = stopFrame,
                                    .rate = options.rate,
                                    .row = heard,
                                    .songLength = playback.song->songLength}));
        // Close to the end, wake up in time for it.
        std::int64_t waitMs = DisplayMs;
        if (stopFrame)
            waitMs =
                std::clamp<std::int64_t>((*stopFrame - frame) * 1000 / options.rate, 1, waitMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    }
}

} // namespace xmplay
