#include "song_renderer.h"

#include "engine.h"
#include "listener_controls.h"
#include "mixer.h"
#include "music_channel.h"

#include <algorithm>
#include <cstring>

namespace kavrin {

void SongResetPlayState(Song* song) {
    song->globalVolume = song->initialGlobalVolume;
    song->nextRow = -1;
    song->nextOrder = -1;
    song->speed = song->defaultSpeed;
    song->tick = 0;
    song->row = 0;
    song->orderPosition = 0;
    song->samplesToNextTick = 0;
    song->rowRepeats = 0;
    song->repeatingRow = 0;
    SetTempo(song, song->defaultBpm);
    std::int32_t count = std::min<std::int32_t>(song->channelCount, MaxChannels);
    for (std::int32_t i = 0; i < count; ++i) {
        channels[i] = MusicChannel{};
        channels[i].voice = &voices[i];
    }
}

void SongRender(Song* song, float* mix, std::int16_t* pcm, std::int32_t frameCount) {
    std::memset(mix, 0, sizeof(float) * 2 * static_cast<std::size_t>(std::max(frameCount, 0)));
    std::int32_t done = 0;
    std::int32_t remaining = song->samplesToNextTick;
    while (done < frameCount) {
        if (remaining <= 0) {
            if (song->tickCallback != nullptr)
                song->tickCallback(song);
            // The tick length is read after the tick, so a tempo change sets its own tick's
            // length. A Song whose tempo was never set has none: one frame keeps rendering finite.
            remaining = std::max(song->samplesPerTick, 1);
        }
        std::int32_t n = std::min(remaining, frameCount - done);
        ApplyChannelMutes();
        MixVoices(mix + 2 * done, n);
        done += n;
        remaining -= n;
    }
    song->samplesToNextTick = remaining;
    ApplyStereoSeparation(mix, frameCount);
    ApplyMasterVolume(mix, frameCount);
    ClipToPcm16(pcm, mix, frameCount);
}

} // namespace kavrin
