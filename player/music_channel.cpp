#include "music_channel.h"

#include "playback_profile.h"

#include <algorithm>

namespace kavrin {

MusicChannel channels[MaxChannels];

Instrument EmptyInstrument;

void ResetInstrumentState(MusicChannel& channel, const Sample& sample, const Song& song) {
    // Damaged sample headers may carry volumes above 64 or panning outside 0..255.
    channel.volume = std::min<std::int32_t>(sample.volume, 64);
    channel.panning = std::clamp<std::int32_t>(sample.panning, 0, 255);
    channel.volEnvOutput = 64;
    channel.volEnvPoint = 0;
    channel.volEnvTick = 0;
    channel.volEnvStep = 0;
    channel.panEnvOutput = 32;
    channel.panEnvPoint = 0;
    channel.panEnvTick = 0;
    channel.panEnvStep = 0;
    channel.volEnvDone = 0;
    channel.panEnvDone = 0;
    channel.keyOff = 0;
    channel.fadeoutVolume = 65536;
    channel.autoVibratoPosition = 0;
    channel.autoVibratoSweep = 0;
    // ft2 restarts the vibrato and tremolo on a note instead (StartNote).
    if (!PlaysFt2(song)) {
        channel.vibPosition = 0;
        channel.tremPosition = 0;
    }
    channel.tremorCounter = 0;
    channel.updateFlags |= VolumeChanged | PanningChanged;
}

} // namespace kavrin
