#include "live_playback.h"

#include "audio_device.h"
#include "exit_status.h"
#include "interrupt.h"
#include "player/kavrin_player.h"
#include "player/player.h"
#include "status_line.h"
#include "terminal_line.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

namespace xmplay {

namespace {

constexpr std::int64_t DisplayMs = 50;
// The player keeps 200 ms ahead of the device: a key is heard within that.
constexpr int BufferLengthMs = 100;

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

// Starts the song, at the start order: the device stays silent until the jump is made.
bool Start(Song* song, std::int32_t startOrder, const ListenerSettings& settings) {
    kavrin_set_device_looping(settings.looping);
    kavrin_pause(settings.paused || startOrder > 0);
    if (!SongPlay(song))
        return false;
    if (startOrder > 0) {
        kavrin_jump_order(startOrder);
        kavrin_pause(settings.paused);
    }
    return true;
}

void ToggleChannel(int channel, int channels, ListenerSettings& settings, TerminalLine& line) {
    const std::string name = "channel " + std::to_string(channel + 1);
    if (channel >= channels) {
        line.Print("no " + name + ": the module has " + std::to_string(channels));
        return;
    }
    settings.mutedChannels ^= std::uint32_t{1} << channel;
    bool muted = (settings.mutedChannels >> channel & 1) != 0;
    kavrin_mute_channel(channel, muted);
    line.Print(name + (muted ? " muted" : " on"));
}

// The order the last jump asked for, until the device plays it: a key repeated faster than the
// device answers goes on from there, not from the order still heard.
class Jumps {
  public:
    // Jumps by step orders from the last one asked for, or the one heard: back no further than
    // the first order's start, on no further than the last order.
    void By(std::int32_t step, const kavrin_position& heard) {
        if (heard.order == asked || Clock::now() - when > Patience)
            asked = NoJump;
        std::int32_t order = std::max((asked == NoJump ? heard.order : asked) + step, 0);
        if (kavrin_jump_order(order) != KAVRIN_OK)
            return;
        asked = order;
        when = Clock::now();
    }

  private:
    using Clock = std::chrono::steady_clock;
    // Far longer than the device takes to play a jump, should it never show (an order that
    // plays no row).
    static constexpr auto Patience = std::chrono::seconds(1);

    static constexpr std::int32_t NoJump = -1;

    std::int32_t asked = NoJump;
    Clock::time_point when;
};

// Where in the song the heard sound lies, as the peers show it: the place of the row heard in the
// song from its start, and the time heard since that row began. A row the song does not reach
// from its start (after a jump) goes on from the last one it does.
class SongClock {
  public:
    explicit SongClock(const std::vector<std::int64_t>& rowFrames) : rowFrames(rowFrames) {}

    std::int64_t At(const kavrin_position& heard, std::int64_t heardFrame) {
        if (heard.order != order || heard.row != row) {
            order = heard.order;
            row = heard.row;
            std::size_t slot =
                static_cast<std::size_t>(order) * 256 + static_cast<std::size_t>(row);
            std::int64_t rowFrame = slot < rowFrames.size() ? rowFrames[slot] : -1;
            songFrame = rowFrame >= 0 ? rowFrame : songFrame + heardFrame - since;
            since = heardFrame;
        }
        return songFrame + heardFrame - since;
    }

  private:
    const std::vector<std::int64_t>& rowFrames;
    std::int32_t order = -1;
    std::int32_t row = -1;
    std::int64_t songFrame = 0; // where the row lies in the song
    std::int64_t since = 0;     // the frame heard when it began
};

// Carries out a key's command; the step to take when it leaves the module.
std::optional<NextStep> Carry(Command command, const kavrin_position& heard, const Song& song,
                              ListenerSettings& settings, TerminalLine& line, Jumps& jumps) {
    switch (command.action) {
    case Action::None:
        break;
    case Action::Quit:
        return NextStep::Quit;
    case Action::NextModule:
        return NextStep::NextModule;
    case Action::PreviousModule:
        return NextStep::PreviousModule;
    case Action::Pause:
        settings.paused = !settings.paused;
        kavrin_pause(settings.paused);
        break;
    case Action::PreviousOrder:
        jumps.By(-1, heard);
        break;
    case Action::NextOrder:
        jumps.By(1, heard);
        break;
    case Action::ToggleChannel:
        ToggleChannel(command.channel, song.channelCount, settings, line);
        break;
    case Action::UnmuteAll:
        for (int channel = 0; settings.mutedChannels >> channel != 0; ++channel)
            kavrin_mute_channel(channel, 0);
        settings.mutedChannels = 0;
        line.Print("all channels on");
        break;
    case Action::ToggleLooping:
        settings.looping = !settings.looping;
        kavrin_set_device_looping(settings.looping);
        line.Print(settings.looping ? "looping on" : "looping off");
        break;
    case Action::ShowKeys:
        line.Print(KeyList(line.Width()));
        break;
    }
    return std::nullopt;
}

} // namespace

LiveResult PlayLive(const ModuleBytes& module, const std::string& modulePath,
                    const Options& options, const SongSummary& summary, const SongMap& map,
                    KeyboardInput& keys, ListenerSettings& settings) {
    ServeModuleBytes(module);
    kavrin_set_buffer_length(BufferLengthMs);
    if (auto problem = OpenAudioDevice(options.rate))
        return {Fail(ExitFailed, *problem)};
    Playback playback;
    playback.song = SongLoad(modulePath.c_str(), nullptr);
    if (playback.song == nullptr)
        return {Fail(ExitFailed, modulePath + " is a damaged XM module")};
    playback.song->profile = static_cast<std::uint8_t>(options.profile);
    if (!Start(playback.song, options.startOrder, settings))
        return {Fail(ExitFailed, "cannot start playing: out of memory or threads")};

    std::optional<std::int64_t> limit;
    if (options.seconds)
        limit = std::llround(*options.seconds * options.rate);
    Jumps jumps;
    SongClock clock(map.rowFrames);
    TerminalLine line(!options.quiet, TerminalLine::Streams::ErrorOrOutput);
    line.Print(FormatSongHeading(summary, line.Width()));
    for (;;) {
        kavrin_position heard{};
        kavrin_audible_position(&heard);
        auto frame = static_cast<std::int64_t>(std::llround(heard.seconds * options.rate));
        bool songEnded = !settings.looping && kavrin_audible_end();
        bool ended = songEnded || (limit && frame >= *limit);
        // After the end the song stands at the row it would play again: the display stays at
        // the end.
        std::int64_t songFrame = songEnded && map.length ? *map.length : clock.At(heard, frame);
        const std::string label = settings.paused ? "paused " : "";
        std::string status =
            label + FormatPlayStatus({.frame = songFrame,
                                      .totalFrames = map.length,
                                      .rate = options.rate,
                                      .row = heard,
                                      .songLength = playback.song->songLength},
                                     line.Width() - static_cast<int>(label.size()));
        if (ended || Interrupted()) {
            line.Finish(status);
            return {ended ? ExitDone : InterruptedStatus()};
        }
        line.Show(status);
        // Close to the time limit, wake up in time for it.
        std::int64_t waitMs = DisplayMs;
        if (limit && !settings.paused)
            waitMs = std::clamp<std::int64_t>((*limit - frame) * 1000 / options.rate, 1, waitMs);
        std::optional<KeyPress> press = keys.Wait(static_cast<int>(waitMs));
        if (!press)
            continue;
        if (auto step = Carry(CommandFor(*press), heard, *playback.song, settings, line, jumps)) {
            line.Finish(status);
            return {ExitDone, *step};
        }
    }
}

} // namespace xmplay
