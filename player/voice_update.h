// Pushes a channel's changes of this tick into its mixer voice.
#pragma once

#include "player/music_channel.h"
#include "player/song.h"

// Applies the channel's updateFlags to its voice: start, volume, panning, step, stop.
void UpdateVoice(MusicChannel& channel, Sample& sample, const Song& song);
