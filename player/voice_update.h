// Pushes a channel's changes of this tick into its mixer voice.
#pragma once

#include "music_channel.h"
#include "player/song.h"

namespace kavrin {

// Applies the channel's updateFlags to its voice: start, volume, panning, step, stop.
void UpdateVoice(MusicChannel& channel, Sample& sample, const Song& song);

// Works out the voice's volume from the channel's volume, envelope, fade-out and the global volume.
void RefreshVoiceVolume(MusicChannel& channel, const Song& song);

// Sets the voice's left and right volume targets from its final volume and panning.
void SplitVolume(MixerVoice& voice);

} // namespace kavrin
