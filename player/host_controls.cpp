// The host API's controls of what is heard: master volume, stereo separation, muted channels, and
// for playback through the device the audible position and an immediate stop.
#include "player/audio_output.h"
#include "player/device_position.h"
#include "player/kavrin_player.h"
#include "player/listener_controls.h"
#include "player/music_channel.h"
#include "player/output_settings.h"
#include "player/player.h"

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

int kavrin_audible_position(kavrin_position* position) {
    HeardPosition heard{};
    if (position == nullptr || !HeardPositionNow(heard))
        return 0;
    *position = {.order = heard.order,
                 .pattern = heard.pattern,
                 .row = heard.row,
                 .speed = heard.speed,
                 .bpm = heard.bpm,
                 .seconds = static_cast<double>(heard.frame) / outputRate};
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
