#include "tools/xmplay/live_playback.h"

#include "player/audio_output.h"
#include "player/player.h"
#include "tools/xmplay/audio_device.h"
#include "tools/xmplay/exit_status.h"
#include "tools/xmplay/interrupt.h"
#include "tools/xmplay/live_timeline.h"
#include "tools/xmplay/status_line.h"
#include "tools/xmplay/terminal_line.h"
#include "tools/xmplay/tick_hook.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace xmplay {

namespace {

constexpr std::int64_t DisplayMs = 50;

// Frames the device has played since SongPlay started it. Polled far more often than the 32-bit
// byte counter wraps.
class DevicePosition {
  public:
    std::int64_t Frames() {
        MMTIME time{};
        time.wType = TIME_BYTES;
        waveOutGetPosition(waveOut, &time, sizeof time);
        bytes_ = ExtendPosition(bytes_, time.u.cb);
        return static_cast<std::int64_t>(bytes_ / 4);
    }

  private:
    std::uint64_t bytes_ = 0;
};

// Ends playback and gives the device back, however the run ends.
class Playback {
  public:
    explicit Playback(Song* song) : song_(song) {}
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;
    ~Playback() {
        // Silent at once: the fill thread takes up to 50 ms to end, in which the device would
        // play on into what follows the song's end.
        waveOutReset(waveOut);
        SongStop(song_);
        SoundClose();
    }

  private:
    Song* song_;
};

} // namespace

int PlayLive(Song* song, const Options& options, std::optional<std::int64_t> stopFrame) {
    if (auto problem = OpenAudioDevice(options.rate))
        return Fail(ExitFailed, *problem);

    // The fill thread notes each row as it renders it.
    LiveTimeline rows;
    TickHook hook(song, [&rows](Song* played) { rows.Tick(played); });
    Playback playback(song);
    if (!SongPlay(song))
        return Fail(ExitFailed, "cannot start playing: out of memory or threads");

    TerminalLine line(!options.quiet, TerminalLine::Streams::ErrorOrOutput);
    DevicePosition position;
    for (;;) {
        std::int64_t frame = position.Frames();
        if (stopFrame && frame >= *stopFrame)
            return ExitDone;
        if (Interrupted())
            return ExitInterrupted;
        line.Show(FormatPlayStatus({.frame = frame,
                                    .totalFrames = stopFrame,
                                    .rate = options.rate,
                                    .row = rows.RowAt(frame),
                                    .songLength = song->songLength}));
        // Close to the end, wake up in time for it.
        std::int64_t waitMs = DisplayMs;
        if (stopFrame)
            waitMs =
                std::clamp<std::int64_t>((*stopFrame - frame) * 1000 / options.rate, 1, waitMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
    }
}

} // namespace xmplay
