// The host API's controls of what is heard: master volume, stereo separation, muted channels, and
// for playback through the device its buffer, pause, jumps, looping, the audible position and an
// immediate stop.
#include "audio_output.h"
#include "device_controls.h"
#include "device_position.h"
#include "listener_controls.h"
#include "music_channel.h"
#include "output_settings.h"
#include "player/kavrin_player.h"
#include "player/player.h"
#include "song_position.h"

#include <algorithm>
#include <cmath>

using namespace kavrin;

extern "C" {

void kavrin_set_master_volume(float volume) {
    if (std::isfinite(volume))
        masterVolume = std::max(volume, 0.0f);
}

void kavrin_set_stereo_separation(float separation) {
    if (std::isfinite(separation))
        stereoSeparation = std::clamp(separation, 0.0f, 1.0f);
}

int kavrin_mute_channel(int channel, int muted) {
    if (channel < 0 || channel >= MaxChannels)
        return KAVRIN_BAD_ARGUMENT;
    std::uint32_t bit = std::uint32_t{1} << channel;
    if (muted)
        mutedChannels.fetch_or(bit);
    else
        mutedChannels.fetch_and(~bit);
    return KAVRIN_OK;
}

int kavrin_set_buffer_length(int milliseconds) {
    if (milliseconds < 100 || milliseconds > 1000)
        return KAVRIN_BAD_ARGUMENT;
    bufferMs = milliseconds;
    return KAVRIN_OK;
}

void kavrin_pause(int paused) {
    devicePaused = paused != 0;
}

int kavrin_jump_order(int order) {
    // The main thread starts and stops the song: it cannot go while this looks at it.
    if (currentSong == nullptr || order < 0 || order >= OrderCount(*currentSong))
        return KAVRIN_BAD_ARGUMENT;
    requestedOrder = order;
    return KAVRIN_OK;
}

void kavrin_set_device_looping(int loop) {
    deviceLooping = loop != 0;
}

int kavrin_audible_end(void) {
    HeardPosition heard{};
    return HeardPositionNow(heard) && heard.ended ? 1 : 0;
}

int kavrin_audible_position(kavrin_position* position) {
    HeardPosition heard{};
    if (position == nullptr || !HeardPositionNow(heard))
        return 0;
    *position = {.order = heard.order,
                 .pattern = heard.pattern,
                 .row = heard.row,
                 .speed = heard.speed,
                 .bpm = heard.bpm,
                 .seconds = static_cast<double>(heard.songFrame) / outputRate};
    return 1;
}

void kavrin_stop_now() {
    if (currentSong == nullptr)
        return;
    // The device falls silent before the fill thread ends, which takes up to 50 ms.
    waveOutReset(waveOut);
    SongStop(currentSong);
}

} // extern "C"
