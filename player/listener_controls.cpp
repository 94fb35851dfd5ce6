/*
 * Applies the listener controls to the voices and the float mix on the rendering thread. Each call
 * reads its control once, relaxed, so a change made from another thread takes effect at the next
 * call. appliedMutes lets a channel's volume be restored only once, when its mute is lifted.
 */
#include "listener_controls.h"

#include "mixer.h"
#include "music_channel.h"
#include "voice_update.h"

namespace kavrin {

std::atomic<float> masterVolume{1.0f};
std::atomic<float> stereoSeparation{1.0f};
std::atomic<std::uint32_t> mutedChannels{0};

namespace {

// The mutes the voices were last held to; only the rendering thread touches it.
std::uint32_t appliedMutes = 0;

} // namespace

void ApplyChannelMutes() {
    std::uint32_t muted = mutedChannels.load(std::memory_order_relaxed);
    // Nothing muted now or at the last call: no voice needs touching.
    if ((muted | appliedMutes) == 0)
        return;
    for (int i = 0; i < MaxChannels; ++i) {
        std::uint32_t bit = std::uint32_t{1} << i;
        if (muted & bit) {
            voices[i].leftVolume = 0;
            voices[i].rightVolume = 0;
        } else if (appliedMutes & bit) {
            // Only a channel muted at the last call is recomputed; others keep the volumes the
            // engine set.
            SplitVolume(voices[i]);
        }
    }
    appliedMutes = muted;
}

void ApplyStereoSeparation(float* mix, std::int32_t frameCount) {
    float separation = stereoSeparation.load(std::memory_order_relaxed);
    if (separation == 1.0f)
        return;
    for (std::int32_t i = 0; i < 2 * frameCount; i += 2) {
        float middle = (mix[i] + mix[i + 1]) * 0.5f;
        // E.g. left 1, right 0.2, separation 0.5: middle 0.6, side 0.2, giving 0.8 and 0.4.
        float side = (mix[i] - mix[i + 1]) * 0.5f * separation;
        mix[i] = middle + side;
        mix[i + 1] = middle - side;
    }
}

void ApplyMasterVolume(float* mix, std::int32_t frameCount) {
    float volume = masterVolume.load(std::memory_order_relaxed);
    if (volume == 1.0f)
        return;
    for (std::int32_t i = 0; i < 2 * frameCount; ++i)
        mix[i] *= volume;
}

} // namespace kavrin
