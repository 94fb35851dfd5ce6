/*
 * Sets the player's shared output globals for a rate, and gives the block size a device would use,
 * so a render without a device mixes as if it had one.
 */
#include "tools/xmplay/playback_rate.h"

#include "player/mixer.h"
#include "player/output_settings.h"

namespace xmplay {

std::int32_t BlockFramesForRate(std::int32_t rate) {
    // At 44100 Hz, 882 frames plus 3 is 885, masked down to 884.
    return (rate * 20 / 1000 + 3) & ~3;
}

void UsePlaybackRate(std::int32_t rate) {
    outputRate = rate;
    rampLength = rate * 128 / 44100;
    rampStep = 1.0f / static_cast<float>(rampLength);
    for (MixerVoice& voice : voices) {
        voice = MixerVoice{};
        voice.stepWhole = 1;
    }
}

} // namespace xmplay
