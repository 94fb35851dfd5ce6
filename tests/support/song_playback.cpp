#include "song_playback.h"

#include "mixer.h"
#include "music_channel.h"
#include "output_settings.h"
#include "song_renderer.h"

#include <algorithm>
#include <iterator>

using namespace kavrin;

namespace testsupport {

namespace {

constexpr std::int32_t BlockFrames = 884;

} // namespace

std::vector<std::int16_t> RenderSongFrames(Song* song, std::int32_t frameCount, std::int32_t rate) {
    outputRate = rate;
    // The ramp scales with the rate: 128 frames at 44100 Hz, 64 at 22050, 256 at 88200.
    rampLength = rate * 128 / 44100;
    rampStep = 1.0f / static_cast<float>(rampLength);
    // No voice may still point at the samples of a song played before.
    std::fill(std::begin(voices), std::end(voices), MixerVoice{});
    std::fill(std::begin(channels), std::end(channels), MusicChannel{});
    // Voices and channels are cleared first, then the song's play state is reset, so rendering
    // starts silent from the first order.
    SongResetPlayState(song);

    std::vector<std::int16_t> pcm(2 * static_cast<std::size_t>(frameCount));
    std::vector<float> mix(2 * BlockFrames);
    // Blocks of at most 884 frames, as many as mix holds: 2000 frames render as 884, 884 and 232.
    for (std::int32_t done = 0; done < frameCount; done += BlockFrames) {
        std::int32_t frames = std::min(BlockFrames, frameCount - done);
        SongRender(song, mix.data(), pcm.data() + 2 * done, frames);
    }
    return pcm;
}

} // namespace testsupport
